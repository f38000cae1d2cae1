// tesmo-send: talks to the programs' message endpoints from a shell, for
// trying things out and for tests.

#include "platform/endpoint.h"
#include "platform/window_messages.h"

#include <QCoreApplication>
#include <QTimer>

#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

using namespace tesmo::platform;

enum ExitCode { kAnswered = 0, kUsage = 2, kNotFound = 3, kSendFailed = 4, kNoEndpoint = 5 };

const char kUsageText[] =
    "Usage:\n"
    "  tesmo-send CLASS TITLE MSG WPARAM LPARAM [--copydata KIND TEXT]\n"
    "  tesmo-send --listen CLASS TITLE SECONDS\n"
    "\n"
    "The first form finds the endpoint CLASS/TITLE and sends it one message.\n"
    "With --copydata the message must be 74 (copy-data); it carries the record\n"
    "kind KIND and TEXT followed by a NUL. WPARAM or LPARAM may be \"self\": the\n"
    "handle of this tool's own endpoint, so the receiver can send back to it.\n"
    "Every request that reaches the tool while it waits is printed as a line\n"
    "\"MSG WPARAM LPARAM\" and answered 0; the answer is printed as \"reply N\".\n"
    "\n"
    "The second form opens the endpoint CLASS/TITLE for SECONDS seconds (or until\n"
    "it is sent a quit request, 18) and prints every request it receives as a\n"
    "line \"MSG WPARAM LPARAM\", answering 0.\n"
    "\n"
    "Numbers are decimal or 0x hexadecimal. Exit codes: 0 answered (or listened),\n"
    "2 usage, 3 endpoint not found, 4 send failed, 5 no endpoint of its own.\n";

int Usage(const char* problem) {
    if (problem) {
        std::fprintf(stderr, "tesmo-send: %s\n\n", problem);
    }
    std::fputs(kUsageText, stderr);
    return kUsage;
}

// A whole number in [low, high]; nothing else on the text.
std::optional<long long> Number(const char* text, long long low, long long high) {
    if (!text || !*text) {
        return std::nullopt;
    }
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(text, &end, 0);
    if (errno != 0 || *end != '\0' || value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

// Prints a request and answers 0.
std::int32_t PrintRequest(const Message& m) {
    std::printf("%u %d %d\n", m.msg, m.wParam, m.lParam);
    std::fflush(stdout);
    return 0;
}

int Listen(int argc, char** argv) {
    if (argc != 5) {
        return Usage("--listen takes CLASS TITLE SECONDS");
    }
    const auto seconds = Number(argv[4], 0, 86400);
    if (!seconds) {
        return Usage("SECONDS must be a whole number from 0 to 86400");
    }
    QCoreApplication app(argc, argv);
    std::string error;
    const auto endpoint = Endpoint::Open(argv[2], argv[3], PrintRequest, &error);
    if (!endpoint) {
        std::fprintf(stderr, "tesmo-send: %s\n", error.c_str());
        return kNoEndpoint;
    }
    std::fprintf(stderr, "tesmo-send: listening as %d\n", endpoint->Handle());
    if (*seconds > 0) {
        QTimer::singleShot(int(*seconds * 1000), &app, [] { QCoreApplication::exit(0); });
        app.exec();
    }
    return kAnswered;
}

int Send(int argc, char** argv) {
    if (argc != 6 && argc != 9) {
        return Usage("wrong number of arguments");
    }
    const bool copyData = argc == 9;
    if (copyData && std::string(argv[6]) != "--copydata") {
        return Usage("unknown option");
    }
    std::string error;
    const auto self = Endpoint::Open("tesmo-send", "tesmo-send " + std::to_string(getpid()),
                                     PrintRequest, &error);
    if (!self) {
        std::fprintf(stderr, "tesmo-send: %s\n", error.c_str());
        return kNoEndpoint;
    }
    const auto param = [&](const char* text) -> std::optional<long long> {
        if (std::string(text) == "self") {
            return self->Handle();
        }
        return Number(text, -2147483648LL, 4294967295LL);
    };
    const auto msg = Number(argv[3], 0, 4294967295LL);
    const auto wParam = param(argv[4]);
    const auto lParam = param(argv[5]);
    if (!msg || !wParam || !lParam) {
        return Usage("MSG, WPARAM and LPARAM must be 32-bit numbers");
    }
    std::optional<long long> kind;
    if (copyData) {
        kind = Number(argv[7], 0, 4294967295LL);
        if (*msg != kWmCopyData || !kind) {
            return Usage("--copydata needs MSG 74 and a 32-bit KIND");
        }
    }
    const auto target = FindEndpoint(argv[1], argv[2]);
    if (!target) {
        std::fprintf(stderr, "tesmo-send: no endpoint %s / %s\n", argv[1], argv[2]);
        return kNotFound;
    }
    std::optional<std::int32_t> reply;
    if (copyData) {
        const std::string text = argv[8];
        reply = SendCopyData(*target, std::int32_t(*wParam), std::uint32_t(*kind),
                             QByteArrayView(text.c_str(), qsizetype(text.size() + 1)));
    } else {
        reply =
            SendMessage(*target, std::uint32_t(*msg), std::int32_t(*wParam), std::int32_t(*lParam));
    }
    if (!reply) {
        std::fprintf(stderr, "tesmo-send: the message was not answered\n");
        return kSendFailed;
    }
    std::printf("reply %d\n", *reply);
    return kAnswered;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::fputs(kUsageText, stdout);
        return kAnswered;
    }
    if (argc >= 2 && std::string(argv[1]) == "--listen") {
        return Listen(argc, argv);
    }
    return Send(argc, argv);
}
