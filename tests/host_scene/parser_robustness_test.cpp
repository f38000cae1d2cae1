// Catalogue entry texts and number texts made of random bytes drawn mostly from
// the characters the parsers care about: never a crash or a read past the
// text, and the results keep their promised shape.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "host/scene/catalogue/catalogue_entry.h"
#include "shared/text/number_reading.h"
#include "shared/text/text_helpers.h"

namespace tesmo {
namespace {

std::string RandomText(std::mt19937& rng, const std::string& alphabet, int maxLength) {
    std::uniform_int_distribution<std::size_t> letter(0, alphabet.size() - 1);
    std::uniform_int_distribution<int> length(0, maxLength);
    std::string text;
    for (int i = length(rng); i > 0; --i) {
        text += alphabet[letter(rng)];
    }
    return text;
}

TEST(EntryTextRobustness, RandomEntriesKeepFieldShapes) {
    std::mt19937 rng(1215);
    const std::string alphabet = "||::idrunamecpsldx/\\ ;\x80";
    for (int round = 0; round < 20000; ++round) {
        const std::string text = RandomText(rng, alphabet, 60);
        // A heap block of exactly the text's bytes, so reading past it shows under ASan.
        const std::vector<char> bytes(text.begin(), text.end());
        const CatalogueEntry e = ParseCatalogueEntry(std::string_view(bytes.data(), bytes.size()));
        ASSERT_TRUE(e.Dir.empty() || e.Dir.back() == '/') << text;
        for (const std::string* field :
             {&e.Id, &e.Name, &e.Run, &e.Parameters, &e.Picture, &e.Sound}) {
            ASSERT_LE(field->size(), text.size()) << text;
            ASSERT_EQ(field->find('|'), std::string::npos) << text;
        }
    }
}

TEST(NumberTextRobustness, RandomNumbersUseOnlyTheirText) {
    std::mt19937 rng(77);
    const std::string alphabet = "0123456789+-.eE \t,x";
    for (int round = 0; round < 20000; ++round) {
        const std::string text = RandomText(rng, alphabet, 24);
        std::size_t used = 0;
        const std::vector<char> bytes(text.begin(), text.end());
        const double value = ReadNumber(std::string_view(bytes.data(), bytes.size()), used);
        ASSERT_LE(used, text.size()) << text;
        if (used == 0) {
            ASSERT_EQ(value, 0.0) << text;
        }
        std::string rest = text;
        const std::size_t before = rest.size();
        const std::optional<std::int32_t> n = NextUnsigned(rest);
        ASSERT_LE(rest.size(), before);
        ASSERT_TRUE(!n || *n >= 0) << text;
    }
}

}  // namespace
}  // namespace tesmo
