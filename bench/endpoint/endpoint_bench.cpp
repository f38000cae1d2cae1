// Synchronous round trips between two processes through the endpoint layer,
// against the same round trip over a bare Unix socket pair as the baseline.
//
// A peer process serves three requests: a plain one with 16 bytes of
// copy-data, one that reads and rewrites the sender's whole 8000-byte shared
// block, and one that sends a request back to the sender before answering.

#include "platform/endpoint.h"
#include "platform/shared_block.h"
#include "platform/window_messages.h"

#include <benchmark/benchmark.h>

#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <array>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using namespace tesmo::platform;

// Request codes, carried in wParam. The first three go from the benchmarks to the peer; kInner
// goes the other way, from the peer back to the host while it waits.
constexpr std::int32_t kPlain = 0;
constexpr std::int32_t kBlock = 1;
constexpr std::int32_t kNested = 2;
constexpr std::int32_t kInner = 3;
constexpr std::size_t kPayload = 16;

// Lives on main's stack for the whole run. A peer of 0 means the peer's endpoint has not been
// found yet.
struct Setup {
    Handle peer = 0;
    std::unique_ptr<Endpoint> self;
    std::unique_ptr<SharedBlock> block;
    int rawFd = -1;
    pid_t endpointPeer = 0;
    pid_t rawPeer = 0;
};

Setup* g_setup = nullptr;

// The peer process of the endpoint benchmarks.
int ServePeer() {
    // Declared before the endpoint, whose handler holds references to both, so they are destroyed
    // after it.
    std::unique_ptr<SharedBlock> view;
    std::array<std::uint8_t, SharedBlock::kSize> scratch{};
    const auto endpoint = Endpoint::Open("BenchPeer", "Bench Peer", [&](const Message& m) {
        switch (m.wParam) {
            case kPlain:
                return std::int32_t(m.bytes.size());
            case kBlock:
                // Opened on the first block request and kept, so later rounds don't pay for
                // opening it. The handle in lParam is used only that once, so this peer serves the
                // block of a single sender.
                if (!view) {
                    view = SharedBlock::Open(m.lParam);
                }
                if (!view) {
                    return -1;
                }
                std::memcpy(scratch.data(), view->Data(), scratch.size());
                // Only byte 0 changes, which proves the write back; byte 1 is the answer and
                // proves the read. A block filled with 5 comes back starting with 0xFA, and the
                // answer is 5.
                scratch[0] ^= 0xFF;
                std::memcpy(view->Data(), scratch.data(), scratch.size());
                return std::int32_t(scratch[1]);
            case kNested: {
                // The sender is still waiting for its own answer here, so this works only if it
                // serves requests meanwhile. Its 7 becomes 8; no answer becomes -1.
                const auto inner = SendMessage(m.lParam, kWmUser, kInner, 0);
                return inner ? *inner + 1 : -1;
            }
        }
        return -1;
    });
    if (!endpoint) {
        return 1;
    }
    ServeWhileWaiting(nullptr, 0, -1);
    return 0;
}

// The peer process of the baseline: answers every 16-byte message with 4 bytes.
int ServeRaw(int fd) {
    char message[kPayload];
    for (;;) {
        std::size_t got = 0;
        // A stream socket may deliver a message in pieces, so the bytes are gathered until all 16
        // are there.
        while (got < kPayload) {
            const ssize_t n = read(fd, message + got, kPayload - got);
            if (n <= 0) {
                return 0;
            }
            got += std::size_t(n);
        }
        if (write(fd, message, 4) != 4) {
            return 0;
        }
    }
}

