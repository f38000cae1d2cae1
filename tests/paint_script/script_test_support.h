#pragma once
// Helpers shared by the drawing-script tests: a random source that plays back
// fixed values, pixel access in colour values, and fixture paths.

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include <QImage>
#include <QString>

#include "host/paint/image/colour_ref.h"
#include "host/paint/script/drawing_script.h"

namespace tesmo::paint::test {

// Plays back the queued values in order (0 once they run out) and records every
// range it was asked for.
class ScriptedRandom {
public:
    explicit ScriptedRandom(std::vector<int> values = {}) : values_(values.begin(), values.end()) {}

    RandomDraw Draw() {
        return [this](int n) {
            asked.push_back(n);
            if (values_.empty()) {
                return 0;
            }
            const int v = values_.front();
            values_.pop_front();
            return v;
        };
    }

    std::vector<int> asked;

private:
    std::deque<int> values_;
};

inline ColourRef PixelAt(const QImage& image, int x, int y) {
    const uchar* p = image.constScanLine(y) + 3 * x;
    return MakeColourRef(p[0], p[1], p[2]);
}

inline constexpr ColourRef kWhite = MakeColourRef(255, 255, 255);
inline constexpr ColourRef kBlack = MakeColourRef(0, 0, 0);

inline ScriptRunResult Paint(const std::vector<std::string>& lines, const std::string& params = {},
                             const QImage& background = QImage(), const RandomDraw& random = {}) {
    return RunDrawingScript(lines, params, background, random);
}

// Path of a fixture in tests/data/paint.
inline QString Fixture(const char* name) {
    return QString(TESMO_SOURCE_DIR) + "/tests/data/paint/" + name;
}

// Number of 8-connected groups of pixels that are not white.
int InkGroups(const QImage& image);

// Number of pixels of exactly that colour inside the region.
int CountColour(const QImage& image, const QRect& region, ColourRef colour);

// Bounding box of the non-white pixels inside the region (empty when none).
QRect InkBox(const QImage& image, const QRect& region);

}  // namespace tesmo::paint::test
