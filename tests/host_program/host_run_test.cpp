// The real host program with test things as programs of their own: its saved
// frame, its saved view, its close, and what a hostile thing cannot do to it.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/endpoint.h"
#include "platform/process.h"
#include "platform/registry.h"
#include "platform/shared_block.h"
#include "platform/window_messages.h"
#include "shared/protocol/block_layouts.h"
#include "shared/protocol/endpoint_names.h"
#include "shared/protocol/exchange_block.h"
#include "shared/protocol/message_codes.h"
#include "shared/protocol/packed_param.h"
#include "tests/host_program/program_folder.h"

namespace {

using namespace tesmo;

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

class HostRun : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.Make());
        dir_ = folder_.Path();
        // Not a first start: the install is recorded.
        auto key = platform::RegistryKey::Open("\\Software\\Tesmo Software\\Tesmo", true);
        ASSERT_TRUE(key && key->WriteString("%PATH%", dir_));
    }

    void TearDown() override {
        for (std::int64_t pid : started_) {
            ::kill(static_cast<pid_t>(pid), SIGKILL);
            ::waitpid(static_cast<pid_t>(pid), nullptr, WNOHANG);
        }
    }

    // A catalogue entry that starts the test thing with this model.
    void AddThingEntry(const std::string& id, const std::string& title, bool hang = false) {
        auto key = platform::RegistryKey::Open("\\Software\\Tesmo Software\\Tesmo", true);
        ASSERT_TRUE(key);
        std::string parameters = "--title " + title + " --log " + dir_ + title + ".log";
        if (hang) {
            parameters += " --hang-on-close";
        }
        ASSERT_TRUE(key->WriteString(id, "name:" + title + "|id:" + id +
                                             "|run:" TESMO_TEST_THING "|clpar:" + parameters +
                                             "|dir:" + dir_));
    }

    // Serves this process's endpoints for a while (or until the program ends).
    static platform::WaitResult Serve(std::int64_t pid, int milliseconds) {
        return platform::ServeWhileWaiting([] { return false; }, pid, milliseconds);
    }

    // Starts the host and waits until its control window answers.
    std::int64_t StartHost() {
        const auto pid = platform::StartProgram("\"" + dir_ + "tesmo\"", dir_);
        EXPECT_TRUE(pid.has_value());
        if (!pid) {
            return 0;
        }
        started_.push_back(*pid);
        for (int waited = 0; waited < 20000; waited += 50) {
            if (platform::FindEndpoint(protocol::kHostWindowClass, protocol::kHostWindowTitle)) {
                return *pid;
            }
            if (Serve(*pid, 50) == platform::WaitResult::ProgramEnded) {
                break;
            }
        }
        ADD_FAILURE() << "the host did not open its control window";
        return *pid;
    }

    static std::optional<platform::Handle> Host() {
        return platform::FindEndpoint(protocol::kHostWindowClass, protocol::kHostWindowTitle);
    }

    // Closes the host and answers whether it ended within the time: through
    // its control window as a thing would, or through its area window as the
    // user's close button does (which saves the view first).
    static bool CloseHost(std::int64_t pid, int milliseconds, bool asTheUser = false) {
        const auto target = asTheUser ? platform::FindEndpoint(protocol::kAreaWindowClass,
                                                               protocol::kAreaWindowTitle)
                                      : Host();
        if (!target) {
            return false;
        }
        platform::SendMessageWithin(*target, platform::kWmClose, 0, 0, milliseconds);
        return Serve(pid, milliseconds) == platform::WaitResult::ProgramEnded;
    }

    // Waits (serving) until the file holds the text.
    static bool WaitForText(std::int64_t pid, const std::string& path, const std::string& text) {
        for (int waited = 0; waited < 20000; waited += 50) {
            if (Contains(ReadAll(path), text)) {
                return true;
            }
            Serve(pid, 50);
        }
        return false;
    }

    tesmo::testing::ProgramFolder folder_;
    std::string dir_;
    std::vector<std::int64_t> started_;
};

