#include "platform/process_watch.h"

#include <QSocketNotifier>

#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <utility>

namespace tesmo::platform {

namespace {

// False once the kernel says there is no such process. A process of another
// user (EPERM) is still there.
bool ProcessExists(std::int64_t pid) {
    return kill(pid_t(pid), 0) == 0 || errno != ESRCH;
}

}  // namespace

std::unique_ptr<ProcessWatch> ProcessWatch::Start(std::int64_t pid, std::function<void()> onEnded,
                                                  Means preferred) {
    if (pid <= 0 || pid > INT_MAX || !onEnded) {
        return nullptr;
    }
    if (preferred == Means::ProcessDescriptor) {
        const int descriptor = int(syscall(SYS_pidfd_open, pid_t(pid), 0));
        if (descriptor >= 0) {
            return std::unique_ptr<ProcessWatch>(
                new ProcessWatch(pid, std::move(onEnded), Means::ProcessDescriptor, descriptor));
        }
        // ESRCH: the process has ended already; looking reports that at once.
        // Anything else (ENOSYS on an old kernel, EMFILE): looking still works.
    }
    return std::unique_ptr<ProcessWatch>(
        new ProcessWatch(pid, std::move(onEnded), Means::Looking, -1));
}

ProcessWatch::ProcessWatch(std::int64_t pid, std::function<void()> onEnded, Means means,
                           int descriptor)
    : pid_(pid), onEnded_(std::move(onEnded)), means_(means), descriptor_(descriptor) {
    if (means_ == Means::ProcessDescriptor) {
        notifier_ = std::make_unique<QSocketNotifier>(descriptor_, QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { Report(); });
        return;
    }
    timer_.setInterval(kProcessLookEveryMs);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Look(); });
    timer_.start();
    // A process that has ended already is reported from the event loop, as
    // any other end is, and not from inside Start.
    QTimer::singleShot(0, &timer_, [this] { Look(); });
}

ProcessWatch::~ProcessWatch() {
    if (notifier_) {
        notifier_->setEnabled(false);
    }
    notifier_.reset();
    if (descriptor_ >= 0) {
        close(descriptor_);
    }
}

void ProcessWatch::Look() {
    if (!ProcessExists(pid_)) {
        Report();
    }
}

void ProcessWatch::Report() {
    if (ended_) {
        return;
    }
    ended_ = true;
    timer_.stop();
    if (notifier_) {
        // The descriptor stays readable: without this the notifier would
        // fire on every pass of the event loop. It may be the notifier whose
        // signal is being handled, so it goes once that is over.
        notifier_->setEnabled(false);
        notifier_.release()->deleteLater();
    }
    // The callback may well destroy this watch.
    const std::function<void()> onEnded = std::move(onEnded_);
    onEnded();
}

}  // namespace tesmo::platform
