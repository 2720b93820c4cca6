// The pictures really render: every button shows a drawn picture at its size, not an empty icon
// (which is what a missing SVG icon engine or a wrong resource path gives).
#include "window_fixture.h"

#include <QIcon>
#include <QImage>
#include <QToolButton>

#include <vector>

namespace granulix::ui::testing {
namespace {

// Pixels that are not fully transparent.
int drawnPixels(const QImage& image) {
    // An empty icon gives a null image of height 0, so the loops never run and the count is 0,
    // which fails the lower bound in each calling test.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    int count = 0;
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            count += qAlpha(argb.pixel(x, y)) > 0 ? 1 : 0;
    return count;
}

// Each button and the picture it shows: the tool-bar sizes show their numbers, the palette its materials.
struct PictureCase {
    // The object name by which button() finds the widget in the window.
    const char* button;
    // The bare file name: the test adds folder and extension, so "tool_brush" is read from
    // ":/pictures/tool_brush.svg".
    const char* picture; // in the program's resources
    // Side of the square asked of both icons; 16 for the tool bar, 32 for the palette.
    int size;
};

// clang-format off
const PictureCase kPictures[] = {
    {"ToolButton1",   "tool_brush",       16},
    {"ToolButton3",   "tool_size_1",      16}, {"ToolButton4",   "tool_size_2",      16},
    {"ToolButton6",   "tool_size_4",      16}, {"ToolButton7",   "tool_size_8",      16},
    {"ToolButton8",   "tool_size_16",     16}, {"ToolButton9",   "tool_size_24",     16},
    {"ToolButton10",  "tool_size_32",     16},
    {"undoButton",    "tool_undo",        16}, {"redoButton",    "tool_redo",        16},
    {"clearButton",   "tool_clear",       16}, {"stepButton",    "tool_step",        16},
    {"saveButton",    "tool_save",        16}, {"openButton",    "tool_open",        16},
    {"screenshotButton", "tool_screenshot", 16}, {"helpButton",  "tool_help",        16},
    {"SpeedButton1",  "brick_wall",       32}, {"SpeedButton2",  "flower",           32},
    {"SpeedButton17", "candle_white",     32}, {"SpeedButton18", "candle_orange",    32},
    {"SpeedButton21", "fuse",             32}, {"SpeedButton20", "dynamite",         32},
    {"SpeedButton23", "c4",               32}, {"SpeedButton33", "armour",           32},
    {"SpeedButton6",  "heap_sand",        32}, {"SpeedButton12", "heap_gunpowder",   32},
    {"SpeedButton26", "heap_phosphorus",  32}, {"SpeedButton29", "heap_concrete",    32},
    {"SpeedButton34", "peat",             32}, {"SpeedButton3",  "drop_water",       32},
    {"SpeedButton4",  "drop_oil",         32}, {"SpeedButton5",  "drop_napalm",      32},
    {"SpeedButton19", "drop_acid",        32}, {"SpeedButton32", "drop_spirit",      32},
    {"SpeedButton7",  "cylinder_propane", 32}, {"SpeedButton27", "cylinder_oxygen",  32},
    {"SpeedButton8",  "smoke_green",      32}, {"SpeedButton11", "smoke_red",        32},
    {"SpeedButton13", "smoke_yellow",     32}, {"SpeedButton16", "smoke_grey",       32},
    {"SpeedButton14", "smoke_purple",     32}, {"SpeedButton15", "smoke_blue",       32},
    {"SpeedButton10", "fire",             32}, {"SpeedButton24", "pause",            32},
    {"SpeedButton9",  "eraser",           32}, {"SpeedButton31", "seed",             32},
    {"SpeedButton22", "virus",            32}, {"SpeedButton28", "firework",         32},
    {"SpeedButton25", "antivirus",        32}, {"kytno",         "flower_alternative", 32},
};
// clang-format on

using PicturesTest = WindowTest;

// Compares the button's icon with one loaded straight from the resources, pixel by pixel. Equality
// alone does not prove that anything is drawn, since two null images are equal too; the tests
// below count pixels for that.
TEST_F(PicturesTest, EveryButtonShowsThePictureOfItsChoice) {
    for (const PictureCase& c : kPictures) {
        SCOPED_TRACE(c.button);
        const QIcon expected(QStringLiteral(":/pictures/%1.svg").arg(QString::fromLatin1(c.picture)));
        // Both sides are rendered at the same size, as an SVG drawn at another size would differ
        // in its pixels even when the picture is right.
        EXPECT_EQ(button(c.button)->icon().pixmap(c.size, c.size).toImage(),
                  expected.pixmap(c.size, c.size).toImage());
    }
}

TEST_F(PicturesTest, ToolBarPicturesFillTheirSixteenPixels) {
    for (const char* name :
         {"ToolButton1", "ToolButton3", "ToolButton4", "ToolButton6", "ToolButton7", "ToolButton8",
          "ToolButton9", "ToolButton10", "undoButton", "redoButton", "clearButton", "stepButton",
          "saveButton", "openButton", "screenshotButton", "helpButton"}) {
        SCOPED_TRACE(name);
        const QImage picture = button(name)->icon().pixmap(16, 16).toImage();
        // An icon may return a pixmap smaller than the size asked for, so the size is checked
        // apart from the drawing.
        EXPECT_EQ(picture.size(), QSize(16, 16));
        // More than a quarter must be drawn: at least 65 of the 256 pixels.
        EXPECT_GT(drawnPixels(picture), 16 * 16 / 4);
    }
}

// Walks the buttons found in the window instead of the table, so a palette button added without a
// row in kPictures is checked too.
TEST_F(PicturesTest, EveryPaletteButtonShowsItsOwnPicture) {
    std::vector<std::pair<QString, QImage>> seen;
    for (auto* b : window->findChildren<QToolButton*>()) {
        const QString name = b->objectName();
        // Tool-bar buttons drop out here; "kytno" is the one palette button whose name lacks the
        // common prefix.
        if (!name.startsWith(QLatin1String("SpeedButton")) && name != QLatin1String("kytno")) continue;
        if (name == QLatin1String("SpeedButton30")) continue; // a caption, no picture
        SCOPED_TRACE(name.toStdString());
        const QImage picture = b->icon().pixmap(32, 32).toImage();
        EXPECT_EQ(picture.size(), QSize(32, 32));
        EXPECT_GT(drawnPixels(picture), 32 * 32 / 4);
        // Comparing with the earlier pictures only covers each pair once; the picture joins the
        // list afterwards, so it never meets itself.
        for (const auto& [other, image] : seen)
            EXPECT_NE(picture, image) << "same picture as " << other.toStdString();
        seen.emplace_back(name, picture);
    }
    // The numbered buttons 1 to 34 without 30, plus "kytno". Without this count the test would
    // pass if the search found no buttons.
    EXPECT_EQ(seen.size(), 33u + 1u);
}

TEST_F(PicturesTest, ProgramIconRendersAtTaskBarSizes) {
    for (int size : {16, 32, 64}) {
        const QImage picture = window->windowIcon().pixmap(size, size).toImage();
        EXPECT_EQ(picture.size(), QSize(size, size));
        // More than half must be drawn: at least 129 of 256 pixels at 16, 513 of 1024 at 32 and
        // 2049 of 4096 at 64.
        EXPECT_GT(drawnPixels(picture), size * size / 2);
    }
}

} // namespace
} // namespace granulix::ui::testing
