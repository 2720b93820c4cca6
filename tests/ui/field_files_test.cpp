// Saved fields through the window: save and open through the dialogs, a field that makes the round
// trip through the scene runner and back, the files that cannot be opened, and screenshots.
#include "kit_fixture.h"
#include "tools/field_file.h"
#include "ui/screenshot.h"
#include "ui/surface_widget.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdlib>
#include <fstream>
#include <optional>

namespace granulix::ui::testing {
namespace {

class FieldFilesTest : public KitTest {
protected:
    QString path(const char* name) const { return folder.filePath(QString::fromUtf8(name)); }
    static QByteArray bytesOf(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void write(const QString& file, const QByteArray& bytes) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    // Plays a scene script in the scene runner; its standard output, or a failure.
    static QString sim(const QString& script) {
        QProcess process;
        process.start(QStringLiteral(GRANULIX_SIM), {QStringLiteral("-")});
        process.write(script.toUtf8());
        process.closeWriteChannel();
        if (!process.waitForFinished(60000)) ADD_FAILURE() << "granulix-sim did not finish";
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    QTemporaryDir folder;
};

TEST_F(FieldFilesTest, SaveAndOpenGoThroughTheDialogsAndGiveTheSameField) {
    crowd();
    const std::vector<uint8_t> saved = state();
    answers.savePath = path("pole.granulix");
    key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(answers.asked, 1);
    ASSERT_TRUE(answers.errors.isEmpty()) << answers.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(window->statusMessage().contains(QStringLiteral("pole.granulix")));
    EXPECT_FALSE(window->history().canUndo()) << "saving changes nothing";

    key(Qt::Key_Delete);
    crowd(3);
    const std::vector<uint8_t> changed = state();
    answers.openPath = answers.savePath;
    key(Qt::Key_O, Qt::ControlModifier);
    ASSERT_TRUE(answers.errors.isEmpty()) << answers.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(state(), saved);
    // Opening is an action of its own to undo.
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(state(), changed);

    // The buttons do the same; a cancelled dialog does nothing.
    answers.openPath.clear();
    clickOn("openButton");
    EXPECT_EQ(state(), changed);
    answers.openPath = answers.savePath;
    clickOn("openButton");
    EXPECT_EQ(state(), saved);
    answers.savePath = path("druhé.granulix");
    clickOn("saveButton");
    EXPECT_EQ(bytesOf(path("druhé.granulix")), bytesOf(path("pole.granulix")));
    EXPECT_EQ(answers.asked, 5);
}

// Only a stroke dragged out of the field draws into the surface's first row and column, and no tick
// draws over them: the file keeps them, so an opened field looks as the saved one.
TEST_F(FieldFilesTest, TheSurfaceEdgeGoesIntoTheFileAndComesBack) {
    auto* surface = window->findChild<SurfaceWidget*>(QStringLiteral("DXDraw1"));
    ASSERT_NE(surface, nullptr);
    // The pixel at (x, y), set to `value` unless it is null; what it holds then.
    const auto edgePixel = [&](int32_t x, int32_t y, std::optional<uint32_t> value = {}) {
        SurfaceMemory memory;
        MemorySurface& game = window->gameForScenes().sessionForScenes().surfaceForScenes();
        if (!game.lock(memory)) {
            ADD_FAILURE() << "the surface would not lock";
            return uint32_t{0};
        }
        auto* pixel = reinterpret_cast<uint32_t*>(memory.address + y * memory.pitch + x * 4);
        if (value) *pixel = *value;
        const uint32_t held = *pixel;
        game.unlock();
        return held;
    };
    edgePixel(7, 0, 0x00C2B280);
    edgePixel(0, 9, 0x00FF4000);
    ASSERT_TRUE(window->saveTo(path("okraj.granulix")));
    edgePixel(7, 0, 0);
    edgePixel(0, 9, 0);
    ASSERT_TRUE(window->openFrom(path("okraj.granulix")));
    EXPECT_EQ(edgePixel(7, 0), 0x00C2B280u);
    EXPECT_EQ(edgePixel(0, 9), 0x00FF4000u);
}

// The window's field goes to a file, the scene runner opens it, runs on and saves it, and the window
// opens that: the same as the window running on by itself, and the same dump as the runner's.
TEST_F(FieldFilesTest, RoundTripThroughTheSceneRunnerGivesTheSameField) {
    crowd(30);
    ASSERT_TRUE(window->saveTo(path("a.granulix")));
    const QString a = path("a.granulix"), b = path("b.granulix"), c = path("c.granulix");
    const QString runnerDump = sim(QStringLiteral("load %1\ntick 10\nsave %2\ndump\n").arg(a, b));
    ASSERT_FALSE(runnerDump.isEmpty());

    key(Qt::Key_Space);
    for (int i = 0; i < 10; ++i)
        key(Qt::Key_Period);
    key(Qt::Key_Space);
    const std::vector<uint8_t> ranOn = state();

    key(Qt::Key_Delete);
    ASSERT_TRUE(window->openFrom(b));
    EXPECT_EQ(state(), ranOn);
    ASSERT_TRUE(window->saveTo(c));
    EXPECT_EQ(sim(QStringLiteral("load %1\ndump\n").arg(c)), runnerDump);
    EXPECT_TRUE(answers.errors.isEmpty()) << answers.errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(FieldFilesTest, AFieldThatCannotBeSavedIsSaidSo) {
    crowd(2);
    write(path("staré.granulix"), QByteArray("earlier"));
    const std::vector<uint8_t> before = state();
    answers.savePath = path("chybí/pole.granulix");
    key(Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(answers.errors.size(), 1);
    EXPECT_EQ(answers.errorTitles.front(), QString::fromUtf8("Pole nelze uložit"));
    EXPECT_TRUE(answers.errors.front().contains(QStringLiteral("pole.granulix")))
        << answers.errors.front().toStdString();
    EXPECT_EQ(state(), before);
}

// Files that are no saved field, or a damaged one: the player reads why, and the field and its
// history stay as they were.
TEST_F(FieldFilesTest, AFileThatCannotBeOpenedLeavesTheFieldAndItsHistory) {
    crowd(5);
    ASSERT_TRUE(window->saveTo(path("good.granulix")));
    const QByteArray good = bytesOf(path("good.granulix"));
    ASSERT_GT(good.size(), 64);
    const auto changed = [&](qsizetype at, char value) {
        QByteArray bytes = good;
        bytes[at] = value;
        return bytes;
    };
    const qsizetype stream = 36; // the zlib stream follows the header
    const qsizetype middle = stream + (good.size() - stream) / 2;

    struct BadFile {
        const char* name;
        QByteArray bytes; // written unless the case makes its own
    };
    const BadFile cases[] = {
        {"empty", QByteArray()},
        {"truncated header", good.left(20)},
        {"truncated stream", good.left(good.size() - 9)},
        {"wrong magic", changed(0, 'X')},
        {"newer version", changed(8, 99)},
        {"absurd state size", changed(27, '\x7f')},
        {"corrupt stream", changed(middle, static_cast<char>(good[middle] ^ 0x5a))},
        {"text", QByteArray("rect 1 1 10 10 2\ntick 5\n")},
        {"trailing bytes", good + QByteArray("more")},
    };

    key(Qt::Key_Delete);
    key(Qt::Key_Z, Qt::ControlModifier); // one to undo and one to redo
    key(Qt::Key_Delete);
    key(Qt::Key_Z, Qt::ControlModifier);
    const std::vector<uint8_t> before = state();
    const size_t undoable = window->history().size();
    const size_t historyBytes = window->history().bytes();
    const QString message = window->statusMessage();

    const auto check = [&](const char* name, const QString& file) {
        SCOPED_TRACE(name);
        answers.errors.clear();
        answers.openPath = file;
        key(Qt::Key_O, Qt::ControlModifier);
        ASSERT_EQ(answers.errors.size(), 1);
        EXPECT_EQ(answers.errorTitles.back(), QString::fromUtf8("Pole nelze otevřít"));
        EXPECT_FALSE(answers.errors.front().isEmpty());
        EXPECT_EQ(state(), before);
        EXPECT_EQ(window->history().size(), undoable);
        EXPECT_EQ(window->history().bytes(), historyBytes);
        EXPECT_TRUE(window->history().canRedo());
        EXPECT_EQ(window->statusMessage(), message);
    };
    for (const BadFile& bad : cases) {
        const QString file = path(bad.name);
        write(file, bad.bytes);
        check(bad.name, file);
    }
    check("missing", path("nothing here"));
    check("a folder", folder.path());
    // And the history still works as before.
    key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_NE(state(), before);
}

// Pictures go into the player's pictures folder, made when missing, under the time taken.
class ScreenshotTest : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        ASSERT_TRUE(home.isValid());
        savedHome = qgetenv("HOME");
        savedConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("HOME", home.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
        QDir(home.path()).mkpath(QStringLiteral("config"));
        QFile dirs(home.filePath(QStringLiteral("config/user-dirs.dirs")));
        ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
        dirs.write("XDG_PICTURES_DIR=\"$HOME/Obrázky\"\n");
    }
    void TearDown() override {
        qputenv("HOME", savedHome);
        if (savedConfig.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", savedConfig);
        KitTest::TearDown();
    }
    QString pictures() const { return home.filePath(QString::fromUtf8("Obrázky")); }

    QTemporaryDir home;
    QByteArray savedHome, savedConfig;
};

TEST_F(ScreenshotTest, F12AndTheButtonWriteWhatTheSurfaceShows) {
    crowd();
    ASSERT_FALSE(QDir(pictures()).exists());
    key(Qt::Key_F12);
    clickOn("screenshotButton");
    const QStringList shots =
        QDir(pictures()).entryList({QStringLiteral("granulix-*.png")}, QDir::Files, QDir::Name);
    ASSERT_EQ(shots.size(), 2) << shots.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(window->statusMessage().contains(pictures())) << window->statusMessage().toStdString();
    EXPECT_TRUE(answers.errors.isEmpty());
    for (const QString& shot : shots) {
        SCOPED_TRACE(shot.toStdString());
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^granulix-\\d{4}-\\d\\d-\\d\\d-\\d{6}(-2)?\\.png$"))
                        .match(shot)
                        .hasMatch());
        const QImage image(QDir(pictures()).filePath(shot));
        ASSERT_EQ(image.size(), QSize(surface()->width(), surface()->height()));
        int differing = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                differing += qAlpha(p) != 255 || (p & 0xFFFFFFu) != surface()->pixel(x, y) ? 1 : 0;
            }
        EXPECT_EQ(differing, 0);
    }
    EXPECT_EQ(window->history().size(), 0u) << "a picture changes nothing";
}

TEST_F(ScreenshotTest, PicturesOfTheSameSecondGetNamesOfTheirOwn) {
    const QDateTime time(QDate(2026, 12, 18), QTime(10, 15, 30));
    EXPECT_EQ(screenshotName(time), QStringLiteral("granulix-2026-12-18-101530.png"));
    const QString first = saveScreenshot(*surface(), time).path;
    const QString second = saveScreenshot(*surface(), time).path;
    const QString third = saveScreenshot(*surface(), time).path;
    EXPECT_EQ(first, QDir(pictures()).filePath(QStringLiteral("granulix-2026-12-18-101530.png")));
    EXPECT_EQ(second, QDir(pictures()).filePath(QStringLiteral("granulix-2026-12-18-101530-2.png")));
    EXPECT_EQ(third, QDir(pictures()).filePath(QStringLiteral("granulix-2026-12-18-101530-3.png")));
}

TEST_F(ScreenshotTest, APicturesFolderThatCannotBeMadeIsSaidSo) {
    QFile blocking(pictures());
    ASSERT_TRUE(blocking.open(QIODevice::WriteOnly));
    blocking.write("a file where the folder should be");
    blocking.close();
    key(Qt::Key_F12);
    ASSERT_EQ(answers.errors.size(), 1);
    EXPECT_EQ(answers.errorTitles.front(), QString::fromUtf8("Snímek nelze uložit"));
    EXPECT_TRUE(answers.errors.front().contains(pictures())) << answers.errors.front().toStdString();
}

} // namespace
} // namespace granulix::ui::testing
