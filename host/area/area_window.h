#pragma once
// The area window: a borderless, resizable window that its 3D view fills,
// with a caption bar, an objects bar, zoom and rotate bars and resize corners
// floating over the view and hiding themselves when set to. The host holds up
// to ten of them; the first is found by other processes as "TForm1" /
// "Tesmo Area".
//
// The window wires together helpers of one job each: its controls
// (area_controls.h), where it lies (area_placement.h), the knobs
// (area_knobs.h), the pointer tick (pointer_watch.h), the loading cover
// (loading_cover.h), the background body (area_background.h) and, for the
// first window, its endpoint (area_endpoint.h).

#include <QPoint>
#include <QRect>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "host/area/area_layout.h"
#include "host/area/area_placement.h"
#include "host/area/area_scene.h"
#include "host/area/loading_cover.h"
#include "host/area/pointer_zone.h"
#include "host/area/view_input.h"
#include "host/start/install_record.h"
#include "platform/endpoint.h"

namespace tesmo::scene3d {
class SceneView;
}

namespace tesmo {

class AreaBackground;
class AreaControls;
class AreaSkin;
class AreaKnobs;
class AreaWindow;
class DemoMode;
class DoubleClickDetector;
class ObjectTilesBox;
class PointerWatch;
struct HostContext;

// What an area window uses of the rest of the host. Unset entries are skipped.
struct AreaWindowServices {
    HostContext* host = nullptr;
    DoubleClickDetector* doubleClicks = nullptr;
    StartFlags startFlags;
    // Opens the control window's area menu, or its information menu, at a
    // screen point.
    std::function<void(AreaWindow& area, QPoint screenPoint)> openAreaMenu;
    std::function<void(QPoint screenPoint)> openInformationMenu;
    // The close button: save the views and end the host.
    std::function<void(AreaWindow& area)> closeHost;
    // The settings button of a window without objects: the configuration dialog.
    std::function<void(AreaWindow& area)> showConfiguration;
    // Shows catalogue entry index in the area (a tile click, the demo).
    std::function<void(AreaWindow& area, int index)> switchObject;
    // The file a picture name stands for ("Desktop Wallpaper", "Randomize",
    // a file); empty when none.
    std::function<std::string(const std::string& name)> resolvePictureName;
    // The first-start work, run once per process after the first window's
    // first paint when the host starts for the first time.
    std::function<void(AreaWindow& area)> firstStart;
    // Where the pointer is on the screen; the desktop's pointer when unset.
    std::function<QPoint()> pointerPosition;
};

class AreaWindow : public QWidget {
    Q_OBJECT

public:
    AreaWindow(AreaWindowServices services, int areaIndex);
    ~AreaWindow() override;

    int AreaIndex() const { return areaIndex_; }
    AreaScene& Scene() { return scene_; }
    scene3d::SceneView& View() { return *view_; }
    ViewInput& Input() { return *input_; }
    const AreaLayout& Layout() const { return layout_; }
    const BarsShown& Bars() const { return bars_; }
    int Zone() const;

    // Takes the frame the settings keep for this window (before it is first
    // shown, so the window appears there).
    void PlaceAtSavedFrame();

    // Full screen on or off (also Alt+Enter and a double click on the caption).
    void ToggleFullScreen();
    bool IsFullScreen() const;
    // The normal frame to return to from full screen.
    QRect RestoreBounds() const;
    // Shows or hides a group of bars: 1 caption, 2 objects bar, 3 scroll bars.
    void ShowPanel(int kind, bool visible);
    void ShowAllPanels(bool visible);
    // Keeps the window above all others while AlwaysOnTop is set.
    void ManageStayOnTop();
    bool AlwaysOnTop = false;
    // A close-up window closes when deactivated or when the pointer left it.
    bool CloseUpMode = false;
    // Catalogue id of the object shown.
    std::string CurrentObjectName;

    // Covers the view while objects load: with the background colour when
    // plain, else with the last frame.
    void ShowLoadingScreen(bool plain);
    void HideLoadingScreen();
    bool LoadingScreenShown() const;

    // The caption buttons.
    void CloseClicked();
    void SettingsClicked();
    void DemoClicked();

    // One tick of the pointer-zone timer (hints, zones, bars); runs every
    // 100 ms while the pointer is over the window or something waits for it.
    void PointerTick();
    bool PointerTimerActive() const;

    // A part's hint text changed: a hint shown for it now shows the new text.
    void PartHintChanged(const PartRecord& part);

    // The view's background follows BackgroundColour.
    void ApplyBackgroundColour();

    // The objects bar's tiles, one per catalogue entry.
    void RebuildObjectTiles();
    ObjectTilesBox& ObjectTiles();
    DemoMode& Demo() { return *demo_; }

    // Covers the window's controls with the faces of the chosen skin
    // (SkinDir) and gives the bars its colour; a skin without a settings
    // button face keeps the bars' colour.
    void ApplySkin();
    // Switches to another skin folder under the user's "skins/" and lays
    // the window out again.
    void ChangeSkin(const std::string& name);
    AreaSkin& Skin() { return *skin_; }
    AreaControls& Controls() { return *controls_; }
    // Hue turn of every skin face, not kept between runs.
    float ButtonHue = 0;

    // The background body: chooses it by a text ("none"/"0", "cube"/"1",
    // "sphere"/"2", "cylinder"/"3"; other texts keep the setting), shows it
    // and covers it with the background picture.
    void ChooseBackgroundShape(const std::string& text);
    // Covers the chosen body with the picture a name stands for, or takes
    // the pictures off when it stands for none.
    void ApplyBackgroundTexture(const std::string& text);
    // Colours the chosen body with the background colour.
    void ColourBackgroundBody();

signals:
    // The window has been closed (hidden); it may be shown again.
    void Closed();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void HookUpControls();
    void LayOut();
    void ApplyBars();
    bool BuiltInSkinsToMake() const;
    void MakeBuiltInSkinsAndWearOne();
    // The chosen skin with the button hue.
    void WearSkin();
    void RecolourBars();
    void FirstShow();
    void FirstPaint();
    QPoint PointerPosition() const;
    std::uint32_t Now() const;
    void OpenAreaMenu(QPoint screenPoint);

    AreaWindowServices services_;
    int areaIndex_;
    AreaScene scene_;
    scene3d::SceneView* view_ = nullptr;
    std::unique_ptr<ViewInput> input_;
    std::unique_ptr<platform::Endpoint> endpoint_;
    AreaLayout layout_;
    BarsShown bars_{false, false, false, false, false, false, false};
    std::unique_ptr<AreaControls> controls_;
    AreaSkin* skin_ = nullptr;
    std::unique_ptr<LoadingCover> cover_;
    std::unique_ptr<AreaPlacement> placement_;
    std::unique_ptr<AreaKnobs> knobs_;
    std::unique_ptr<PointerWatch> pointer_;
    std::unique_ptr<AreaBackground> background_;
    std::unique_ptr<DemoMode> demo_;
    bool firstShow_ = true;
    bool firstPaint_ = true;
    bool firstResize_ = true;
    // The built-in skins are made after the first frame.
    bool skinsToMake_ = false;
};

}  // namespace tesmo
