// The processor's clock rate, measured once per boot and kept for the
// programs that start later.

#include "platform/processor.h"
#include "tests/platform/test_support.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <optional>
#include <string>

namespace tesmo::platform {
namespace {

TEST(ProcessorTest, TheClockRateIsMeasuredOncePerBoot) {
    // The kept figure 1234 and the measured 2400 differ, so the returned rate shows where it came
    // from. With "boot-a\n1234\n" kept, boot-a gets 1234 and no measurement; with "boot-b\n1234\n"
    // kept, it gets 2400 from one measurement and the file is rewritten under boot-a.
    const struct {
        const char* name;
        // The cache file before the call; nullopt: none.
        std::optional<std::string> kept;
        const char* bootId;
        std::int64_t rate;
        int measurements;
        // The cache file after the call; nullopt: none.
        std::optional<std::string> keptAfter;
    } cases[] = {
        {"nothing kept yet", std::nullopt, "boot-a", 2400, 1, "boot-a\n2400\n"},
        {"kept during this boot", "boot-a\n1234\n", "boot-a", 1234, 0, "boot-a\n1234\n"},
        {"kept during another boot", "boot-b\n1234\n", "boot-a", 2400, 1, "boot-a\n2400\n"},
        {"a figure that is no number", "boot-a\n12x4\n", "boot-a", 2400, 1, "boot-a\n2400\n"},
        {"a file cut short", "boot-a\n", "boot-a", 2400, 1, "boot-a\n2400\n"},
        {"no boot id to key it by", std::nullopt, "", 2400, 1, std::nullopt},
    };
    for (const auto& c : cases) {
        QTemporaryDir folder;
        const QString path = folder.filePath("clock-rate");
        // The file is closed at the end of this block, so its bytes are on disk before the call
        // below reads them. Without a kept text the path is left absent, since the folder is new
        // for each case.
        if (c.kept) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.kept->data(), qint64(c.kept->size()));
        }
        int measurements = 0;
        const std::int64_t rate = RememberedClockMhz(path.toStdString(), c.bootId, [&] {
            ++measurements;
            return std::int64_t{2400};
        });
        EXPECT_EQ(rate, c.rate) << c.name;
        EXPECT_EQ(measurements, c.measurements) << c.name;
        QFile after(path);
        // Stays nullopt when the file cannot be opened, which is what the case without a boot id
        // expects: the rate is measured but nothing is stored.
        std::optional<std::string> keptAfter;
        if (after.open(QIODevice::ReadOnly)) {
            keptAfter = after.readAll().toStdString();
        }
        EXPECT_EQ(keptAfter, c.keptAfter) << c.name;
    }
}

}  // namespace
}  // namespace tesmo::platform
