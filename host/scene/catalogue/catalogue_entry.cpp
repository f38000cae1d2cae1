/*
 * Parses one registry text in a single pass over its pieces, storing a piece first by its position
 * and then, when it has a known key, by that key.
 */
#include "host/scene/catalogue/catalogue_entry.h"

#include <vector>

#include "shared/text/text_helpers.h"

namespace tesmo {

CatalogueEntry ParseCatalogueEntry(std::string_view text) {
    CatalogueEntry entry;
    const std::vector<std::string> pieces = SplitText(text, "|");
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const std::string& piece = pieces[i];
        // The position comes first so that a key can correct it: "name:Desktop" sets Name to the
        // whole piece, then to "Desktop" further down.
        if (i == 0) {
            entry.Name = piece;
        } else if (i == 1) {
            entry.Run = piece;
        }
        const std::size_t colon = piece.find(':');
        if (colon == std::string::npos) {
            continue;
        }
        // Only the first ":" separates, so "dir:C:/T" keeps its whole path.
        const std::string_view key = std::string_view(piece).substr(0, colon);
        // A colon at the very end is fine: substr may start at the end of the text and gives an
        // empty value.
        const std::string value = piece.substr(colon + 1, kMaxFieldValue);
        if (key == "run") {
            entry.Run = value;
        } else if (key == "clpar") {
            entry.Parameters = value;
        } else if (key == "name") {
            entry.Name = value;
        } else if (key == "pic") {
            entry.Picture = value;
        } else if (key == "snd") {
            entry.Sound = value;
        } else if (key == "id") {
            entry.Id = value;
        } else if (key == "dir") {
            entry.Dir = value;
            // Callers put file names directly behind Dir, so it has to end in a slash; an empty
            // Dir stays empty, which they take as the runner's folder.
            if (!entry.Dir.empty() && !entry.Dir.ends_with('/')) {
                entry.Dir += '/';
            }
        }
    }
    return entry;
}

}  // namespace tesmo
