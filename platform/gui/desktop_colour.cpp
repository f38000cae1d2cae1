/*
 * Turns a palette colour into one packed integer, leaving out its alpha.
 */
#include "platform/gui/desktop_colour.h"

#include <QGuiApplication>
#include <QPalette>

namespace tesmo::platform {

std::uint32_t DesktopColour() {
    const QPalette palette = QGuiApplication::instance() ? QGuiApplication::palette() : QPalette();
    const QColor colour = palette.color(QPalette::Active, QPalette::Window);
    // Red 0x11, green 0x22 and blue 0x33 give 0x00332211.
    return std::uint32_t(colour.red()) | (std::uint32_t(colour.green()) << 8) |
           (std::uint32_t(colour.blue()) << 16);
}

}  // namespace tesmo::platform
