/*
 * Pins down the helpers for text, numbers, Base64, time and random ids by example, mostly at their
 * edges: broken UTF-8, the limits of integer types, loose encodings and impossible dates. The
 * tests share no state. One of them changes the process's time zone and unsets it again before it
 * ends.
 */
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
    // The stray byte \xFF counts as one character, after a, é and the emoji.
    EXPECT_EQ(count_characters("aé😀\xFF"), 4u);
    EXPECT_EQ(first_characters("aé😀b", 3), "aé😀");
    // The letters take 1 and 2 bytes and the emoji 4, so a cut at 6 would split it; the result
    // stops after 3 bytes.
    EXPECT_EQ(first_bytes("aé😀b", 6), "aé");
    // The two bytes begin a three-byte character that never ends, and become one replacement
    // character, not two.
    EXPECT_EQ(repair_utf8("a\xE2\x82 b"), "a\uFFFD b");
}

TEST(Text, KnowsUnicodeSpaceAndCase) {
    EXPECT_EQ(trim("\u00A0\t café\u3000\n"), "café");
    // A lone continuation byte is no space and stays, broken as it is.
    EXPECT_EQ(trim(" \x80"), "\x80");
    EXPECT_EQ(non_blank(" \u2003"), std::nullopt);
    EXPECT_THAT(split_words(" a\u00A0b  c "), ElementsAre("a", "b", "c"));
    // Three separators make four pieces, empty ones included, whereas split_words drops them.
    EXPECT_THAT(split(",a,,", ","), ElementsAre("", "a", "", ""));
    // The Σ at the end of a word becomes the final form ς, so the case of a letter depends on its
    // neighbours.
    EXPECT_EQ(to_lower("ÉCOLE ΟΔΟΣ"), "école οδος");
}

TEST(Text, WritesCountsAsPeopleReadThem) {
    EXPECT_EQ(thousands(999), "999");
    EXPECT_EQ(thousands(-123456), "-123,456");
    // The magnitude of INT64_MIN does not fit in an int64_t, so simply negating it would overflow.
    EXPECT_EQ(thousands(INT64_MIN), "-9,223,372,036,854,775,808");
    EXPECT_EQ(counted(1234, "review"), "1,234 reviews");
    EXPECT_EQ(counted(1u, "reply", "replies"), "1 reply");
}

TEST(Numbers, ReadOnlyWholeTextsThatFit) {
    EXPECT_EQ(parse_number<uint16_t>("+1423"), 1423);
    // 65536 is one more than a uint16_t holds. A single plus is accepted, but no second sign,
    // space or trailing letter.
    for (const char* text : {"", "65536", "-1", "+-1", " 1", "1x"}) {
        EXPECT_EQ(parse_number<uint16_t>(text), std::nullopt) << text;
    }
}

TEST(Base64, RoundTripsAndRefusesLooseText) {
    using namespace std::string_literals;
    // The s suffix keeps the zero bytes, which a plain literal would lose on its way into a
    // string.
    for (const std::string& bytes : {""s, "\0"s, "\xFF\0"s, "abc"s}) {
        EXPECT_EQ(must(decode_base64(encode_base64(bytes))), bytes);
    }
    EXPECT_EQ(data_url("image/png", "\xFB\xFF"), "data:image/png;base64,+/8=");
    // Refused are missing or excess padding, text after the padding, a space, and the URL alphabet
    // with its - and _.
    for (const char* text : {"YQ", "YQ=", "Y===", "YQ==YQ==", "YW J", "-_8="}) {
        EXPECT_FALSE(decode_base64(text)) << text;
    }
}

TEST(Time, WritesOnlyTheFractionThatItNeeds) {
    const Instant noon = std::chrono::sys_days(std::chrono::year(2026) / 3 / 1) + 12h;
    EXPECT_EQ(format_rfc3339(noon), "2026-03-01T12:00:00+00:00");
    EXPECT_EQ(format_rfc3339(noon + 120ms), "2026-03-01T12:00:00.120+00:00");
    // 1500 µs do not fit in three digits, so the fraction grows to six: .001500.
    EXPECT_EQ(format_rfc3339(noon + 1500us), "2026-03-01T12:00:00.001500+00:00");
    EXPECT_EQ(parse_rfc3339("2026-03-01T20:00:00.5+08:00"), Timestamp(noon + 500ms));
}

TEST(Time, ReadsAnyMomentOfTheYearsOneTo9999) {
    // The cases of 1677 and 2262 lie one nanosecond outside what a signed 64-bit count of
    // nanoseconds since 1970 can hold. The last one starts in year 1, but its offset moves it into
    // year 0 in UTC.
    const std::pair<const char*, const char*> cases[] = {
        {"0001-01-01T00:00:00Z", "0001-01-01T00:00:00+00:00"},
        {"1600-01-01T00:00:00Z", "1600-01-01T00:00:00+00:00"},
        {"1677-09-21T00:12:43.145224191Z", "1677-09-21T00:12:43.145224191+00:00"},
        {"2262-04-11T23:47:16.854775808Z", "2262-04-11T23:47:16.854775808+00:00"},
        {"9999-12-31T23:59:59.999999999Z", "9999-12-31T23:59:59.999999999+00:00"},
        {"2024-02-29t10:00:00z", "2024-02-29T10:00:00+00:00"},
        {"2024-02-29 10:00:00-02:30", "2024-02-29T12:30:00+00:00"},
        {"0001-01-01T01:00:00+02:00", "0000-12-31T23:00:00+00:00"},
    };
    for (const auto& [text, written] : cases) {
        const std::optional<Timestamp> moment = parse_rfc3339(text);
        EXPECT_EQ(moment ? format_rfc3339(*moment) : "none", written) << text;
    }
    EXPECT_LT(*parse_rfc3339("0001-01-01T00:00:00Z"), *parse_rfc3339("9999-12-31T23:59:59Z"));
    for (const char* text :
         {"2026-03-01", "2026-02-30T12:00:00Z", "2023-02-29T00:00:00Z", "2026-03-01T12:00:00.000",
          "10000-01-01T00:00:00Z", " 2026-03-01T12:00:00Z", "2026-03-01x12:00:00Z"}) {
        EXPECT_EQ(parse_rfc3339(text), std::nullopt) << text;
    }
}

TEST(Time, StartsTheMonthInTheLocalZone) {
    ::setenv("TZ", "Australia/Perth", 1);
    // Perth is eight hours ahead, so 17:00 UTC on 28 February is already 01:00 on 1 March there.
    // That month began at 16:00 UTC; a month reckoned in UTC would give 1 February.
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
