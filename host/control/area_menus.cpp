#include "host/control/area_menus.h"

#include <QMenu>

#include "host/area/area_window.h"
#include "host/area/demo_mode.h"
#include "host/context/host_context.h"
#include "host/control/about_box.h"
#include "host/control/control_window.h"

namespace tesmo {

AreaMenus::AreaMenus(ControlWindow& control, HostContext& host) : control_(control), host_(host) {}

AreaMenus::~AreaMenus() = default;

void AreaMenus::ApplyPanelFlags() {
    Settings& s = host_.settings;
    s.AllPanelsHidden = s.HideCaption && s.HideObjectsBar && s.HideScrollBars;
    for (int n = 1; n <= control_.AreaCount(); ++n) {
        AreaWindow* area = control_.Area(n);
        area->ShowPanel(1, !s.HideCaption);
        area->ShowPanel(2, !s.HideObjectsBar);
        area->ShowPanel(3, !s.HideScrollBars);
    }
}

void AreaMenus::ToggleAutoHide(int kind) {
    Settings& s = host_.settings;
    bool* flag = kind == 1 ? &s.HideCaption : kind == 2 ? &s.HideObjectsBar : &s.HideScrollBars;
    *flag = !*flag;
    ApplyPanelFlags();
}

void AreaMenus::OpenAreaMenu(AreaWindow& area, QPoint screenPoint) {
    host_.objects.CurrentArea = area.AreaIndex();
    areaMenu_ = std::make_unique<QMenu>();
    QMenu& menu = *areaMenu_;
    menu.addAction("        Close Menu");
    connect(menu.addAction("Full screen"), &QAction::triggered, this, [this] {
        if (AreaWindow* a = control_.CurrentArea())
            a->ToggleFullScreen();
    });
    connect(menu.addAction("Minimize"), &QAction::triggered, this, [this] {
        for (int n = 1; n <= control_.AreaCount(); ++n) {
            control_.Area(n)->showMinimized();
        }
    });
    connect(menu.addAction("Demo on/off"), &QAction::triggered, this, [this] {
        if (AreaWindow* a = control_.CurrentArea())
            a->DemoClicked();
    });
    connect(menu.addAction("Settings"), &QAction::triggered, this, [this] {
        if (AreaWindow* a = control_.CurrentArea())
            a->SettingsClicked();
    });
    QMenu* information = menu.addMenu("Information");
    connect(information->addAction("About ..."), &QAction::triggered, this, &AreaMenus::ShowAbout);
    // One item per catalogue entry, as the tiles: built from the catalogue
    // as it is when the menu opens.
    QMenu* objectsMenu = menu.addMenu("Objects");
    for (int n = 1; n <= host_.catalogue.CatalogueCount(); ++n) {
        const CatalogueEntry& entry = *host_.catalogue.EntryAt(n);
        QAction* item = objectsMenu->addAction(QString::fromStdString(entry.Caption()));
        connect(item, &QAction::triggered, this, [this, n] {
            if (AreaWindow* a = control_.CurrentArea()) {
                a->Demo().StopQuietly();
                control_.SwitchObject(n);
            }
        });
    }
    QMenu* panels = menu.addMenu("Show / hide panels");
    const Settings& s = host_.settings;
    const struct {
        const char* caption;
        bool checked;
        int kind;
    } items[] = {{"Auto hide caption", s.HideCaption, 1},
                 {"Auto hide objects bar", s.HideObjectsBar, 2},
                 {"Auto hide scroll bars", s.HideScrollBars, 3}};
    for (const auto& item : items) {
        QAction* action = panels->addAction(item.caption);
        action->setCheckable(true);
        action->setChecked(item.checked);
        const int kind = item.kind;
        connect(action, &QAction::triggered, this, [this, kind] { ToggleAutoHide(kind); });
    }
    connect(menu.addAction("Close Tesmo"), &QAction::triggered, this, [this] {
        if (AreaWindow* a = control_.CurrentArea())
            a->CloseClicked();
    });
    menu.popup(screenPoint);
}

void AreaMenus::OpenInformationMenu(QPoint screenPoint) {
    informationMenu_ = std::make_unique<QMenu>();
    connect(informationMenu_->addAction("About ..."), &QAction::triggered, this,
            &AreaMenus::ShowAbout);
    informationMenu_->popup(screenPoint);
}

void AreaMenus::ShowAbout() {
    if (!about_) {
        about_ = std::make_unique<AboutBox>();
    }
    about_->show();
    about_->raise();
}

}  // namespace tesmo
