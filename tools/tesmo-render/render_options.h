#pragma once
// The command line of tesmo-render.

#include <QSize>
#include <QVector3D>

#include <string>
#include <vector>

namespace tesmo::render {

struct RenderOptions {
    std::string model;
    std::string output;
    QSize size{640, 480};
    // Where the camera stands; it looks at the origin.
    QVector3D camera{15, 20, 10};
    bool help = false;
};

// Reads MODEL OUT [--size WxH] [--camera x,y,z] [--help]; on a bad command
// line answers false with the reason in error.
bool ParseRenderOptions(const std::vector<std::string>& args, RenderOptions& options,
                        std::string& error);

// What --help prints.
const char* RenderUsage();

}  // namespace tesmo::render
