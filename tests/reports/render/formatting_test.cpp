/*
 * Pins the small text helpers that the report pages build on, mostly at the inputs where a simpler
 * rule would go wrong. Each helper is called alone, with no shared state, and several give back
 * the input or nullopt when they find nothing to format.
 */
#include "reports/render/formatting.h"

#include <gtest/gtest.h>

namespace korvalune {
namespace {

TEST(Formatting, DatesAreShownAsWritten) {
    // In UTC this moment falls on 8 March, so the date must be taken without converting the time
    // zone.
    EXPECT_EQ(display_date("2025-03-07T23:30:00-05:00"), "7 Mar 2025");
    EXPECT_EQ(display_date("2025-12-31"), "31 Dec 2025");
    for (const char* text : {"yesterday", "2025-02-30", "2025-03-07Tnoon", ""}) {
        EXPECT_EQ(display_date(text), text);
    }
}

TEST(Formatting, Numbers) {
    // Halves go to the even neighbour, so 2.5 falls to 2 while 3.5 rises to 4. 0.25 is exact in
    // binary and is a true half too.
    EXPECT_EQ(fmt_int(2.5), "2");
    EXPECT_EQ(fmt_int(3.5), "4");
    EXPECT_EQ(fmt1(0.25), "0.2");
}

TEST(Formatting, ANounTakesTheArticleItIsSaidWith) {
    // Sound decides, not spelling: University and Used begin with a "you" sound, and the H of HVAC
    // is said "aitch".
    const std::pair<std::string, std::string> cases[] = {
        {"Dentist", "a Dentist"},
        {"Electrician", "an Electrician"},
        {"Italian restaurant", "an Italian restaurant"},
        {"Optometrist", "an Optometrist"},
        {"Urgent care center", "an Urgent care center"},
        {"University", "a University"},
        {"Used car dealer", "a Used car dealer"},
        {"HVAC contractor", "an HVAC contractor"},
        {"BBQ area", "a BBQ area"},
        {"business", "a business"},
    };
    for (const auto& [noun, said] : cases) {
        EXPECT_EQ(with_article(noun), said);
    }
}

TEST(Formatting, TextsAreCutByCharacters) {
    // Each é takes two bytes in UTF-8, so a byte count would cut this. The ellipsis is added on
    // top of the limit.
    EXPECT_EQ(truncate("ééééé", 5), "ééééé");
    EXPECT_EQ(truncate("ééééé", 4), "éééé…");
}

// A sentence is never cut: what a sheet shortens ends where a sentence does.
TEST(Formatting, FirstSentenceSkipsInitialsAndDecimals) {
    // A single letter before the full stop, or a small letter after it, does not end a sentence. É
    // counts as a capital, and length sets no limit.
    const std::pair<std::string, std::string> cases[] = {
        {" Add your hours. Customers check them.", "Add your hours."},
        {"Use plan B. Then call us.", "Use plan B. Then call us."},
        {"Version 2.0 is out. Next step.", "Version 2.0 is out."},
        {"Ask approx. ten people! Él sabe.", "Ask approx. ten people!"},
        {"no end here", "no end here"},
        {std::string(300, 'a') + ". Next.", std::string(300, 'a') + "."},
    };
    for (const auto& [text, sentence] : cases) {
        EXPECT_EQ(first_sentence(text), sentence);
    }
}

TEST(Formatting, BlankLinesAreDropped) {
    EXPECT_EQ(copy_lines("first\r\n\n  second  "), (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(copy_lines(" \n "), std::nullopt);
}

TEST(Formatting, ImageTypeFollowsTheBytes) {
    EXPECT_EQ(png_data_url("\xFF\xD8\xFF\xE0"), "data:image/jpeg;base64,/9j/4A==");
    // Two bytes are too few to tell a JPEG, and PNG is the fallback.
    EXPECT_EQ(png_data_url("\xFF\xD8"), "data:image/png;base64,/9g=");
}

TEST(Formatting, StatusCodeIsTheLastOneNamed) {
    EXPECT_EQ(detail_status_code("status 403; retry status 429 Too Many"), 429);
    EXPECT_EQ(detail_status_code("status 70000"), std::nullopt);
    EXPECT_EQ(detail_status_code("no code"), std::nullopt);
}

}  // namespace
}  // namespace korvalune
