/*
 * Runs the hint, the bars and the closing of one area window from a single timer. Hint requests
 * travel through fields of ViewInput that this class both reads and clears. A tick first serves
 * those requests, then finds the pointer's zone, lets UpdateBars decide the bars and reports a
 * change through the showBars hook. Only with the pointer outside does it go on to close a
 * close-up window or stop the timer.
 */
#include "host/area/pointer_watch.h"

#include <QApplication>
#include <QLabel>

#include "host/area/area_window.h"
#include "host/area/view_input.h"
#include "host/start/settings.h"
#include "platform/tick.h"
#include "scene3d/gl/scene_view.h"

namespace tesmo {

PointerWatch::PointerWatch(AreaWindow& window, ViewInput& input, const Settings& settings,
                           PointerWatchHooks hooks)
    : window_(window), input_(input), settings_(settings), hooks_(std::move(hooks)) {
    partHint_ = std::make_unique<QLabel>(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
    partHint_->setMargin(3);
    partHint_->setStyleSheet(
        "QLabel { background: #ffffe1; color: black; border: 1px solid gray; }");
    timer_.setInterval(100);
    QObject::connect(&timer_, &QTimer::timeout, &window_, [this] { Tick(); });
}

// Defined here because the header only declares QLabel, and unique_ptr needs the complete type to
// delete it.
PointerWatch::~PointerWatch() = default;

void PointerWatch::Wake() {
    // Starting a running QTimer restarts its interval, so calls closer together than 100 ms would
    // keep putting the tick off.
    if (!timer_.isActive()) {
        timer_.start();
    }
}

void PointerWatch::WakeForHint() {
    if (!timer_.isActive() && (!input_.PartHint.empty() || input_.HideHintRequest)) {
        timer_.start();
    }
}

void PointerWatch::Stop() {
    partHint_->hide();
    timer_.stop();
}

int PointerWatch::TakeZoneAt(QPoint screenPoint) {
    zone_ = PointerZoneAt(window_.geometry(), window_.Layout().objectsBar, screenPoint);
    return zone_;
}

void PointerWatch::UpdatePartHint(std::uint32_t now) {
    input_.DropHintIfCameraMoved();
    // A request to hide wins over a hint waiting to show. Clearing the text as well keeps later
    // ticks from showing the same hint again.
    if (input_.HideHintRequest) {
        partHint_->hide();
        input_.HideHintRequest = false;
        input_.PartHint.clear();
        input_.HintedPart = nullptr;
        return;
    }
    if (!input_.PartHint.empty() && now - input_.LastMoveTick > kHintDelayMs) {
        partHint_->setText(QString::fromLocal8Bit(input_.PartHint.c_str()));
        partHint_->adjustSize();
        partHint_->move(hooks_.pointerPosition() + QPoint(0, 20));
        partHint_->show();
    }
}

void PointerWatch::PartHintChanged(const PartRecord& part) {
    // The hinted part is recognised by its address, not by its contents.
    if (input_.HintedPart != &part || part.HintText.empty()) {
        return;
    }
    input_.PartHint = part.HintText;
    if (partHint_->isVisible()) {
        partHint_->setText(QString::fromLocal8Bit(part.HintText.c_str()));
        partHint_->adjustSize();
        partHint_->repaint();
    }
}

void PointerWatch::Tick() {
    UpdatePartHint(platform::TickCount());
    const QPoint pointer = hooks_.pointerPosition();
    TakeZoneAt(pointer);
    // Off the view a part hint that shows or waits to show goes.
    // (The widget lookup asks the display server, so it comes last.)
    if ((partHint_->isVisible() || !input_.PartHint.empty()) &&
        QApplication::widgetAt(pointer) != &window_.View()) {
        // This only asks: UpdatePartHint takes the hint down on the next tick, and the pending
        // request keeps the timer from stopping below until then.
        input_.HideHintRequest = true;
    }
    // Unsigned differences stay right when the counter wraps: zoneSince_ at 0xFFFFFFC0 and now at
    // 0x40 give 128 ms, which is over kZoneRestMs.
    const std::uint32_t now = platform::TickCount();
    // previousZone_ starts at a value that is no zone, so the first tick begins timing too.
    if (zone_ != previousZone_) {
        previousZone_ = zone_;
        zoneSince_ = now;
    }
    const AutoHide autoHide{settings_.HideCaption, settings_.HideObjectsBar,
                            settings_.HideScrollBars};
    const BarsShown updated = UpdateBars(window_.Bars(), autoHide, zone_, hooks_.knobDrag(),
                                         now - zoneSince_ > kZoneRestMs,
                                         input_.ButtonInView() != ViewButton::None, window_.size());
    if (!(updated == window_.Bars())) {
        hooks_.showBars(updated);
    }
    if (zone_ != ZoneOutside) {
        outsideSince_ = 0;
        return;
    }
    if (window_.CloseUpMode) {
        // 0 means the absence is not being timed yet. The first tick outside notes the time, and a
        // later one more than 100 ms after it closes the window.
        if (outsideSince_ == 0) {
            outsideSince_ = now;
        } else if (now - outsideSince_ > kZoneRestMs) {
            window_.close();
            return;
        }
        return;
    }
    // Nothing more waits for the pointer: the timer sleeps until it comes back.
    if (!partHint_->isVisible() && !input_.HideHintRequest) {
        timer_.stop();
    }
}

}  // namespace tesmo
