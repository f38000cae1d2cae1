#pragma once
// The area window: a borderless, resizable window that its 3D view fills,
// with a caption bar, an objects bar, zoom and rotate bars and resize corners
// floating over the view and hiding themselves when set to. The host holds up
// to ten of them; the first is found by other processes as "TForm1" /
// "Tesmo Area".

#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QTimer>
#include <QVector3D>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "host/area/area_layout.h"
#include "host/area/area_scene.h"
#include "host/area/pointer_zone.h"
#include "host/area/view_input.h"
#include "host/start/install_record.h"
#include "platform/endpoint.h"

class QLabel;

namespace tesmo::scene3d {
class SceneView;
}

namespace tesmo {

class AreaBar;
class AreaWindow;
class DemoMode;
class ObjectTilesBox;
class CaptionButton;
class DoubleClickDetector;
class PointerBar;
class PointerLabel;
struct HostContext;

// The loading banner's picture and the overlay it is rendered from.
inline constexpr const char* kLoadingBannerName = "$$$ld.bmp";
inline constexpr const char* kLoadingBannerOverlay =
    "  Loading...|>fn:Times New Roman|fs:31|ft:i|x:145|y:34|fc:8388608|bc:16777215|bd:16756834|"
    "sh:3|bt:fz";
// Smallest size an area window takes.
inline constexpr int kAreaMinimumSide = 65;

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
    int Zone() const { return zone_; }

    // Takes the frame the settings keep for this window (before it is first
    // shown, so the window appears there).
    void PlaceAtSavedFrame();

    // Full screen on or off (also Alt+Enter and a double click on the caption).
    void ToggleFullScreen();
    bool IsFullScreen() const { return fullScreen_; }
    // The normal frame to return to from full screen.
    QRect RestoreBounds() const { return restoreBounds_; }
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
    bool PointerTimerActive() const { return zoneTimer_.isActive(); }

    // A part's hint text changed: a hint shown for it now shows the new text.
    void PartHintChanged(const PartRecord& part);

    // The view's background follows BackgroundColour.
    void ApplyBackgroundColour();

    // The objects bar's tiles, one per catalogue entry.
    void RebuildObjectTiles();
    ObjectTilesBox& ObjectTiles() { return *tilesBox_; }
    DemoMode& Demo() { return *demo_; }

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
    void BuildBars();
    void LayOut();
    void ApplyBars();
    void FirstShow();
    void FirstPaint();
    QPoint PointerPosition() const;
    std::uint32_t Now() const;
    std::int32_t AnswerPlatformRequest(const platform::Message& message);
    bool HandleViewMouse(QEvent* event);
    void UpdatePartHint();
    // Caption bar and resize corners.
    void CaptionPress(QMouseEvent& event);
    void WindowDragMove(QMouseEvent& event);
    void ResizeMove(QMouseEvent& event, bool fromLeft);
    void EndDrag(QMouseEvent& event);
    // Knobs.
    enum class Knob { Zoom, VerticalRotate, HorizontalRotate };
    void KnobPress(Knob knob, QMouseEvent& event);
    void KnobMove(Knob knob, QMouseEvent& event);
    void KnobRelease(QMouseEvent& event);

    AreaWindowServices services_;
    int areaIndex_;
    AreaScene scene_;
    scene3d::SceneView* view_ = nullptr;
    std::unique_ptr<ViewInput> input_;
    std::unique_ptr<platform::Endpoint> endpoint_;
    AreaLayout layout_;
    BarsShown bars_{false, false, false, false, false, false, false};

    PointerBar* captionBar_ = nullptr;
    PointerLabel* dragHandle_ = nullptr;
    PointerLabel* title_ = nullptr;
    CaptionButton* demoButton_ = nullptr;
    CaptionButton* settingsButton_ = nullptr;
    CaptionButton* questionButton_ = nullptr;
    CaptionButton* closeButton_ = nullptr;
    AreaBar* objectsBar_ = nullptr;
    QLabel* objectsLabel_ = nullptr;
    AreaBar* rightBar_ = nullptr;
    AreaBar* sideBar_ = nullptr;
    PointerLabel* zoomKnob_ = nullptr;
    PointerLabel* verticalRotateKnob_ = nullptr;
    AreaBar* bottomBar_ = nullptr;
    PointerLabel* horizontalRotateKnob_ = nullptr;
    AreaBar* bottomRightCorner_ = nullptr;
    AreaBar* bottomLeftCorner_ = nullptr;
    PointerLabel* bottomRightHandle_ = nullptr;
    PointerLabel* bottomLeftHandle_ = nullptr;
    QLabel* cover_ = nullptr;
    QLabel* banner_ = nullptr;
    QPixmap bannerPicture_;  // the loading banner, read on first use
    QLabel* partHint_ = nullptr;
    ObjectTilesBox* tilesBox_ = nullptr;
    std::unique_ptr<DemoMode> demo_;

    QTimer zoneTimer_;
    bool fullScreen_ = false;
    QRect restoreBounds_;
    int zone_ = ZoneOutside;
    int previousZone_ = -32000;
    std::uint32_t zoneSince_ = 0;
    std::uint32_t outsideSince_ = 0;
    // Screen point of the last press on the caption, a corner or a knob.
    std::optional<QPoint> dragStart_;
    QRect dragOrigin_;
    int knobDrag_ = NoKnobDrag;
    QPoint lastKnobPoint_;
    QVector3D knobFarPoint_;
    bool firstShow_ = true;
    bool firstPaint_ = true;
    bool firstResize_ = true;
};

}  // namespace tesmo
