/*
 * Runs an area window's demo on three timers: one orbits the camera in small steps, one moves on
 * to the next catalogue object, and one walks through the parts of object 1 to show hints. SetOn
 * alone starts and stops them; its callers differ in whether they also hide the hint, notify the
 * objects or ask for a restart. The next swing step picks up restart_ and the next hint tick picks
 * up hintCursor_. An object tick resets both, so swing and hints begin afresh together.
 */
#include "host/area/demo_mode.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <ctime>

#include "host/area/area_scene.h"
#include "host/context/host_context.h"
#include "host/paint/image/gradient_fill.h"
#include "host/paint/image/pixel_format.h"
#include "platform/tick.h"
#include "scene3d/camera_ops.h"
#include "shared/protocol/message_codes.h"

namespace tesmo {

namespace {

// Where the swing starts after a restart, and where it turns.
constexpr double kSwingRestartAngle = 45;
constexpr double kSwingTurnAngle = 90;
// A swing step never covers more than this, so a stall (a long object
// change) does not jerk the camera.
constexpr double kLongestSwingStepMs = 100;
// The swing's frame pace never drops below 10 frames a second.
constexpr int kLongestSwingIntervalMs = 100;
// The demo keeps the process under this share of a core when it can.
constexpr double kMostDemoCpuShare = 0.45;
// The cone bobs between these heights.
constexpr float kLowestBob = 0.2F;
constexpr float kHighestBob = 0.5F;
// Hint panel placement.
constexpr int kHintPanelTop = 37;
constexpr int kHintPanelHeight = 41;
// Left and right together, so the text starts 25 pixels in.
constexpr int kHintPanelMargin = 50;
constexpr int kHintTextTop = 12;

// A pixel size keeps the text in proportion to the panel's fixed pixel height, whatever the
// screen's DPI. Measuring and painting must share this font, or the panel's width would not fit
// its text.
QFont HintFont() {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(17);
    font.setBold(true);
    font.setItalic(true);
    return font;
}

}  // namespace

// Host, scene and window are held by reference and must outlive this object's use of them. An
// empty switchObject is allowed: object ticks then only restart the swing and the hints.
DemoMode::DemoMode(HostContext& host, AreaScene& scene, QWidget& window, int areaIndex,
                   DemoModeHooks hooks)
    : host_(host), scene_(scene), window_(window), areaIndex_(areaIndex), hooks_(std::move(hooks)) {
    if (!hooks_.now) {
        hooks_.now = [] { return platform::TickCount(); };
    }
    // The window is the label's Qt parent and deletes it, so the destructor here leaves it alone.
    hintPanel_ = new QLabel(&window_);
    hintPanel_->hide();

    // The swing is paced to the display, at most 60 frames a second.
    double refresh = kMostSwingFramesPerSecond;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        refresh = std::clamp(screen->refreshRate(), 1.0, kMostSwingFramesPerSecond);
    }
    swingTimer_.setTimerType(Qt::PreciseTimer);
    // Rounded up so the pace never exceeds the rate: 60 Hz gives 16.67, so 17 ms; 50 Hz gives 20
    // ms. The lower clamp of 1 above keeps a reported rate of 0 from dividing by zero.
    shortestSwingIntervalMs_ = static_cast<int>(std::ceil(1000.0 / refresh));
    swingTimer_.setInterval(shortestSwingIntervalMs_);
    connect(&swingTimer_, &QTimer::timeout, this, [this] {
        const std::uint32_t now = hooks_.now();
        // The unsigned difference stays right when the tick counter wraps. The tick was read
        // before the step, so time spent inside Swing counts towards the next one.
        Swing(static_cast<double>(now - lastSwingTick_));
        lastSwingTick_ = now;
        PaceSwing(now);
    });
    hintTimer_.setInterval(kDemoHintIntervalMs);
    connect(&hintTimer_, &QTimer::timeout, this, &DemoMode::HintTick);
    connect(&objectTimer_, &QTimer::timeout, this, &DemoMode::ObjectTick);
    ApplyObjectInterval();
}

DemoMode::~DemoMode() = default;

void DemoMode::ApplyObjectInterval() {
    // At least 1 ms, as a zero interval would make the timer fire on every pass of the event loop.
    objectTimer_.setInterval(std::max(1, host_.settings.DemoTimePerObject));
}

bool DemoMode::TimersActive() const {
    return swingTimer_.isActive() || objectTimer_.isActive() || hintTimer_.isActive();
}

