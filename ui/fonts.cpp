/*
 * Picks the named family if it is installed, else the desktop's general font, and sizes it in
 * pixels by em or by line height.
 */
#include "ui/fonts.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QStringList>

namespace granulix::ui {

namespace {

constexpr const char* kFormFamily = "MS Sans Serif";

QFont formFamilyFont() {
    if (QFontDatabase::families().contains(QString::fromLatin1(kFormFamily))) return QFont(kFormFamily);
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

} // namespace

QFont fontWithCharacterHeight(int pixels) {
    QFont font = formFamilyFont();
    font.setPixelSize(pixels);
    return font;
}

QFont fontWithCellHeight(int pixels) {
    QFont font = formFamilyFont();
    // Tries sizes downwards from pixels, so the first that fits is the largest tried.
    for (int size = pixels; size > 1; --size) {
        font.setPixelSize(size);
        if (QFontMetrics(font).height() <= pixels) return font;
    }
    // Nothing above 1 fitted, or pixels was below 2; Qt wants a size above zero.
    font.setPixelSize(1);
    return font;
}

} // namespace granulix::ui
