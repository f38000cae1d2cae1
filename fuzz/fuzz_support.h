#pragma once
// What the fuzz targets share: reading structured values off the fuzzer's
// bytes, a failed property that stops the run like a crash, the GUI
// application text drawing needs, and a private scratch folder.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tesmo::fuzz {

// Takes values off the front of the input. Past its end every value is 0 or
// empty, so a target never needs to check lengths itself.
class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size)
        : rest_(reinterpret_cast<const char*>(data), size) {}

    bool Empty() const { return rest_.empty(); }
    std::uint8_t Byte();
    std::int32_t Int32();
    // A number from 0 to count - 1 (0 when count is 0).
    std::size_t Pick(std::size_t count) { return count == 0 ? 0 : Byte() % count; }
    // A text of at most maxLength bytes: its length comes first (one byte,
    // two when maxLength is over 255).
    std::string Text(std::size_t maxLength);
    // A text up to the next NUL (dropped) or the end.
    std::string TextToNul();
    // Everything not taken yet.
    std::string Rest();

private:
    std::string_view rest_;
};

// Stops the run with a report when a property that must hold does not: the
// fuzzer then keeps the input like that of a crash.
void Require(bool holds, const char* what);

// Creates the application object text drawing needs, once per process, on
// Qt's offscreen platform unless another one is asked for.
void StartGuiApplication();

// Ends that application while the program still runs normally; the replay
// does, so its leak check at exit sees the fonts' caches freed.
void StopGuiApplication();

// A folder of this process's own, made on first use and removed at exit;
// ends in "/".
const std::string& ScratchFolder();

}  // namespace tesmo::fuzz
