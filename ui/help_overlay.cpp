/*
 * Builds the help page once, hidden, from fixed texts and helpRows(): a bold title, one grid row
 * for each entry with its keys and their meaning, then two notes across both columns. The labels
 * are the only store of the text, and plainText() reads it back from them.
 */
#include "ui/help_overlay.h"

#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>

namespace granulix::ui {

namespace {

// Over the surface, inside it with a margin (the surface is 425 x 305 at 0, 32).
constexpr QRect kPlace{8, 36, 409, 297};

QLabel* addLabel(QWidget* parent, const char* text) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    // Presses on the text pass through to the overlay, whose mousePressEvent hides it.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

} // namespace

HelpOverlay::HelpOverlay(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("helpOverlay"));
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setAutoFillBackground(true);
    setGeometry(kPlace);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(10, 6, 10, 6);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(0);
    QLabel* title = addLabel(this, kHelpTitle);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    grid->addWidget(title, 0, 0, 1, 2);
    int row = 1;
    for (const HelpRow& help : helpRows()) {
        if (help.what == nullptr) continue; // the page's own key
        QLabel* keys = addLabel(this, help.keys);
        keys->setFont(bold);
        grid->addWidget(keys, row, 0);
        grid->addWidget(addLabel(this, help.what), row, 1);
        ++row;
    }
    for (const char* note : {kHelpUndoNote, kHelpCloseNote}) {
        QLabel* label = addLabel(this, note);
        label->setWordWrap(true);
        grid->addWidget(label, row++, 0, 1, 2);
    }
    // Spare width goes to the explanations, and the keys keep a narrow column.
    grid->setColumnStretch(1, 1);
    hide();
}

QString HelpOverlay::plainText() const {
    QStringList lines;
    // Children come in the order they were made, so the text reads title, keys and meanings in
    // turn, then the notes.
    for (const QLabel* label : findChildren<QLabel*>())
        lines << label->text();
    return lines.join(QLatin1Char('\n'));
}

void HelpOverlay::mousePressEvent(QMouseEvent* event) {
    // Accepted so that the press does not go on to the parent widget.
    event->accept();
    hide();
}

} // namespace granulix::ui
