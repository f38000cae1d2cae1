#pragma once
// The drawing-script interpreter: runs the lines of a `DrawingScript` (the small
// painting programs things send for their textures) into a 24-bit picture.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <QImage>
#include <QString>

#include "shared/text/random_text.h"

namespace tesmo::paint {

// Lines longer than this, after parameter substitution, are dropped.
inline constexpr std::size_t kMaxScriptLineLength = 250;

// The random source of a run: a uniformly drawn integer 0..n - 1, and 0 when n is
// 0 or less. Tests hand in a fixed sequence.
using RandomDraw = std::function<int(int n)>;

// Draws from the caller's random source, which must outlive the draw.
RandomDraw RandomDrawFrom(RandomSource& random);

// Draws from a source of its own, freshly seeded.
RandomDraw FreshRandomDraw();

// What one run produced.
struct ScriptRunResult {
    // The painted picture in kPaintFormat; null when the script never sized it.
    QImage canvas;
    // Why the run stopped early; empty when every line ran. A run that stopped
    // early must not be saved.
    std::string error;
    // 1-based number of the line that stopped the run, 0 when none did.
    int errorLine = 0;

    bool Ok() const { return error.empty(); }
};

// Runs the lines with the given `ScriptParameters` text (may be empty) over the
// background picture (null for none). Every run starts from fresh state. An empty
// random source draws from FreshRandomDraw().
ScriptRunResult RunDrawingScript(const std::vector<std::string>& lines, std::string_view parameters,
                                 const QImage& background, const RandomDraw& random = {});

// Saves the picture of a run that got to its end as a 24-bit BMP at outputPath.
// Returns whether a file was written; on false, error (when given) says why: the
// run's error with its line, or the file that could not be written.
bool SaveScriptRun(const ScriptRunResult& run, const QString& outputPath,
                   std::string* error = nullptr);

// The painting step as a file: runs the script and, when the run got to its
// end, saves the picture as a 24-bit BMP at outputPath. Returns whether a file was
// written; on false, error (when given) says why.
bool PaintDrawingScript(const std::vector<std::string>& lines, std::string_view parameters,
                        const QImage& background, const QString& outputPath,
                        const RandomDraw& random = {}, std::string* error = nullptr);

// The lines of the sample picture painted for the picture name "RANDOMIZE": its
// argument-less lines draw at random, so every run gives a different picture.
const std::vector<std::string>& RandomizeSampleScript();

}  // namespace tesmo::paint