void DemoMode::SetOn(bool on) {
    if (on_ == on) {
        return;
    }
    on_ = on;
    if (on_) {
        // Fresh baselines before the timers start, so the time spent switched off counts neither
        // as swing time nor in the CPU share.
        lastSwingTick_ = hooks_.now();
        paceSince_ = lastSwingTick_;
        paceCpu_ = std::clock();
        ApplyObjectInterval();
        swingTimer_.start();
        objectTimer_.start();
        hintTimer_.start();
    } else {
        swingTimer_.stop();
        objectTimer_.stop();
        hintTimer_.stop();
    }
    emit RunningChanged(on_);
}

void DemoMode::Toggle() {
    SetOn(!on_);
    restart_ = true;
    hintCursor_ = 1;
    NotifyThings(on_);
    if (!on_) {
        HideHint();
    }
}

void DemoMode::TurnOnQuietly() {
    SetOn(true);
}

bool DemoMode::StopByPress() {
    if (!on_) {
        return false;
    }
    SetOn(false);
    HideHint();
    NotifyThings(false);
    return true;
}

void DemoMode::StopQuietly() {
    // RunningChanged still goes out; the hint panel and cone stay as they are.
    SetOn(false);
}

void DemoMode::StopByLoadingPicture() {
    SetOn(false);
    restart_ = true;
}

void DemoMode::NotifyThings(bool started) {
    const auto code = protocol::CodeValue(started ? protocol::HostNotice::DemoStarted
                                                  : protocol::HostNotice::DemoStopped);
    ObjectTable& objects = host_.objects;
    for (int n = 1; n <= objects.ObjectCount(); ++n) {
        const ObjectRecord* object = objects.ObjectAt(n);
        if (object != nullptr && object->AreaIndex == areaIndex_) {
            // The object's number travels in the high word with the low word zero: object 3 sends
            // 0x30000.
            objects.Notify(object->ThingWindow, code, n << 16);
        }
    }
}

void DemoMode::PaceSwing(std::uint32_t now) {
    // Once a second the process's CPU share decides the frame pace: a costly
    // renderer (software GL) gets fewer swing frames, so the demo stays below
    // half a core; a cheap one goes up to the display's rate. The swing's
    // speed does not change, only how finely it is drawn.
    const std::uint32_t wallMs = now - paceSince_;
    if (wallMs < 1000) {
        return;
    }
    const std::clock_t cpu = std::clock();
    const double share =
        static_cast<double>(cpu - paceCpu_) / CLOCKS_PER_SEC * 1000.0 / static_cast<double>(wallMs);
    paceSince_ = now;
    paceCpu_ = cpu;
    int interval = swingTimer_.interval();
    // Between 0.3375 and 0.45 the interval stays put, which keeps it from flipping every second.
    // For example, a share of 0.5 takes 17 ms to 17 * 5 / 4 + 1 = 22, and a later share of 0.3
    // takes it back to 22 * 4 / 5 = 17.
    if (share > kMostDemoCpuShare) {
        interval = std::min(kLongestSwingIntervalMs, interval * 5 / 4 + 1);
    } else if (share < kMostDemoCpuShare * 0.75) {
        interval = std::max(shortestSwingIntervalMs_, interval * 4 / 5);
    }
    swingTimer_.setInterval(interval);
}

void DemoMode::HideHint() {
    hintPanel_->hide();
    scene_.demoPointer->SetVisible(false);
}

void DemoMode::Swing(double elapsedMs) {
    if (!on_) {
        return;
    }
    if (restart_) {
        restart_ = false;
        // Only the counter is set, not the camera. Starting halfway makes the first leg 45
        // degrees, about 15 seconds, and each later one 90 degrees, about 30 seconds, so the swing
        // stays centred on where it began.
        swingAngle_ = kSwingRestartAngle;
    }
    const double step =
        std::clamp(elapsedMs, 0.0, kLongestSwingStepMs) / 1000.0 * kSwingDegreesPerSecond;
    swingAngle_ += step;
    if (swingAngle_ > kSwingTurnAngle) {
        swingDirection_ = -swingDirection_;
        swingAngle_ = 0;
    }
    scene3d::Orbit(*scene_.camera, 0, static_cast<float>(swingDirection_ * step));
    if (scene_.demoPointer->Visible()) {
        Bob();
    }
}

void DemoMode::Bob() {
    const std::uint32_t now = hooks_.now();
    // The tick is not updated while the cone is hidden, so the first step after a pause can be
    // huge. The limits below catch it: the cone lands on one end and turns round.
    const float seconds = static_cast<float>(now - lastBobTick_) / 1000.0F;
    lastBobTick_ = now;
    scene3d::Cylinder& cone = *scene_.demoPointerCone;
    QVector3D position = cone.Position();
    float z = position.z() + static_cast<float>(bobSpeed_) * seconds;
    if (z > kHighestBob) {
        z = kHighestBob;
        bobSpeed_ = -bobSpeed_;
    }
    if (z < kLowestBob) {
        z = kLowestBob;
        bobSpeed_ = -bobSpeed_;
    }
    position.setZ(z);
    cone.SetPosition(position);
}

