// A tool-bar button the program holds down to show a choice (the brush size in use): a check button
// held by being checked, a push button by being down.
#pragma once

#include <QToolButton>

namespace granulix::ui {

class HoldButton : public QToolButton {
    Q_OBJECT

public:
    explicit HoldButton(QWidget* parent = nullptr);

    void setHeld(bool held);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool held_ = false;
};

} // namespace granulix::ui
