#pragma once
// Watching another process, so that a program learns of its peer's end from
// the kernel within moments rather than from messages that stop coming.

#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>

class QSocketNotifier;

namespace tesmo::platform {

// How long the fallback without a process descriptor sleeps between looks.
// A peer's end is then noticed within this time, at the price of a wake-up
// this often.
inline constexpr int kProcessLookEveryMs = 250;

class ProcessWatch {
public:
    // How the watch learns of the end.
    enum class Means {
        // A process descriptor (pidfd) that becomes readable when the process
        // ends: no waking up meanwhile.
        ProcessDescriptor,
        // Asking the kernel every kProcessLookEveryMs whether the process is
        // still there: for kernels without process descriptors. A process id
        // taken by a new process between two looks hides the end.
        Looking,
    };

    // Watches process pid and calls onEnded once, from the event loop, when
    // it has ended (also when it had ended already). Needs a QCoreApplication
    // on this thread. nullptr when pid cannot be watched: not a process id,
    // or neither means works for it. preferred: ProcessDescriptor falls back
    // to Looking when the kernel has no descriptors; Looking is used as it is.
    static std::unique_ptr<ProcessWatch> Start(std::int64_t pid, std::function<void()> onEnded,
                                               Means preferred = Means::ProcessDescriptor);

    // Stops watching; onEnded is not called after this.
    ~ProcessWatch();
    ProcessWatch(const ProcessWatch&) = delete;
    ProcessWatch& operator=(const ProcessWatch&) = delete;

    Means UsedMeans() const { return means_; }
    // True once the process was seen to have ended.
    bool Ended() const { return ended_; }

private:
    ProcessWatch(std::int64_t pid, std::function<void()> onEnded, Means means, int descriptor);
    void Look();
    void Report();

    std::int64_t pid_;
    std::function<void()> onEnded_;
    Means means_;
    int descriptor_ = -1;
    bool ended_ = false;
    std::unique_ptr<QSocketNotifier> notifier_;
    QTimer timer_;
};

}  // namespace tesmo::platform
