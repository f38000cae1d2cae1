#pragma once
// One installed object as its registry value describes it, and the parser of
// that value's text: "|"-separated fields, each plain or "key:value".

#include <string>
#include <string_view>

namespace tesmo {

// One installed object: how to start its thing and how to show it.
struct CatalogueEntry {
    // Identifier that views and area windows use to name the entry.
    std::string Id;
    // Name shown to the user.
    std::string Name;
    // Program to start; relative to Dir when it has no folder part.
    std::string Run;
    // Command-line parameters for Run (for things, the model file); key "clpar".
    std::string Parameters;
    // Picture of the objects-bar tile, relative to Dir; key "pic".
    std::string Picture;
    // Sound file, kept only; key "snd".
    std::string Sound;
    // The entry's folder, ending in "/" when not empty.
    std::string Dir;
    bool operator==(const CatalogueEntry&) const = default;

    // How menus and tile hints name the entry: Name "Id".
    std::string Caption() const { return Name + " \"" + Id + "\""; }
};

// Longest value a key field keeps.
inline constexpr std::size_t kMaxFieldValue = 32000;

// Builds an entry from its text. The first two pieces are taken whole as Name
// and Run (so "name|program" works); then every piece holding ":" sets the
// field its key names (text before the first ":"), later pieces winning.
// Keys are case-sensitive; unknown keys and pieces without ":" are ignored.
CatalogueEntry ParseCatalogueEntry(std::string_view text);

}  // namespace tesmo
