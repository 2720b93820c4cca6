#include "ui/mouse_router.h"

#include "ui/floored_point.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QMouseEvent>

#include <bit>

namespace granulix::ui {

namespace {

bool isMouseType(QEvent::Type type) {
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ||
           type == QEvent::MouseButtonRelease || type == QEvent::MouseMove;
}

// A button's slot in the table of presses; none for NoButton or a set of several.
int slotOf(Qt::MouseButton button) {
    const auto bits = static_cast<unsigned>(button);
    return std::has_single_bit(bits) ? std::countr_zero(bits) : -1;
}

Qt::MouseButtons buttonOfSlot(int slot) {
    return Qt::MouseButtons::fromInt(1 << slot);
}

} // namespace

MouseRouter::MouseRouter(QWidget& window) : QObject(&window), window_(window) {
    QCoreApplication::instance()->installEventFilter(this);
}

MouseRouter::~MouseRouter() {
    if (QCoreApplication* application = QCoreApplication::instance()) application->removeEventFilter(this);
}

void MouseRouter::keepReleasesFor(QWidget& control) {
    keepingReleases_.append(QPointer<QWidget>(&control));
}

QWidget* MouseRouter::controlAt(QPointF globalPosition) const {
    const QPoint at = flooredPoint(window_.mapFromGlobal(globalPosition));
    if (!window_.rect().contains(at)) return nullptr;
    QWidget* child = window_.childAt(at);
    return child != nullptr ? child : &window_;
}

bool MouseRouter::eventFilter(QObject* watched, QEvent* event) {
    // Only the event as it comes from the window system: Qt's own passing of an unhandled event on to
    // the parent controls, and the copies the router delivers, are not spontaneous and go their way.
    const QEvent::Type type = event->type();
    if (!(isMouseType(type) || type == QEvent::ContextMenu) || !event->spontaneous() ||
        !watched->isWidgetType())
        return false;
    auto* receiver = static_cast<QWidget*>(watched);
    if (receiver->window() != &window_) return false;
    if (type == QEvent::ContextMenu)
        return routeMenuRequest(receiver, static_cast<QContextMenuEvent*>(event));
    return route(receiver, static_cast<QMouseEvent*>(event));
}

bool MouseRouter::routeMenuRequest(QWidget* receiver, QContextMenuEvent* event) {
    if (event->reason() != QContextMenuEvent::Mouse) return false;
    // Asked for by a right press (or, on some systems, its release): it belongs where that press went,
    // or else under the cursor, not to the control Qt has handed the mouse to.
    QWidget* pressed = pressedOn_[slotOf(Qt::RightButton)];
    QWidget* const target = pressed != nullptr ? pressed : controlAt(event->globalPos());
    if (target == receiver) return false;
    if (target != nullptr) {
        QContextMenuEvent copy(event->reason(), target->mapFromGlobal(event->globalPos()), event->globalPos(),
                               event->modifiers());
        QCoreApplication::sendEvent(target, &copy);
    }
    event->accept();
    return true;
}

Qt::MouseButtons MouseRouter::foreignButtons(Qt::MouseButtons held, const QWidget* target) const {
    Qt::MouseButtons foreign;
    for (int slot = 0; slot < static_cast<int>(pressedOn_.size()); ++slot)
        if ((held & buttonOfSlot(slot)) && pressedOn_[slot] != target) foreign |= buttonOfSlot(slot);
    return foreign;
}

bool MouseRouter::route(QWidget* receiver, QMouseEvent* event) {
    const QEvent::Type type = event->type();
    const Qt::MouseButton button = event->button();
    const int slot = slotOf(button);
    const bool press = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
    const bool release = type == QEvent::MouseButtonRelease;
    const Qt::MouseButtons held = event->buttons(); // as the event leaves them

    // A button let go where the router could not see it is forgotten.
    const Qt::MouseButtons known = release ? held | button : held;
    for (int s = 0; s < static_cast<int>(pressedOn_.size()); ++s)
        if (!(known & buttonOfSlot(s))) pressedOn_[s] = nullptr;

    // A left button held since an earlier press keeps everything for the control it was pressed on.
    const bool leftHeldBefore = (known & Qt::LeftButton) && !(press && button == Qt::LeftButton);
    QWidget* const leftHolder = leftHeldBefore ? pressedOn_[slotOf(Qt::LeftButton)].data() : nullptr;
    QWidget* const target = leftHolder != nullptr ? leftHolder : controlAt(event->globalPosition());

    // Where a released button's press went, when that control keeps its releases: it hears of the release
    // too, wherever the cursor is.
    QPointer<QWidget> pressedOnto;
    if (press && slot >= 0) pressedOn_[slot] = target;
    if (release && slot >= 0) {
        if (pressedOn_[slot] != target && keepingReleases_.contains(pressedOn_[slot]))
            pressedOnto = pressedOn_[slot];
        pressedOn_[slot] = nullptr;
    }

    // Qt's own choice stands for a press or a move when it is right: the receiver is where the event
    // belongs, and no button pressed elsewhere is held. Otherwise, and for every release, each control it
    // belongs to gets a copy of its own, and the event itself goes no further: a release never climbs
    // from a control to the window, which takes only its own.
    const Qt::MouseButtons notTargets = foreignButtons(held, target);
    if (!release && receiver == target && !notTargets) return false;
    if (target != nullptr) deliver(target, *event, held & ~notTargets);
    // (The control the press went to may have gone meanwhile: a click can close a window.)
    if (!pressedOnto.isNull()) deliver(pressedOnto, *event, held & ~foreignButtons(held, pressedOnto));
    event->accept(); // taken care of: not to be passed on to the receiver's parents either
    return true;
}

void MouseRouter::deliver(QWidget* target, const QMouseEvent& event, Qt::MouseButtons buttons) {
    const QPointF global = event.globalPosition();
    QMouseEvent copy(event.type(), target->mapFromGlobal(global), target->window()->mapFromGlobal(global),
                     global, event.button(), buttons, event.modifiers(), event.pointingDevice());
    // Delivered to that control alone: an event it leaves unhandled must not climb to the window, which
    // takes every release that reaches it for its own.
    const QPointer<QWidget> guard(target);
    const bool propagates = !target->testAttribute(Qt::WA_NoMousePropagation);
    target->setAttribute(Qt::WA_NoMousePropagation);
    QCoreApplication::sendEvent(target, &copy);
    if (propagates && !guard.isNull()) guard->setAttribute(Qt::WA_NoMousePropagation, false);
}

} // namespace granulix::ui
