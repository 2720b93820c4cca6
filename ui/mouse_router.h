// Which control of the main window a mouse event belongs to. Only the left button holds the mouse: from
// its press until its release every move, press and release goes to the control it was pressed on,
// wherever the cursor is. The right and middle buttons (and any other) hold nothing: their presses,
// their moves and their releases go to the control under the cursor. A control can ask to hear the
// releases of the buttons pressed on it wherever the cursor is, as well (the surface does, so that a
// stroke always ends with its button). A release reaches each control it belongs to alone, never their
// parents: the window hears only of its own. A right click's request for a menu goes where the right
// press went.
//
// Qt hands every mouse event to the control the first held button was pressed on until all buttons
// are up, whichever button that was. The router, an event filter of the application, takes each event
// on its way to that control and hands it to the control it belongs to instead.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <array>

class QContextMenuEvent;
class QMouseEvent;

namespace granulix::ui {

class MouseRouter : public QObject {
    Q_OBJECT

public:
    // Routes the mouse events of `window` (a top-level window and everything in it) from now on.
    explicit MouseRouter(QWidget& window);
    ~MouseRouter() override;

    MouseRouter(const MouseRouter&) = delete;
    MouseRouter& operator=(const MouseRouter&) = delete;

    // From now on `control` hears of the release of every button pressed on it, wherever the cursor is.
    void keepReleasesFor(QWidget& control);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The control of the window under a global position: the deepest child there, or the window itself
    // over its own background; none outside the window.
    QWidget* controlAt(QPointF globalPosition) const;
    // Routes one event Qt is about to deliver to `receiver`; true when the router delivered it itself.
    bool route(QWidget* receiver, QMouseEvent* event);
    // The same for a request for a control's menu made with the mouse.
    bool routeMenuRequest(QWidget* receiver, QContextMenuEvent* event);
    // The buttons held in `held` whose press went to a control other than `target`: not its business.
    Qt::MouseButtons foreignButtons(Qt::MouseButtons held, const QWidget* target) const;
    // Hands a copy of `event` to `target` alone, at the same place on the screen, showing it only the
    // buttons pressed on it.
    void deliver(QWidget* target, const QMouseEvent& event, Qt::MouseButtons buttons);

    QWidget& window_;
    // For each mouse button (by bit position), the control its press went to while it is held.
    std::array<QPointer<QWidget>, 32> pressedOn_;
    // The controls that hear of their buttons' releases wherever the cursor is.
    QList<QPointer<QWidget>> keepingReleases_;
};

} // namespace granulix::ui
