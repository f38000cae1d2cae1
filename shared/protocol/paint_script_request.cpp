/*
 * Converts a paint request to and from its bar-separated text, where a field is known only by its
 * position.
 */
#include "shared/protocol/paint_script_request.h"

#include <vector>

#include "shared/text/text_helpers.h"

namespace tesmo::protocol {

std::string BuildPaintScriptText(const PaintScriptRequest& request) {
    std::string text = request.scriptFile;
    // Parameters force this bar even without a picture: "a.dat" with "p=1" becomes "a.dat||p=1",
    // which keeps the parameters third.
    if (!request.backgroundPicture.empty() || !request.parameters.empty()) {
        text += '|' + request.backgroundPicture;
    }
    if (!request.parameters.empty()) {
        text += '|' + request.parameters;
    }
    return text;
}

PaintScriptRequest ParsePaintScriptText(std::string_view text) {
    const std::vector<std::string> fields = SplitText(text, "|");
    PaintScriptRequest request;
    std::string* targets[] = {&request.scriptFile, &request.backgroundPicture, &request.parameters};
    // The bound of 3 matches the targets array; fields that are absent keep their empty default.
    for (std::size_t i = 0; i < fields.size() && i < 3; ++i) {
        *targets[i] = fields[i];
    }
    return request;
}

}  // namespace tesmo::protocol
