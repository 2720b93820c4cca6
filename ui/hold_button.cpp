#include "ui/hold_button.h"

#include <QMouseEvent>

namespace granulix::ui {

HoldButton::HoldButton(QWidget* parent) : QToolButton(parent) {}

void HoldButton::setHeld(bool held) {
    held_ = held;
    if (isCheckable())
        setChecked(held);
    else
        setDown(held);
}

void HoldButton::mouseReleaseEvent(QMouseEvent* event) {
    QToolButton::mouseReleaseEvent(event);
    // A press dragged off a push button and released elsewhere lifts it without a click. The choice it
    // shows has not changed, so a held one goes back down.
    if (held_ && !isCheckable() && !isDown()) setDown(true);
}

} // namespace granulix::ui