void DemoMode::ObjectTick() {
    // An object change serves other work while it waits; a tick that comes
    // meanwhile is skipped rather than starting a second change.
    if (!on_ || switching_) {
        return;
    }
    const bool changeObjects = host_.settings.DemoChangesObjects;
    if (changeObjects && hooks_.switchObject) {
        const int shown = NextObject;
        // Advanced before the switch, so NextObject already names the following entry while the
        // hook runs. With 3 entries the order is 1, 2, 3, 1.
        NextObject = NextObject < host_.catalogue.CatalogueCount() ? NextObject + 1 : 1;
        switching_ = true;
        hooks_.switchObject(shown);
        switching_ = false;
    }
    restart_ = true;
    hintCursor_ = 1;
}

void DemoMode::HintTick() {
    if (!on_) {
        return;
    }
    if (!host_.settings.DemoHints) {
        HideHint();
        return;
    }
    const ObjectRecord* object = host_.objects.ObjectAt(1);
    if (object == nullptr || object->PartCount < 1) {
        return;
    }
    const PartRecord* found = nullptr;
    // Parts are numbered from 1, and the cursor moves before it looks: after a reset to 1, an
    // object with 3 parts is searched 2, 3, 1. The step limit ends the search after one full round
    // when no name matches. The >= also brings back a cursor left beyond the end by an object with
    // more parts.
    for (int step = 0; step < object->PartCount && found == nullptr; ++step) {
        hintCursor_ = hintCursor_ >= object->PartCount ? 1 : hintCursor_ + 1;
        const PartRecord* part = object->Parts[static_cast<std::size_t>(hintCursor_)].get();
        if (part != nullptr && part->Name.rfind("ht_", 0) == 0) {
            found = part;
        }
    }
    if (found == nullptr) {
        return;
    }
    ShowHintPanel(QString::fromStdString(found->PartString));
    scene3d::DummyCube& pointer = *scene_.demoPointer;
    pointer.SetVisible(true);
    // A part without a scene object still gets its text, with the pointer left in its last pose.
    if (const scene3d::Node* node = found->SceneObject) {
        // Placed as the part is, relative to its parent, from a plain pose.
        pointer.SetPosition(node->Position());
        pointer.SetUp({0, 1, 0});
        pointer.SetDirection({1, 0, 0});
        pointer.SetRollAngle(node->RollAngle());
        pointer.SetTurnAngle(node->TurnAngle());
        pointer.SetPitchAngle(node->PitchAngle());
        pointer.SetScale(node->Scale());
    }
}

void DemoMode::ShowHintPanel(const QString& text) {
    const int panelWidth = QFontMetrics(HintFont()).horizontalAdvance(text) + kHintPanelMargin;
    // The picture is reused while the text stays the same; the null check covers a first text that
    // equals the initial hintText_.
    if (text != hintText_ || hintPanel_->pixmap().isNull()) {
        PaintHintPanel(text, panelWidth);
    }
    // Centred again, as the window may have changed its size.
    hintPanel_->setGeometry((window_.width() - panelWidth) / 2, kHintPanelTop, panelWidth,
                            kHintPanelHeight);
    hintPanel_->show();
    hintPanel_->raise();
}

void DemoMode::PaintHintPanel(const QString& text, int panelWidth) {
    hintText_ = text;
    const QFont font = HintFont();
    const int textWidth = panelWidth - kHintPanelMargin;
    QImage picture(panelWidth, kHintPanelHeight, paint::kPaintFormat);
    paint::GradientFill(picture, picture.rect(), kHintPanelTopColour, kHintPanelBottomColour,
                        kHintPanelBands);
    {
        // The inner block ends the painter before the picture is turned into a pixmap.
        QPainter painter(&picture);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QRect((panelWidth - textWidth) / 2, kHintTextTop, textWidth + 1,
                               kHintPanelHeight - kHintTextTop),
                         Qt::AlignLeft | Qt::AlignTop, text);
        painter.setPen(QColor(0, 0, 128));
        painter.setBrush(Qt::NoBrush);
        // A one-pixel outline reaches one pixel past the given width and height, so both are
        // reduced by 1 to keep the right and bottom edges inside the picture.
        painter.drawRect(0, 0, panelWidth - 1, kHintPanelHeight - 1);
    }
    hintPanel_->setPixmap(QPixmap::fromImage(picture));
}

}  // namespace tesmo
