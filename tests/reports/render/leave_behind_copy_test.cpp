/*
 * Checks the sentences of the leave-behind sheet by changing a measured sample input and building
 * the copy again. The tests write to the map and profile sections or to the score and findings,
 * then compare whole phrases. Many cases sit at the edge where one wording gives way to another,
 * or where a missing measurement must leave no claim behind. Findings are recalculated only where
 * a test asks for the first fix.
 */
#include "reports/render/leave_behind_copy.h"

#include <gmock/gmock.h>

#include "reports/render/findings_order.h"
#include "support/sample_render_input.h"

namespace korvalune {
namespace {

using testing::EndsWith;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

// Holds one sample input for a test to alter, and builds the copy from it on demand. A copy that
// was built earlier does not follow later changes.
class LeaveBehindCopy : public testing::Test {
protected:
    LbCopy copy() { return LbCopy::build(input, failing_findings(input.findings)); }

    // Brackets mark the emphasised middle part, so one string checks both the words and where the
    // emphasis falls.
    std::string headline() {
        const LbCopy built = copy();
        return built.headline_lead + "[" + built.headline_em + "]" + built.headline_tail;
    }

    std::string first_fix() {
        // The fix is picked from the findings, so they have to be brought in line with the
        // sections a test has just changed.
        test::rescore(input);
        return copy().first_fix;
    }

