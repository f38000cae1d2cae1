#include "host/paint/script/script_interpreter.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "host/paint/image/gaussian_blur.h"
#include "host/paint/image/gradient_fill.h"
#include "shared/text/number_reading.h"
#include "shared/text/text_helpers.h"

namespace tesmo::paint {

namespace {

// Bands of the `gradient` command.
constexpr int kGradientBands = 50;
// A grid or a tick ring past these sizes is cut off; a texture could not show
// more of it anyway, and a script must not be able to stall the host.
constexpr std::int64_t kMaxGridCells = 100'000;
constexpr std::int64_t kMaxClimbStrokes = 100'000;

bool Begins(const std::string& text, std::string_view word) {
    return text.compare(0, word.size(), word) == 0;
}

std::int32_t ToSlot(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// Angle 0 points straight up from the centre and angles grow clockwise, as on a
// clock face (y grows downwards).
double ClockAngleToRadians(std::int64_t degrees) {
    return static_cast<double>(degrees) * std::numbers::pi / 180.0 + 3.0 * std::numbers::pi / 2.0;
}

}  // namespace

ScriptInterpreter::ScriptInterpreter(std::vector<ScriptParameter> parameters,
                                     const QImage& background, RandomDraw random)
    : parameters_(std::move(parameters)), background_(background), random_(std::move(random)) {}

int ScriptInterpreter::Random(std::int64_t n) {
    if (n <= 0) {
        return 0;
    }
    return random_(static_cast<int>(std::min<std::int64_t>(n, std::numeric_limits<int>::max())));
}

ScriptRect ScriptInterpreter::SlotRect() const {
    return {SlotInt(1), SlotInt(2), SlotInt(3), SlotInt(4)};
}

void ScriptInterpreter::RandomCorners() {
    std::int32_t x1 = Random(areaWidth_);
    std::int32_t y1 = Random(areaHeight_);
    std::int32_t x2 = Random(areaWidth_);
    std::int32_t y2 = Random(areaHeight_);
    slots_.SetInt(1, std::min(x1, x2));
    slots_.SetInt(2, std::min(y1, y2));
    slots_.SetInt(3, std::max(x1, x2));
    slots_.SetInt(4, std::max(y1, y2));
}

ColourRef ScriptInterpreter::SlotColour(bool given) {
    if (!given) {
        for (int slot = 1; slot <= 3; ++slot) {
            slots_.SetInt(slot, Random(255));
        }
    }
    // Each component is taken modulo 256.
    return MakeColourRef(SlotInt(1), SlotInt(2), SlotInt(3));
}

std::optional<ColourRef> ScriptInterpreter::SolidBrush() const {
    return brushSolid_ ? std::optional<ColourRef>(brush_) : std::nullopt;
}

void ScriptInterpreter::WriteTextAt(std::int64_t x, std::int64_t y, const std::string& text,
                                    std::optional<ColourRef> background) {
    // Far-off positions are pulled in only as far as keeps them off the surface.
    const auto clampCoordinate = [](std::int64_t v) {
        return static_cast<int>(std::clamp<std::int64_t>(v, -(1 << 24), 1 << 24));
    };
    text_.Draw(canvas_.Image(), clampCoordinate(x), clampCoordinate(y), text, fontColour_,
               background);
}

std::optional<ScriptInterpreter::Line> ScriptInterpreter::Prepare(const std::string& rawLine) {
    std::string text = SubstituteParameters(rawLine, parameters_);
    if (text.size() > kMaxScriptLineLength) {
        text.clear();
    }
    if (Begins(text, "{")) {
        skipping_ = true;
    } else if (Begins(text, "}")) {
        skipping_ = false;
    }
    if (skipping_) {
        text.clear();
    }
    Line line{text, 0, false};
    // Arguments reach the slots before the condition is looked at, so a dropped
    // "if no" line still leaves its arguments behind.
    const std::size_t colon = text.find(':');
    if (colon != std::string::npos) {
        const std::vector<std::string> arguments = SplitText(text.substr(colon + 1), ",");
        line.argumentCount =
            static_cast<int>(std::min<std::size_t>(arguments.size(), kArgumentSlots));
        line.given = slots_.Store(arguments);
    }
    if (Begins(line.text, "if no ")) {
        return std::nullopt;
    }
    if (Begins(line.text, "if yes ")) {
        line.text.erase(0, 7);
    }
    return line;
}

const ScriptInterpreter::Command* ScriptInterpreter::FindCommand(const std::string& text) {
    // A line runs the first command, in this order, whose word it begins with, case
    // and all: "clearly" runs `clear`, "Clear" runs nothing.
    static constexpr Command kCommands[] = {
        {"size", &ScriptInterpreter::ResizeCanvas},
        {"blur", &ScriptInterpreter::BlurCanvas},
        {"line", &ScriptInterpreter::DrawLine},
        {"rect", &ScriptInterpreter::DrawBlackFrame},
        {"frect", &ScriptInterpreter::DrawRectangle},
        {"arectz", &ScriptInterpreter::SetGridCell},
        {"arectr", &ScriptInterpreter::DrawFramedGrid},
        {"afrectr", &ScriptInterpreter::DrawFilledGrid},
        {"color", &ScriptInterpreter::SetPenColour},
        {"bcolor", &ScriptInterpreter::SetBrushColour},
        {"tcolor", &ScriptInterpreter::SetTextColour},
        {"clear", &ScriptInterpreter::ClearArea},
        {"textout", &ScriptInterpreter::WriteText},
        {"textfnt", &ScriptInterpreter::SelectFont},
        {"textcircle", &ScriptInterpreter::WriteTextOnCircle},
        {"atextcircle", &ScriptInterpreter::WriteTextsAroundCircle},
        {"climb", &ScriptInterpreter::DrawTickRing},
        {"circle", &ScriptInterpreter::DrawCircleOutline},
        {"fcircle", &ScriptInterpreter::DrawFilledCircle},
        {"gradient", &ScriptInterpreter::FillGradient},
    };
    for (const Command& command : kCommands) {
        if (Begins(text, command.word)) {
            return &command;
        }
    }
    return nullptr;
}

std::string ScriptInterpreter::RunLine(const std::string& rawLine) {
    const std::optional<Line> line = Prepare(rawLine);
    if (!line) {
        return {};
    }
    const Command* command = FindCommand(line->text);
    return command ? (this->*command->run)(*line) : std::string();
}

// `size`: a new white canvas, with the background picture stretched over it.
std::string ScriptInterpreter::ResizeCanvas(const Line& line) {
    if (!line.given) {
        return {};
    }
    if (!canvas_.Reset(SlotInt(1), SlotInt(2))) {
        return "size: " + std::to_string(SlotInt(1)) + " x " + std::to_string(SlotInt(2)) +
               " is larger than a texture may be";
    }
    areaWidth_ = SlotInt(1);
    areaHeight_ = SlotInt(2);
    canvas_.DrawStretched(background_);
    return {};
}

// `blur`: Gaussian blur of the whole canvas.
std::string ScriptInterpreter::BlurCanvas(const Line& line) {
    GaussianBlur(canvas_.Image(), line.given ? SlotInt(1) : 1);
    return {};
}

// `line`: a pen line without its end point.
std::string ScriptInterpreter::DrawLine(const Line& line) {
    if (!line.given) {
        RandomCorners();
    }
    canvas_.Line(SlotInt(1), SlotInt(2), SlotInt(3), SlotInt(4), pen_);
    return {};
}

// `rect`: a one-pixel frame in black, which also becomes the brush.
std::string ScriptInterpreter::DrawBlackFrame(const Line& line) {
    brush_ = MakeColourRef(0, 0, 0);
    brushSolid_ = true;
    if (!line.given) {
        RandomCorners();
    }
    canvas_.Frame(SlotRect(), brush_);
    return {};
}

// `frect`: a rectangle outlined with the pen, filled with the brush.
std::string ScriptInterpreter::DrawRectangle(const Line& line) {
    if (!line.given) {
        RandomCorners();
    }
    canvas_.Rectangle(SlotRect(), pen_, SolidBrush());
    return {};
}

// `arectz`: sets the cell rectangle of later grids; draws nothing.
std::string ScriptInterpreter::SetGridCell(const Line&) {
    cell_ = SlotRect();
    return {};
}

// `arectr`: a grid of framed cells, optionally labelled.
std::string ScriptInterpreter::DrawFramedGrid(const Line& line) {
    DrawGrid(line, false);
    return {};
}

// `afrectr`: a grid of filled cells, optionally labelled.
std::string ScriptInterpreter::DrawFilledGrid(const Line& line) {
    DrawGrid(line, true);
    return {};
}

// `color`: the pen colour.
std::string ScriptInterpreter::SetPenColour(const Line& line) {
    pen_ = SlotColour(line.given);
    return {};
}

// `bcolor`: the brush colour; the brush becomes solid.
std::string ScriptInterpreter::SetBrushColour(const Line& line) {
    brush_ = SlotColour(line.given);
    brushSolid_ = true;
    return {};
}

// `tcolor`: the text colour.
std::string ScriptInterpreter::SetTextColour(const Line& line) {
    fontColour_ = SlotColour(line.given);
    return {};
}

// `clear`: fills the area with the brush.
std::string ScriptInterpreter::ClearArea(const Line&) {
    if (brushSolid_) {
        canvas_.Fill({0, 0, areaWidth_, areaHeight_}, brush_);
    }
    return {};
}

// `textout`: a text over a transparent background.
std::string ScriptInterpreter::WriteText(const Line& line) {
    if (line.given) {
        WriteTextAt(SlotInt(1), SlotInt(2), SlotText(3), std::nullopt);
    } else {
        slots_.SetInt(1, Random(255));
        slots_.SetInt(2, Random(255));
        WriteTextAt(SlotInt(1), SlotInt(2), "Text Sample", std::nullopt);
    }
    return {};
}

// `textfnt`: the font face and its size in points; a size that is not an integer
// ends the run.
std::string ScriptInterpreter::SelectFont(const Line&) {
    const std::optional<std::int32_t> points = ReadScriptInteger(SlotText(2));
    if (!points) {
        return "textfnt: the font size \"" + SlotText(2) + "\" is not an integer";
    }
    text_.SetFont(SlotText(1), *points);
    return {};
}

// `textcircle`: one text centred on a circle point; leaves the brush clear.
std::string ScriptInterpreter::WriteTextOnCircle(const Line&) {
    brushSolid_ = false;
    WriteCentredOnCircle(SlotInt(1), SlotInt(2), SlotInt(3), SlotInt(4), SlotInt(5), SlotInt(6),
                         SlotText(7));
    return {};
}

// `atextcircle`: texts centred on evenly stepped circle points (a dial's numbers);
// leaves the brush clear.
std::string ScriptInterpreter::WriteTextsAroundCircle(const Line& line) {
    brushSolid_ = false;
    for (int slot = 6; slot <= line.argumentCount; ++slot) {
        WriteCentredOnCircle(SlotInt(1), SlotInt(2), SlotInt(3),
                             std::int64_t{SlotInt(4)} + std::int64_t{slot - 6} * SlotInt(5), 0, 0,
                             SlotText(slot));
    }
    return {};
}

// `climb`: radial strokes between two radii (a dial's ticks).
std::string ScriptInterpreter::DrawTickRing(const Line&) {
    const std::int64_t from = std::min(SlotInt(5), SlotInt(6));
    const std::int64_t to = std::max(SlotInt(5), SlotInt(6));
    const std::int64_t step = SlotInt(7);
    // A step that does not move forward would never reach the end; such a ring is
    // not drawn.
    if (step <= 0) {
        return {};
    }
    const double centreX = SlotInt(1);
    const double centreY = SlotInt(2);
    std::int64_t strokes = 0;
    for (std::int64_t angle = from; angle < to && strokes < kMaxClimbStrokes;
         angle += step, ++strokes) {
        const double cosine = std::cos(ClockAngleToRadians(angle));
        const double sine = std::sin(ClockAngleToRadians(angle));
        canvas_.Line(static_cast<std::int64_t>(centreX) + RoundToInt(SlotInt(3) * cosine),
                     static_cast<std::int64_t>(centreY) + RoundToInt(SlotInt(3) * sine),
                     static_cast<std::int64_t>(centreX) + RoundToInt(SlotInt(4) * cosine),
                     static_cast<std::int64_t>(centreY) + RoundToInt(SlotInt(4) * sine), pen_);
    }
    return {};
}

// `circle`: a circle outline.
std::string ScriptInterpreter::DrawCircleOutline(const Line& line) {
    DrawCircle(line, false);
    return {};
}

// `fcircle`: a circle outlined with the pen, filled with the brush.
std::string ScriptInterpreter::DrawFilledCircle(const Line& line) {
    DrawCircle(line, true);
    return {};
}

// `gradient`: a banded top-to-bottom gradient over the area.
std::string ScriptInterpreter::FillGradient(const Line& line) {
    if (!line.given) {
        for (int slot = 1; slot <= 2; ++slot) {
            const int red = Random(255);
            const int green = Random(255);
            const int blue = Random(255);
            slots_.SetInt(slot, static_cast<std::int32_t>(MakeColourRef(red, green, blue)));
        }
    }
    brush_ = GradientFill(canvas_.Image(), QRect(0, 0, areaWidth_, areaHeight_),
                          static_cast<ColourRef>(SlotInt(1)), static_cast<ColourRef>(SlotInt(2)),
                          kGradientBands);
    brushSolid_ = true;
    return {};
}

void ScriptInterpreter::DrawGrid(const Line& line, bool filled) {
    const std::int64_t cellWidth = cell_.right - cell_.left;
    const std::int64_t cellHeight = cell_.bottom - cell_.top;
    const std::int64_t columns = SlotInt(5);
    const std::int64_t rows = SlotInt(6);
    if (columns <= 0 || rows <= 0) {
        return;
    }
    const bool labelled = line.argumentCount >= 7;
    const bool fixedLabel = line.argumentCount >= 9;
    // The largest label of the line, so cells far off the canvas cost no drawing
    // (a random letter is still drawn for each, keeping the sequence the same).
    QSize labelSize;
    if (fixedLabel) {
        labelSize = text_.Extent(SlotText(9));
    } else if (labelled) {
        for (char letter = 'A'; letter <= 'Z'; ++letter) {
            labelSize = labelSize.expandedTo(text_.Extent(std::string(1, letter)));
        }
    }
    const std::int64_t slack = labelSize.height();
    const auto reaches = [&](std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h) {
        return x - slack < canvas_.Width() && y - slack < canvas_.Height() && x + w + slack > 0 &&
               y + h + slack > 0;
    };
    std::int64_t budget = kMaxGridCells;
    for (std::int64_t row = 0; row < rows; ++row) {
        for (std::int64_t column = 0; column < columns; ++column) {
            if (budget-- == 0) {
                return;
            }
            const std::int64_t left = SlotInt(1) + column * SlotInt(3);
            const std::int64_t top = SlotInt(2) + row * SlotInt(4);
            if (reaches(left, top, cellWidth, cellHeight)) {
                const ScriptRect cell{left, top, left + cellWidth, top + cellHeight};
                if (filled) {
                    canvas_.Rectangle(cell, pen_, SolidBrush());
                } else if (brushSolid_) {
                    canvas_.Frame(cell, brush_);
                }
            }
            if (labelled) {
                const std::string label =
                    fixedLabel ? SlotText(9) : std::string(1, static_cast<char>('A' + Random(26)));
                const std::int64_t labelLeft = left + SlotInt(7);
                const std::int64_t labelTop = top + SlotInt(8);
                if (reaches(labelLeft, labelTop, labelSize.width(), labelSize.height())) {
                    WriteTextAt(labelLeft, labelTop, label, SolidBrush());
                }
            }
        }
    }
}

void ScriptInterpreter::WriteCentredOnCircle(std::int64_t centreX, std::int64_t centreY,
                                             std::int64_t radius, std::int64_t angle,
                                             std::int64_t offsetX, std::int64_t offsetY,
                                             const std::string& text) {
    const double radians = ClockAngleToRadians(angle);
    const QSize extent = text_.Extent(text);
    // The offsets from the centre are cut toward zero, the half extents too.
    const std::int64_t x = centreX +
                           static_cast<std::int64_t>(std::trunc(radius * std::cos(radians))) +
                           offsetX - extent.width() / 2;
    const std::int64_t y = centreY +
                           static_cast<std::int64_t>(std::trunc(radius * std::sin(radians))) +
                           offsetY - extent.height() / 2;
    WriteTextAt(x, y, text, std::nullopt);
}

void ScriptInterpreter::DrawCircle(const Line& line, bool filled) {
    std::int64_t centreX = SlotInt(1);
    std::int64_t centreY = SlotInt(2);
    std::int64_t radius = SlotInt(3);
    if (!line.given) {
        radius = Random(50);
        centreX = Random(areaWidth_);
        centreY = Random(areaHeight_);
    }
    const ScriptRect square{centreX - radius, centreY - radius, centreX + radius, centreY + radius};
    canvas_.Ellipse(square, pen_, filled ? SolidBrush() : std::nullopt);
    slots_.SetInt(1, ToSlot(square.left));
    slots_.SetInt(2, ToSlot(square.top));
    slots_.SetInt(3, ToSlot(square.right));
    slots_.SetInt(4, ToSlot(square.bottom));
}

}  // namespace tesmo::paint
