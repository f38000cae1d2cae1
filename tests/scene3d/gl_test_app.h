#pragma once

#include <QApplication>

namespace tesmo::scene3d {

// The one application of a GL test program, made on first use with shared
// OpenGL contexts, as the programs make theirs.
inline QApplication& GlTestApp() {
    static int argc = 1;
    static char name[] = "scene3d_gl_test";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        return new QApplication(argc, argv);
    }();
    return *app;
}

}  // namespace tesmo::scene3d
