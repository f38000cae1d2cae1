#pragma once
// Message endpoints: how one process finds another's window by class and title
// and sends it synchronous messages, answered by the receiver's window
// procedure.
//
// Each endpoint is a Unix stream socket "<handle>.sock" in the runtime folder
// plus a name file "<class>@<title>.name" that maps the pair to the handle. A
// send writes one request frame and blocks until its reply. While it waits it
// serves every request that arrives for any endpoint of this process, calling
// their window procedures nested as deep as the peers go, exactly as a thread
// blocked in a synchronous send serves messages sent to its own windows.
// Timers and other queued Qt events do not run inside that wait. Outside a send
// requests are served from the Qt event loop when a QCoreApplication exists,
// or by ServeWhileWaiting.
//
// Everything here belongs to one thread: the thread that runs the event loop.
// Create the QCoreApplication before the first endpoint, so that an idle
// process is served by its event loop from the start.

#include "platform/handle.h"

#include <QByteArrayView>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tesmo::platform {

// One request as the window procedure sees it.
struct Message {
    std::uint32_t msg = 0;
    std::int32_t wParam = 0;
    std::int32_t lParam = 0;
    // Copy-data (kWmCopyData) only: the record kind and its bytes. The bytes
    // are valid for the duration of the call.
    std::uint32_t dwData = 0;
    QByteArrayView bytes;
};

// The window procedure: answers one request with its result. It may itself
// send messages (to anyone, also back to the sender of the request it serves).
// An exception leaving it is swallowed and the request answered 0.
using WindowProc = std::function<std::int32_t(const Message&)>;

// A window that other processes can find and send messages to.
class Endpoint {
public:
    // Opens an endpoint findable by (className, title) and served by proc.
    // A newer endpoint with the same pair replaces the older one in the name
    // lookup. nullptr on failure, with the reason in *error.
    static std::unique_ptr<Endpoint> Open(std::string_view className, std::string_view title,
                                          WindowProc proc, std::string* error = nullptr);

    // Closes the endpoint: removes its name file (when it still names this
    // endpoint) and its socket, and drops the connections made to it.
    ~Endpoint();

    Endpoint(const Endpoint&) = delete;
    Endpoint& operator=(const Endpoint&) = delete;

    // The handle others send to.
    platform::Handle Handle() const { return handle_; }

private:
    explicit Endpoint(platform::Handle handle) : handle_(handle) {}
    platform::Handle handle_;
};

// Finds a live endpoint by class and title; nullopt when there is none or its
// name file is stale.
std::optional<Handle> FindEndpoint(std::string_view className, std::string_view title);

// Sends msg to the endpoint and waits for its window procedure's answer,
// serving this process's own endpoints meanwhile. nullopt when the message
// could not be delivered or answered: no such endpoint, the peer refused the
// connection, closed it or died. A message to an endpoint of this process
// calls its window procedure directly. Copy-data goes through SendCopyData;
// msg kWmCopyData here fails.
std::optional<std::int32_t> SendMessage(Handle target, std::uint32_t msg, std::int32_t wParam,
                                        std::int32_t lParam);

// Sends a copy-data message (kWmCopyData) carrying dwData and bytes; lParam
// travels as 0. Fails like SendMessage, and also when the bytes do not fit in
// one frame (just under 4 MiB).
std::optional<std::int32_t> SendCopyData(Handle target, std::int32_t wParam, std::uint32_t dwData,
                                         QByteArrayView bytes);

// The bound for sends that must not hang on a peer that is alive but stuck:
// the host's close requests to every runner at shutdown and the runner's
// heartbeat. A healthy peer answers those in well under a second even on a
// loaded machine, and a user waiting for the host to end notices a few
// seconds; 3 s lies between the two.
inline constexpr int kBoundedSendMs = 3000;

// SendMessage and SendCopyData that give up after timeoutMs milliseconds
// without an answer. Giving up drops the connection (and so fails any other
// send still waiting on it): a late answer on it could otherwise be taken for
// the answer to a later request. The next send to the target connects anew.
// The time is checked between the requests served meanwhile, so a window
// procedure of this process that runs long delays the expiry; a message to an
// endpoint of this process is a direct call and is not bounded.
std::optional<std::int32_t> SendMessageWithin(Handle target, std::uint32_t msg, std::int32_t wParam,
                                              std::int32_t lParam, int timeoutMs = kBoundedSendMs);
std::optional<std::int32_t> SendCopyDataWithin(Handle target, std::int32_t wParam,
                                               std::uint32_t dwData, QByteArrayView bytes,
                                               int timeoutMs = kBoundedSendMs);

// SendMessage that gives up once the peer has been silent for silenceMs:
// neither answered nor sent this process a request meanwhile. A peer that
// keeps asking things while it works on the message (a runner painting its
// textures while it loads its settings) is alive and is waited for; one that
// is stopped, hung or busy elsewhere is given up on after silenceMs, with
// the connection dropped as for SendMessageWithin.
std::optional<std::int32_t> SendMessageWhileAlive(Handle target, std::uint32_t msg,
                                                  std::int32_t wParam, std::int32_t lParam,
                                                  int silenceMs);

// True while a window procedure of this process serves a request that came
// from the process behind endpoint target (also nested deeper inside it).
// Such a peer is waiting for that request's answer, so what this process
// sends it now is nested inside the peer's own exchange.
bool ServingRequestFrom(Handle target);

// The id of the process behind endpoint target, from the connection's peer
// credentials (connecting when there is no connection yet); nullopt when
// the endpoint cannot be reached. This process's own endpoints give its own id.
std::optional<std::int64_t> PeerProcessId(Handle target);

// The id of the process whose request the innermost window procedure of this
// process serves right now; nullopt outside a request from another process.
std::optional<std::int64_t> CurrentRequestSender();

// The most connections made to this process's endpoints that it keeps at
// once. A connection beyond it is closed as soon as it is accepted, so that a
// runaway peer cannot use up this process's descriptors.
inline constexpr std::size_t kMaxIncomingConnections = 256;

// Posts a quit request to this process's own event loop: the loop ends with
// exitCode once control returns to it. Never crosses the wire.
void PostQuit(int exitCode = 0);

// True once a quit request was posted to or received by this process.
bool QuitRequested();

// Why ServeWhileWaiting returned.
enum class WaitResult { Ready, ProgramEnded, TimedOut };

// Serves requests for this process's endpoints (and nothing else of the event
// loop) until ready() answers true, the process pid has ended (pid 0: no
// program to watch), or timeoutMs milliseconds have passed (negative: no
// limit). ready is asked first, then after every served request; a quit
// request (QuitRequested) also ends the wait, as Ready.
WaitResult ServeWhileWaiting(const std::function<bool()>& ready, std::int64_t pid = 0,
                             int timeoutMs = 10000);

}  // namespace tesmo::platform