void BM_RawSocketPair(benchmark::State& state) {
    char message[kPayload] = "sixteen bytes..";
    char reply[4];
    for (auto _ : state) {
        if (write(g_setup->rawFd, message, kPayload) != ssize_t(kPayload)) {
            state.SkipWithError("write failed");
            break;
        }
        std::size_t got = 0;
        while (got < sizeof reply) {
            const ssize_t n = read(g_setup->rawFd, reply + got, sizeof reply - got);
            if (n <= 0) {
                state.SkipWithError("read failed");
                // A break here would leave only the inner loop, not the benchmark's.
                return;
            }
            got += std::size_t(n);
        }
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_EndpointRoundTrip(benchmark::State& state) {
    const char message[kPayload] = "sixteen bytes..";
    for (auto _ : state) {
        // The peer answers with the byte count, 16. A missing answer is an empty optional, which
        // compares unequal too.
        const auto reply =
            SendCopyData(g_setup->peer, kPlain, 2, QByteArrayView(message, kPayload));
        if (reply != std::int32_t(kPayload)) {
            state.SkipWithError("no answer");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_EndpointWithSharedBlock(benchmark::State& state) {
    std::array<std::uint8_t, SharedBlock::kSize> out{};
    std::array<std::uint8_t, SharedBlock::kSize> in{};
    std::uint8_t round = 0;
    for (auto _ : state) {
        // A new value each round, wrapping from 255 to 0, so content left over from the round
        // before can't pass the check below.
        out.fill(++round);
        std::memcpy(g_setup->block->Data(), out.data(), out.size());
        const auto reply = SendMessage(g_setup->peer, kWmUser, kBlock, g_setup->self->Handle());
        std::memcpy(in.data(), g_setup->block->Data(), in.size());
        if (reply != round || in[0] != std::uint8_t(round ^ 0xFF)) {
            state.SkipWithError("block not exchanged");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_EndpointWithNestedRequest(benchmark::State& state) {
    for (auto _ : state) {
        const auto reply = SendMessage(g_setup->peer, kWmUser, kNested, g_setup->self->Handle());
        // 7 from this process's own handler plus the 1 added by the peer.
        if (reply != 8) {
            state.SkipWithError("nested request not served");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}

// Wall-clock time, because part of each round trip is spent in the other process, which this one's
// CPU time would not show.
BENCHMARK(BM_RawSocketPair)->UseRealTime();
BENCHMARK(BM_EndpointRoundTrip)->UseRealTime();
BENCHMARK(BM_EndpointWithSharedBlock)->UseRealTime();
BENCHMARK(BM_EndpointWithNestedRequest)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // A private runtime folder, so the benchmark touches nothing of the user's.
    char scratch[] = "/tmp/tesmo-bench-XXXXXX";
    if (!mkdtemp(scratch)) {
        return 1;
    }
    // Set before the forks, so that the peer inherits the same folder and the two can find each
    // other.
    setenv("XDG_RUNTIME_DIR", scratch, 1);

    Setup setup;
    g_setup = &setup;
    int pair[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) {
        return 1;
    }
    setup.rawPeer = fork();
    if (setup.rawPeer == 0) {
        close(pair[0]);
        _exit(ServeRaw(pair[1]));
    }
    // With this copy closed, the raw peer's death ends a read here instead of leaving it blocked.
    // Closing before the second fork also keeps the copy out of the endpoint peer.
    close(pair[1]);
    setup.rawFd = pair[0];
    setup.endpointPeer = fork();
    if (setup.endpointPeer == 0) {
        _exit(ServePeer());
    }

    setup.self = Endpoint::Open("BenchHost", "Bench Host",
                                [](const Message& m) { return m.wParam == kInner ? 7 : -1; });
    if (setup.self) {
        setup.block = SharedBlock::Create(setup.self->Handle());
    }
    // The peer starts at its own pace, so it is looked for every 10 ms, up to 500 times, about 5
    // s.
    for (int i = 0; i < 500 && !setup.peer; ++i) {
        setup.peer = FindEndpoint("BenchPeer", "Bench Peer").value_or(0);
        usleep(10000);
    }
    int code = 1;
    if (setup.self && setup.block && setup.peer) {
        benchmark::RunSpecifiedBenchmarks();
        code = 0;
    }
    benchmark::Shutdown();
    kill(setup.endpointPeer, SIGKILL);
    kill(setup.rawPeer, SIGKILL);
    waitpid(setup.endpointPeer, nullptr, 0);
    waitpid(setup.rawPeer, nullptr, 0);
    // Released explicitly, block before the endpoint it was created for, so both are gone before
    // the folder is removed.
    setup.block.reset();
    setup.self.reset();
    // The killed peer leaves its socket and name file behind.
    std::filesystem::remove_all(scratch);
    return code;
}