TEST_F(HostRun, TheSavedFrameTheSavedViewAndTheClose) {
    std::string ini;
    for (int n = 1; n <= 10; ++n) {
        ini += "COORD" + std::to_string(n) + "=110,120,400,300\r\n";
    }
    std::ofstream(dir_ + "Tesmo.ini", std::ios::binary) << ini;
    AddThingEntry("TOY-1", "Toy");
    std::ofstream(dir_ + "default.tmv", std::ios::binary)
        << "<tesmo name=\"TOY-1\" id=\"X1\" \r\n pos=\"1.00000,2.00000,3.00000\">\r\n";

    const std::int64_t pid = StartHost();
    ASSERT_TRUE(WaitForText(pid, dir_ + "Toy.log", "ready")) << "the saved view starts its object";

    // A second start hands over and ends without windows of its own.
    const auto second = platform::StartProgram("\"" + dir_ + "tesmo\"", dir_);
    ASSERT_TRUE(second);
    EXPECT_EQ(Serve(*second, 20000), platform::WaitResult::ProgramEnded);

    ASSERT_TRUE(CloseHost(pid, 20000, true));
    const std::string written = ReadAll(dir_ + "Tesmo.ini");
    EXPECT_TRUE(Contains(written, "COORD1=110,120,400,300\r\n")) << written;
    const std::string view = ReadAll(dir_ + "default.tmv");
    EXPECT_TRUE(Contains(view, "<tesmo name=\"TOY-1\"")) << view;
    EXPECT_TRUE(Contains(view, "pos=\"1.00000,2.00000,3.00000\"")) << view;
    EXPECT_TRUE(Contains(ReadAll(dir_ + "Toy.log"), "16 0 0")) << "the thing was told to close";
}

// Another program asking the host to end, by a close or a quit request to its
// control window, ends it as the user's "X" does: the view is saved too.
TEST_F(HostRun, AQuitOrCloseFromAnotherProgramSavesTheViewAsXDoes) {
    for (const std::uint32_t msg : {platform::kWmQuit, platform::kWmClose}) {
        SCOPED_TRACE(msg);
        AddThingEntry("TOY-1", "Toy");
        std::ofstream(dir_ + "default.tmv", std::ios::binary)
            << "<tesmo name=\"TOY-1\" id=\"X1\" \r\n pos=\"1.00000,2.00000,3.00000\">\r\n";
        std::remove((dir_ + "Tesmo.ini").c_str());
        std::remove((dir_ + "Toy.log").c_str());
        const std::int64_t pid = StartHost();
        ASSERT_TRUE(WaitForText(pid, dir_ + "Toy.log", "ready"));
        // What the view holds now is what the close must write back.
        std::ofstream(dir_ + "default.tmv", std::ios::binary) << "stale";
        const auto host = Host();
        ASSERT_TRUE(host);
        platform::SendMessageWithin(*host, msg, 0, 0, 15000);
        EXPECT_EQ(Serve(pid, 15000), platform::WaitResult::ProgramEnded);
        EXPECT_TRUE(Contains(ReadAll(dir_ + "default.tmv"), "<tesmo name=\"TOY-1\""));
        EXPECT_TRUE(Contains(ReadAll(dir_ + "Tesmo.ini"), "COORD1="));
    }
}

TEST_F(HostRun, AThingThatNeverAnswersDoesNotHoldTheClose) {
    AddThingEntry("HUNG-1", "Hung", true);
    std::ofstream(dir_ + "default.tmv", std::ios::binary) << "<tesmo name=\"HUNG-1\">";
    const std::int64_t pid = StartHost();
    ASSERT_TRUE(WaitForText(pid, dir_ + "Hung.log", "ready"));
    EXPECT_TRUE(CloseHost(pid, 15000)) << "the host must end although its thing hangs";
}

