/*
 * Connects stderr writers to a view's FramePainted signal, each switched on by its own environment
 * variable, which is read once, when the function is called.
 */
#include "host/area/frame_reports.h"

#include <QtGlobal>

#include <cstdio>

#include "platform/tick.h"
#include "scene3d/gl/scene_view.h"

namespace tesmo {

void ReportFramesWhenAsked(scene3d::SceneView& view, QObject* context) {
    if (qEnvironmentVariableIsSet("TESMO_REPORT_FIRST_FRAME")) {
        QObject::connect(
            &view, &scene3d::SceneView::FramePainted, context,
            [] {
                std::fputs("tesmo: first frame\n", stderr);
                // Flushed straight away, so a process waiting for this line is not held up by
                // buffering.
                std::fflush(stderr);
            },
            Qt::SingleShotConnection);
    }
    if (qEnvironmentVariableIsSet("TESMO_REPORT_FRAMES")) {
        QObject::connect(&view, &scene3d::SceneView::FramePainted, context, [] {
            std::fprintf(stderr, "tesmo: frame %u\n", platform::TickCount());
            std::fflush(stderr);
        });
    }
}

}  // namespace tesmo
