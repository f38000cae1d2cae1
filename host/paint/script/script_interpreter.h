#pragma once
// The state of one drawing-script run and the commands that change it. Used by
// RunDrawingScript; one object per run.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <QImage>

#include "host/paint/image/colour_ref.h"
#include "host/paint/script/argument_slots.h"
#include "host/paint/script/drawing_script.h"
#include "host/paint/script/script_canvas.h"
#include "host/paint/script/script_parameters.h"
#include "host/paint/script/script_text.h"

namespace tesmo::paint {

class ScriptInterpreter {
public:
    ScriptInterpreter(std::vector<ScriptParameter> parameters, const QImage& background,
                      RandomDraw random);

    // Runs one script line. Returns an empty text, or the error that ends the run.
    std::string RunLine(const std::string& rawLine);

    QImage TakeCanvas() { return std::move(canvas_.Image()); }

private:
    // The parts of a line that commands read.
    struct Line {
        std::string text;   // the line after substitution, skipping and "if yes "
        int argumentCount;  // arguments given after ":" (0 without ":")
        bool given;         // the first argument was a valid number
    };

    // Parameter substitution, the length limit, skip blocks, the arguments and the
    // "if yes" / "if no" condition; nullopt for a line the condition drops.
    std::optional<Line> Prepare(const std::string& rawLine);

    std::int32_t A(int k) const { return slots_.Int(k); }
    const std::string& T(int k) const { return slots_.Text(k); }
    int Random(std::int64_t n);
    ScriptRect SlotRect() const;
    // Random form of the rectangle commands: corners drawn over the area, ordered.
    void RandomCorners();
    // Random form of the colour commands: three components into slots 1..3.
    ColourRef SlotColour(bool given);
    std::optional<ColourRef> Brush() const;

    std::string Size(const Line& line);
    void Grid(const Line& line, bool filled);
    void CircleText(std::int64_t cx, std::int64_t cy, std::int64_t r, std::int64_t angle,
                    std::int64_t dx, std::int64_t dy, const std::string& text);
    void Climb();
    void Circle(const Line& line, bool filled);
    void Gradient(const Line& line);
    void Text(std::int64_t x, std::int64_t y, const std::string& text,
              std::optional<ColourRef> background);

    std::vector<ScriptParameter> parameters_;
    const QImage& background_;
    RandomDraw random_;

    ScriptCanvas canvas_;
    std::int32_t areaWidth_ = 0;
    std::int32_t areaHeight_ = 0;
    ColourRef pen_ = MakeColourRef(0, 0, 0);
    ColourRef brush_ = MakeColourRef(255, 255, 255);
    bool brushSolid_ = true;
    ScriptTextWriter text_;
    ColourRef fontColour_ = MakeColourRef(0, 0, 0);
    ScriptRect cell_;
    ArgumentSlots slots_;
    bool skipping_ = false;
};

}  // namespace tesmo::paint
