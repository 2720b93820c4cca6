// The small help over the drawing surface: every key of the window and what it does, and what undo
// gives back. F1 or the help button shows and hides it; a click on it hides it too.
#pragma once

#include "ui/key_help.h"

#include <QFrame>

namespace granulix::ui {

class HelpOverlay : public QFrame {
    Q_OBJECT

public:
    explicit HelpOverlay(QWidget* parent);

    // The whole text shown, for a reader that cannot look.
    QString plainText() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

} // namespace granulix::ui
