#pragma once
// The menus an area window opens: the area menu (a right click on the view
// or the caption bar) with full screen, minimize, the demo, the settings, the
// objects, the auto-hide switches and starting with the desktop, and the
// information menu (the "?" button). Both lead to the about box. The menus act on the current area
// window. The objects menu also adds a picture or the desktop ring to the
// catalogue and removes the object shown from it.

#include <QObject>
#include <QPoint>

#include <functional>
#include <memory>
#include <string>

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
    // Writes the user's autostart entry for this tesmo, or removes it when
    // there is one ("Start with the desktop").
    void ToggleStartWithDesktop();

    // Asks for a picture file to add and answers its path, empty when none
    // was chosen. Unset: a file dialog.
    std::function<std::string()> choosePicture;
    // Asks a yes/no question and answers true for yes. Unset: a question box.
    std::function<bool(const std::string& question)> confirm;

    // Adds the picture the user chooses to the catalogue as a framed picture
    // and shows it in the current area window.
    void AddPicture();
    // Adds the desktop ring to the catalogue and shows it.
    void AddDesktopRing();
    // Takes the catalogue object the current area window shows off the
    // catalogue, once the user agrees. The object stays shown until another
    // one is chosen.
    void RemoveShownObject();

private:
    // Writes the entry, rebuilds the objects bars and shows the entry in the
    // current area window.
    void AddEntryAndShow(const std::string& id, const std::string& text);

    ControlWindow& control_;
    HostContext& host_;
    std::unique_ptr<AboutBox> about_;
    // Each opening builds its menu afresh (the objects follow the catalogue).
    std::unique_ptr<QMenu> areaMenu_;
    std::unique_ptr<QMenu> informationMenu_;
};

}  // namespace tesmo
