// The desktop colour in the system's byte order.

#include "platform/gui/desktop_colour.h"

#include <QGuiApplication>
#include <QPalette>

#include <gtest/gtest.h>

namespace tesmo::platform {
namespace {

TEST(DesktopColourTest, PaletteWindowColourWithRedInTheLowByte) {
    int argc = 1;
    char name[] = "desktop-colour-test";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    QPalette palette = QGuiApplication::palette();
    // Three different values make a swapped channel show: red 0x12 is the low byte, green 0x34 the
    // next and blue 0x56 the third, giving 0x563412.
    palette.setColor(QPalette::Window, QColor(0x12, 0x34, 0x56));
    QGuiApplication::setPalette(palette);
    EXPECT_EQ(DesktopColour(), 0x563412u);
}

}  // namespace
}  // namespace tesmo::platform
