#pragma once
// The text of a PaintScriptFile request: a drawing-script file, then optionally
// "|" and a background picture, then optionally "|" and the script parameters
// ("clockT1r.dat|face.bmp|ppr1=no;ppr2=yes;ppr3=yes").

#include <string>
#include <string_view>

namespace tesmo::protocol {

// The three fields of a PaintScriptFile request; the last two may be empty.
struct PaintScriptRequest {
    std::string scriptFile;
    std::string backgroundPicture;
    std::string parameters;

    friend bool operator==(const PaintScriptRequest&, const PaintScriptRequest&) = default;
};

// Joins the fields with "|", leaving out empty fields at the end.
std::string BuildPaintScriptText(const PaintScriptRequest& request);

// Splits the text at "|" into the three fields; missing fields are empty and
// anything after a third "|" is ignored.
PaintScriptRequest ParsePaintScriptText(std::string_view text);

}  // namespace tesmo::protocol
