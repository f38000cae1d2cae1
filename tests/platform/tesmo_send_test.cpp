// The tesmo-send tool against a listening tesmo-send and against this
// process's own endpoint.

#include "platform/endpoint.h"
#include "platform/window_messages.h"
#include "tests/platform/test_support.h"

#include <QFileInfo>
#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

namespace tesmo::platform {
namespace {

const QString kTool = QStringLiteral(TESMO_BIN_DIR "/tesmo-send");

// A code of -1 with no output means the tool did not start; -1 is also the code when it ended
// abnormally, such as by a signal.
struct ToolRun {
    int code = -1;
    QString out;
};

// Runs the tool to its end while this process keeps serving its endpoints.
ToolRun RunTool(const QStringList& args) {
    QProcess process;
    process.start(kTool, args);
    if (!process.waitForStarted(5000)) {
        return {};
    }
    // The tool may send to an endpoint of this very process, which can answer only while it is
    // being served. A plain blocking wait for the tool would leave such a request unanswered.
    ServeWhileWaiting(nullptr, process.processId(), 10000);
    // QProcess learns of the exit here; the exit status and the exit code read below depend on it.
    process.waitForFinished(5000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput())};
}

TEST(TesmoSendTest, SendsToAListenerThatPrintsWhatArrives) {
    test::ScratchEnvironment env;
    QProcess listener;
    // The arguments after --listen are the class name, the title and the number of seconds to
    // listen.
    listener.start(kTool, {"--listen", "Tesmo_ThingClass", "Tesmo Thing", "20"});
    ASSERT_TRUE(listener.waitForStarted(5000));
    // A started process has not necessarily opened its endpoint yet, so the test looks for the
    // endpoint itself before sending.
    ASSERT_TRUE(test::FindWithin("Tesmo_ThingClass", "Tesmo Thing"));

    // The listener prints decimal whatever the notation sent: 0x10003 is 65536 + 3, printed as
    // 65539.
    const ToolRun plain = RunTool({"Tesmo_ThingClass", "Tesmo Thing", "1024", "1002", "0x10003"});
    EXPECT_EQ(plain.code, 0);
    EXPECT_EQ(plain.out, "reply 0\n");
    // The listener's line for this message shows just the three numbers, 74 -7 0; the payload does
    // not appear in its output.
    const ToolRun copy = RunTool(
        {"Tesmo_ThingClass", "Tesmo Thing", "74", "-7", "0", "--copydata", "3", "Cube\r\n"});
    EXPECT_EQ(copy.code, 0);
    // A quit request ends the listener before its time is up.
    EXPECT_EQ(RunTool({"Tesmo_ThingClass", "Tesmo Thing", "18", "0", "0"}).code, 0);
    // This wait is far shorter than the listener's 20 seconds, so it succeeds only if message 18
    // ended the listener early.
    ASSERT_TRUE(listener.waitForFinished(5000));
    EXPECT_EQ(listener.exitCode(), 0);
    EXPECT_EQ(QString::fromUtf8(listener.readAllStandardOutput()),
              "1024 1002 65539\n74 -7 0\n18 0 0\n");
}

TEST(TesmoSendTest, PrintsNestedRequestsAndTheReply) {
    // Declared before the endpoint so that the runtime folder is in place when it opens and is
    // removed only after the endpoint is destroyed.
    test::ScratchEnvironment env;
    // Like the host answering a registration: two notices back to the sender
    // (named by lParam) while its request is in progress, then the answer.
    const auto endpoint = Endpoint::Open("TForm4", "Tesmo", [](const Message& m) {
        // The word self on the tool's command line becomes the tool's own handle in lParam, which
        // gives this handler an address to send back to. The tool has to take these messages while
        // it still waits for its reply.
        SendMessage(m.lParam, kWmUser, 1000, 1);
        SendMessage(m.lParam, kWmUser, 1001, 1);
        return 42;
    });
    ASSERT_TRUE(endpoint);
    const ToolRun run = RunTool({"TForm4", "Tesmo", "1024", "1", "self"});
    EXPECT_EQ(run.code, 0);
    // The order matters: both nested requests are printed before the reply, because the handler
    // sends them before it returns 42.
    EXPECT_EQ(run.out, "1024 1000 1\n1024 1001 1\nreply 42\n");
}

TEST(TesmoSendTest, NumbersAreDecimalOrHexadecimalNeverOctal) {
    test::ScratchEnvironment env;
    QProcess listener;
    listener.start(kTool, {"--listen", "NumberClass", "Numbers", "20"});
    ASSERT_TRUE(listener.waitForStarted(5000));
    ASSERT_TRUE(test::FindWithin("NumberClass", "Numbers"));
    // Values up to 0xFFFFFFFF are accepted and read back as signed 32-bit numbers, so 0xFFFFFFFF
    // and 4294967295 both print as -1. A leading zero changes nothing: 010 is ten, and 08 is
    // valid.
    const struct {
        const char* text;
        const char* printed;
    } cases[] = {
        {"010", "10"},        {"08", "8"},
        {"0x1F", "31"},       {"0X1f", "31"},
        {"-0x10", "-16"},     {"0xFFFFFFFF", "-1"},
        {"4294967295", "-1"}, {"-2147483648", "-2147483648"},
        {"+7", "7"},
    };
    QString expected;
    for (const auto& c : cases) {
        EXPECT_EQ(RunTool({"NumberClass", "Numbers", "1024", c.text, "0"}).code, 0) << c.text;
        // Each tool run ends before the next begins, so the listener's lines come in table order
        // and can be compared as one text.
        expected += QStringLiteral("1024 %1 0\n").arg(QLatin1String(c.printed));
    }
    // Ends the listener so that its whole output can be read; this request adds the final line, 18
    // 0 0.
    RunTool({"NumberClass", "Numbers", "18", "0", "0"});
    ASSERT_TRUE(listener.waitForFinished(5000));
    EXPECT_EQ(QString::fromUtf8(listener.readAllStandardOutput()), expected + "18 0 0\n");
}

TEST(TesmoSendTest, ExitCodesTellFailuresApart) {
    // Code 2 stands for a usage error and 3 for a missing endpoint. The range rows sit one step
    // outside the limits: 4294967296 is 2^32, and -2147483649 is one below -2^31.
    const struct {
        const char* name;
        QStringList args;
        int code;
    } cases[] = {
        {"help", {"--help"}, 0},
        {"no arguments", {}, 2},
        {"bad number", {"A", "B", "12x", "0", "0"}, 2},
        {"hex prefix without digits", {"A", "B", "1024", "0x", "0"}, 2},
        {"blank before the number", {"A", "B", "1024", " 5", "0"}, 2},
        {"exponent", {"A", "B", "1e3", "0", "0"}, 2},
        {"beyond 32 bits", {"A", "B", "1024", "4294967296", "0"}, 2},
        {"below 32 bits", {"A", "B", "1024", "0", "-2147483649"}, 2},
        {"copy-data with another message", {"A", "B", "1024", "0", "0", "--copydata", "2", "t"}, 2},
        {"copy-data message without --copydata", {"A", "B", "74", "0", "0"}, 2},
        {"copy-data with a bad kind", {"A", "B", "74", "0", "0", "--copydata", "x", "t"}, 2},
        {"unknown option", {"A", "B", "74", "0", "0", "--copy", "2", "t"}, 2},
        {"listen without seconds", {"--listen", "A", "B"}, 2},
        {"listen with octal-looking seconds", {"--listen", "A", "B", "0x"}, 2},
        {"no such endpoint", {"NoClass", "NoTitle", "1024", "0", "0"}, 3},
    };
    for (const auto& c : cases) {
        // A usage error is found before the tool opens or looks for any
        // endpoint, so it never even makes the runtime folder.
        test::ScratchEnvironment env;
        // Each case has its own environment, so a folder made in one run cannot be mistaken for
        // the work of another.
        EXPECT_EQ(RunTool(c.args).code, c.code) << c.name;
        // The folder check is limited to usage errors; the case with code 3 gets as far as looking
        // for an endpoint.
        if (c.code == 2) {
            EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(env.Runtime() + "/tesmo")))
                << c.name;
        }
    }
}

}  // namespace
}  // namespace tesmo::platform
