// The name on a desktop card: whole, in order, and inside the card's name box.

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QGuiApplication>

#include <memory>

#include "host/protocol/file_card.h"

namespace tesmo {
namespace {

// Lays out file names for a desktop card and measures the result with the font the layout returns.
// Names that fit must come back whole and within the name box, while an overlong one must fill the
// box and end in an ellipsis. Font metrics need a live QGuiApplication, so a global test
// environment creates it before the first test and destroys it after the last.
class GuiEnvironment : public ::testing::Environment {
public:
    void SetUp() override { app_ = std::make_unique<QGuiApplication>(argc_, argv_); }
    void TearDown() override { app_.reset(); }

private:
    // QGuiApplication keeps references to argc and argv, so both are members that outlive it.
    int argc_ = 1;
    char name_[20] = "host_polish_test";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QGuiApplication> app_;
};

// Registered during static initialization, before the tests run; GoogleTest takes ownership and
// deletes the environment.
[[maybe_unused]] ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new GuiEnvironment);

TEST(FileCardName, EveryLetterIsKeptInOrderInsideTheBox) {
    const struct {
        const char* fault;
        QString name;
        int mostLines;
    } cases[] = {
        {"a short name is cut after a few letters", "report.txt", 1},
        {"a name without an extension goes missing", "notes", 1},
        {"a long name runs off the card", "holiday-photos-2026.png", 3},
        {"words past the edge are lost", "A letter to the people next door about the fence.odt", 4},
        {"a name without any place to break is cut",
         "abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz", 4},
        {"letters beyond ASCII are broken or dropped", QString::fromUtf8("Überweisung März.pdf"),
         2},
    };
    for (const auto& c : cases) {
        const FileCardName laid =
            LayOutFileCardName(c.name, kFileCardNameWidth, kFileCardNameHeight);
        const QFontMetrics metrics(laid.Font);
        // Joining with no separator means a space at a line break must stay in one of the lines.
        EXPECT_EQ(laid.Lines.join(QString()), c.name) << c.fault;
        EXPECT_LE(laid.Lines.size(), c.mostLines) << c.fault;
        EXPECT_LE(laid.Lines.size() * metrics.height(), kFileCardNameHeight) << c.fault;
        for (const QString& line : laid.Lines) {
            EXPECT_LE(metrics.horizontalAdvance(line), kFileCardNameWidth)
                << c.fault << ": " << line.toStdString();
        }
    }
}

TEST(FileCardName, ANameTooLongForTheBoxFillsItAndShowsItWasCut) {
    const QString name = QString("word ").repeated(80) + ".txt";
    const FileCardName laid = LayOutFileCardName(name, kFileCardNameWidth, kFileCardNameHeight);
    const QFontMetrics metrics(laid.Font);
    ASSERT_FALSE(laid.Lines.isEmpty());
    EXPECT_TRUE(laid.Lines.last().endsWith(QChar(0x2026)));
    EXPECT_TRUE(name.startsWith(laid.Lines.first()));
    EXPECT_LE(laid.Lines.size() * metrics.height(), kFileCardNameHeight);
    // With n lines laid out, n fit and n + 1 would not, so no room for another line is left.
    EXPECT_GT((laid.Lines.size() + 1) * metrics.height(), kFileCardNameHeight)
        << "the box is used to its last line";
}

}  // namespace
}  // namespace tesmo
