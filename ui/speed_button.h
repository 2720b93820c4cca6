// A flat palette button with a picture and a hint that also reports which mouse button pressed it
// (a plain button reacts to the left one only).
#pragma once

#include <QToolButton>

namespace granulix::ui {

class SpeedButton : public QToolButton {
    Q_OBJECT

public:
    explicit SpeedButton(QWidget* parent = nullptr);

signals:
    void mouseDown(Qt::MouseButton button);

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

} // namespace granulix::ui
