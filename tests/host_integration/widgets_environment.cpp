// The application object of the test programs that run a host with its real
// windows in process: made when the tests run, with the views' shared OpenGL
// context started early as the program starts it.

#include <gtest/gtest.h>

#include <QApplication>

#include <memory>

#include "scene3d/gl/offscreen_context.h"

namespace {

class WidgetsEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        app_ = std::make_unique<QApplication>(argc_, argv_);
        tesmo::scene3d::StartSharedGlEarly();  // as the program does
    }
    void TearDown() override { app_.reset(); }

private:
    int argc_ = 1;
    char name_[16] = "tesmo-test";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
};

[[maybe_unused]] ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new WidgetsEnvironment);

}  // namespace
