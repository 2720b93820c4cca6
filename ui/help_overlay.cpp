#include "ui/help_overlay.h"

#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>

namespace granulix::ui {

namespace {

constexpr const char* kTitle = "Klávesy";
constexpr const char* kUndoNote = "Zpět vrátí celé pole, jak bylo před tahem štětcem, vyčištěním, krokem "
                                  "nebo otevřením souboru, i s tím, co od té doby napadalo a shořelo.";
constexpr const char* kCloseNote = "Klepnutím nebo F1 nápovědu zavřete.";

// clang-format off
constexpr HelpRow kRows[] = {
    {"Mezerník",             "pauza a zase dál"},
    {". nebo →",             "jeden krok při pauze"},
    {"Delete",               "vyčistit pole"},
    {"Ctrl+Z",               "zpět"},
    {"Ctrl+Shift+Z, Ctrl+Y", "znovu"},
    {"Ctrl+S",               "uložit pole"},
    {"Ctrl+O",               "otevřít pole"},
    {"F12",                  "snímek obrazovky do složky s obrázky"},
    {"1 až 7",               "velikost štětce"},
    {"F1",                   "tato nápověda"},
    {"Ctrl+Q",               "konec"},
};
// clang-format on

// Over the surface, inside it with a margin (the surface is 425 x 305 at 0, 32).
constexpr QRect kPlace{16, 44, 393, 281};

QLabel* addLabel(QWidget* parent, const char* text) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

} // namespace

std::span<const HelpRow> helpRows() {
    return kRows;
}

HelpOverlay::HelpOverlay(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("helpOverlay"));
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setAutoFillBackground(true);
    setGeometry(kPlace);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(10, 6, 10, 6);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(1);
    QLabel* title = addLabel(this, kTitle);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    grid->addWidget(title, 0, 0, 1, 2);
    int row = 1;
    for (const HelpRow& help : kRows) {
        QLabel* keys = addLabel(this, help.keys);
        keys->setFont(bold);
        grid->addWidget(keys, row, 0);
        grid->addWidget(addLabel(this, help.what), row, 1);
        ++row;
    }
    for (const char* note : {kUndoNote, kCloseNote}) {
        QLabel* label = addLabel(this, note);
        label->setWordWrap(true);
        grid->addWidget(label, row++, 0, 1, 2);
    }
    grid->setColumnStretch(1, 1);
    hide();
}

QString HelpOverlay::plainText() const {
    QStringList lines;
    for (const QLabel* label : findChildren<QLabel*>())
        lines << label->text();
    return lines.join(QLatin1Char('\n'));
}

void HelpOverlay::mousePressEvent(QMouseEvent* event) {
    event->accept();
    hide();
}

} // namespace granulix::ui
