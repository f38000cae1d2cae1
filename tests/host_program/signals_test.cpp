// The real host program told to end by the session (SIGTERM) or held still
// by it (SIGSTOP): it saves what "X" saves and takes its runner with it, a
// second signal ends a close that hangs, and a host that was stopped for a
// while finds its runner and its things still there.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/endpoint.h"
#include "platform/registry.h"
#include "platform/window_messages.h"
#include "shared/protocol/endpoint_names.h"
#include "tests/host_program/program_folder.h"

extern char** environ;

namespace {

using namespace tesmo;
using Clock = std::chrono::steady_clock;

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

int CountOf(const std::string& text, const std::string& part) {
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos;
         at = text.find(part, at + part.size())) {
        ++count;
    }
    return count;
}

// Whether process pid runs (a zombie no longer does).
bool Running(std::int64_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string ignored, state;
    stat >> ignored >> ignored >> state;
    return stat && state != "Z";
}

void Sleep(int milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

class HostSignals : public ::testing::Test {
protected:
    void TearDown() override {
        if (host_ > 0 && !HostEnd()) {
            ::kill(host_, SIGKILL);
            ::waitpid(host_, nullptr, 0);
        }
        // The runner and the things the host started are not children of
        // the test: every program of the folder, or with a file in it on its
        // command line, goes.
        if (dir_.empty()) {
            return;
        }
        const QString folder = QString::fromStdString(dir_);
        for (const QString& entry : QDir("/proc").entryList(QDir::Dirs)) {
            bool number = false;
            const int pid = entry.toInt(&number);
            if (!number || pid == ::getpid()) {
                continue;
            }
            QFile commandLine("/proc/" + entry + "/cmdline");
            const bool named = commandLine.open(QIODevice::ReadOnly) &&
                               commandLine.readAll().contains(folder.toLocal8Bit());
            if (named || QFile::symLinkTarget("/proc/" + entry + "/exe").startsWith(folder)) {
                ::kill(pid, SIGKILL);
            }
        }
    }

    // Starts the host from the program folder as a child of the test, so
    // that the test sees how it ends. Its error output goes to host.log;
    // it reports the end of each object switch there.
    void StartHost() {
        const std::string program = dir_ + "tesmo";
        std::vector<std::string> variables = {"TESMO_REPORT_FRAMES=1"};
        for (char** variable = environ; *variable != nullptr; ++variable) {
            variables.emplace_back(*variable);
        }
        std::vector<char*> environment;
        for (std::string& variable : variables) {
            environment.push_back(variable.data());
        }
        environment.push_back(nullptr);
        char* arguments[] = {const_cast<char*>(program.c_str()), nullptr};
        const int log =
            ::open((dir_ + "host.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ASSERT_GE(log, 0);
        const pid_t pid = ::fork();
        if (pid == 0) {
            // Only what is safe between fork and exec.
            if (::chdir(dir_.c_str()) != 0 || ::dup2(log, STDERR_FILENO) < 0) {
                ::_exit(127);
            }
            ::execve(program.c_str(), arguments, environment.data());
            ::_exit(127);
        }
        ::close(log);
        ASSERT_GT(pid, 0);
        host_ = pid;
    }

    // The host's wait status once it has ended; nullopt while it runs.
    std::optional<int> HostEnd() {
        int status = 0;
        if (!hostStatus_ && host_ > 0 && ::waitpid(host_, &status, WNOHANG) == host_) {
            hostStatus_ = status;
        }
        return hostStatus_;
    }

    // Waits until the host has ended, at most milliseconds.
    std::optional<int> WaitForHostEnd(int milliseconds) {
        const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
        while (!HostEnd() && Clock::now() < deadline) {
            Sleep(5);
        }
        return HostEnd();
    }

    // Waits until the file holds the text, at most milliseconds, and not
    // beyond the host's end.
    bool WaitForText(const std::string& path, const std::string& text, int milliseconds) {
        const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
        while (!Contains(ReadAll(path), text)) {
            if (HostEnd() || Clock::now() > deadline) {
                return Contains(ReadAll(path), text);
            }
            Sleep(5);
        }
        return true;
    }

    // On a first start with the runner: waits until the host has switched
    // to the calculator, and answers the runner's process id.
    std::int64_t WaitForTheCalculator() {
        EXPECT_TRUE(WaitForText(dir_ + "host.log", "tesmo: switched", 30000))
            << "the first start ends with the switch to the calculator\n"
            << ReadAll(dir_ + "host.log");
        const auto runner =
            platform::FindEndpoint(protocol::kRunnerWindowClass, protocol::kRunnerWindowTitle);
        EXPECT_TRUE(runner.has_value()) << "the runner serves the calculator";
        if (!runner) {
            return 0;
        }
        const std::optional<std::int64_t> pid = platform::PeerProcessId(*runner);
        EXPECT_TRUE(pid.has_value());
        return pid.value_or(0);
    }

    // What the close writes, gone before it so that what is there after
    // was written by it.
    void RemoveSavedState() {
        for (const char* name : {"Tesmo.ini", "default.tmv", "CALC-T1.ini"}) {
            QFile::remove(QString::fromStdString(dir_ + name));
        }
    }

    void ExpectSavedState() {
        EXPECT_TRUE(Contains(ReadAll(dir_ + "Tesmo.ini"), "COORD1=")) << "the settings were saved";
        const std::string view = ReadAll(dir_ + "default.tmv");
        EXPECT_EQ(CountOf(view, "<tesmo name=\"CALC-T1\""), 1) << view;
        EXPECT_EQ(CountOf(ReadAll(dir_ + "CALC-T1.ini"), "\r\n"), 5)
            << "the calculator saved its settings where the host asked it to";
    }

    tesmo::testing::ProgramFolder folder_;
    std::string dir_;
    pid_t host_ = 0;
    std::optional<int> hostStatus_;
};

// The signals by which a session, a service manager or a terminal ends a
// program: each ends the host as "X" does.
class EndingSignal : public HostSignals, public ::testing::WithParamInterface<int> {};

TEST_P(EndingSignal, SavesAsXDoesAndTheRunnerEndsWithTheHost) {
    ASSERT_TRUE(folder_.MakeWithRunner());
    dir_ = folder_.Path();
    StartHost();
    const std::int64_t runner = WaitForTheCalculator();
    ASSERT_GT(runner, 0);
    RemoveSavedState();

    ASSERT_EQ(::kill(host_, GetParam()), 0);
    const std::optional<int> status = WaitForHostEnd(30000);
    ASSERT_TRUE(status.has_value()) << "the host ended";
    const Clock::time_point ended = Clock::now();
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0)
        << "an orderly end; wait status " << *status;
    while (Running(runner) && Clock::now() - ended < std::chrono::seconds(30)) {
        Sleep(5);
    }
    const auto runnerEnd =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - ended).count();
    EXPECT_FALSE(Running(runner));
    EXPECT_LE(runnerEnd, 2000) << "the runner ends with the host, not on its heartbeat";
    ExpectSavedState();
}

INSTANTIATE_TEST_SUITE_P(HostSignals, EndingSignal, ::testing::Values(SIGTERM, SIGHUP, SIGINT),
                         [](const ::testing::TestParamInfo<int>& info) -> std::string {
                             switch (info.param) {
                                 case SIGTERM:
                                     return "Terminate";
                                 case SIGHUP:
                                     return "HangUp";
                                 default:
                                     return "Interrupt";
                             }
                         });

TEST_F(HostSignals, ASecondSignalEndsAHangingCloseAtOnce) {
    ASSERT_TRUE(folder_.Make());
    dir_ = folder_.Path();
    // Not a first start: the install is recorded. The saved view starts a
    // thing that never answers its close request, so the close waits on it.
    auto key = platform::RegistryKey::Open("\\Software\\Tesmo Software\\Tesmo", true);
    ASSERT_TRUE(key && key->WriteString("%PATH%", dir_));
    ASSERT_TRUE(key->WriteString("HUNG-1", "name:Hung|id:HUNG-1|run:" TESMO_TEST_THING
                                           "|clpar:--title Hung --log " +
                                               dir_ + "Hung.log --hang-on-close|dir:" + dir_));
    std::ofstream(dir_ + "default.tmv", std::ios::binary) << "<tesmo name=\"HUNG-1\">";
    StartHost();
    ASSERT_TRUE(WaitForText(dir_ + "Hung.log", "ready", 20000));
    QFile::remove(QString::fromStdString(dir_ + "Tesmo.ini"));
    QFile::remove(QString::fromStdString(dir_ + "default.tmv"));

    ASSERT_EQ(::kill(host_, SIGTERM), 0);
    ASSERT_TRUE(WaitForText(dir_ + "Hung.log", "16 0 0", 20000))
        << "the close asks the thing to close";
    ASSERT_FALSE(HostEnd().has_value()) << "the host waits for the thing's answer";
    ASSERT_EQ(::kill(host_, SIGTERM), 0);
    const std::optional<int> status = WaitForHostEnd(5000);
    ASSERT_TRUE(status.has_value()) << "the second signal ended the host";
    EXPECT_TRUE(WIFEXITED(*status)) << "wait status " << *status;
    EXPECT_EQ(WEXITSTATUS(*status), 128 + SIGTERM);
    // What the close saved before it waited is there.
    EXPECT_TRUE(Contains(ReadAll(dir_ + "Tesmo.ini"), "COORD1="));
    EXPECT_TRUE(Contains(ReadAll(dir_ + "default.tmv"), "<tesmo name=\"HUNG-1\""));
}

TEST_F(HostSignals, AHostStoppedForFourSecondsKeepsItsRunnerAndThings) {
    ASSERT_TRUE(folder_.MakeWithRunner());
    dir_ = folder_.Path();
    StartHost();
    const std::int64_t runner = WaitForTheCalculator();
    ASSERT_GT(runner, 0);
    RemoveSavedState();

    ASSERT_EQ(::kill(host_, SIGSTOP), 0);
    Sleep(4000);
    ASSERT_EQ(::kill(host_, SIGCONT), 0);
    // A runner that took the stopped host for a gone one (its watch on the
    // host's process, its sends that gave up on the host) would be gone by
    // the end of this.
    const Clock::time_point resumed = Clock::now();
    while (Running(runner) && Clock::now() - resumed < std::chrono::seconds(10)) {
        Sleep(50);
    }
    ASSERT_TRUE(Running(runner)) << "the runner outlived the stall";
    const auto endpoint =
        platform::FindEndpoint(protocol::kRunnerWindowClass, protocol::kRunnerWindowTitle);
    ASSERT_TRUE(endpoint.has_value());
    EXPECT_EQ(platform::PeerProcessId(*endpoint), std::optional<std::int64_t>(runner));

    // "X": the calculator still answers the host and saves its settings.
    const auto area =
        platform::FindEndpoint(protocol::kAreaWindowClass, protocol::kAreaWindowTitle);
    ASSERT_TRUE(area.has_value());
    static_cast<void>(platform::SendMessageWithin(*area, platform::kWmClose, 0, 0, 20000));
    const std::optional<int> status = WaitForHostEnd(30000);
    ASSERT_TRUE(status.has_value()) << "the host ended";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "wait status " << *status;
    ExpectSavedState();
}

}  // namespace
