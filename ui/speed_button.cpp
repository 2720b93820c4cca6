#include "ui/speed_button.h"

#include <QMouseEvent>

namespace granulix::ui {

SpeedButton::SpeedButton(QWidget* parent) : QToolButton(parent) {
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
}

void SpeedButton::mousePressEvent(QMouseEvent* event) {
    emit mouseDown(event->button());
    QToolButton::mousePressEvent(event);
}

} // namespace granulix::ui
