// The window's composition: every control in its place and size, with its kind, settings, texts and
// hints, as the form lays them out.
#include "window_fixture.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolButton>

namespace granulix::ui::testing {
namespace {

// One row of the table below, which three tests share: one checks places and hints, one
// visibility, and one picks out the palette buttons by their names.
struct Placement {
    // The QObject name the tests find the control by, so it has to match the window's own spelling
    // exactly.
    const char* name;
    const char* parent;
    // In pixels, measured from the parent's top left corner and not the window's. SpeedButton6 at
    // 8, 8 in Panel3, which itself lies at 432, 152, therefore appears at 440, 160 in the window.
    // In the tool bar each left is the previous left plus the previous width (0 + 25 = 25, 25 + 8
    // = 33), so widening one control there moves every row after it.
    int left, top, width, height;
    const char* hint; // nullptr: no hint
};

// clang-format off
const Placement kPlacements[] = {
    {"ToolBar1",      "wd_main",    0,   0, 689,  33, nullptr},
    {"DXDraw1",       "wd_main",    0,  32, 425, 305, nullptr},
    {"Panel4",        "wd_main",  432,  40, 249, 105, nullptr},
    {"Panel3",        "wd_main",  432, 152, 249,  57, nullptr},
    {"Panel1",        "wd_main",  432, 216, 249,  57, nullptr},
    {"Panel2",        "wd_main",  432, 280, 249,  57, nullptr},
    {"Panel5",        "wd_main",    8, 344, 153, 105, nullptr},
    {"Panel6",        "wd_main",  168, 344, 105, 105, nullptr},
    {"Panel7",        "wd_main",  280, 344,  33, 105, nullptr},
    {"Panel8",        "wd_main",  320, 344, 105, 105, nullptr},
    {"ScrollBar1",    "Panel7",     8,   8,  17,  89, "Padavost"},
    {"kytno",         "wd_main",  432, 352,  41,  41, nullptr},
    {"StatusBar1",    "wd_main",    0, 451, 687,  19, nullptr},
    {"ToolButton1",   "ToolBar1",   0,   2,  25,  22, nullptr},
    {"ToolButton2",   "ToolBar1",  25,   2,   8,  22, nullptr},
    {"ToolButton3",   "ToolBar1",  33,   2,  25,  22, "Štětec 1"},
    {"ToolButton4",   "ToolBar1",  58,   2,  25,  22, "Štětec 2"},
    {"ToolButton6",   "ToolBar1",  83,   2,  25,  22, "Štětec 4"},
    {"ToolButton7",   "ToolBar1", 108,   2,  25,  22, "Štětec 8"},
    {"ToolButton8",   "ToolBar1", 133,   2,  25,  22, "Štětec 16"},
    {"ToolButton9",   "ToolBar1", 158,   2,  25,  22, "Štětec 24"},
    {"ToolButton10",  "ToolBar1", 183,   2,  25,  22, "Štětec 32"},
    {"info",          "ToolBar1", 208,   2, 129,  22, nullptr},
    {"Label1",        "ToolBar1", 337,   2, 113,  22, nullptr},
    {"ToolButton5",   "ToolBar1", 450,   2,   8,  22, nullptr},
    {"undoButton",    "ToolBar1", 458,   2,  25,  22, "Zpět (Ctrl+Z)"},
    {"redoButton",    "ToolBar1", 483,   2,  25,  22, "Znovu (Ctrl+Shift+Z)"},
    {"clearButton",   "ToolBar1", 508,   2,  25,  22, "Vyčistit pole (Delete)"},
    {"stepButton",    "ToolBar1", 533,   2,  25,  22, "Jeden krok při pauze (.)"},
    {"kitSeparator1", "ToolBar1", 558,   2,   8,  22, nullptr},
    {"saveButton",    "ToolBar1", 566,   2,  25,  22, "Uložit pole (Ctrl+S)"},
    {"openButton",    "ToolBar1", 591,   2,  25,  22, "Otevřít pole (Ctrl+O)"},
    {"screenshotButton", "ToolBar1", 616, 2,  25,  22, "Snímek obrazovky (F12)"},
    {"kitSeparator2", "ToolBar1", 641,   2,   8,  22, nullptr},
    {"helpButton",    "ToolBar1", 649,   2,  25,  22, "Nápověda (F1)"},
    {"SpeedButton1",  "Panel4",     8,   8,  41,  41, "Zeď"},
    {"SpeedButton2",  "Panel4",    56,   8,  41,  41, "Kytka"},
    {"SpeedButton17", "Panel4",   104,   8,  41,  41, "Vosk bílý"},
    {"SpeedButton18", "Panel4",   152,   8,  41,  41, "Vosk červený"},
    {"SpeedButton21", "Panel4",   200,   8,  41,  41, "Zápalná šňůra"},
    {"SpeedButton20", "Panel4",     8,  56,  41,  41, "Dynamit"},
    {"SpeedButton23", "Panel4",    56,  56,  41,  41, "C4"},
    {"SpeedButton33", "Panel4",   104,  56,  41,  41, "Pancíř"},
    {"SpeedButton30", "Panel4",   152,  56,  41,  41, "Propouštěč"},
    {"SpeedButton6",  "Panel3",     8,   8,  41,  41, "Písek"},
    {"SpeedButton12", "Panel3",    56,   8,  41,  41, "Střelný prach"},
    {"SpeedButton26", "Panel3",   104,   8,  41,  41, "Bílý fosfor"},
    {"SpeedButton29", "Panel3",   152,   8,  41,  41, "Beton"},
    {"SpeedButton34", "Panel3",   200,   8,  41,  41, "Rašelina"},
    {"SpeedButton3",  "Panel1",     8,   8,  41,  41, "Voda"},
    {"SpeedButton4",  "Panel1",    56,   8,  41,  41, "Olej"},
    {"SpeedButton5",  "Panel1",   104,   8,  41,  41, "Napalm"},
    {"SpeedButton19", "Panel1",   152,   8,  41,  41, "Žíravina"},
    {"SpeedButton32", "Panel1",   200,   8,  41,  41, "Líh"},
    {"SpeedButton7",  "Panel2",     8,   8,  41,  41, "Propan-butan"},
    {"SpeedButton27", "Panel2",    56,   8,  41,  41, "Kyslík"},
    {"SpeedButton8",  "Panel5",     8,   8,  41,  41, "Dýmovnice"},
    {"SpeedButton11", "Panel5",    56,   8,  41,  41, "Dýmovnice"},
    {"SpeedButton13", "Panel5",   104,   8,  41,  41, "Dýmovnice"},
    {"SpeedButton16", "Panel5",     8,  56,  41,  41, "Dýmovnice"},
    {"SpeedButton14", "Panel5",    56,  56,  41,  41, "Dýmovnice"},
    {"SpeedButton15", "Panel5",   104,  56,  41,  41, "Dýmovnice"},
    {"SpeedButton10", "Panel6",     8,   8,  41,  41, "Oheň"},
    {"SpeedButton24", "Panel6",    56,   8,  41,  41, "Pauza"},
    {"SpeedButton9",  "Panel6",     8,  56,  41,  41, "Mazač"},
    {"SpeedButton31", "Panel6",    56,  56,  41,  41, "Semeno"},
    {"SpeedButton22", "Panel8",     8,   8,  41,  41, "Virus"},
    {"SpeedButton28", "Panel8",    56,   8,  41,  41, "Ohňostroj malý"},
    {"SpeedButton25", "Panel8",     8,  56,  41,  41, "Anti-virus"},
};
// clang-format on

const char* const kHidden[] = {"SpeedButton30", "kytno"};

using LayoutTest = WindowTest;

// Also run on a screen too small to hold the window at its own place (see CMakeLists.txt).
TEST_F(LayoutTest, WindowLiesWhollyOnItsScreen) {
    ASSERT_NE(window->screen(), nullptr);
    // The available area leaves out what the desktop reserves, such as a task bar, and the frame's
    // rectangle takes in the title bar and borders. Comparing these two means that no edge of the
    // frame may be covered or off the screen, which the client area alone would not show.
    const QRect available = window->screen()->availableGeometry();
    EXPECT_TRUE(available.contains(window->frameGeometry()))
        << "window " << window->frameGeometry().x() << "," << window->frameGeometry().y() << " "
        << window->frameGeometry().width() << "x" << window->frameGeometry().height() << " on a screen of "
        << available.width() << "x" << available.height();
}

TEST_F(LayoutTest, WindowIsAFixedGranulixWindowWithoutMaximise) {
    EXPECT_EQ(window->objectName(), QStringLiteral("wd_main"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Granulix"));
    EXPECT_EQ(window->windowIconText(), QStringLiteral("Granulix")) << "the task bar's name for it";
    EXPECT_EQ(window->size(), QSize(687, 470));
    // For a top-level window pos() is the corner of the frame, while size() above leaves the frame
    // out.
    EXPECT_EQ(window->pos(), QPoint(235, 172)) << "where it opens on the screen";
    // Equal limits leave the user no range to drag the border in. Together with the size checked
    // above they pin the window to 687 by 470, which the fixed coordinates of the table rely on.
    EXPECT_EQ(window->minimumSize(), window->maximumSize()) << "not resizable";
    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(window->windowIcon().isNull());
}

// The search by name goes through all levels below the window, so it would also find a control
// that sits in the wrong panel. The parent is therefore checked before the geometry, which means
// nothing without it.
TEST_F(LayoutTest, EveryControlSitsInItsPlaceWithItsHint) {
    for (const Placement& p : kPlacements) {
        SCOPED_TRACE(p.name);
        auto* control = window->findChild<QWidget*>(QString::fromUtf8(p.name));
        ASSERT_NE(control, nullptr);
        ASSERT_NE(control->parentWidget(), nullptr);
        EXPECT_EQ(control->parentWidget()->objectName(), QString::fromUtf8(p.parent));
        EXPECT_EQ(control->geometry(), QRect(p.left, p.top, p.width, p.height));
        // A null hint stands for an empty tool tip, so a control that gains a hint fails here
        // until its row is given the same text.
        EXPECT_EQ(control->toolTip(), p.hint ? QString::fromUtf8(p.hint) : QString());
    }
}

TEST_F(LayoutTest, SurfaceShowsTheArrowCursor) {
    EXPECT_EQ(surface()->cursor().shape(), Qt::ArrowCursor);
}

// Runs through the whole table, so a control that disappears by mistake fails just as one of the
// two that shows up. A widget counts as visible only when its ancestors are too, so hiding a panel
// would fail for each button in it.
TEST_F(LayoutTest, OnlyTheTwoHiddenButtonsAreHidden) {
    for (const Placement& p : kPlacements) {
        SCOPED_TRACE(p.name);
        // The string_view makes this a comparison of characters. Comparing the two pointers would
        // depend on whether equal literals share storage.
        const bool hidden = std::find_if(std::begin(kHidden), std::end(kHidden), [&](const char* h) {
                                return std::string_view(h) == p.name;
                            }) != std::end(kHidden);
        EXPECT_EQ(window->findChild<QWidget*>(QString::fromUtf8(p.name))->isVisible(), !hidden);
    }
    // This button carries a caption in place of a picture. Being hidden, it would not reveal a
    // change to either on the screen.
    EXPECT_EQ(button("SpeedButton30")->text(), QStringLiteral("Propouš"));
    EXPECT_TRUE(button("SpeedButton30")->icon().isNull());
}

TEST_F(LayoutTest, ToolBarHasCheckButtonsPushButtonsAndNoCaptions) {
    const struct {
        const char* name;
        bool check;
    } kinds[] = {
        {"ToolButton1", true},  {"ToolButton3", true},  {"ToolButton4", true},       {"ToolButton6", false},
        {"ToolButton7", false}, {"ToolButton8", false}, {"ToolButton9", false},      {"ToolButton10", false},
        {"undoButton", false},  {"redoButton", false},  {"clearButton", false},      {"stepButton", false},
        {"saveButton", false},  {"openButton", false},  {"screenshotButton", false}, {"helpButton", false}};
    // Only the first two brush sizes, ToolButton3 and ToolButton4, are checkable. The larger ones
    // are push buttons, so their selection shows through isDown() and not isChecked(), as the key
    // test at the end relies on.
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.name);
        auto* b = control<QToolButton>(k.name);
        EXPECT_EQ(b->isCheckable(), k.check);
        EXPECT_EQ(b->toolButtonStyle(), Qt::ToolButtonIconOnly);
        EXPECT_EQ(b->iconSize(), QSize(16, 16));
    }
}

TEST_F(LayoutTest, PaletteButtonsAreFlatWithLargePictures) {
    for (const Placement& p : kPlacements) {
        // rfind with position 0 can match only at the very start, so this keeps names beginning
        // with SpeedButton and passes over the panels and the ToolButton rows. The hidden
        // SpeedButton30 is included.
        if (std::string_view(p.name).rfind("SpeedButton", 0) != 0) continue;
        SCOPED_TRACE(p.name);
        auto* b = control<QToolButton>(p.name);
        EXPECT_TRUE(b->autoRaise());
        EXPECT_EQ(b->iconSize(), QSize(32, 32));
    }
}

TEST_F(LayoutTest, ReadOutsAreCentredInTheirFonts) {
    auto* info = control<QLabel>("info");
    auto* label = control<QLabel>("Label1");
    EXPECT_EQ(info->alignment(), Qt::AlignCenter);
    EXPECT_EQ(label->alignment(), Qt::AlignCenter);
    EXPECT_EQ(info->font().pixelSize(), 16);
    EXPECT_EQ(window->font().pixelSize(), 11);
    // The line height of the font, ascent plus descent, depends on the font installed, so a range
    // is accepted instead of one pixel size.
    const int cell = QFontMetrics(label->font()).height();
    EXPECT_LE(cell, 20);
    EXPECT_GE(cell, 17) << "as large as fits the 20-pixel cell";
    QFont larger = label->font();
    // Needs a font sized in pixels, since pixelSize() is -1 for one sized in points. The label
    // must hold the largest size that fits: a height of 19 passes if one pixel more gives 21, but
    // fails if it gives 20.
    larger.setPixelSize(larger.pixelSize() + 1);
    EXPECT_GT(QFontMetrics(larger).height(), 20) << "the next size up would not fit the cell";
}

TEST_F(LayoutTest, SliderRunsFromZeroToFiftyVertically) {
    auto* slider = control<QScrollBar>("ScrollBar1");
    EXPECT_EQ(slider->orientation(), Qt::Vertical);
    EXPECT_EQ(slider->minimum(), 0);
    EXPECT_EQ(slider->maximum(), 50);
    EXPECT_EQ(slider->value(), 0);
}

TEST_F(LayoutTest, StatusBarHasTwoCreditPanels) {
    auto* bar = control<QStatusBar>("StatusBar1");
    // Direct children only, because the panel for the kit's messages is also in this bar and has a
    // label inside it. A recursive search would count that label as a third credit.
    const QList<QLabel*> panels = bar->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(panels.size(), 2);
    // Side by side from the bar's left end, each 150 wide and as tall as the bar.
    const QRect places[] = {{0, 0, 150, 19}, {150, 0, 150, 19}};
    // The labels come in the order of the bar's list of children, so the first must be the left
    // one. The second ends at 300, where the message panel begins.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(panels[i]->geometry(), places[i]) << i;
        EXPECT_TRUE(panels[i]->isVisible()) << i;
        EXPECT_FALSE(panels[i]->text().isEmpty()) << i;
    }
}

// Keys that are no command of the window (Space pauses and the digits pick the brush: see the kit's
// tests): none, after however many presses of Tab, clicks a button, moves the slider or lifts the
// brush size shown as held down.
TEST_F(LayoutTest, KeysThatAreNoCommandDoNothing) {
    // The selection must differ from the initial brush, or a key that reset it would go unnoticed.
    clickOn("ToolButton7"); // radius 8: a push button, held down by the program
    window->activateWindow();
    // Activation is asynchronous, and until it is done key presses may miss both the focused
    // control and the window's shortcuts.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    const Qt::Key keys[] = {Qt::Key_Return,   Qt::Key_Enter, Qt::Key_Down, Qt::Key_Up,
                            Qt::Key_PageDown, Qt::Key_End,   Qt::Key_Left, Qt::Key_Tab};
    // Tab comes last in the list, so each round tries the other keys on one focused control and
    // then moves on. The first round runs before any Tab, and the 60 rounds give the focus time to
    // travel through the window.
    for (int tabs = 0; tabs < 60; ++tabs) {
        for (const Qt::Key key : keys) {
            // The message is built before the press, so for Tab it names the control the focus is
            // leaving.
            SCOPED_TRACE(::testing::Message()
                         << "key " << key << " after " << tabs << " tabs, focus on "
                         << (QApplication::focusWidget()
                                 ? QApplication::focusWidget()->objectName().toStdString()
                                 : std::string("nothing")));
            QTest::keyClick(handle(), key);
            EXPECT_EQ(world->state.brushRadius, 8);
            // The program holds this button down, and it is not checkable, so a click by key would
            // release it again and leave it up even though the radius stayed 8.
            EXPECT_TRUE(button("ToolButton7")->isDown());
            EXPECT_FALSE(button("ToolButton3")->isChecked());
            // No material was picked in this test, so this is still the starting one, and a key
            // that clicked another palette button would change it.
            EXPECT_EQ(world->state.selectedMaterial, kWall);
            EXPECT_EQ(world->paused, 0);
            // Zero is the slider's lowest value, so it is Down, Page Down and End that could show
            // a move here. Up has nowhere to go.
            EXPECT_EQ(world->state.rainThreshold, 0);
            // Stops at the first key that did something. Its effect would otherwise persist and be
            // reported again for the rest of the 480 presses, hiding which key and focus caused
            // it.
            if (::testing::Test::HasFailure()) return;
        }
    }
}

} // namespace
} // namespace granulix::ui::testing
