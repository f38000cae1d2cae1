#pragma once
// The menus an area window opens: the area menu (a right click on the view
// or the caption bar) with full screen, minimize, the demo, the settings, the
// objects and the auto-hide switches, and the information menu (the "?"
// button). Both lead to the about box. The menus act on the current area
// window.

#include <QObject>
#include <QPoint>

#include <memory>

class QMenu;

namespace tesmo {

class AboutBox;
class AreaWindow;
class ControlWindow;
struct HostContext;

class AreaMenus : public QObject {
    Q_OBJECT

public:
    AreaMenus(ControlWindow& control, HostContext& host);
    ~AreaMenus() override;

    // Makes area the current one and opens its menu at a screen point.
    void OpenAreaMenu(AreaWindow& area, QPoint screenPoint);
    void OpenInformationMenu(QPoint screenPoint);
    void ShowAbout();

    // Inverts one of the auto-hide flags (1 caption, 2 objects bar, 3 scroll
    // bars) and applies the flags to every area window.
    void ToggleAutoHide(int kind);
    void ApplyPanelFlags();

private:
    ControlWindow& control_;
    HostContext& host_;
    std::unique_ptr<AboutBox> about_;
    // Each opening builds its menu afresh (the objects follow the catalogue).
    std::unique_ptr<QMenu> areaMenu_;
    std::unique_ptr<QMenu> informationMenu_;
};

}  // namespace tesmo
