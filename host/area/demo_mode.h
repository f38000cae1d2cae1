#pragma once
// Demo mode of one area window: the camera swings slowly from side to side
// around its target, the window moves on to the next catalogue object at a
// fixed interval, and a hint panel with a small green cone explains one part
// after another. Its timers run only while it is on.

#include <QObject>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <ctime>
#include <functional>

class QLabel;
class QWidget;

namespace tesmo {

class AreaScene;
struct HostContext;

// How fast the swing goes: the camera turns this many degrees per second
// (one step of 0.05 degrees at 60 steps a second).
inline constexpr double kSwingDegreesPerSecond = 3.0;
// Most swing frames a second, whatever the display's refresh.
inline constexpr double kMostSwingFramesPerSecond = 60.0;
// The hint moves to the next part this often.
inline constexpr int kDemoHintIntervalMs = 3000;
// Hint panel colours and frame.
inline constexpr std::uint32_t kHintPanelTopColour = 0xBCEDC9;
inline constexpr std::uint32_t kHintPanelBottomColour = 0x61CC5B;
inline constexpr int kHintPanelBands = 50;

struct DemoModeHooks {
    // Shows catalogue entry index in the window (the objects bar's switch).
    std::function<void(int index)> switchObject;
    // Milliseconds since some fixed moment; the tick counter by default.
    std::function<std::uint32_t()> now;
};

class DemoMode : public QObject {
    Q_OBJECT

public:
    DemoMode(HostContext& host, AreaScene& scene, QWidget& window, int areaIndex,
             DemoModeHooks hooks);
    ~DemoMode() override;

    bool On() const { return on_; }
    // The demo button and menu item: on or off, telling the window's things.
    void Toggle();
    // On without telling anyone (the first start).
    void TurnOnQuietly();
    // Off by a press in the view: hint and cone go, the things are told.
    // Answers whether the demo was running, so that a menu this press opens
    // can go by what the user saw.
    bool StopByPress();
    // Off by a tile click: nothing is told.
    void StopQuietly();
    // Off by a click on the loading picture; the swing restarts next time.
    void StopByLoadingPicture();

    // The catalogue entry the next object change shows.
    int NextObject = 1;

    // One swing step for elapsed milliseconds (the swing timer's work).
    void Swing(double elapsedMs);
    // The object timer's work: the next object (with "all objects") and a
    // fresh start of the swing and the hints.
    void ObjectTick();
    // The hint timer's work: the next part whose name starts with "ht_".
    void HintTick();
    // The cone bobbing up and down (part of each swing step).
    void Bob();

    // The object timer's interval, from the settings.
    void ApplyObjectInterval();

    QLabel& HintPanel() const { return *hintPanel_; }
    const QString& HintText() const { return hintText_; }
    bool TimersActive() const;
    // Hides the hint panel and the cone.
    void HideHint();

signals:
    // The demo started or stopped, whichever way.
    void RunningChanged(bool on);

private:
    void SetOn(bool on);
    void NotifyThings(bool started);
    void ShowHintPanel(const QString& text);
    // Paints the panel's picture for `text` (a new text only).
    void PaintHintPanel(const QString& text, int panelWidth);
    void PaceSwing(std::uint32_t now);

    HostContext& host_;
    AreaScene& scene_;
    QWidget& window_;
    int areaIndex_;
    DemoModeHooks hooks_;
    QLabel* hintPanel_ = nullptr;
    QString hintText_;
    QTimer swingTimer_;
    QTimer objectTimer_;
    QTimer hintTimer_;
    bool on_ = false;
    bool restart_ = true;
    bool switching_ = false;
    int hintCursor_ = 1;
    double swingAngle_ = 0;
    int swingDirection_ = 1;
    double bobSpeed_ = 2.0;
    std::uint32_t lastBobTick_ = 0;
    std::uint32_t lastSwingTick_ = 0;
    int shortestSwingIntervalMs_ = 17;
    std::uint32_t paceSince_ = 0;
    std::clock_t paceCpu_ = 0;
};

}  // namespace tesmo
