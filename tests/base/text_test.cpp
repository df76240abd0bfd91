#include "base/text.h"

#include "base/base64.h"
#include "base/numbers.h"
#include "base/random.h"
#include "base/time.h"
#include "support/results.h"

namespace korvalune::test {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;

TEST(Text, CountsAndCutsByCharacter) {
    EXPECT_EQ(count_characters("aé😀\xFF"), 4u);
    EXPECT_EQ(first_characters("aé😀b", 3), "aé😀");
    EXPECT_EQ(first_bytes("aé😀b", 6), "aé");
    EXPECT_EQ(repair_utf8("a\xE2\x82 b"), "a\uFFFD b");
}

TEST(Text, KnowsUnicodeSpaceAndCase) {
    EXPECT_EQ(trim("\u00A0\t café\u3000\n"), "café");
    EXPECT_EQ(trim(" \x80"), "\x80");
    EXPECT_EQ(non_blank(" \u2003"), std::nullopt);
    EXPECT_THAT(split_words(" a\u00A0b  c "), ElementsAre("a", "b", "c"));
    EXPECT_THAT(split(",a,,", ","), ElementsAre("", "a", "", ""));
    EXPECT_EQ(to_lower("ÉCOLE ΟΔΟΣ"), "école οδος");
}

TEST(Numbers, ReadOnlyWholeTextsThatFit) {
    EXPECT_EQ(parse_number<uint16_t>("+1423"), 1423);
    for (const char* text : {"", "65536", "-1", "+-1", " 1", "1x"}) {
        EXPECT_EQ(parse_number<uint16_t>(text), std::nullopt) << text;
    }
}

TEST(Base64, RoundTripsAndRefusesLooseText) {
    using namespace std::string_literals;
    for (const std::string& bytes : {""s, "\0"s, "\xFF\0"s, "abc"s}) {
        EXPECT_EQ(must(decode_base64(encode_base64(bytes))), bytes);
    }
    EXPECT_EQ(data_url("image/png", "\xFB\xFF"), "data:image/png;base64,+/8=");
    for (const char* text : {"YQ", "YQ=", "Y===", "YQ==YQ==", "YW J", "-_8="}) {
        EXPECT_FALSE(decode_base64(text)) << text;
    }
}

TEST(Time, WritesOnlyTheFractionThatItNeeds) {
    const Instant noon = parse_rfc3339("2026-03-01T20:00:00+08:00").value();
    EXPECT_EQ(format_rfc3339(noon), "2026-03-01T12:00:00+00:00");
    EXPECT_EQ(format_rfc3339(noon + 120ms), "2026-03-01T12:00:00.120+00:00");
    EXPECT_EQ(format_rfc3339(noon + 1500us), "2026-03-01T12:00:00.001500+00:00");
    EXPECT_EQ(parse_rfc3339("2026-03-01T12:00:00.5Z"), noon + 500ms);
    for (const char* text :
         {"2026-03-01", "2026-02-30T12:00:00Z", "2026-03-01T12:00:00.000", "9999-03-01T12:00:00Z"}) {
        EXPECT_EQ(parse_rfc3339(text), std::nullopt) << text;
    }
}

TEST(Time, StartsTheMonthInTheLocalZone) {
    ::setenv("TZ", "Australia/Perth", 1);
    EXPECT_EQ(format_rfc3339(start_of_local_month(*parse_rfc3339("2026-02-28T17:00:00Z"))),
              "2026-02-28T16:00:00+00:00");
    ::unsetenv("TZ");
}

TEST(Random, MakesVersion4Uuids) {
    EXPECT_THAT(new_uuid(),
                testing::MatchesRegex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}"));
    EXPECT_NE(new_uuid(), new_uuid());
}

}  // namespace
}  // namespace korvalune::test
