/*
 * Keeps one QGuiApplication alive while the tests run, and counts or bounds pixels for them. The
 * environment is registered while static objects are set up, before main runs the tests;
 * GoogleTest calls SetUp before the first test and TearDown after the last.
 */
#include "tests/paint_overlay/gui_environment.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <memory>

namespace tesmo::paint::testing {
namespace {

class GuiEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // Must come before the application is built, as Qt chooses its platform then. A value
        // already set by the user is kept.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        app_ = std::make_unique<QGuiApplication>(argc_, argv_);
    }
    void TearDown() override { app_.reset(); }

private:
    // QGuiApplication holds on to argc and argv, so they are members declared before app_ and
    // outlive it.
    int argc_ = 1;
    char name_[20] = "paint_overlay_test";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QGuiApplication> app_;
};

// GoogleTest takes ownership of the environment and deletes it; the pointer is kept only so that
// the call runs at start-up.
[[maybe_unused]] ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new GuiEnvironment);

}  // namespace

QRect InkBox(const QImage& image, QColor background) {
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) != background) {
                // Uniting a null rectangle with another gives the other one, so the first
                // differing pixel starts the box and a picture without any returns it empty.
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}

int CountPixels(const QImage& image, QColor colour) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // The alpha value is part of the comparison, so a half-transparent pixel of the same
            // colour does not count.
            count += image.pixelColor(x, y) == colour ? 1 : 0;
        }
    }
    return count;
}

}  // namespace tesmo::paint::testing
