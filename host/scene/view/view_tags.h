#pragma once
// Reads the tags of a view file or of an HTML page that carries view tags.
// Only what views need is understood: "<" opens a tag and ">" closes it, a tag
// may span lines, its first word is its name, and "key=value" parameters
// follow, separated by blanks outside double quotes. Text between tags, and
// everything else HTML knows, is passed over.

#include <string>
#include <string_view>
#include <vector>

namespace tesmo {

// One "key=value" parameter as written; a value in double quotes has lost them.
struct TagParameter {
    std::string key;
    std::string value;
    bool operator==(const TagParameter&) const = default;
};

// One tag: its name as written and its parameters from left to right.
struct MarkupTag {
    std::string name;
    std::vector<TagParameter> parameters;
    bool operator==(const MarkupTag&) const = default;
};

// Every complete tag of text in order. A line end inside a tag (CR LF, LF or
// CR) counts as one blank; a tag left open at the end of the text is dropped.
// A piece without "=" is a key with an empty value.
std::vector<MarkupTag> ReadMarkupTags(std::string_view text);

// True for the tags that carry a view: "tesmo" or "ZUUZ" in any letter case.
bool IsViewTag(const MarkupTag& tag);

// True when key equals name without regard to the case of "A"-"Z".
bool SameKey(std::string_view key, std::string_view name);

}  // namespace tesmo
