/*
 * Picks the tags out of a text and breaks each into a name and its parameters. ReadMarkupTags
 * finds the angle brackets, TagBody flattens line ends, TagWords cuts at blanks and ParameterOf
 * parts key from value. Closed tags of every name are returned; IsViewTag lets the caller choose
 * those that matter.
 */
#include "host/scene/view/view_tags.h"

#include "shared/text/text_helpers.h"

namespace tesmo {

namespace {

// The inside of a tag with every line end turned into one blank.
std::string TagBody(std::string_view inside) {
    std::string body;
    body.reserve(inside.size());
    for (std::size_t i = 0; i < inside.size(); ++i) {
        const char c = inside[i];
        // CR LF, CR and LF each become one blank, because TagWords splits at blanks alone and
        // would otherwise join words across lines.
        if (c == '\r') {
            if (i + 1 < inside.size() && inside[i + 1] == '\n') {
                ++i;
            }
            body += ' ';
        } else if (c == '\n') {
            body += ' ';
        } else {
            body += c;
        }
    }
    return body;
}

// Pieces of a tag body split at blanks outside double quotes; runs of blanks
// give no empty pieces.
std::vector<std::string> TagWords(std::string_view body) {
    std::vector<std::string> words;
    std::string word;
    bool quoted = false;
    for (const char c : body) {
        // The quotes stay in the word for ParameterOf to strip, so name="a b" remains one word.
        if (c == '"') {
            quoted = !quoted;
        }
        if (c == ' ' && !quoted) {
            if (!word.empty()) {
                words.push_back(std::move(word));
                // A moved-from string has no promised content, so it is emptied explicitly.
                word.clear();
            }
            continue;
        }
        word += c;
    }
    if (!word.empty()) {
        words.push_back(std::move(word));
    }
    return words;
}

TagParameter ParameterOf(const std::string& word) {
    // The first equals sign divides the word and later ones belong to the value: k="a=b" gives k
    // and a=b.
    const std::size_t equals = word.find('=');
    if (equals == std::string::npos) {
        return {word, ""};
    }
    std::string value = word.substr(equals + 1);
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        value = value.substr(1, value.size() - 2);
    }
    return {word.substr(0, equals), std::move(value)};
}

}  // namespace

std::vector<MarkupTag> ReadMarkupTags(std::string_view text) {
    std::vector<MarkupTag> tags;
    std::size_t position = 0;
    while (true) {
        const std::size_t open = text.find('<', position);
        if (open == std::string_view::npos) {
            break;
        }
        const std::size_t close = text.find('>', open + 1);
        // An opening bracket with no closing one ends the scan; tags found before it are kept.
        if (close == std::string_view::npos) {
            break;
        }
        const std::vector<std::string> words =
            TagWords(TagBody(text.substr(open + 1, close - open - 1)));
        MarkupTag tag;
        // An empty "<>" still yields a tag, one that IsViewTag turns down.
        if (!words.empty()) {
            tag.name = words.front();
            for (std::size_t i = 1; i < words.size(); ++i) {
                tag.parameters.push_back(ParameterOf(words[i]));
            }
        }
        tags.push_back(std::move(tag));
        position = close + 1;
    }
    return tags;
}

bool SameKey(std::string_view key, std::string_view name) {
    return UpperCaseText(key) == UpperCaseText(name);
}

bool IsViewTag(const MarkupTag& tag) {
    return SameKey(tag.name, "tesmo") || SameKey(tag.name, "ZUUZ");
}

}  // namespace tesmo
