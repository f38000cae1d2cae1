/*
 * Turns a fuzzer's raw bytes into typed values, aborts when a stated property fails, and keeps one
 * Qt application and one scratch folder for the process. The FuzzInput readers take bytes from the
 * front of rest_, so the order of calls decides which bytes each value gets; at the end of the
 * input they give zeros or empty text.
 */
#include "fuzz/fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <QGuiApplication>

namespace tesmo::fuzz {

std::uint8_t FuzzInput::Byte() {
    if (rest_.empty()) {
        return 0;
    }
    const auto value = static_cast<std::uint8_t>(rest_.front());
    rest_.remove_prefix(1);
    return value;
}

std::int32_t FuzzInput::Int32() {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        // Low byte first: 01 02 00 00 gives 513.
        value |= std::uint32_t{Byte()} << (8 * i);
    }
    return static_cast<std::int32_t>(value);
}

std::string FuzzInput::Text(std::size_t maxLength) {
    std::size_t length = Byte();
    if (maxLength > 255) {
        length |= std::size_t{Byte()} << 8;
    }
    // The length read is cut to the limit and to what is left: a length of 5 before "ab" gives
    // "ab".
    length = std::min({length, maxLength, rest_.size()});
    std::string text(rest_.substr(0, length));
    rest_.remove_prefix(length);
    return text;
}

std::string FuzzInput::TextToNul() {
    const std::size_t nul = rest_.find('\0');
    std::string text(rest_.substr(0, nul));
    // The NUL is consumed but not returned; without one, the whole rest is taken.
    rest_.remove_prefix(nul == std::string_view::npos ? rest_.size() : nul + 1);
    return text;
}

std::string FuzzInput::Rest() {
    std::string text(rest_);
    rest_ = {};
    return text;
}

void Require(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "fuzz property failed: %s\n", what);
        std::abort();
    }
}

namespace {

// Not destroyed at exit: by then Qt's own globals may be gone, and the
// application would take them down with it.
QGuiApplication* gApplication = nullptr;

}  // namespace

void StartGuiApplication() {
    if (gApplication != nullptr) {
        return;
    }
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Static because QGuiApplication keeps referring to argc and argv for as long as it lives.
    static int argc = 1;
    static char name[] = "tesmo-fuzz";
    static char* argv[] = {name, nullptr};
    gApplication = new QGuiApplication(argc, argv);
}

void StopGuiApplication() {
    delete gApplication;
    gApplication = nullptr;
}

namespace {

struct Scratch {
    Scratch() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tesmo-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::perror("tesmo-fuzz: scratch folder");
            std::abort();
        }
        // mkdtemp has replaced the X's in pattern by now, so this is the real folder name.
        path = pattern + "/";
    }
    ~Scratch() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string path;
};

}  // namespace

const std::string& ScratchFolder() {
    static const Scratch scratch;
    return scratch.path;
}

}  // namespace tesmo::fuzz
