/*
 * Builds the one text that stands for a command line and reads the kind, the registration text and
 * the model file out of it. The readers rely on the "?" that BuildCommandText puts after each
 * argument: a marker starts with it, and ModelFileName splits at it.
 */
#include "runner/command_text.h"

#include <array>
#include <utility>

#include "shared/text/text_helpers.h"

namespace tesmo::runner {

std::string BuildCommandText(std::span<const std::string> arguments) {
    std::string text;
    for (const std::string& argument : arguments) {
        text += argument;
        text += '?';
        // The last argument may overshoot the limit; the cut below takes off the excess, perhaps
        // with the closing "?".
        if (text.size() >= kCommandTextMax) {
            break;
        }
    }
    if (text.size() > kCommandTextMax) {
        text.resize(kCommandTextMax);
    }
    return text;
}

ClassifiedCommand ClassifyCommandLine(std::string_view commandText) {
    static constexpr std::array<std::pair<std::string_view, ThingKind>, 6> kMarkers = {{
        {"?CALCT1", ThingKind::Calculator},
        {"?PICT", ThingKind::Picture},
        {"?CLOCKT1", ThingKind::Clock},
        {"?DESKTOP", ThingKind::Desktop},
        {"?CALENDT1", ThingKind::Calendar},
        {"?COMPT1", ThingKind::Computer},
    }};
    ClassifiedCommand result;
    result.CommandText = std::string(commandText);
    // Only this copy is in capitals; CommandText keeps its letter case, which a file name may
    // depend on.
    std::string upper = UpperCaseText(commandText);
    for (const auto& [marker, kind] : kMarkers) {
        if (upper.find(marker) == std::string::npos) {
            continue;
        }
        result.Kind = kind;
        if (kind == ThingKind::Desktop) {
            // The desktop registers with an empty command line and loads no
            // model, so the rest of the text is of no further interest.
            result.CommandText.clear();
            // With nothing left to search, the remaining markers are not found and Desktop stands.
            upper.clear();
        }
    }
    while (!result.CommandText.empty() && result.CommandText.back() == '\0') {
        result.CommandText.pop_back();
    }
    return result;
}

std::string RegistrationText(std::string_view commandText) {
    std::string text(commandText);
    for (char& c : text) {
        if (c == '?') {
            c = ' ';
        }
    }
    return text;
}

std::string ModelFileName(std::string_view commandText) {
    std::string model;
    bool first = true;
    std::size_t start = 0;
    while (start <= commandText.size()) {
        std::size_t end = commandText.find('?', start);
        if (end == std::string_view::npos) {
            // The text after the last "?" is a piece too, when there is any.
            if (start == commandText.size()) {
                break;
            }
            end = commandText.size();
        }
        // In "/opt/tesmo/tesob?clockT1.gkv?" the first piece is the program path and is passed
        // over; the second becomes the model, and the loop then stops at the end of the text.
        const std::string_view piece = commandText.substr(start, end - start);
        if (!first && piece.find('/') == std::string_view::npos) {
            model = std::string(piece);
        }
        first = false;
        start = end + 1;
    }
    return model;
}

}  // namespace tesmo::runner
