// A small thing for the host's integration tests. It speaks the runner's side
// of the protocol over the real endpoint layer: it opens its window and block,
// registers, has its model loaded, writes every request it receives to a log,
// and carries out actions that a test hands it as copy-data records.
//
//   tesmo-test-thing --title TITLE [--model FILE] [--log FILE]
//                    [--command-line TEXT] [--hang-on-close]
//                    [--answer-after MS] [--die-on-notice] [--exit-on-removal]
//                    [--cross COUNT]
//
// Faults, once armed by SIGUSR1 (a test arms them when the thing is shown and
// the start's own notices are over): --answer-after sleeps MS (serving
// nothing) before answering each notice; --die-on-notice ends the process in
// the middle of the first notice, without answering; --exit-on-removal ends
// it in the middle of the notice that removes its object. --cross sends COUNT
// HintText requests ("cross N") one a millisecond from the event loop, each
// under the block's turn, while logging the settings path of every
// SaveThingSettings notice as "path TEXT": a test crosses them with notices.
//
// Actions (one per line of a record with dwData kActionRecord):
//   set PART CODE VALUE      SetPartProperty with a number
//   text PART CODE TEXT      SetPartProperty with a text
//   get PART CODE            GetPartProperty; logs "get CODE FLOAT" or "get CODE 'TEXT'"
//   command CODE LPARAM      any command with an empty block
//   script PART TEXT...      SelectPaintTarget, then a ScriptText record ("\n" ends lines)

#include <QCoreApplication>
#include <QTimer>

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/endpoint.h"
#include "platform/shared_block.h"
#include "platform/window_messages.h"
#include "shared/protocol/block_layouts.h"
#include "shared/protocol/copy_data.h"
#include "shared/protocol/endpoint_names.h"
#include "shared/protocol/exchange_block.h"
#include "shared/protocol/exchange_turn.h"
#include "shared/protocol/message_codes.h"
#include "shared/protocol/packed_param.h"
#include "shared/protocol/property_codes.h"

namespace {

using namespace tesmo;

// Set by SIGUSR1: the faults asked for on the command line apply from now on.
volatile sig_atomic_t faultsArmed = 0;

// dwData of a record that carries actions for this thing.
constexpr std::uint32_t kActionRecord = 0x7E57;

struct Thing {
    std::string logPath;
    bool hangOnClose = false;
    int answerAfterMs = 0;
    bool dieOnNotice = false;
    bool exitOnRemoval = false;
    std::unique_ptr<platform::SharedBlock> block;
    platform::Handle host = 0;
    std::int32_t object = 0;

    protocol::BlockSpan Block() { return protocol::BlockAt(block->Data()); }

    void Log(const std::string& line) {
        std::ofstream out(logPath, std::ios::app);
        out << line << "\n";
    }

    void Command(protocol::ThingCommand code, std::int32_t lParam) {
        platform::SendMessage(host, platform::kWmUser, protocol::CodeValue(code), lParam);
    }

    void RunAction(const std::string& line) {
        std::istringstream in(line);
        std::string verb;
        in >> verb;
        if (verb == "set" || verb == "text" || verb == "get") {
            int part = 0;
            int code = 0;
            in >> part >> code;
            const protocol::PropertyRequest request{object, part,
                                                    static_cast<protocol::PropertyCode>(code)};
            if (verb == "set") {
                float value = 0;
                in >> value;
                protocol::WritePropertySet(Block(), request, value);
                Command(protocol::ThingCommand::SetPartProperty, object);
            } else if (verb == "text") {
                std::string text;
                std::getline(in >> std::ws, text);
                protocol::WritePropertySetText(Block(), request, text);
                Command(protocol::ThingCommand::SetPartProperty, object);
            } else {
                protocol::WritePropertyRequest(Block(), request);
                protocol::WritePropertyReply(Block(), -99999.0F);
                Command(protocol::ThingCommand::GetPartProperty, object);
                Log("get " + std::to_string(code) + " " +
                    std::to_string(protocol::ReadPropertyValue(Block())) + " '" +
                    protocol::ReadPropertyReplyText(Block()) + "'");
            }
        } else if (verb == "command") {
            int code = 0;
            std::int32_t lParam = 0;
            in >> code >> lParam;
            protocol::WriteCText(Block(), "");
            platform::SendMessage(host, platform::kWmUser, code, lParam);
        } else if (verb == "script") {
            int part = 0;
            in >> part;
            std::string text;
            std::getline(in >> std::ws, text);
            std::vector<std::string> lines;
            std::size_t start = 0;
            while (start <= text.size()) {
                const std::size_t end = text.find("\\n", start);
                lines.push_back(
                    text.substr(start, end == std::string::npos ? std::string::npos : end - start));
                if (end == std::string::npos)
                    break;
                start = end + 2;
            }
            Command(protocol::ThingCommand::SelectPaintTarget,
                    protocol::PackParam(static_cast<std::uint32_t>(object),
                                        static_cast<std::uint32_t>(part)));
            const std::string record = protocol::BuildCopyDataText(lines);
            platform::SendCopyData(
                host, 0, static_cast<std::uint32_t>(protocol::CopyDataKind::ScriptText),
                QByteArrayView(record.data(), static_cast<qsizetype>(record.size())));
        }
    }

