// The window of WindowTest, active so that its keys work, with the platform's dialogs replaced by
// answers the test gives and a record of the failures the window reports; and a crowded field to act on.
#pragma once

#include "tests/paintable.h"
#include "ui/dialogs.h"
#include "window_fixture.h"
#include "world/grid_planes.h"
#include "world/state_image.h"

#include <QApplication>
#include <QStringList>

#include <algorithm>
#include <iterator>
#include <vector>

namespace granulix::ui::testing {

struct DialogAnswers {
    QString openPath;
    QString savePath;
    QString saveRecordingPath;
    QStringList errorTitles;
    QStringList errors;
    int asked = 0;
};

class AnsweringDialogs : public Dialogs {
public:
    explicit AnsweringDialogs(DialogAnswers& answers) : answers_(answers) {}
    QString openPath(QWidget*) override {
        ++answers_.asked;
        return answers_.openPath;
    }
    QString savePath(QWidget*) override {
        ++answers_.asked;
        return answers_.savePath;
    }
    QString saveRecordingPath(QWidget*) override {
        ++answers_.asked;
        return answers_.saveRecordingPath;
    }
    void showError(QWidget*, const QString& title, const QString& message) override {
        answers_.errorTitles << title;
        answers_.errors << message;
    }

private:
    DialogAnswers& answers_;
};

class KitTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        window->setDialogs(std::make_unique<AnsweringDialogs>(answers));
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(handle(), k, modifiers);
    }

    // The whole state of the World as a saved field holds it (the window's tick count is a count of
    // what ran, which undo does not wind back).
    std::vector<uint8_t> state() const { return encodeState(*world); }
    // The field alone, as undo gives it back: the cells, emission countdowns and random state.
    std::vector<uint8_t> field() const {
        std::vector<uint8_t> bytes = codePlanes(*world).bytes;
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<uint8_t>(world->randomSeed >> shift));
        return bytes;
    }

    // Blocks of every paintable material, fire beside them and clouds raining over them, run for a few
    // frames so that timers, emissions and the random state have moved on.
    void crowd(int frames = 20) {
        constexpr int32_t kCount = static_cast<int32_t>(std::size(granulix::testing::kPaintable));
        for (int32_t i = 0; i < kCount; ++i) {
            const int32_t m = granulix::testing::kPaintable[i];
            const int32_t x0 = 2 + (i % 8) * 52, y0 = 40 + (i / 8) * 60;
            for (int32_t x = x0; x < x0 + 30; ++x)
                for (int32_t y = y0; y < y0 + 25; ++y)
                    placeMaterial(world->cell(x, y), m, world->material(m));
            for (int32_t y = y0; y < y0 + 10; ++y)
                placeMaterial(world->cell(x0 + 31, y), kFire, world->material(kFire));
        }
        for (int32_t x = 1; x < 424; x += 4) {
            Cell& cloud = world->cell(x, 10);
            placeMaterial(cloud, kCloud, world->material(kCloud));
            cloud.product = granulix::testing::kPaintable[x % kCount];
        }
        world->state.rainThreshold = 20;
        for (int i = 0; i < frames; ++i)
            frame();
    }

    DialogAnswers answers;
};

} // namespace granulix::ui::testing