    // Must stay declared before the two references, since members are initialised in this order
    // and both bind to parts of it.
    RenderInput input = test::measured_render_input();
    // Assigning to this reference writes into the input. Replacing input.sections as a whole keeps
    // the reference valid, as the object is assigned in place.
    MapVisibilitySection& map = input.sections.map_visibility;
    GoogleProfileSection& profile = input.sections.google_profile;
};

TEST_F(LeaveBehindCopy, DescribesTheScan) {
    const LbCopy built = copy();
    EXPECT_EQ(
        built.lede,
        "We checked 49 spots around Port Ellis, each about 800 m apart, the way a customer searching "
        "from their phone would, and we looked at your website the same way. Here is what we found, and what we would do about it.");
    EXPECT_EQ(
        built.rival_quote,
        "In the spots we checked, Coastline Family Dentistry shows up in 98% of them, with 4.8 stars from 412 reviews.");
    EXPECT_EQ(built.leader_map_caption, "in the top three from 38 of 49 spots");
    EXPECT_EQ(
        built.fine_print,
        "Checked 7 Mar 2026. 49 searches across a 7 × 7 grid. Rankings move day to day; this is a snapshot.");
}

TEST_F(LeaveBehindCopy, DistancesFollowTheChosenUnitAndSayTheirNumber) {
    // Metres turn to kilometres and feet to miles as the distance grows. 50 m is 164 ft and reads
    // 160; 3000 m is 1.86 miles and reads 1.9. 996 m rounds up into "1 km", a whole number drops
    // its ".0", and only exactly one mile is singular.
    const struct {
        double meters;
        bool imperial;
        const char* phrase;
    } cases[] = {
        {500, false, "500 m"},     {500, true, "0.3 miles"}, {50, true, "160 ft"},
        {1100, false, "1.1 km"},   {996, false, "1 km"},     {1609.344, true, "1 mile"},
        {3000, true, "1.9 miles"}, {5000, false, "5 km"},    {804.672, true, "0.5 miles"},
    };
    for (const auto& [meters, imperial, phrase] : cases) {
        input.meta.grid_spacing_meters = meters;
        input.imperial = imperial;
        const LbCopy built = copy();
        EXPECT_THAT(built.map_howto, HasSubstr(fmt::format("a spot about {} apart where", phrase)));
        EXPECT_THAT(built.lede, HasSubstr(fmt::format(", each about {} apart,", phrase)));
    }
}

TEST_F(LeaveBehindCopy, ASingleSpotIsApartFromNothing) {
    map = {.found_points = 1, .total_points = 1, .top3_count = 1, .top3_pct = 100, .avg_rank = 2};
    map.point_ranks = {2};
    // The spacing stays set, so it is the single point and not a missing distance that drops the
    // phrase.
    input.meta.grid_spacing_meters = 1100;
    const LbCopy built = copy();
    EXPECT_THAT(built.lede, StartsWith("We checked 1 spot around Port Ellis, the way"));
    EXPECT_THAT(built.map_howto, StartsWith("Each dot is a spot where we searched"));
    EXPECT_THAT(built.lede + built.map_howto, Not(HasSubstr("apart")));
}

TEST_F(LeaveBehindCopy, AGridOfUnknownSizeCountsItsPointsThatWereNotSearched) {
    map = {.found_points = 2, .total_points = 2, .top3_count = 2, .top3_pct = 100, .avg_rank = 1.5};
    // Four entries against total_points of 2: the searches are counted from the total and the
    // grid's points from this list.
    map.point_ranks = {2, 1, std::nullopt, std::nullopt};
    const LbCopy built = copy();
    EXPECT_THAT(built.lede, StartsWith("We checked 2 spots around Port Ellis,"));
    EXPECT_THAT(built.fine_print, HasSubstr(" 2 searches across a 4-point grid."));
}

TEST_F(LeaveBehindCopy, AReportWithoutItsKeywordLeavesNoGap) {
    // Only one space may remain where the keyword stood, before the semicolon and after
    // "searched".
    input.meta.keyword.clear();
    EXPECT_THAT(copy().map_howto, HasSubstr("apart where we searched on Google Maps;"));
}

TEST_F(LeaveBehindCopy, ClaimsNoMeasurementWithoutPoints) {
    // The sample's other map figures stay in place, so a total of zero must be enough to silence
    // them.
    map.total_points = 0;
    map.avg_rank.reset();
    const LbCopy built = copy();
    EXPECT_EQ(headline(), "We looked at your Google presence and your website [the way a customer would].");
    EXPECT_THAT(built.verdict_text, StartsWith("Not enough map data"));
    EXPECT_EQ(built.you_map_caption, "not measured in this scan");
    EXPECT_EQ(built.map_howto, "");
    EXPECT_FALSE(built.has_leader || built.show_rival);
    // The competitor's column is blanked in each row, its rating and reviews included, because no
    // leader is shown.
    EXPECT_THAT(built.h2h, testing::Each(testing::Field(&LbH2HRow::them, "n/a")));
}

TEST_F(LeaveBehindCopy, HeadlineFollowsTheTopThreeShare) {
    // 32.9 and 33 lie on either side of a change of wording, and 66 already earns the best one.
    // With a share of 0 three names come first wherever the business is found, so that row has no
    // "usually"; at 32.9 there are exceptions.
    const struct {
        double share;
        uint32_t found;
        const char* headline;
    } cases[] = {
        {0, 0,
         "People searching for family dentist near Port Ellis see a list of other names, [never yours]."},
        {0, 49, "People looking for a Dentist in Port Ellis see [at least three names] before yours."},
        {32.9, 30,
         "People looking for a Dentist in Port Ellis usually see [at least three names] before yours."},
        {33, 30, "People looking for a Dentist in Port Ellis usually see you, [after a few others]."},
        {66, 49,
         "When people search family dentist in Port Ellis, your name is [one of the first] they see."},
    };
    for (const auto& [share, found, expected] : cases) {
        // The share and the found count are set directly and need not agree with the point ranks,
        // which keep their sample values.
        map.top3_pct = share;
        map.found_points = found;
        EXPECT_EQ(headline(), expected);
    }
}

/// A 7 × 7 grid on which the business holds each rank at the given number of spots, and is missing from the
/// rest, the ranks scattered over the grid as a scan finds them.
MapVisibilitySection grid_with(std::vector<std::pair<int32_t, uint32_t>> spots_at_rank) {
    // Starting from the sample keeps the competitor's figures and the total of 49 points.
    MapVisibilitySection map = test::measured_render_input().sections.map_visibility;
    map.point_ranks.assign(map.total_points, std::nullopt);
    int64_t sum = 0;
    map.found_points = map.top3_count = 0;
    size_t next = 0;
    for (const auto& [rank, spots] : spots_at_rank) {
        for (uint32_t spot = 0; spot < spots; ++spot) {
            // Steps through 0, 17, 34, 2 and so on, reaching each of the 49 places once. The
            // counts passed in must not add up to more than the total, or later ranks would
            // overwrite earlier ones while found_points went on rising.
            map.point_ranks[next * 17 % map.total_points] = rank;  // 17 and 49 share no factor.
            ++next;
            sum += rank;
            ++map.found_points;
            if (rank <= 3) ++map.top3_count;
        }
    }
    // 100.0 makes this a floating-point division; 10 of 49 gives 20.4, not 20.
    map.top3_pct = map.top3_count * 100.0 / map.total_points;
    // The average covers only the spots where the business was found. Ranks 2 and 4 at ten spots
    // each give 60 / 20 = 3, whatever the other 29 spots hold. With none found there is no
    // average, which also avoids dividing by zero.
    map.avg_rank = map.found_points == 0 ? std::nullopt : std::optional(double(sum) / map.found_points);
    return map;
}

TEST_F(LeaveBehindCopy, RankSentencesHoldOfTheSpotsTheyCover) {
    // A rank is said to hold "in most spots" only if more than half of all 49 share it: 30 for
    // 6th, 26 for 5th. 24 in the top three is just under half, so that grid falls back to its
    // average, 129 / 49 = 2.6. Fewer than half found turns the sentence to "but at only". Averages
    // of 6.5 and 21.5 read as 7th and 22nd, so halves go up here, unlike in fmt_int.
    const struct {
        MapVisibilitySection map;
        const char* head;
        const char* verdict;
        const char* caption;
    } cases[] = {
        // Found at all 49 from 5th to 12th, and 8th at only 8 of them: the average is no rank held anywhere.
        {grid_with({{5, 6}, {6, 6}, {7, 6}, {8, 8}, {9, 6}, {10, 6}, {11, 6}, {12, 5}}),
         "There is ground to make up.", "You come up about 8th on average.", "about 8th on average"},
        // The same spread, missing from 12 of the 49.
        {grid_with({{5, 4}, {6, 5}, {7, 4}, {8, 6}, {9, 5}, {10, 5}, {11, 4}, {12, 4}}),
         "There is ground to make up.", "You come up about 8th on average, and not at all in 12 of 49 spots.",
         "about 8th on average, found at 37 of 49 spots"},
        // Missing from 3 of them says nothing of where it is seen.
        {grid_with({{5, 5}, {6, 6}, {7, 6}, {8, 8}, {9, 6}, {10, 5}, {11, 5}, {12, 5}}),
         "There is ground to make up.", "You come up about 8th on average.", "about 8th on average"},
        {grid_with({{5, 9}, {6, 30}, {7, 6}, {9, 4}}), "Just outside the top three.",
         "You come up 6th in most spots.", "6th in most spots"},
        {grid_with({{4, 5}, {5, 26}, {6, 8}}), "Just outside the top three.",
         "You come up 5th in most spots, and not at all in 10 of 49 spots.",
         "5th in most spots, found at 39 of 49 spots"},
        {grid_with({{1, 12}, {2, 14}, {3, 14}, {4, 5}, {6, 4}}), "You're visible.",
         "You come up in the top three in most places.", "in the top three from 40 of 49 spots"},
        {grid_with({{1, 24}, {4, 20}, {5, 5}}), "You're visible.", "You come up about 3rd on average.",
         "about 3rd on average"},
        // An average of the few spots where it was found makes it neither visible nor nearly so.
        {grid_with({{2, 10}, {4, 10}}), "There is ground to make up.",
         "You come up about 3rd on average, but at only 20 of 49 spots.",
         "about 3rd on average, found at 20 of 49 spots"},
        {grid_with({{6, 12}, {7, 12}}), "There is ground to make up.",
         "You come up about 7th on average, but at only 24 of 49 spots.",
         "about 7th on average, found at 24 of 49 spots"},
        {grid_with({{21, 1}, {22, 1}}), "There is ground to make up.",
         "You come up about 22nd on average, but at only 2 of 49 spots.",
         "about 22nd on average, found at 2 of 49 spots"},
    };
    for (const auto& [grid, head, verdict, caption] : cases) {
        map = grid;
        const LbCopy built = copy();
        // The verdict is printed on failure because several rows share the same head.
        EXPECT_EQ(built.verdict_head, head) << verdict;
        EXPECT_THAT(built.verdict_text, StartsWith(verdict));
        EXPECT_EQ(built.you_map_caption, caption);
    }
}

TEST_F(LeaveBehindCopy, AStoredReportWithoutRanksAtItsSpotsSpeaksOfItsAverage) {
    // Without ranks at the spots nothing tells which one is held most often, so the text can only
    // quote the stored average.
    map.point_ranks.clear();
    // Found at all 49, so no remark on missing spots is added.
    map.found_points = 49;
    EXPECT_THAT(copy().verdict_text, StartsWith("You come up about 6th on average."));
    EXPECT_EQ(copy().you_map_caption, "about 6th on average");
}

TEST_F(LeaveBehindCopy, ScoreMeaningFollowsItsBandAndCoverage) {
    using enum FindingSeverity;
    // The scores 39, 40, 89 and 90 mark edges between bands. A failed High finding brings 96 down
    // one band and a Critical one two, while 20 with a Critical failure keeps the lowest band: the
    // cap can lower a wording but not raise it.
    struct Case {
        uint32_t overall;
        std::optional<FindingSeverity> failed;
        const char* ending;
    };
    // A grave failure caps the band, never the number: an unclaimed profile leaves no strong foundations.
    const Case cases[] = {
        {39, std::nullopt,
         "You scored 39 out of 100 across your Google presence and website. It is working "
         "against you, and that costs you calls."},
        {40, std::nullopt, "losing you customers."},
        {89, std::nullopt, "holding it back."},
        {90, std::nullopt, "It is in good shape. What is left is small."},
        {90, Low, "It is in good shape. What is left is small."},
        {96, High,
         "You scored 96 out of 100 across your Google presence and website. The foundations are "
         "strong, with a few clear gaps holding it back."},
        {96, Critical,
         "You scored 96 out of 100 across your Google presence and website. It works, but it is "
         "quietly losing you customers."},
        {75, Critical, "losing you customers."},
        {20, Critical, "costs you calls."},
    };
    for (const auto& [overall, failed, ending] : cases) {
        input.score.overall = overall;
        // Each round replaces the list, so a failure from the row before cannot leak into the
        // next.
        input.findings = {{.severity = Low, .status = FindingStatus::Pass}};
        if (failed) input.findings.push_back({.severity = *failed, .status = FindingStatus::Fail});
        // A Critical warning is present in each round, even where the wording stays at its best,
        // which shows that only failed findings cap the band. It is also the last element, which
        // the steps after the loop rely on.
        input.findings.push_back({.severity = Critical, .status = FindingStatus::Warning});
        EXPECT_THAT(copy().score_meaning, EndsWith(ending)) << overall;
    }
    // The last row's values are still in place, which is where the 20 in the next check comes
    // from.
    input.score.assessed_categories = 5;
    EXPECT_THAT(copy().score_meaning, StartsWith("You scored 20 out of 100 on the 5 of 7 areas"));
    // The gaps below are the failed checks that come with a fix.
    EXPECT_THAT(copy().score_meaning, EndsWith("so this is a partial picture."));
    // Turns the trailing warning into a failure with a fix. The Critical failure left from the
    // loop has no advice, so it did not bring in the words about gaps.
    input.findings.back().advice = "Claim it.";
    input.findings.back().status = FindingStatus::Fail;
    EXPECT_THAT(copy().score_meaning,
                EndsWith("so this is a partial picture, and the gaps below are where the calls are going."));
}

TEST_F(LeaveBehindCopy, SpeaksOfTheWebsiteOnlyWhenItWasChecked) {
    // Clears the scores of all categories but the map and the Google profile, leaving the website
    // with nothing assessed.
    const auto website_unassessed = [&] {
        for (CategoryScore& category : input.score.categories) {
            if (category.category != ReportCategory::MapVisibility &&
                category.category != ReportCategory::GoogleProfile)
                category.score.reset();
        }
    };
    const std::string spots =
        "We checked 49 spots around Port Ellis, each about 800 m apart, the way a "
        "customer searching from their phone would";
    const std::string ending = " Here is what we found, and what we would do about it.";
    EXPECT_EQ(copy().lede, spots + ", and we looked at your website the same way." + ending);

    website_unassessed();
    EXPECT_EQ(copy().lede, spots + "." + ending);
    // A missing score alone makes the text silent about the website; only a recorded blocker lets
    // it say that the check could not be done.
    input.sections.blockers = {{.section = "content_seo", .reason = "bot_wall", .detail = "Blocked."}};
    EXPECT_EQ(copy().lede, spots + ". Your website could not be checked in this scan." + ending);

    // The blocker stays set, so this covers both gaps at once: no spots to count and no website to
    // speak of.
    map.total_points = 0;
    EXPECT_EQ(copy().lede,
              "We checked your Google presence, the way a customer searching from their phone "
              "would. Your website could not be checked in this scan." +
                  ending);
    EXPECT_EQ(headline(), "We looked at your Google presence [the way a customer would].");
}

TEST_F(LeaveBehindCopy, HeadToHeadNamesTheWinnerOfEachRow) {
    // A lower position is the better one, so #2.0 beats #2.3, while in the share row the higher
    // figure wins.
    map.avg_rank = 2.0;
    // Shown as 4.8, it ties with the competitor's 4.8: figures that look equal on the sheet must
    // not name a winner.
    profile.rating = 4.84;
    // With one side unknown, neither cell gets a win or lose class, though the competitor's 412 is
    // still shown.
    profile.review_count.reset();
    std::vector<std::string> rows;
    for (const LbH2HRow& row : copy().h2h) {
        rows.push_back(fmt::format("{} ({}) {} ({})", row.you, row.you_class, row.them, row.them_class));
    }
    EXPECT_THAT(rows, testing::ElementsAre("#2.0 (num-col you win) #2.3 (num-col them lose)",
                                           "18% (num-col you lose) 78% (num-col them win)",
                                           "4.8 (num-col you tie) 4.8 (num-col them tie)",
                                           "n/a (num-col you) 412 (num-col them)"));
}

// Against Coastline Family Dentistry: #2.3, 38 of 49 in the top three, 4.8 stars, 412 reviews.
TEST_F(LeaveBehindCopy, TheCaptionNamesWhatTheCompetitorIsAheadOn) {
    // Being ahead on all four figures makes the competitor "the current leader", and a better
    // position alone makes it "top-ranked". When positions are level, the caption lists what it
    // leads on. Once the business has the better position, the caption names no lead of the
    // competitor's, even with 20 spots against 38. "You lead" needs a lead on all four, so equal
    // figures do not earn it.
    const struct {
        double rank;
        uint32_t top3;
        double rating;
        int64_t reviews;
        const char* caption;
    } cases[] = {
        {6.4, 9, 4.7, 63, "You vs the current leader"},
        {6.4, 9, 4.9, 63, "You vs the top-ranked business"},
        // Ahead on position only, level on the top three, behind on rating and reviews.
        {3.0, 38, 4.9, 500, "You vs the top-ranked business"},
        {3.0, 20, 4.9, 500, "You vs the top-ranked business"},
        {2.3, 20, 4.9, 500, "You vs the business ahead on top-3 share"},
        {2.3, 20, 4.5, 63, "You vs the business ahead on top-3 share, rating and reviews"},
        {2.0, 20, 4.9, 500, "You vs your strongest competitor"},
        {1.2, 44, 4.5, 63, "You vs your strongest competitor"},
        {1.2, 44, 4.9, 500, "You lead your strongest competitor on these figures"},
        {2.3, 38, 4.8, 412, "You vs your strongest competitor"},
    };
    for (const auto& [rank, top3, rating, reviews, caption] : cases) {
        map.avg_rank = rank;
        // Only the count is set and top3_pct keeps its sample value, so the comparison has to
        // follow the count; otherwise 44 spots could not beat 38.
        map.top3_count = top3;
        profile.rating = rating;
        profile.review_count = reviews;
        const LbCopy built = copy();
        EXPECT_EQ(built.h2h_caption, caption);
        std::vector<std::string> labels;
        for (const LbH2HRow& row : built.h2h)
            labels.push_back(row.label);
        // The four rows keep their order whoever is ahead.
        EXPECT_THAT(labels,
                    testing::ElementsAre("Average position", "Spots in the top 3", "Rating", "Reviews"));
    }
}

TEST_F(LeaveBehindCopy, FirstFixSaysOnlyWhatWasFound) {
    EXPECT_EQ(first_fix(), "Site does not load over HTTPS.");

    // An unclaimed profile outranks the HTTPS failure, which is still in the input.
    profile.claimed = false;
    EXPECT_EQ(first_fix(), "Profile is not claimed.");
    // Calling emplace with no argument stores an empty value, so the hours are known to be
    // missing. The fix then names the profile's gaps together.
    profile.hours.emplace();
    EXPECT_EQ(first_fix(), "Your Google listing has no owner, no description, no hours. It is unclaimed.");

    // The braces build a complete new value, copying the map through its reference before the old
    // sections are overwritten. The other sections fall back to their defaults, so no profile or
    // website finding competes with the map.
    input.sections = {.map_visibility = map};
    map.top3_count = 2;
    // 2 of 49 is 4.08 percent, shown as 4%. Count and share are both set by hand because the
    // sentence quotes both.
    map.top3_pct = 4.08;
    EXPECT_EQ(first_fix(), "Top 3 in 4% of 49 grid points (2 of 49).");
    // Zero gets a sentence of its own instead of "Top 3 in 0%".
    map.top3_pct = map.top3_count = 0;
    EXPECT_EQ(first_fix(), "You are not in the top three anywhere in town.");

    // This time the map is reset as well, leaving the failed SPF check as the one thing to report.
    input.sections = {.trust_security = {.spf = false}};
    EXPECT_EQ(first_fix(), "SPF email record.");
}

}  // namespace
}  // namespace korvalune
