#pragma once
// Sending notices to things without ever hanging on one. A notice is a
// synchronous message to a thing's window; a thing that is stopped, hung or
// busy with something slow would hold the host (and with it every window) for
// as long as it takes. So each notice is given up on once the thing has been
// silent for kNoticeSilenceMs (a thing that sends requests while it works on
// the notice is alive and is waited for), and a thing that missed the bound
// is unresponsive: its notices are dropped, without waiting, until it is
// heard from again (any request it sends, such as its heartbeat).
//
// Notices that carry data in the thing's exchange block write it under the
// block's turn (see shared/protocol/exchange_turn.h), so a request the thing
// sends at the same moment never reads the notice's bytes, nor the notice
// the request's.

#include <cstdint>
#include <map>
#include <optional>
#include <set>

#include "host/scene/table/object_table.h"

namespace tesmo {

// How long a thing may stay silent on a notice. A thing answers a notice, or
// sends its first request back, within a few milliseconds; a quarter second
// is far above that even on a loaded machine, and short enough that a window
// waiting on a stopped thing still answers the user at once.
inline constexpr int kNoticeSilenceMs = 250;

// What closing the things may take at most, all of them together.
inline constexpr int kCloseThingsBudgetMs = 2000;

class ThingNotices {
public:
    explicit ThingNotices(ObjectTable& objects) : objects_(objects) {}

    // Sends one notice (kThingNoticeMessage, code, lParam) to the thing
    // window, writing its block data first under the block's turn. False
    // when it was dropped, given up on or could not be delivered.
    bool Send(std::int32_t window, std::int32_t code, std::int32_t lParam,
              const NoticeBlockWriter& writeBlock);

    // Whether notices to the window are being dropped.
    bool Unresponsive(std::int32_t window) const { return unresponsive_.count(window) != 0; }

    // A request from process pid arrived: its windows answer again.
    void HeardFrom(std::int64_t pid);

    // WM_CLOSE to every distinct thing window of the table, each bounded, all
    // of them within kCloseThingsBudgetMs; unresponsive ones are skipped.
    void CloseAll();

    // The process behind the window, as found when a notice first went to it.
    std::optional<std::int64_t> KnownProcess(std::int32_t window) const {
        const auto known = processes_.find(window);
        return known == processes_.end() ? std::nullopt
                                         : std::optional<std::int64_t>(known->second);
    }

    // Forgets what it knows of a window whose thing has gone.
    void Forget(std::int32_t window);

    // The process behind the window (asked once, then remembered); 0 when it
    // cannot be reached.
    std::int64_t ProcessOf(std::int32_t window);

private:
    std::uint32_t* TurnWordOf(std::int32_t window) const;

    ObjectTable& objects_;
    std::set<std::int32_t> unresponsive_;
    std::map<std::int32_t, std::int64_t> processes_;
};

}  // namespace tesmo
