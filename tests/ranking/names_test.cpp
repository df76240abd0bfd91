#include "ranking/names.h"

#include "support/results.h"

namespace korvalune {
namespace {

TEST(Names, NormalisingKeepsOnlyLowerCaseWords) {
    const std::pair<const char*, const char*> cases[] = {
        {"  Joe&#39;s  Pizza &amp; Pasta! ", "joes pizza pasta"},
        {"CAFÉ\u00a0Zoë &ndash; No. 1", "café zoë no 1"},
        {"寿司・銀座", "寿司銀座"},
        {"&amp;lt;", "lt"},
        {"ΣΊΣΥΦΟΣ\u3000Ltd", "σίσυφος ltd"},
        {"Zoë★s\u00a0 Café", "zoës café"},
        {"★ & ★", ""},
    };
    for (const auto& [name, normalized] : cases) {
        EXPECT_EQ(normalize_name(name), normalized);
    }
}

TEST(Names, ANameInAsciiIsNormalisedAsAnyOther) {
    // A letter outside ASCII takes a name the long way round, which must come to the same words.
    const auto the_long_way = [](const std::string& name) {
        const std::string normalized = normalize_name("\u00e9 " + name);
        return normalized == "\u00e9" ? "" : normalized.substr(std::string_view("\u00e9 ").size());
    };
    for (int character = 1; character < 0x80; ++character) {
        const std::string name = fmt::format("\tA{0}b {0}9{0} ", static_cast<char>(character));
        EXPECT_EQ(normalize_name(name), the_long_way(name)) << "character " << character;
    }
}

TEST(Names, ThoseWithoutLettersMatchOnlyThemselvesAndBlankOnesNothing) {
    EXPECT_TRUE(names_match("🍕", " 🍕 "));
    EXPECT_FALSE(names_match("🍕", "★★★"));
    EXPECT_FALSE(names_match("🍕", ""));
    EXPECT_FALSE(names_match(" ", ""));
}

TEST(Names, TheFirstWholeMatchGivesThePosition) {
    const std::vector<BusinessResult> listings = {{"Joe's Pizza Bar"}, {"JOES PIZZA"}, {"Joe's Pizza"}};
    EXPECT_EQ(find_position(listings, "Joe's Pizza"), 2);
    EXPECT_EQ(find_position(listings, "Joe's"), std::nullopt);
}

}  // namespace
}  // namespace korvalune
