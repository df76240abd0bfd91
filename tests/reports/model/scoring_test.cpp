/*
 * Checks how collected sections become findings, each with a status, an observation and advice,
 * and how these become scores. Most tests start from one stored sample, replace a few members of
 * one section, and look up a single finding by its id. Others build sections in code, to try
 * values that are missing or out of range. The functions under test are given nothing but the
 * sections, so no server or clock is needed.
 */
#include "reports/model/scoring.h"

#include "base/text.h"
#include "support/paths.h"
#include "support/results.h"

namespace korvalune::test {
namespace {

using enum FindingStatus;

// Indexed by the numeric value of FindingStatus, so the order must match that enum.
constexpr std::array statuses{"pass", "fail", "warning", "unassessed"};

/// The stored sample, with the members of `changes` replaced in one section.
ReportSections sample(const std::string& section = "content_seo", const std::string& changes = "{}") {
    Json sections = json(fixture("reports/model/stored_sections.json"));
    Json changed = sections[section];
    // The patch is named in the loop's first part to keep the parsed object alive while its
    // members are visited. With {"word_count":1}, for example, only that member of the section
    // changes.
    for (const Json patch = json(changes); const auto& [key, value] : patch.members()) {
        changed.set(key, value);
    }
    // The section was changed as a separate value, so it has to be put back before decoding.
    sections.set(section, changed);
    return must(from_json<ReportSections>(sections));
}

Finding finding(const ReportSections& sections, std::string_view id) {
    const std::vector<Finding> findings = findings_for(sections);
    // For an unknown id the position equals the size, and at() throws instead of reading past the
    // end.
    return findings.at(std::ranges::find(findings, id, &Finding::id) - findings.begin());
}

TEST(Scoring, JudgesEveryCheckAndWeighsTheCategories) {
    std::string lines;
    for (const Finding& found : findings_for(sample())) {
        // An unassessed check has an empty observation; trimming removes the space that would be
        // left at the end of its line.
        lines += trim(fmt::format("{} {} {}", found.id, statuses[size_t(found.status)], found.observation));
        lines += '\n';
        const bool always_advises = found.id.starts_with("map_") || found.id.starts_with("speed_");
        // Advice is empty for a passed check and for no other, except that map and speed checks
        // give advice even when they pass.
        EXPECT_EQ(found.advice.empty(), found.status == Pass && !always_advises) << found.id;
    }
    EXPECT_EQ(lines, fixture("reports/model/findings.txt"));

    // The plain mean of the seven scores is about 83, and 77 shows the pull of the heavier
    // categories. A category with an unassessed check, such as contentSeo with 7 of 8, is still
    // scored from the rest.
    EXPECT_EQ(to_json_text(compute_score(sample())),
              R"({"overall":77,"categories":[)"
              R"({"category":"mapVisibility","score":42,"assessed_checks":3,"total_checks":3},)"
              R"({"category":"googleProfile","score":75,"assessed_checks":8,"total_checks":8},)"
              R"({"category":"websiteSpeed","score":89,"assessed_checks":4,"total_checks":4},)"
              R"({"category":"contentSeo","score":87,"assessed_checks":7,"total_checks":8},)"
              R"({"category":"conversionTracking","score":96,"assessed_checks":3,"total_checks":4},)"
              R"({"category":"trustSecurity","score":96,"assessed_checks":3,"total_checks":4},)"
              R"({"category":"aiReadiness","score":99,"assessed_checks":2,"total_checks":3}],)"
              R"("assessed_categories":7,"total_categories":7,"score_version":2})");
}

TEST(Scoring, WhatWasNotCollectedCountsNeitherForNorAgainst) {
    // A perfect share and rank mean nothing without a count of grid points, so even the map checks
    // stay unassessed.
    ReportSections sections{.map_visibility = {.top3_pct = 100, .avg_rank = 1}};
    for (const Finding& found : findings_for(sections)) {
        EXPECT_EQ(std::tuple(found.status, found.observation, found.advice),
                  std::tuple(NotAssessed, "", "Not assessed"));
    }
    // With no category assessed there is nothing to average, and the result is 0.
    EXPECT_EQ(compute_score(sections).overall, 0u);
    EXPECT_EQ(compute_score(sections).assessed_categories, 0u);

    // A grid that was searched without a single hit is a result, not a gap: 49 points and none
    // found score 8.
    const std::pair<MapVisibilitySection, uint32_t> maps[] = {
        {{.total_points = 49}, 8},
        {{.found_points = 9, .total_points = 9, .top3_pct = 100, .avg_rank = 1}, 100},
        {{.found_points = 9, .total_points = 9, .avg_rank = 20}, 20},
    };
    for (const auto& [map, score] : maps) {
        // When the map is the only category, its score is the overall one, whatever its weight.
        EXPECT_EQ(compute_score({.map_visibility = map}).overall, score);
    }
}

TEST(Scoring, KeepsTheMapScoreWithinAHundredWhateverTheStoredShares) {
    // Shares over 100 percent, 30 points found out of 9 and a negative share are each held within
    // range. The huge 1e300 also shows that limiting happens before it could overflow an integer;
    // that grid has no average rank and ends at 93.
    const std::pair<MapVisibilitySection, uint32_t> maps[] = {
        {{.found_points = 9, .total_points = 9, .top3_pct = 250, .avg_rank = 1}, 100},
        {{.found_points = 30, .total_points = 9, .top3_pct = 100, .avg_rank = 1}, 100},
        {{.found_points = 90, .total_points = 9, .top3_pct = 1e300}, 93},
        {{.total_points = 9, .top3_pct = -40}, 0},
    };
    for (const auto& [map, score] : maps) {
        const ReportScore scored = compute_score({.map_visibility = map});
        // Map visibility is the first category in the list.
        EXPECT_EQ(scored.categories.front().score, score) << map.top3_pct;
        EXPECT_EQ(scored.overall, score) << map.top3_pct;
    }
}

TEST(Scoring, AValueOnAThresholdGetsTheMilderStatus) {
    struct Scale {
        std::string id, section, pattern;
        // In order: the last value that passes, the first that warns, the last that warns and the
        // first that fails. For the word count these are 600, 599, 300 and 299.
        std::array<std::string, 4> last_pass_to_first_fail;
    };
    // Each # is replaced by one of the four values. With 100 grid points the found count equals
    // the percentage, and in the psi list the second place is the layout shift. The first
    // description is 160 characters but 161 bytes, so it passes only if characters are counted; a
    // very long one still only warns, while one of blanks fails like a missing one.
    const Scale scales[] = {
        {"map_top3_share", "map_visibility", R"({"top3_pct":#})", {"33", "32.9", "10", "9.9"}},
        {"map_avg_rank", "map_visibility", R"({"avg_rank":#})", {"5", "5.1", "10", "10.1"}},
        {"map_found_rate",
         "map_visibility",
         R"({"total_points":100,"found_points":#})",
         {"85", "84", "60", "59"}},
        {"speed_lcp",
         "website_speed",
         R"({"measurement":{"local":{"lcp_ms":#}}})",
         {"2500", "2501", "4000", "4001"}},
        {"speed_cls",
         "website_speed",
         R"({"measurement":{"psi":[1,#,1,null,false]}})",
         {"0.1", "0.11", "0.25", "0.26"}},
        {"speed_ttfb",
         "website_speed",
         R"({"measurement":{"local":{"ttfb_ms":#}}})",
         {"400", "401", "800", "801"}},
        {"speed_page_weight",
         "website_speed",
         R"({"measurement":{"local":{"transfer_bytes":#}}})",
         {"2000000", "2000001", "4000000", "4000001"}},
        {"seo_thin_content", "content_seo", R"({"word_count":#})", {"600", "599", "300", "299"}},
        {"seo_meta_description_missing_or_long",
         "content_seo",
         R"({"meta_description":"#"})",
         {"é" + std::string(159, 'a'), std::string(161, 'a'), std::string(900, 'a'), "   "}},
    };
    for (const auto& [id, section, pattern, values] : scales) {
        std::vector<FindingStatus> statuses;
        for (const std::string& value : values) {
            statuses.push_back(finding(sample(section, replace_all(pattern, "#", value)), id).status);
        }
        // A value exactly on a limit must get the better of the two statuses, so swapping a strict
        // comparison for a loose one fails here.
        EXPECT_THAT(statuses, testing::ElementsAre(Pass, Warning, Warning, Fail)) << id;
    }
}

TEST(Scoring, ComparesTheProfileWithItsCompetitors) {
    // The stored top competitor has 100 reviews, so 24 is less than a quarter of that.
    ReportSections sections = sample("google_profile", R"({"review_count":24,"rating":4.25})");
    EXPECT_EQ(finding(sections, "gbp_low_review_count").status, Fail);
    EXPECT_EQ(finding(sections, "gbp_rating_below_competitors").status, Pass);

    // Leaves one competitor that has a review count but no rating.
    sections.map_visibility.competitor_table = {{.review_count = 8}};
    sections.google_profile.review_count = 9;
    // Nine reviews beat the competitor's eight and still fail, so being ahead is not enough by
    // itself.
    EXPECT_EQ(finding(sections, "gbp_low_review_count").status, Fail);
    // Without a competitor's rating there is nothing to compare with.
    EXPECT_EQ(finding(sections, "gbp_rating_below_competitors").status, NotAssessed);
}

TEST(Scoring, CountsOpeningDaysOnlyWhenSeveralAreListed) {
    // An empty list says that no hours are set, while null says nothing was learned; hours_shown
    // overrides both. The last text ends in a space because its observation is empty and is not
    // trimmed here.
    const std::pair<const char*, std::string> cases[] = {
        {R"({"hours":[["Monday","8-5"],["Tuesday","8-5"]]})", "pass Opening hours set for 2 days."},
        // One line can stand for several days, and the signed-out view shows today's alone.
        {R"({"hours":[["Mon-Fri","8-5"]]})", "pass Opening hours are set."},
        {R"({"hours":null,"hours_shown":true})", "pass Opening hours are set."},
        {R"({"hours":[],"hours_shown":true})", "pass Opening hours are set."},
        {R"({"hours":[]})", "fail No opening hours are set."},
        {R"({"hours":null})", "unassessed "},
    };
    for (const auto& [changes, expected] : cases) {
        const Finding hours = finding(sample("google_profile", changes), "gbp_no_hours");
        EXPECT_EQ(fmt::format("{} {}", statuses[size_t(hours.status)], hours.observation), expected)
            << changes;
    }
}

TEST(Scoring, ATypeThatSearchEnginesDoNotReadIsNamedWithTheNearestOne) {
    // The page does have structured data, but under a type name that does not exist, so both the
    // name found and the nearest real one are passed on.
    const Finding named = finding(sample("content_seo", R"({"has_localbusiness_schema":false,)"
                                                        R"("unknown_schema_type":"DentalClinic",)"
                                                        R"("nearest_business_type":"Dentist"})"),
                                  "seo_no_localbusiness_schema");
    EXPECT_EQ(named.observation,
              "The structured data names the type “DentalClinic”, which is not a schema.org type that search "
              "engines read, so they find no LocalBusiness in it.");
    EXPECT_EQ(
        named.advice,
        "Change the type “DentalClinic” to a schema.org LocalBusiness type (the nearest is “Dentist”) so "
        "search engines can trust your name, address, phone, and hours.");
    const Finding missing = finding(sample("content_seo", R"({"has_localbusiness_schema":false})"),
                                    "seo_no_localbusiness_schema");
    EXPECT_EQ(missing.observation, "No LocalBusiness structured data found.");
    // Naming the type changes the wording only, not the verdict.
    EXPECT_EQ(named.status, missing.status);
}

TEST(Scoring, SaysWhenSpeedFiguresComeFromAPlainRequest) {
    ReportSections sections = sample();
    // This source text is what switches the wording: a plain request sees only the HTML document,
    // so the figure must not be presented as the weight of the whole page.
    sections.website_speed.source = speed_fallback_source;
    EXPECT_EQ(finding(sections, "speed_ttfb").observation,
              "Server response 500 ms across all redirect hops.");
    EXPECT_EQ(finding(sections, "speed_page_weight").observation, "HTML document is 1.3 MB.");
}

TEST(Scoring, SaysWhatTheWebsiteLacksAndNothingElse) {
    const std::tuple<std::string, std::string, std::string, std::string> cases[] = {
        {"seo_missing_og", "content_seo", R"({"has_og_title":true,"has_og_image":false})",
         "Open Graph image tag is missing."},
        {"seo_missing_og", "content_seo", R"({"has_og_title":false,"has_og_image":true})",
         "Open Graph title tag is missing."},
        {"seo_missing_og", "content_seo", R"({"has_og_title":false,"has_og_image":null})",
         "Open Graph title tag is missing."},
        {"seo_missing_og", "content_seo", R"({"has_og_title":false,"has_og_image":false})",
         "Open Graph tags are missing."},
        {"conv_no_analytics", "conversion_tracking",
         R"({"has_analytics":false,"retired_analytics_only":true})",
         "Only Universal Analytics is installed, which stopped collecting data in July 2023."},
        {"conv_no_analytics", "conversion_tracking",
         R"({"has_analytics":false,"retired_analytics_only":null})", "No analytics tool detected."},
        {"ai_robots_blocks_crawlers", "ai_readiness",
         R"({"ai_crawlers_allowed":true,"robots_txt_found":false})",
         "No robots.txt, so AI crawlers are allowed by default."},
        {"ai_robots_blocks_crawlers", "ai_readiness",
         R"({"ai_crawlers_allowed":true,"robots_txt_found":null})", "AI crawlers are allowed by robots.txt."},
        {"trust_no_www_redirect", "trust_security",
         R"({"www_redirects":false,"website_url":"https://WWW.smile.test/"})",
         "The address without www does not redirect to the www address."},
        {"trust_no_www_redirect", "trust_security",
         R"({"www_redirects":false,"website_url":"https://smile.test/"})",
         "www does not redirect to the main domain."},
        {"trust_no_https", "trust_security", R"({"https":false,"mixed_content":true})",
         "The site loads over HTTPS, but the page pulls in files over plain HTTP."},
        {"speed_page_weight", "website_speed", R"({"measurement":{"local":{"transfer_bytes":48213}}})",
         "Page transfers 48 kB."},
        {"speed_page_weight", "website_speed", R"({"measurement":{"local":{"transfer_bytes":99999}}})",
         "Page transfers 100 kB."},
        {"speed_page_weight", "website_speed", R"({"measurement":{"local":{"transfer_bytes":100000}}})",
         "Page transfers 0.1 MB."},
        {"speed_page_weight", "website_speed", R"({"measurement":{"local":{"transfer_bytes":817}}})",
         "Page transfers 0.8 kB."},
        {"speed_page_weight", "website_speed", R"({"measurement":{"local":{"transfer_bytes":49}}})",
         "Page transfers under 0.1 kB."},
        {"gbp_no_recent_owner_replies", "google_profile",
         R"({"review_sample":[{"reviewer":"A","text":"Good","owner_replied":true},)"
         R"({"reviewer":"B","text":"Fine","owner_replied":false}]})",
         "1 of 2 sampled reviews has an owner reply."},
        {"gbp_no_recent_owner_replies", "google_profile",
         R"({"review_sample":[{"reviewer":"A","text":"Good","owner_replied":true},)"
         R"({"reviewer":"B","text":"Fine","owner_replied":true}]})",
         "2 of 2 sampled reviews have an owner reply."},
        {"seo_missing_h1", "content_seo", R"({"h1_count":1})", "1 H1 heading found."},
        {"seo_missing_h1", "content_seo", R"({"h1_count":2})", "2 H1 headings found."},
        {"seo_thin_content", "content_seo", R"({"word_count":1})", "Page has 1 word of text."},
        {"seo_meta_description_missing_or_long", "content_seo", R"({"meta_description":"A"})",
         "Meta description is 1 char."},
        {"gbp_low_review_count", "google_profile", R"({"review_count":1})",
         "1 review vs top competitor's 100."},
        {"map_found_rate", "map_visibility", R"({"total_points":1,"found_points":1})",
         "Found in 1 of 1 grid point (100%)."},
        {"map_avg_rank", "map_visibility", R"({"found_points":1})",
         "Average rank 5.5 across 1 point where found (best 2, worst 9)."},
    };
    for (const auto& [id, section, changes, observation] : cases) {
        // The patch is printed on failure because several cases share an id.
        EXPECT_EQ(finding(sample(section, changes), id).observation, observation) << changes;
    }
}

TEST(Scoring, AsksForTheOpenGraphTagThatIsMissing) {
    // The advice must name just the tag that is absent, so that nobody is told to add one the page
    // already has.
    const std::pair<std::string, std::string> cases[] = {
        {R"({"has_og_title":true,"has_og_image":false})", "Add an Open Graph image tag so"},
        {R"({"has_og_title":false,"has_og_image":true})", "Add an Open Graph title tag so"},
        {R"({"has_og_title":false,"has_og_image":false})", "Add Open Graph title and image tags so"},
    };
    for (const auto& [changes, advice] : cases) {
        // Only the opening words depend on the case, so the rest of the sentence is not pinned.
        EXPECT_THAT(finding(sample("content_seo", changes), "seo_missing_og").advice,
                    testing::StartsWith(advice))
            << changes;
    }
}

TEST(Scoring, CutsALongObservationBetweenCharacters) {
    ReportSections sections = sample();
    // Makes 500 characters of two bytes each, 1,000 bytes in all.
    sections.google_profile.phone = replace_all(std::string(500, '#'), "#", "é");
    const std::string observation = finding(sections, "gbp_missing_phone").observation;
    // The limit counts characters. A cut at 400 bytes would leave far fewer of them and could
    // split an é, which the next check would catch.
    EXPECT_EQ(count_characters(observation), 400u);
    EXPECT_TRUE(is_valid_utf8(observation));
}

}  // namespace
}  // namespace korvalune::test
