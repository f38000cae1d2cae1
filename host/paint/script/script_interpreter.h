#pragma once
// The state of one drawing-script run and the commands that change it. Used by
// RunDrawingScript; one object per run.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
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

    // A command word and the handler of the lines that begin with it.
    struct Command {
        std::string_view word;
        std::string (ScriptInterpreter::*run)(const Line& line);
    };
    // The command a line begins with; nullptr for a line that is no command.
    static const Command* FindCommand(const std::string& text);

    // The handlers: each returns an empty text, or the error that ends the run.
    std::string ResizeCanvas(const Line& line);
    std::string BlurCanvas(const Line& line);
    std::string DrawLine(const Line& line);
    std::string DrawBlackFrame(const Line& line);
    std::string DrawRectangle(const Line& line);
    std::string SetGridCell(const Line& line);
    std::string DrawFramedGrid(const Line& line);
    std::string DrawFilledGrid(const Line& line);
    std::string SetPenColour(const Line& line);
    std::string SetBrushColour(const Line& line);
    std::string SetTextColour(const Line& line);
    std::string ClearArea(const Line& line);
    std::string WriteText(const Line& line);
    std::string SelectFont(const Line& line);
    std::string WriteTextOnCircle(const Line& line);
    std::string WriteTextsAroundCircle(const Line& line);
    std::string DrawTickRing(const Line& line);
    std::string DrawCircleOutline(const Line& line);
    std::string DrawFilledCircle(const Line& line);
    std::string FillGradient(const Line& line);

    std::int32_t SlotInt(int slot) const { return slots_.Int(slot); }
    const std::string& SlotText(int slot) const { return slots_.Text(slot); }
    int Random(std::int64_t n);
    ScriptRect SlotRect() const;
    // Random form of the rectangle commands: corners drawn over the area, ordered.
    void RandomCorners();
    // Random form of the colour commands: three components into slots 1..3.
    ColourRef SlotColour(bool given);
    // The brush's colour when it is solid; nothing when it is clear.
    std::optional<ColourRef> SolidBrush() const;

    void DrawGrid(const Line& line, bool filled);
    void WriteCentredOnCircle(std::int64_t centreX, std::int64_t centreY, std::int64_t radius,
                              std::int64_t angle, std::int64_t offsetX, std::int64_t offsetY,
                              const std::string& text);
    void DrawCircle(const Line& line, bool filled);
    void WriteTextAt(std::int64_t x, std::int64_t y, const std::string& text,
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
