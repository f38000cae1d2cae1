// tesmo-send: talks to the programs' message endpoints from a shell, for
// trying things out and for tests.

#include "platform/endpoint.h"
#include "platform/window_messages.h"

#include <QCoreApplication>
#include <QTimer>

#include <unistd.h>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace {

using namespace tesmo::platform;

// These values become the process exit status, because main returns whatever Listen or Send
// returns. Scripts can branch on them, and the end of kUsageText spells out the same numbers, so
// change both together.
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
    "Numbers are decimal (a leading 0 too: 010 is ten) or 0x hexadecimal.\n"
    "MSG 74 is sent only with --copydata. Exit codes: 0 answered (or listened),\n"
    "2 usage, 3 endpoint not found, 4 send failed, 5 no endpoint of its own.\n";

// Writes to stderr so that stdout carries only request lines and the reply; --help prints the same
// text to stdout instead. A null problem leaves out the reason line.
int Usage(const char* problem) {
    if (problem) {
        std::fprintf(stderr, "tesmo-send: %s\n\n", problem);
    }
    std::fputs(kUsageText, stderr);
    return kUsage;
}

// A whole number in [low, high], decimal or "0x" hexadecimal, with an optional
// sign; nothing else on the text. A leading zero is decimal ("010" is ten):
// people type such numbers meaning ten, not eight.
std::optional<long long> Number(const char* text, long long low, long long high) {
    if (!text) {
        return std::nullopt;
    }
    std::string_view digits(text);
    // The sign is noted and stripped before the prefix test, which expects "0x" at the very front:
    // "-0x10" becomes "0x10", then "10" in base 16, and ends as -16.
    const bool negative = !digits.empty() && digits.front() == '-';
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) {
        digits.remove_prefix(1);
    }
    int base = 10;
    // The size test demands at least one character after the prefix. A bare "0x" therefore stays
    // decimal and is refused at the 'x'.
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        base = 16;
        digits.remove_prefix(2);
    }
    // Catches "", "-" and "+", which would otherwise skip the loop and count as 0.
    if (digits.empty()) {
        return std::nullopt;
    }
    long long value = 0;
    for (const char c : digits) {
        int digit = 0;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (base == 16 && c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (base == 16 && c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else {
            return std::nullopt;
        }
        value = value * base + digit;
        // Tested after each digit, so value is at most 2^40 when the next digit comes in. One more
        // step in base 16 stays near 2^44, so even a very long string of digits cannot overflow
        // long long.
        if (value > (1LL << 40)) {
            return std::nullopt;  // beyond every range asked for
        }
    }
    value = negative ? -value : value;
    if (value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

// Prints a request and answers 0.
std::int32_t PrintRequest(const Message& m) {
    std::printf("%u %d %d\n", m.msg, m.wParam, m.lParam);
    // Stdout is normally fully buffered when it goes to a pipe or file; without the flush a
    // waiting reader might see nothing until the tool exits.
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
    // Must exist before the timer and the event loop below. The endpoint is declared after it and
    // so is destroyed first.
    QCoreApplication app(argc, argv);
    std::string error;
    const auto endpoint = Endpoint::Open(argv[2], argv[3], PrintRequest, &error);
    if (!endpoint) {
        std::fprintf(stderr, "tesmo-send: %s\n", error.c_str());
        return kNoEndpoint;
    }
    std::fprintf(stderr, "tesmo-send: listening as %d\n", endpoint->Handle());
    // With 0 seconds the endpoint is opened and its handle reported, but the event loop never
    // runs.
    if (*seconds > 0) {
        // The 86400 limit above keeps the product at 86,400,000 milliseconds or less, which fits
        // an int.
        QTimer::singleShot(int(*seconds * 1000), &app, [] { QCoreApplication::exit(0); });
        app.exec();
    }
    return kAnswered;
}

// The parts of a send as given on the command line.
struct SendArgs {
    std::uint32_t msg = 0;
    std::optional<std::int32_t> wParam;  // nullopt: "self"
    std::optional<std::int32_t> lParam;  // nullopt: "self"
    // Its presence, not msg, is what makes Send take the copy-data path.
    std::optional<std::uint32_t> kind;   // copy-data only
    std::string text;                    // copy-data only
};

// A 32-bit parameter, signed or unsigned ("0xFFFFFFFF" is -1); "self" leaves
// *out empty. False when it is neither.
bool Param(const char* text, std::optional<std::int32_t>* out) {
    if (std::string_view(text) == "self") {
        out->reset();
        return true;
    }
    // The range joins the signed and unsigned 32-bit ranges, so "-1" and "4294967295" are both
    // accepted and give the same bits.
    const auto value = Number(text, -2147483648LL, 4294967295LL);
    if (value) {
        *out = std::int32_t(std::uint32_t(*value));
    }
    return value.has_value();
}

// Checks the whole command line before anything is opened, so that a usage
// error touches no endpoint.
std::optional<SendArgs> ParseSend(int argc, char** argv, const char** problem) {
    // The program name and five arguments make 6; --copydata KIND TEXT adds three.
    if (argc != 6 && argc != 9) {
        *problem = "wrong number of arguments";
        return std::nullopt;
    }
    SendArgs args;
    const auto msg = Number(argv[3], 0, 4294967295LL);
    if (!msg || !Param(argv[4], &args.wParam) || !Param(argv[5], &args.lParam)) {
        *problem = "MSG, WPARAM and LPARAM must be 32-bit numbers";
        return std::nullopt;
    }
    args.msg = std::uint32_t(*msg);
    if (argc == 9) {
        // Parsed here but judged only after the option name, so a misspelt option is reported as
        // such even when KIND is bad too.
        const auto kind = Number(argv[7], 0, 4294967295LL);
        if (std::string_view(argv[6]) != "--copydata") {
            *problem = "unknown option";
            return std::nullopt;
        }
        if (args.msg != kWmCopyData || !kind) {
            *problem = "--copydata needs MSG 74 and a 32-bit KIND";
            return std::nullopt;
        }
        args.kind = std::uint32_t(*kind);
        args.text = argv[8];
    } else if (args.msg == kWmCopyData) {
        *problem = "MSG 74 (copy-data) needs --copydata KIND TEXT";
        return std::nullopt;
    }
    return args;
}

int Send(int argc, char** argv) {
    const char* problem = nullptr;
    const std::optional<SendArgs> args = ParseSend(argc, argv, &problem);
    if (!args) {
        return Usage(problem);
    }
    std::string error;
    // The process id in the title tells apart several copies running at once. The endpoint is
    // opened even when neither parameter is "self".
    const auto self = Endpoint::Open("tesmo-send", "tesmo-send " + std::to_string(getpid()),
                                     PrintRequest, &error);
    if (!self) {
        std::fprintf(stderr, "tesmo-send: %s\n", error.c_str());
        return kNoEndpoint;
    }
    // "self" can be resolved only now, since the handle does not exist until the endpoint is open.
    const std::int32_t wParam = args->wParam.value_or(self->Handle());
    const std::int32_t lParam = args->lParam.value_or(self->Handle());
    const auto target = FindEndpoint(argv[1], argv[2]);
    if (!target) {
        std::fprintf(stderr, "tesmo-send: no endpoint %s / %s\n", argv[1], argv[2]);
        return kNotFound;
    }
    std::optional<std::int32_t> reply;
    if (args->kind) {
        // The extra byte is the NUL that c_str() guarantees: "abc" goes out as 4 bytes, an empty
        // TEXT as 1. LPARAM is not passed on this path, though ParseSend still requires it to be
        // valid.
        reply = SendCopyData(*target, wParam, *args->kind,
                             QByteArrayView(args->text.c_str(), qsizetype(args->text.size() + 1)));
    } else {
        reply = SendMessage(*target, args->msg, wParam, lParam);
    }
    // Tests for a missing reply, not a zero one: an answer of 0 is printed as "reply 0" and counts
    // as success.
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
    // A call without arguments also ends up here; ParseSend refuses the count and the usage text
    // follows with exit code 2.
    return Send(argc, argv);
}
