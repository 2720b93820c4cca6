// A flat palette button with a picture and a hint that also reports which mouse button pressed it
// (a plain button reacts to the left one only). The program marks the button of the material in use
// with a highlight behind its picture, and holds "Pauza" down while the field is paused.
#pragma once

#include <QToolButton>

namespace granulix::ui {

class SpeedButton : public QToolButton {
    Q_OBJECT

public:
    explicit SpeedButton(QWidget* parent = nullptr);

    void setMarked(bool marked);
    bool isMarked() const { return marked_; }
    // Shown pressed in, whatever the mouse does to it, until the program lets it go.
    void setHeld(bool held);
    bool isHeld() const { return held_; }

signals:
    void mouseDown(Qt::MouseButton button);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool marked_ = false;
    bool held_ = false;
};

} // namespace granulix::ui
