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

std::int32_t ToSlot(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// Angle 0 points straight up from the centre and angles grow clockwise, as on a
// clock face (y grows downwards).
double Theta(std::int64_t degrees) {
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
    return {A(1), A(2), A(3), A(4)};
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
        for (int k = 1; k <= 3; ++k) {
            slots_.SetInt(k, Random(255));
        }
    }
    // Each component is taken modulo 256.
    return MakeColourRef(A(1), A(2), A(3));
}

std::optional<ColourRef> ScriptInterpreter::Brush() const {
    return brushSolid_ ? std::optional<ColourRef>(brush_) : std::nullopt;
}

void ScriptInterpreter::Text(std::int64_t x, std::int64_t y, const std::string& text,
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

std::string ScriptInterpreter::RunLine(const std::string& rawLine) {
    const std::optional<Line> prepared = Prepare(rawLine);
    if (!prepared) {
        return {};
    }
    const Line& line = *prepared;
    // The first command word the line begins with applies; the order matters.
    const std::string& c = line.text;
    if (Begins(c, "size")) {
        // `size`: a new white canvas, with the background picture stretched over it.
        return Size(line);
    } else if (Begins(c, "blur")) {
        // `blur`: Gaussian blur of the whole canvas.
        GaussianBlur(canvas_.Image(), line.given ? A(1) : 1);
    } else if (Begins(c, "line")) {
        // `line`: a pen line without its end point.
        if (!line.given) {
            RandomCorners();
        }
        canvas_.Line(A(1), A(2), A(3), A(4), pen_);
    } else if (Begins(c, "rect")) {
        // `rect`: a one-pixel frame in black, which also becomes the brush.
        brush_ = MakeColourRef(0, 0, 0);
        brushSolid_ = true;
        if (!line.given) {
            RandomCorners();
        }
        canvas_.Frame(SlotRect(), brush_);
    } else if (Begins(c, "frect")) {
        // `frect`: a rectangle outlined with the pen, filled with the brush.
        if (!line.given) {
            RandomCorners();
        }
        canvas_.Rectangle(SlotRect(), pen_, Brush());
    } else if (Begins(c, "arectz")) {
        // `arectz`: sets the cell rectangle of later grids; draws nothing.
        cell_ = SlotRect();
    } else if (Begins(c, "arectr") || Begins(c, "afrectr")) {
        // `arectr` / `afrectr`: a grid of framed / filled cells, optionally labelled.
        Grid(line, Begins(c, "afrectr"));
    } else if (Begins(c, "color")) {
        // `color`: the pen colour.
        pen_ = SlotColour(line.given);
    } else if (Begins(c, "bcolor")) {
        // `bcolor`: the brush colour; the brush becomes solid.
        brush_ = SlotColour(line.given);
        brushSolid_ = true;
    } else if (Begins(c, "tcolor")) {
        // `tcolor`: the text colour.
        fontColour_ = SlotColour(line.given);
    } else if (Begins(c, "clear")) {
        // `clear`: fills the area with the brush.
        if (brushSolid_) {
            canvas_.Fill({0, 0, areaWidth_, areaHeight_}, brush_);
        }
    } else if (Begins(c, "textout")) {
        // `textout`: a text over a transparent background.
        if (line.given) {
            Text(A(1), A(2), T(3), std::nullopt);
        } else {
            slots_.SetInt(1, Random(255));
            slots_.SetInt(2, Random(255));
            Text(A(1), A(2), "Text Sample", std::nullopt);
        }
    } else if (Begins(c, "textfnt")) {
        // `textfnt`: the font face and its size in points; a size that is not an
        // integer ends the run.
        const std::optional<std::int32_t> points = ReadScriptInteger(T(2));
        if (!points) {
            return "textfnt: the font size \"" + T(2) + "\" is not an integer";
        }
        text_.SetFont(T(1), *points);
    } else if (Begins(c, "textcircle")) {
        // `textcircle`: one text centred on a circle point; leaves the brush clear.
        brushSolid_ = false;
        CircleText(A(1), A(2), A(3), A(4), A(5), A(6), T(7));
    } else if (Begins(c, "atextcircle")) {
        // `atextcircle`: texts centred on evenly stepped circle points (a dial's
        // numbers); leaves the brush clear.
        brushSolid_ = false;
        for (int k = 6; k <= line.argumentCount; ++k) {
            CircleText(A(1), A(2), A(3), std::int64_t{A(4)} + std::int64_t{k - 6} * A(5), 0, 0,
                       T(k));
        }
    } else if (Begins(c, "climb")) {
        // `climb`: radial strokes between two radii (a dial's ticks).
        Climb();
    } else if (Begins(c, "circle")) {
        // `circle`: a circle outline.
        Circle(line, false);
    } else if (Begins(c, "fcircle")) {
        // `fcircle`: a circle outlined with the pen, filled with the brush.
        Circle(line, true);
    } else if (Begins(c, "gradient")) {
        // `gradient`: a banded top-to-bottom gradient over the area.
        Gradient(line);
    }
    return {};
}

std::string ScriptInterpreter::Size(const Line& line) {
    if (!line.given) {
        return {};
    }
    if (!canvas_.Reset(A(1), A(2))) {
        return "size: " + std::to_string(A(1)) + " x " + std::to_string(A(2)) +
               " is larger than a texture may be";
    }
    areaWidth_ = A(1);
    areaHeight_ = A(2);
    canvas_.DrawStretched(background_);
    return {};
}

void ScriptInterpreter::Grid(const Line& line, bool filled) {
    const std::int64_t cellWidth = cell_.right - cell_.left;
    const std::int64_t cellHeight = cell_.bottom - cell_.top;
    const std::int64_t columns = A(5);
    const std::int64_t rows = A(6);
    if (columns <= 0 || rows <= 0) {
        return;
    }
    const bool labelled = line.argumentCount >= 7;
    const bool fixedLabel = line.argumentCount >= 9;
    // The largest label of the line, so cells far off the canvas cost no drawing
    // (a random letter is still drawn for each, keeping the sequence the same).
    QSize labelSize;
    if (fixedLabel) {
        labelSize = text_.Extent(T(9));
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
    for (std::int64_t i = 0; i < rows; ++i) {
        for (std::int64_t j = 0; j < columns; ++j) {
            if (budget-- == 0) {
                return;
            }
            const std::int64_t left = A(1) + j * A(3);
            const std::int64_t top = A(2) + i * A(4);
            if (reaches(left, top, cellWidth, cellHeight)) {
                const ScriptRect cell{left, top, left + cellWidth, top + cellHeight};
                if (filled) {
                    canvas_.Rectangle(cell, pen_, Brush());
                } else if (brushSolid_) {
                    canvas_.Frame(cell, brush_);
                }
            }
            if (labelled) {
                const std::string label =
                    fixedLabel ? T(9) : std::string(1, static_cast<char>('A' + Random(26)));
                if (reaches(left + A(7), top + A(8), labelSize.width(), labelSize.height())) {
                    Text(left + A(7), top + A(8), label, Brush());
                }
            }
        }
    }
}

void ScriptInterpreter::CircleText(std::int64_t cx, std::int64_t cy, std::int64_t r,
                                   std::int64_t angle, std::int64_t dx, std::int64_t dy,
                                   const std::string& text) {
    const double theta = Theta(angle);
    const QSize extent = text_.Extent(text);
    // The offsets from the centre are cut toward zero, the half extents too.
    const std::int64_t x =
        cx + static_cast<std::int64_t>(std::trunc(r * std::cos(theta))) + dx - extent.width() / 2;
    const std::int64_t y =
        cy + static_cast<std::int64_t>(std::trunc(r * std::sin(theta))) + dy - extent.height() / 2;
    Text(x, y, text, std::nullopt);
}

void ScriptInterpreter::Climb() {
    const std::int64_t from = std::min(A(5), A(6));
    const std::int64_t to = std::max(A(5), A(6));
    const std::int64_t step = A(7);
    // A step that does not move forward would never reach the end; such a ring is
    // not drawn.
    if (step <= 0) {
        return;
    }
    const double cx = A(1);
    const double cy = A(2);
    std::int64_t strokes = 0;
    for (std::int64_t angle = from; angle < to && strokes < kMaxClimbStrokes;
         angle += step, ++strokes) {
        const double c = std::cos(Theta(angle));
        const double s = std::sin(Theta(angle));
        canvas_.Line(static_cast<std::int64_t>(cx) + RoundToInt(A(3) * c),
                     static_cast<std::int64_t>(cy) + RoundToInt(A(3) * s),
                     static_cast<std::int64_t>(cx) + RoundToInt(A(4) * c),
                     static_cast<std::int64_t>(cy) + RoundToInt(A(4) * s), pen_);
    }
}

void ScriptInterpreter::Circle(const Line& line, bool filled) {
    std::int64_t cx = A(1);
    std::int64_t cy = A(2);
    std::int64_t r = A(3);
    if (!line.given) {
        r = Random(50);
        cx = Random(areaWidth_);
        cy = Random(areaHeight_);
    }
    const ScriptRect square{cx - r, cy - r, cx + r, cy + r};
    canvas_.Ellipse(square, pen_, filled ? Brush() : std::nullopt);
    slots_.SetInt(1, ToSlot(square.left));
    slots_.SetInt(2, ToSlot(square.top));
    slots_.SetInt(3, ToSlot(square.right));
    slots_.SetInt(4, ToSlot(square.bottom));
}

void ScriptInterpreter::Gradient(const Line& line) {
    if (!line.given) {
        for (int k = 1; k <= 2; ++k) {
            const int red = Random(255);
            const int green = Random(255);
            const int blue = Random(255);
            slots_.SetInt(k, static_cast<std::int32_t>(MakeColourRef(red, green, blue)));
        }
    }
    brush_ =
        GradientFill(canvas_.Image(), QRect(0, 0, areaWidth_, areaHeight_),
                     static_cast<ColourRef>(A(1)), static_cast<ColourRef>(A(2)), kGradientBands);
    brushSolid_ = true;
}

}  // namespace tesmo::paint
