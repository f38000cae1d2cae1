/*
 * Runs a drawing script line by line and hands back or saves the picture. RunDrawingScript gives
 * each run its own ScriptInterpreter, stops at the first error and returns canvas and error
 * together. SaveScriptRun checks that result before writing, and PaintDrawingScript chains the
 * two. The RandomDraw factories supply random numbers, either from the caller's source or from one
 * the draw owns.
 */
#include "host/paint/script/drawing_script.h"

#include <memory>
#include <random>

#include "host/paint/image/bmp_file.h"
#include "host/paint/script/script_interpreter.h"
#include "shared/text/random_text.h"

namespace tesmo::paint {

RandomDraw RandomDrawFrom(RandomSource& random) {
    return [&random](int n) {
        // For n = 0 the distribution would run from 0 to -1, which is undefined, so such a range
        // gives 0 without drawing.
        if (n <= 0) {
            return 0;
        }
        return std::uniform_int_distribution<int>(0, n - 1)(random);
    };
}

RandomDraw FreshRandomDraw() {
    // std::function needs a copyable callable, and the shared pointer makes copies advance one
    // common source instead of each repeating the same numbers.
    auto random = std::make_shared<RandomSource>(FreshRandomSource());
    return [random](int n) {
        if (n <= 0) {
            return 0;
        }
        return std::uniform_int_distribution<int>(0, n - 1)(*random);
    };
}

ScriptRunResult RunDrawingScript(const std::vector<std::string>& lines, std::string_view parameters,
                                 const QImage& background, const RandomDraw& random) {
    // Calling an empty std::function throws, so a missing random source is replaced before the
    // interpreter gets it.
    ScriptInterpreter interpreter(ParseScriptParameters(parameters), background,
                                  random ? random : FreshRandomDraw());
    ScriptRunResult result;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string error = interpreter.RunLine(lines[i]);
        if (!error.empty()) {
            result.error = std::move(error);
            result.errorLine = static_cast<int>(i + 1);
            break;
        }
    }
    // Taken even after an error, so callers have to check Ok() before treating the canvas as
    // finished.
    result.canvas = interpreter.TakeCanvas();
    return result;
}

bool SaveScriptRun(const ScriptRunResult& run, const QString& outputPath, std::string* error) {
    // Refusing here keeps the picture of a stopped run from being written to outputPath.
    if (!run.Ok()) {
        if (error) {
            *error = run.errorLine > 0 ? "line " + std::to_string(run.errorLine) + ": " + run.error
                                       : run.error;
        }
        return false;
    }
    if (!WriteBmp24(run.canvas, outputPath)) {
        if (error) {
            *error = "cannot write " + outputPath.toStdString();
        }
        return false;
    }
    return true;
}

bool PaintDrawingScript(const std::vector<std::string>& lines, std::string_view parameters,
                        const QImage& background, const QString& outputPath,
                        const RandomDraw& random, std::string* error) {
    return SaveScriptRun(RunDrawingScript(lines, parameters, background, random), outputPath,
                         error);
}

const std::vector<std::string>& RandomizeSampleScript() {
    // Built on the first call and kept, so the returned reference stays valid between calls.
    static const std::vector<std::string> kLines = {"size:250,250",
                                                    "bcolor:255,255,200",
                                                    "clear",
                                                    "gradient",
                                                    "line:0,0,30,50",
                                                    "line:30,50,80,10",
                                                    "bcolor",
                                                    "fcircle",
                                                    "fcircle",
                                                    "fcircle",
                                                    "fcircle",
                                                    "fcircle",
                                                    "fcircle",
                                                    "circle:50,50,40",
                                                    "bcolor:155,155,100",
                                                    "circle:50,50,30",
                                                    "bcolor:255,155,100",
                                                    "circle:50,50,10",
                                                    "blur:9"};
    return kLines;
}

}  // namespace tesmo::paint
