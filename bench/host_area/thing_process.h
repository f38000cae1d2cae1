#pragma once
// A test thing as a process of its own, for benchmarks that need a real
// thing on the other end of the host's notices. This process plays the host
// control window only as far as the thing needs to become ready: it answers
// every request with 0 and maps no block, so notices carry no block data.

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/endpoint.h"

namespace tesmo::bench {

class ThingProcess {
public:
    ThingProcess() = default;
    // Kills the thing (also a stopped one) and waits for it, bounded.
    ~ThingProcess();
    ThingProcess(const ThingProcess&) = delete;
    ThingProcess& operator=(const ThingProcess&) = delete;

    // Opens the host endpoint, starts the program with the window title and a
    // log in logFolder, and waits (serving this process's endpoints, at most
    // 10 s) until the thing has registered and its window can be found.
    bool Start(const std::string& program, const std::string& title, const std::string& logFolder,
               std::string* error);

    // The thing's endpoint; 0 before Start succeeded.
    std::int32_t Window() const { return window_; }

    // Whether the thing's log holds a line starting with text.
    bool LogHasLineStarting(const std::string& text) const;

    // SIGSTOP, then waits (at most 2 s) until the kernel reports it stopped.
    bool Stop(std::string* error);

private:
    std::unique_ptr<platform::Endpoint> host_;
    pid_t pid_ = 0;
    std::int32_t window_ = 0;
    std::string logPath_;
};

}  // namespace tesmo::bench
