#include "host/control/close_up_window.h"

#include <QCursor>
#include <QEventLoop>

#include "host/area/area_window.h"
#include "host/area/window_manager_hints.h"
#include "host/control/control_window.h"
#include "host/scene/table/object_table.h"
#include "scene3d/gl/scene_view.h"

namespace tesmo {

void RunCloseUpWindow(ControlWindow& control, ObjectTable& objects, PartRecord* part) {
    AreaWindow* first = control.Area(1);
    if (first == nullptr) {
        return;
    }
    AreaWindow* closeUp = nullptr;
    for (int n = 1; n <= control.AreaCount(); ++n) {
        if (control.Area(n)->CloseUpMode) {
            closeUp = control.Area(n);
        }
    }
    if (closeUp == nullptr) {
        closeUp = control.CreateArea();
        if (closeUp == nullptr) {
            closeUp = control.Area(control.AreaCount());
        }
    }
    if (closeUp->isVisible()) {
        return;  // already open: a second request waits for nothing
    }
    // It shows the first window's scene through that scene's zoom camera,
    // aimed at the part.
    AreaScene& firstScene = first->Scene();
    if (part != nullptr && part->SceneObject != nullptr) {
        firstScene.zoomCamera->SetTarget(part->SceneObject);
    }
    closeUp->View().SetScene(&firstScene.scene);
    closeUp->View().SetCamera(firstScene.zoomCamera);
    closeUp->CloseUpMode = true;
    ApplyWindowManagerHints(*closeUp, WindowRole::CloseUp);
    const QPoint pointer = QCursor::pos();
    closeUp->setGeometry(pointer.x() - 150, pointer.y() - 100, 300, 200);

    // Showing it takes the current and loading window over; both come back
    // when it closes, so later loads do not land in a hidden window.
    const int currentArea = objects.CurrentArea;
    const int loadArea = objects.LoadArea;
    QEventLoop modal;
    const QMetaObject::Connection closed =
        QObject::connect(closeUp, &AreaWindow::Closed, &modal, &QEventLoop::quit);
    closeUp->setWindowModality(Qt::ApplicationModal);
    closeUp->show();
    closeUp->activateWindow();
    if (closeUp->isVisible()) {
        modal.exec();
    }
    QObject::disconnect(closed);
    if (objects.CurrentArea == closeUp->AreaIndex()) {
        objects.CurrentArea = currentArea;
    }
    if (objects.LoadArea == closeUp->AreaIndex()) {
        objects.LoadArea = loadArea;
    }
}

}  // namespace tesmo
