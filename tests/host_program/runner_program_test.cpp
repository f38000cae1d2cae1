// The host and the thing runner as programs: after a first start the runner
// serves the calculator; a second runner start hands its thing over and ends;
// when the host dies the runner notices and ends too.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <signal.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "host/registry/registry_view.h"
#include "platform/endpoint.h"
#include "platform/process.h"
#include "platform/registry.h"
#include "shared/protocol/endpoint_names.h"
#include "tests/host_program/program_folder.h"

namespace {

using namespace tesmo;
using Clock = std::chrono::steady_clock;

// Process ids of running programs whose executable is path.
std::vector<pid_t> ProcessesOf(const std::string& path) {
    std::vector<pid_t> found;
    for (const QString& entry : QDir("/proc").entryList(QDir::Dirs)) {
        bool number = false;
        const int pid = entry.toInt(&number);
        if (!number) {
            continue;
        }
        const QString exe = QFile::symLinkTarget("/proc/" + entry + "/exe");
        std::ifstream stat("/proc/" + entry.toStdString() + "/stat");
        std::string ignored, state;
        stat >> ignored >> ignored >> state;
        if (exe.toStdString() == path && state != "Z") {
            found.push_back(pid);
        }
    }
    return found;
}

// True while a program runs whose command line holds both words.
bool Running(const std::string& program, const std::string& argument) {
    for (const QString& entry : QDir("/proc").entryList(QDir::Dirs)) {
        QFile file("/proc/" + entry + "/cmdline");
        if (!file.open(QIODevice::ReadOnly)) {
            continue;
        }
        const QByteArray line = file.readAll();
        if (line.contains(program.c_str()) && line.contains(argument.c_str())) {
            return true;
        }
    }
    return false;
}

std::vector<std::string> CatalogueIds() {
    std::vector<std::string> ids;
    if (const auto key = platform::RegistryKey::Open(kRegistryKeyPath, false)) {
        for (const std::string& name : key->ValueNames()) {
            if (!name.starts_with('%')) {
                ids.push_back(name);
            }
        }
    }
    return ids;
}

TEST(RunnerProgram, HandOverAndTheRunnerEndsWithTheHost) {
    tesmo::testing::ProgramFolder folder;
    ASSERT_TRUE(folder.MakeWithRunner());
    const std::string dir = folder.Path();
    const auto host = platform::StartProgram("\"" + dir + "tesmo\"", dir);
    ASSERT_TRUE(host);

    // The first start starts the runner, which enters its four things.
    const std::vector<std::string> standard = {"CALC-T1", "CALEND-T1", "CLOCK-T1", "COMPUTER-T1"};
    for (int waited = 0; waited < 20000 && CatalogueIds() != standard; waited += 100) {
        platform::ServeWhileWaiting([] { return false; }, *host, 100);
    }
    EXPECT_EQ(CatalogueIds(), standard);
    // The host shows the calculator by starting the runner with its model.
    // The first start's runner ends with its own first thing, which the
    // switch removes, so the calculator's runner becomes the one runner
    // (directly, or after the ending one refused the hand-over).
    std::vector<pid_t> runners;
    for (int waited = 0; waited < 20000; waited += 50) {
        runners = ProcessesOf(dir + "tesob");
        if (runners.size() == 1 && Running(dir + "tesob", "calcT1.gkv") &&
            platform::FindEndpoint(protocol::kRunnerWindowClass, protocol::kRunnerWindowTitle)) {
            break;
        }
        platform::ServeWhileWaiting([] { return false; }, *host, 50);
    }
    ASSERT_EQ(runners.size(), 1U) << "one runner serves the things";
    EXPECT_TRUE(Running(dir + "tesob", "calcT1.gkv")) << "the calculator's start serves it";

    // A second runner with the computer's model hands it over and ends.
    const auto second = platform::StartProgram("\"" + dir + "tesob\" compT1.gkv", dir);
    ASSERT_TRUE(second);
    EXPECT_EQ(platform::ServeWhileWaiting([] { return false; }, *second, 20000),
              platform::WaitResult::ProgramEnded)
        << "the second runner handed over and ended";
    EXPECT_EQ(ProcessesOf(dir + "tesob"), runners) << "the first runner still serves";

    // The host dies: the runner notices from the host's process and ends.
    ASSERT_EQ(::kill(static_cast<pid_t>(*host), SIGKILL), 0);
    const auto killed = Clock::now();
    while (!ProcessesOf(dir + "tesob").empty() &&
           Clock::now() - killed < std::chrono::seconds(40)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - killed).count();
    EXPECT_TRUE(ProcessesOf(dir + "tesob").empty()) << "the runner ended";
    EXPECT_LE(seconds, 2) << "within two seconds";
    EXPECT_TRUE(ProcessesOf(dir + "tesmo").empty()) << "nothing started the host again";
    for (const std::string program : {"tesmo", "tesob"}) {
        for (const pid_t left : ProcessesOf(dir + program)) {
            ::kill(left, SIGKILL);
        }
    }
}

}  // namespace
