/*
 * Turns a left-button press and release into one clicked() signal, with pressed_ carrying the
 * press over to the release.
 */
#include "ui/click_label.h"

#include "ui/floored_point.h"

#include <QMouseEvent>

namespace granulix::ui {

ClickLabel::ClickLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

void ClickLabel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) pressed_ = true;
    event->accept();
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
    // Decided before pressed_ is cleared below; a release off the label clears it without a click.
    const bool click =
        pressed_ && event->button() == Qt::LeftButton && rect().contains(flooredPoint(event->position()));
    if (event->button() == Qt::LeftButton) pressed_ = false;
    event->accept();
    if (click) emit clicked();
}

} // namespace granulix::ui
