#include "ranking/names.h"

#include "support/results.h"

namespace korvalune {
namespace {

TEST(Names, NormalisingKeepsOnlyLowerCaseWords) {
    const std::pair<const char*, const char*> cases[] = {
        {"  Joe&#39;s  Pizza &amp; Pasta! ", "joes pizza and pasta"},
        {"CAFÉ\u00a0Zoë &ndash; No. 1", "cafe zoe no 1"},
        {"寿司・銀座", "寿司銀座"},
        {"&amp;lt;", "and lt"},
        {"ΣΊΣΥΦΟΣ\u3000Ltd", "σισυφος ltd"},
        {"Zoë★s\u00a0 Café", "zoes cafe"},
        {"Smith&Sons", "smith and sons"},
        {"★ · ★", ""},
        {"한국 식당", "한국 식당"},
    };
    for (const auto& [name, normalized] : cases) {
        EXPECT_EQ(normalize_name(name), normalized);
    }
}

TEST(Names, ANameInAsciiIsNormalisedAsAnyOther) {
    // A letter outside ASCII takes a name the long way round, which must come to the same words.
    const auto the_long_way = [](const std::string& name) {
        const std::string normalized = normalize_name("\u00f8 " + name);
        return normalized == "\u00f8" ? "" : normalized.substr(std::string_view("\u00f8 ").size());
    };
    for (int character = 1; character < 0x80; ++character) {
        const std::string name = fmt::format("\tA{0}b {0}9{0} ", static_cast<char>(character));
        EXPECT_EQ(normalize_name(name), the_long_way(name)) << "character " << character;
    }
}

/// Names as they were typed for a project, and as a results page lists the business.
TEST(Names, MatchWrittenWithAnAmpersandForAndOrWithoutTheirAccents) {
    const struct {
        const char* typed;
        const char* listed;
        bool is_match;
    } cases[] = {
        {"Black & Blue", "Black and Blue", true},
        {"Ku Kitchen and Bar", "Ku Kitchen &amp; Bar", true},
        {"Grillhouse Nader", "Grillhouse Nàder", true},
        {"Metagroup creation site web fes", "Metagroup création site web fés", true},
        {"Metagroup création site web fés", "Metagroup cre\u0301ation site web fe\u0301s", true},
        {"BLACK AND BLUE", "Black＆Blue", true},
        {"Café Ḿünchen No ①", "CAFE MUNCHEN NO 1", true},
        {"ﬁnch & co", "Finch and Co.", true},
        {"Ελληνικό Καφέ", "ΕΛΛΗΝΙΚΟ ΚΑΦΕ", true},
        {"Pesca Seafood Restaurant", "Pesca Seafood Restaurant Amsterdam", false},
        {"Black & Blue", "Black Blue", false},
        {"Andy's Bar", "& y's Bar", false},
        {"Smile Dental Subiaco", "Smile Dental Leederville", false},
        // A sign that writes a vowel or a voicing is no accent: without it the name is another word.
        {"ガスト", "カスト", false},
        {"ガスト", "ｶﾞｽﾄ", true},
        {"राम भोजनालय", "रम भोजनालय", false},
    };
    for (const auto& [typed, listed, is_match] : cases) {
        EXPECT_EQ(names_match(typed, listed), is_match) << typed << " / " << listed;
        EXPECT_EQ(names_match(listed, typed), is_match) << listed << " / " << typed;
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
    EXPECT_EQ(find_position({{"Blue Door"}, {"Black and Blue Bar"}, {"Black and Blue"}}, "Black & Blue"), 3);
}

}  // namespace
}  // namespace korvalune
