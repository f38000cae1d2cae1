#pragma once
// Work that may block for a while (measuring the processor, a CD drive that
// takes its time to answer) runs on a thread of its own, so that the runner
// keeps answering the host meanwhile. What the work found comes back to the
// runner's thread through its event loop.

#include <functional>
#include <memory>

#include "runner/host_requests.h"
#include "runner/thing.h"

namespace tesmo::runner {

// How a thing hands such work off: job runs on a worker thread and must not
// touch the thing; reply then runs on the runner's thread with a link to the
// thing's object as it is numbered by then. The reply is dropped when the
// thing is no longer served at that point: its object was removed, another
// thing took its slot, or the runner is ending.
using OffloadWork = std::function<void(const Thing& owner, std::function<void()> job,
                                       std::function<void(ThingLink&)> reply)>;

// Runs jobs on threads of their own and then their replies on the thread
// that made this object, from that thread's event loop.
class BackgroundWork {
public:
    BackgroundWork();
    // Replies not yet run are dropped; jobs still running finish on their
    // threads, and their replies go nowhere.
    ~BackgroundWork();
    BackgroundWork(const BackgroundWork&) = delete;
    BackgroundWork& operator=(const BackgroundWork&) = delete;

    void Run(std::function<void()> job, std::function<void()> reply);

private:
    struct Mailbox;
    std::shared_ptr<Mailbox> mailbox_;
};

}  // namespace tesmo::runner
