// A main window with a fresh game, shown, with both timers stopped so that every frame and every
// brush stamp happens only when a test asks for it. Controls are found by their object names.
#pragma once

#include "ui/brush_timer.h"
#include "ui/frame_timer.h"
#include "ui/surface_widget.h"
#include "ui/wd_hlavni_okno.h"
#include "world/world.h"

#include <QAbstractButton>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

namespace granulix::ui::testing {

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = std::make_unique<Twd_main>();
        world = &window->gameForScenes().sessionForScenes().worldForScenes();
        control<FrameTimer>("DXTimer1")->setEnabled(false);
        control<BrushTimer>("Timer1")->setEnabled(false);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // Qt drops a move to where the cursor already is; start every test from the same far corner.
        moveTo(kParking);
    }

    void TearDown() override {
        // QTest remembers held buttons across windows; leave none held.
        for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
            if (QGuiApplication::mouseButtons() & button) QTest::mouseRelease(handle(), button, {}, {1, 1});
    }

    template <class T> T* control(const char* name) {
        T* found = window->findChild<T*>(QString::fromUtf8(name));
        if (found == nullptr) ADD_FAILURE() << "no control named " << name;
        return found;
    }
    QAbstractButton* button(const char* name) { return control<QAbstractButton>(name); }
    SurfaceWidget* surface() { return control<SurfaceWidget>("DXDraw1"); }
    QWindow* handle() { return window->windowHandle(); }

    // Window-local position of a surface pixel, for the QWindow mouse functions: they go through
    // Qt's real event routing, implicit mouse grab included.
    QPoint onSurface(int x, int y) { return surface()->mapTo(window.get(), QPoint(x, y)); }
    void moveTo(QPoint windowPos) { QTest::mouseMove(handle(), windowPos); }
    void press(Qt::MouseButton button, QPoint windowPos) {
        QTest::mousePress(handle(), button, {}, windowPos);
    }
    void release(Qt::MouseButton button, QPoint windowPos) {
        QTest::mouseRelease(handle(), button, {}, windowPos);
    }
    void clickOn(const char* name) { QTest::mouseClick(button(name), Qt::LeftButton); }

    void frame() { window->DXTimer1Timer(); }
    void brushTimer() { window->Timer1Timer(); }

    static constexpr QPoint kParking{686, 1}; // the far end of the tool bar, where nothing reacts

    World* world = nullptr; // the window's own, for scenes set up by hand
    std::unique_ptr<Twd_main> window;
};

} // namespace granulix::ui::testing