    std::int32_t Proc(const platform::Message& m) {
        Log(std::to_string(m.msg) + " " + std::to_string(m.wParam) + " " +
            std::to_string(m.lParam));
        if (faultsArmed != 0 && m.msg == platform::kWmUser) {
            if (dieOnNotice ||
                (exitOnRemoval &&
                 m.wParam == protocol::CodeValue(protocol::HostNotice::ObjectRemoved))) {
                std::_Exit(3);
            }
            if (answerAfterMs > 0) {
                ::usleep(static_cast<useconds_t>(answerAfterMs) * 1000U);
            }
        }
        if (m.msg == platform::kWmUser &&
            m.wParam == protocol::CodeValue(protocol::HostNotice::SaveThingSettings) &&
            (m.lParam & 256) != 0) {
            Log("path " + protocol::ReadPText(Block()));
        }
        if (m.msg == platform::kWmUser &&
            m.wParam == protocol::CodeValue(protocol::HostNotice::ObjectAssigned)) {
            object = m.lParam;
        }
        // Like a runner whose last thing went, it ends once its object is removed.
        if (m.msg == platform::kWmUser &&
            m.wParam == protocol::CodeValue(protocol::HostNotice::ObjectRemoved)) {
            platform::PostQuit(0);
        }
        if (m.msg == platform::kWmCopyData && m.dwData == kActionRecord) {
            const std::string text(m.bytes.data(), static_cast<std::size_t>(m.bytes.size()));
            for (const std::string& line : protocol::SplitCopyDataLines(text)) {
                if (!line.empty()) {
                    RunAction(line);
                }
            }
        }
        if (m.msg == platform::kWmClose) {
            if (hangOnClose) {
                // Stays connected and does not answer; gone after a minute so
                // that no test run leaves it behind for long.
                ::sleep(60);
                std::_Exit(0);
            }
            platform::PostQuit(0);
        }
        return 0;
    }
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Thing thing;
    std::string title = "Test Thing";
    std::string model;
    std::string commandLine = "tesmo-test-thing";
    int crossings = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--title" && hasValue)
            title = argv[++i];
        else if (arg == "--model" && hasValue)
            model = argv[++i];
        else if (arg == "--log" && hasValue)
            thing.logPath = argv[++i];
        else if (arg == "--command-line" && hasValue)
            commandLine = argv[++i];
        else if (arg == "--hang-on-close")
            thing.hangOnClose = true;
        else if (arg == "--answer-after" && hasValue)
            thing.answerAfterMs = std::atoi(argv[++i]);
        else if (arg == "--die-on-notice")
            thing.dieOnNotice = true;
        else if (arg == "--exit-on-removal")
            thing.exitOnRemoval = true;
        else if (arg == "--cross" && hasValue)
            crossings = std::atoi(argv[++i]);
    }
    std::string error;
    auto endpoint = platform::Endpoint::Open(
        protocol::kRunnerWindowClass, title,
        [&thing](const platform::Message& m) { return thing.Proc(m); }, &error);
    if (!endpoint) {
        std::fprintf(stderr, "tesmo-test-thing: %s\n", error.c_str());
        return 1;
    }
    thing.block = platform::SharedBlock::Create(endpoint->Handle(), &error);
    const auto host =
        platform::FindEndpoint(protocol::kHostWindowClass, protocol::kHostWindowTitle);
    if (!thing.block || !host) {
        std::fprintf(stderr, "tesmo-test-thing: no block or no host\n");
        return 1;
    }
    thing.host = *host;
    protocol::WriteCText(thing.Block(), commandLine);
    thing.Command(protocol::ThingCommand::RegisterThing, endpoint->Handle());
    protocol::WriteCText(thing.Block(), model);
    thing.Command(protocol::ThingCommand::LoadThingModel, thing.object);
    // Before "ready": a test arms the faults as soon as it reads that line.
    ::signal(SIGUSR1, [](int) { faultsArmed = 1; });
    thing.Log("ready " + std::to_string(thing.object));
    // One request per pass of the event loop, so that the host's notices
    // find the thing now idle, now in the middle of a request.
    int sent = 0;
    QTimer crossing;
    QObject::connect(&crossing, &QTimer::timeout, [&] {
        if (sent == crossings) {
            crossing.stop();
            thing.Log("crossed " + std::to_string(sent));
            return;
        }
        const protocol::ExchangeTurn turn(thing.block->TurnWord(), thing.host);
        if (!turn) {
            thing.Log("no turn");
            return;
        }
        ++sent;
        protocol::WritePropertySetText(thing.Block(),
                                       {thing.object, 1, protocol::PropertyCode::HintText},
                                       "cross " + std::to_string(sent));
        thing.Command(protocol::ThingCommand::SetPartProperty, thing.object);
    });
    if (crossings > 0) {
        crossing.start(1);
    }
    return QCoreApplication::exec();
}
