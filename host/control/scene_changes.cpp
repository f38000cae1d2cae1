// Running the scene changes of the area windows one at a time, and waiting
// for the things they removed to go.

#include <QCoreApplication>
#include <QTimer>

#include <chrono>

#include "host/context/host_context.h"
#include "host/control/control_window.h"
#include "platform/endpoint.h"

namespace tesmo {

namespace {

// Puts the current and the loading area back as they were, however the
// change ends: a change that ends early must not leave later loads aimed at
// its window.
class AreaRolesKept {
public:
    explicit AreaRolesKept(ObjectTable& objects)
        : objects_(objects), current_(objects.CurrentArea), load_(objects.LoadArea) {}
    ~AreaRolesKept() {
        objects_.CurrentArea = current_;
        objects_.LoadArea = load_;
    }
    AreaRolesKept(const AreaRolesKept&) = delete;
    AreaRolesKept& operator=(const AreaRolesKept&) = delete;

private:
    ObjectTable& objects_;
    int current_;
    int load_;
};

}  // namespace

void ControlWindow::RequestSceneChange(int areaIndex, std::function<void()> change) {
    pendingChangeArea_ = areaIndex;
    pendingChange_ = std::move(change);
    SchedulePendingChange();
}

void ControlWindow::SchedulePendingChange() {
    if (changeScheduled_ || !pendingChange_ || shutDown_) {
        return;
    }
    changeScheduled_ = true;
    QTimer::singleShot(0, this, [this] {
        changeScheduled_ = false;
        if (changingScene_ || !pendingChange_ || shutDown_) {
            return;  // the running change schedules it again when it ends
        }
        std::function<void()> change = std::move(pendingChange_);
        pendingChange_ = {};
        RunSceneChange(pendingChangeArea_, change);
    });
}

bool ControlWindow::RunSceneChange(int areaIndex, const std::function<void()>& change) {
    if (changingScene_ || shutDown_) {
        return false;
    }
    {
        struct Running {
            bool& flag;
            explicit Running(bool& f) : flag(f) { flag = true; }
            ~Running() { flag = false; }
        } running(changingScene_);
        if (Area(areaIndex) != nullptr) {
            host_.objects.CurrentArea = areaIndex;
        }
        const AreaRolesKept roles(host_.objects);
        change();
    }
    if (closeAfterChange_) {
        CloseSaving();
        return true;
    }
    if (!goneThings_.empty()) {
        QTimer::singleShot(0, this, [this] { RemoveObjectsOfGoneThings(); });
    }
    SchedulePendingChange();
    return true;
}

void ControlWindow::WatchThing(std::int32_t window) {
    if (window == 0 || thingWatches_.count(window) != 0 ||
        host_.objects.ObjectAt(host_.objects.ObjectCount()) == nullptr ||
        host_.objects.ObjectAt(host_.objects.ObjectCount())->ThingWindow != window) {
        return;  // watched already, or not registered after all
    }
    const std::int64_t pid = notices_.ProcessOf(window);
    if (pid <= 0 || pid == static_cast<std::int64_t>(QCoreApplication::applicationPid())) {
        return;
    }
    thingWatches_[window] = platform::ProcessWatch::Start(pid, [this, window] {
        goneThings_.insert(window);
        // Not from inside the watch's own callback: removing ends the watch.
        QTimer::singleShot(0, this, [this] { RemoveObjectsOfGoneThings(); });
    });
}

void ControlWindow::RemoveObjectsOfGoneThings() {
    if (goneThings_.empty() || shutDown_) {
        return;
    }
    const std::set<std::int32_t> gone = std::move(goneThings_);
    goneThings_.clear();
    const bool ran = RunSceneChange(host_.objects.CurrentArea, [this, &gone] {
        ObjectTable& objects = host_.objects;
        for (int n = objects.ObjectCount(); n >= 1; --n) {
            const ObjectRecord* object = objects.ObjectAt(n);
            if (object != nullptr && gone.count(object->ThingWindow) != 0) {
                objects.RemoveObject(n);
            }
        }
        for (const std::int32_t window : gone) {
            thingWatches_.erase(window);
            notices_.Forget(window);
        }
    });
    if (!ran) {
        goneThings_.insert(gone.begin(), gone.end());  // after the running change
    }
}

void ControlWindow::WaitForThingsToGo(const std::vector<std::int32_t>& windows, int milliseconds) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
    for (const std::int32_t window : windows) {
        // One that does not answer will not go on our account either.
        if (notices_.Unresponsive(window)) {
            notices_.Forget(window);
            continue;
        }
        const std::optional<std::int64_t> pid = notices_.KnownProcess(window);
        notices_.Forget(window);
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (!pid || left <= 0) {
            continue;
        }
        platform::ServeWhileWaiting([] { return false; }, *pid, static_cast<int>(left));
    }
}

void ControlWindow::CloseSaving() {
    if (shutDown_) {
        return;
    }
    // A signal can arrive while a change serves the event loop; closing in
    // the middle of it would pull the tables from under the change.
    if (changingScene_) {
        closeAfterChange_ = true;
        return;
    }
    AreaWindow* area = CurrentArea() != nullptr ? CurrentArea() : Area(1);
    if (area == nullptr) {
        Shutdown();
        return;
    }
    SaveViewsAndClose(*area);
}

}  // namespace tesmo
