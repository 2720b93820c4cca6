// The mouse router on a window of its own: two controls that note what reaches them.
#include "ui/mouse_router.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QStringList>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

namespace granulix::ui::testing {
namespace {

class Recorder : public QWidget {
public:
    using QWidget::QWidget;
    QStringList heard;

protected:
    void mousePressEvent(QMouseEvent* event) override {
        heard << QStringLiteral("press %1").arg(name(event));
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        heard << QStringLiteral("release %1").arg(name(event));
    }
    void contextMenuEvent(QContextMenuEvent*) override { heard << QStringLiteral("menu"); }

private:
    static QString name(const QMouseEvent* event) {
        switch (event->button()) {
        case Qt::LeftButton:
            return QStringLiteral("left");
        case Qt::RightButton:
            return QStringLiteral("right");
        case Qt::MiddleButton:
            return QStringLiteral("middle");
        default:
            return QStringLiteral("other");
        }
    }
};

class MouseRouterTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.resize(300, 100);
        first->setGeometry(0, 0, 100, 100);
        second->setGeometry(200, 0, 100, 100);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QTest::mouseMove(handle(), {150, 50});
    }
    void TearDown() override {
        for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
            if (QGuiApplication::mouseButtons() & button)
                QTest::mouseRelease(handle(), button, {}, {150, 50});
    }
    QWindow* handle() { return window.windowHandle(); }

    QWidget window;
    Recorder* first = new Recorder(&window);
    Recorder* second = new Recorder(&window);
    MouseRouter router{window};
    const QPoint onFirst{50, 50};
    const QPoint onSecond{250, 50};
};

// Qt asks for a control's menu right after a right press, of the control that holds the mouse: with
// the middle button held on another control, that is the wrong one.
TEST_F(MouseRouterTest, ARightClicksMenuRequestGoesWhereTheRightPressWent) {
    QTest::mouseMove(handle(), onFirst);
    QTest::mousePress(handle(), Qt::MiddleButton, {}, onFirst);
    QTest::mouseMove(handle(), onSecond);
    QTest::mousePress(handle(), Qt::RightButton, {}, onSecond);
    QTest::mouseRelease(handle(), Qt::RightButton, {}, onSecond);
    QTest::mouseRelease(handle(), Qt::MiddleButton, {}, onSecond);

    EXPECT_EQ(second->heard, QStringList({"press right", "menu", "release right", "release middle"}))
        << second->heard.join(", ").toStdString();
    EXPECT_EQ(first->heard, QStringList({"press middle"})) << first->heard.join(", ").toStdString();
}

// A control that keeps its releases hears of the release of a button pressed on it wherever the cursor
// is, and the control under the cursor hears of it too; the left button's holder alone hears of its.
TEST_F(MouseRouterTest, AControlThatKeepsItsReleasesHearsThemAnywhere) {
    router.keepReleasesFor(*first);
    for (const Qt::MouseButton button : {Qt::MiddleButton, Qt::RightButton, Qt::LeftButton}) {
        first->heard.clear();
        second->heard.clear();
        QTest::mouseMove(handle(), onFirst);
        QTest::mousePress(handle(), button, {}, onFirst);
        QTest::mouseMove(handle(), onSecond);
        QTest::mouseRelease(handle(), button, {}, onSecond);
        const QString name = button == Qt::MiddleButton  ? "middle"
                             : button == Qt::RightButton ? "right"
                                                         : "left";
        EXPECT_EQ(first->heard.filter("release"), QStringList({"release " + name})) << name.toStdString();
        EXPECT_EQ(second->heard.filter("release"),
                  button == Qt::LeftButton ? QStringList() : QStringList({"release " + name}))
            << name.toStdString();
    }
}

} // namespace
} // namespace granulix::ui::testing
