/*
 * Raises glibc's heap trim threshold once per process when the current OpenGL context draws on the
 * CPU; built without glibc, the check runs but changes nothing.
 */
#include "scene3d/gl/software_heap.h"

#include <QByteArray>
#include <QOpenGLContext>
#include <QOpenGLFunctions>

#include <mutex>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tesmo::scene3d {

namespace {

bool RendersInSoftware(QOpenGLContext* context) {
    const auto* renderer =
        reinterpret_cast<const char*>(context->functions()->glGetString(GL_RENDERER));
    const QByteArray name = QByteArray(renderer ? renderer : "").toLower();
    return name.contains("llvmpipe") || name.contains("softpipe") || name.contains("swrast") ||
           name.contains("software");
}

}  // namespace

void KeepFrameMemoryForSoftwareRendering() {
    static std::once_flag once;
    QOpenGLContext* context = QOpenGLContext::currentContext();
    if (!context) {
        return;
    }
    // The null check above comes before the flag is used, so a call made without a context does
    // not spend the single attempt.
    std::call_once(once, [context] {
        if (!RendersInSoftware(context)) {
            return;
        }
#if defined(__GLIBC__)
        mallopt(M_TRIM_THRESHOLD, kKeptHeapBytes);
#endif
    });
}

}  // namespace tesmo::scene3d