// This process plays a thing gone wrong: thousands of commands with random
// parameters and random block contents. The host stays up and still answers.
TEST_F(HostRun, RandomCommandsLeaveTheHostAnswering) {
    const std::int64_t pid = StartHost();
    std::int32_t object = 0;
    // The numbers of this thing's objects as the host's notices tell them: a
    // random view load removes objects and the host renumbers the rest.
    std::set<std::int32_t> mine;
    bool registering = false;
    std::vector<std::int32_t> echoes;
    auto window = platform::Endpoint::Open(
        protocol::kRunnerWindowClass, "Random Thing", [&](const platform::Message& m) {
            if (m.msg == platform::kWmUser &&
                m.wParam == protocol::CodeValue(protocol::HostNotice::ObjectAssigned)) {
                object = m.lParam;
                if (registering) {
                    mine.insert(m.lParam);
                }
            }
            if (m.msg == platform::kWmUser &&
                m.wParam == protocol::CodeValue(protocol::HostNotice::ObjectRemoved)) {
                std::set<std::int32_t> shifted;
                for (const std::int32_t n : mine) {
                    if (n != m.lParam) {
                        shifted.insert(n > m.lParam ? n - 1 : n);
                    }
                }
                mine = shifted;
            }
            if (m.msg == platform::kWmUser &&
                m.wParam == protocol::CodeValue(protocol::HostNotice::HeartbeatEcho)) {
                echoes.push_back(m.lParam);
            }
            return 0;
        });
    ASSERT_TRUE(window);
    auto block = platform::SharedBlock::Create(window->Handle());
    ASSERT_TRUE(block);
    const auto host = Host();
    ASSERT_TRUE(host);
    protocol::WriteCText(protocol::BlockAt(block->Data()), "random");
    ASSERT_TRUE(platform::SendMessage(*host, platform::kWmUser, 1, window->Handle()));
    ASSERT_EQ(object, 1);

    // Commands that reach outside the program (the shut-down prompt, opening
    // files with the desktop) and the close-up window, which returns only
    // when the user closes it, are left out.
    const std::int32_t codes[] = {1,    101, 103,  104,  105,  106,  1009, 1012, 1016, 1021,
                                  1024, 2,   1025, 1027, 1030, 1031, 1035, 0,    7};
    std::mt19937 random(0x7E5710);
    for (int i = 0; i < 10000; ++i) {
        std::uint8_t* bytes = block->Data();
        for (int b = 0; b < 24; ++b) {
            bytes[random() % 300] = static_cast<std::uint8_t>(random());
        }
        const std::int32_t code = codes[random() % std::size(codes)];
        std::int32_t lParam = static_cast<std::int32_t>(random() % 5);
        if (random() % 2 == 0) {
            lParam = protocol::PackParam(random() % 5, random() % 12);
        } else if (random() % 8 == 0) {
            lParam = static_cast<std::int32_t>(random());
        }
        if (code == 1 && random() % 2 == 0) {
            lParam = window->Handle();
        }
        registering = code == 1 && lParam == window->Handle();
        ASSERT_TRUE(platform::SendMessage(*host, platform::kWmUser, code, lParam))
            << "the host stopped answering at command " << i;
        registering = false;
    }
    // Still answering a well-formed request, with the table in shape: a
    // heartbeat naming one of this thing's objects is echoed.
    const auto again = Host();
    ASSERT_TRUE(again);
    if (mine.empty()) {
        protocol::WriteCText(protocol::BlockAt(block->Data()), "random");
        registering = true;
        ASSERT_TRUE(platform::SendMessage(*again, platform::kWmUser, 1, window->Handle()));
        registering = false;
    }
    ASSERT_FALSE(mine.empty()) << "this thing holds an object";
    object = *mine.begin();
    echoes.clear();
    ASSERT_TRUE(platform::SendMessage(
        *again, platform::kWmUser, protocol::CodeValue(protocol::ThingCommand::Heartbeat),
        protocol::PackParam(static_cast<std::uint32_t>(object), 4242)));
    EXPECT_EQ(echoes, std::vector<std::int32_t>{4242});
    EXPECT_TRUE(CloseHost(pid, 20000));
}

}  // namespace
