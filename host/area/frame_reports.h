#pragma once
// Lines on stderr that the measuring tools wait for: the first frame a view
// painted (TESMO_REPORT_FIRST_FRAME, tools/measure-start.sh) and every frame
// with its tick (TESMO_REPORT_FRAMES, tools/measure-demo.sh). Nothing is
// written unless the variable is set.

class QObject;

namespace tesmo::scene3d {
class SceneView;
}

namespace tesmo {

// Reports the view's frames as the environment asks, for as long as context
// lives.
void ReportFramesWhenAsked(scene3d::SceneView& view, QObject* context);

}  // namespace tesmo
