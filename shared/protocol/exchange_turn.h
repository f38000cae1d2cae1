#pragma once
// Taking turns at an exchange block. A thing's block is written by two
// processes: the thing puts its requests there, the host its notices' data
// (a settings path, a view path). Each side is single-threaded and every
// exchange is synchronous, but the two can start an exchange at the same
// moment: the thing's tick writes its request while the host writes a
// notice, each sends, and each then serves the other's message from bytes
// the other has overwritten.
//
// So whoever starts an exchange first takes the block's turn word (behind the
// data; see platform::SharedBlock::TurnWord) from free (0) to its own process
// id with one atomic compare-and-swap, and frees it once its answer is read. While the other
// side holds the turn, a party that wants to start serves its messages
// (answering the other side's request, which is on its way) until the word
// is free, within a bound. Messages sent while serving a request of the
// block's other side are part of that side's exchange and need no turn: the
// other side waits for them, and has read its data already.
//
// A block without a turn word (made by a program that does not take turns)
// is used as before, without one. A turn left by a process that died is taken
// over once the wait for it runs out.

#include <cstdint>

#include "platform/handle.h"

namespace tesmo::protocol {

// How long a party waits for the other side to free the turn before it gives
// up on its exchange: the other side's exchange is answered long before
// unless that side is stuck, and then the caller gives up as it would on a
// message that is not answered.
inline constexpr int kTurnWaitMs = 2000;

class ExchangeTurn {
public:
    // Takes the turn of the block whose word is turnWord (nullptr: a block
    // without one, always taken) for this process, to start an exchange with
    // the process behind endpoint peer. Waits, serving this process's
    // endpoints, at most waitMs while another process holds it.
    ExchangeTurn(std::uint32_t* turnWord, platform::Handle peer, int waitMs = kTurnWaitMs);
    // Frees the turn when this object took it.
    ~ExchangeTurn();
    ExchangeTurn(const ExchangeTurn&) = delete;
    ExchangeTurn& operator=(const ExchangeTurn&) = delete;

    // True when the caller may write the block and send.
    explicit operator bool() const { return granted_; }

    // The process that holds the turn word now; 0 when free or without one.
    static std::uint32_t Holder(const std::uint32_t* turnWord);

private:
    std::uint32_t* word_ = nullptr;
    std::uint32_t me_ = 0;
    bool granted_ = false;
    bool owned_ = false;  // this object set the word and frees it
};

}  // namespace tesmo::protocol
