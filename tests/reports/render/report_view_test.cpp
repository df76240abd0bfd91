/*
 * Checks the wording, order, grades and colours that a report shows for given scan sections. Tests
 * edit one RenderInput, mostly through the fixture's `sections` reference, and then either rescore
 * it and build a whole ReportView or call smaller pieces such as detail_rows, findings_for and
 * blocker_note directly. Edits add up within a test, so later expectations rest on earlier
 * assignments. GoogleTest makes a new fixture for every test, so nothing carries over between
 * them.
 */
#include "reports/render/report_view.h"

#include <gmock/gmock.h>

#include "reports/model/scoring.h"
#include "reports/render/blocker_note.h"
#include "support/sample_render_input.h"

namespace korvalune {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;

// Holds the editable input plus two ways to read it: view() goes through scoring, rows() reads the
// sections alone and never looks at the score.
class View : public testing::Test {
protected:
    ReportView view() {
        // The stored score must follow the edited sections, or build() would combine new findings
        // with the numbers of the sample. A test that wants a score out of step with its sections
        // has to call ReportView::build itself.
        test::rescore(input);
        return ReportView::build(input);
    }

    // Flattens the rows to "label: value [css class]", so one string comparison covers text and
    // grade together. Empty brackets mean that the row carries no grade.
    std::vector<std::string> rows(ReportCategory category) {
        std::vector<std::string> texts;
        for (const DetailRow& row : detail_rows(category, input.sections)) {
            texts.push_back(fmt::format("{}: {} [{}]", row.label, row.value, row.css_class));
        }
        return texts;
    }

    RenderInput input = test::measured_render_input();
    // An alias into `input`, not a copy: assigning to it, even as a whole with `sections = {}`,
    // changes what view() reads. It must stay declared after `input`, because members are
    // initialised in the order of declaration.
    ReportSections& sections = input.sections;
};

TEST_F(View, SaysHowMuchWasMeasured) {
    EXPECT_EQ(view().coverage_note, std::nullopt);

    // An area reset to its default counts as unmeasured, which lowers 7 of 7 to 6. With all seven
    // measured there is no note at all, rather than one saying "7 of 7".
    sections.trust_security = {};
    EXPECT_EQ(view().coverage_note, "Partial review: 6 of 7 areas measured");
    EXPECT_TRUE(view().partial);

    // With nothing measured the report is neither scored nor partial, and the note loses its
    // "Partial review" prefix. The categories are still listed, each explaining that it was not
    // reviewed although no blocker is recorded.
    sections = {};
    const ReportView empty = view();
    EXPECT_EQ(empty.coverage_note, "0 of 7 areas measured");
    EXPECT_FALSE(empty.scored || empty.partial);
    for (const CategoryBlock& block : empty.categories) {
        EXPECT_TRUE(block.findings.empty() && block.details.empty() && block.note.empty()) << block.id;
        EXPECT_THAT(block.blocker_note, StartsWith("Not reviewed in this scan. "));
    }
}

TEST_F(View, CategoriesThatAStoredScoreLacksAreNotScored) {
    input.score.categories.resize(2);
    // Built without view(), since rescoring would work out the categories anew and undo the cut to
    // two. Index 1 is the last one the stored score still has; index 6 must exist in the view all
    // the same, marked as not scored.
    const ReportView built = ReportView::build(input);
    EXPECT_TRUE(built.categories[1].scored);
    EXPECT_FALSE(built.categories[6].scored);
}

TEST_F(View, FindingsComeWorstFirstAndUnmeasuredOnesAreCounted) {
    // Five checks get a value here and the others stay unset. Those five become the findings, and
    // the three left over appear only as a number in the note.
    sections.content_seo = {.h1_count = 0,
                            .has_canonical = false,
                            .viewport_ok = true,
                            .nap_consistent = false,
                            .word_count = 400};
    // Categories are read by position: 3 is the content area here, and 5 is trust and security in
    // the colour test below.
    const CategoryBlock block = view().categories[3];
    std::vector<std::string> findings;
    for (const FindingView& finding : block.findings) {
        findings.push_back(fmt::format("{} {} {}", finding.status_label, finding.severity_label.value_or("-"),
                                       finding.title));
    }
    // Status sorts before severity: a Fail of Low severity stands above a Warning of Medium.
    // ElementsAre also fixes the order, and a pass has no severity, hence the "-".
    EXPECT_THAT(
        findings,
        ElementsAre("Fail High Page has an H1 heading", "Fail High Phone and address match the profile",
                    "Fail Low Canonical URL is set", "Warning Medium Page text content depth",
                    "Pass - Viewport allows zoom on mobile"));
    EXPECT_EQ(block.note, "3 more checks were not reviewed in this scan.");
    EXPECT_EQ(block.details.size(), 5U);
}

TEST_F(View, DetailsAreGradedBeforeRounding) {
    // The two values sit just beside a rounded figure. 9.9 prints as 10% but keeps v-bad, and 5.04
    // prints as #5.0 but keeps v-warn, so the grade has to come from the raw number. 17 of 20
    // gives the 85%.
    sections.map_visibility = {.grid_size = 5,
                               .grid_shape = GridShape::Hexagon,
                               .found_points = 17,
                               .total_points = 20,
                               .top3_count = 2,
                               .top3_pct = 9.9,
                               .avg_rank = 5.04};
    EXPECT_THAT(rows(ReportCategory::MapVisibility),
                ElementsAre("Grid scan: Hexagon 5 (20 points) []", "Appears in: 17 of 20 points (85%) [v-ok]",
                            "Top 3 in: 2 of 20 points (10%) [v-bad]", "Average position: #5.0 [v-warn]"));

    // A title of one space counts as not set. The description is one character over 160: the row
    // shows its first 120 characters and an ellipsis, but the count in brackets is that of the
    // full text.
    sections.content_seo = {.title = " ", .meta_description = std::string(161, 'm'), .word_count = 300};
    EXPECT_THAT(rows(ReportCategory::ContentSeo),
                testing::IsSupersetOf<std::string>(
                    {"Page title: Not set [v-bad]", "Word count: 300 [v-warn]",
                     "Meta description: “" + std::string(120, 'm') + "…” (161 chars) [v-warn]"}));
    EXPECT_THAT(rows(ReportCategory::GoogleProfile), Contains("Categories: Dentist [v-warn]"));
}

TEST_F(View, SpeedRowsNameTheKindOfMeasurement) {
    WebsiteSpeedSection& speed = sections.website_speed;
    // 2500 ms is still graded ok, so that limit is inclusive. One byte over two million prints as
    // 2.0 MB yet already warns, again because the grade uses the unrounded value.
    speed.measurement = LocalMeasurement{.lcp_ms = 2500, .transfer_bytes = 2'000'001};
    EXPECT_THAT(rows(ReportCategory::WebsiteSpeed),
                ElementsAre("Measurement: Local browser load (throttled) []",
                            "Largest Contentful Paint: 2500 ms [v-ok]", "Page weight: 2.0 MB [v-warn]"));

    // Sizes are decimal: 61,440 bytes is 61.44 kB and prints as 61, where units of 1024 would give
    // 60. The 100,000 bytes further down are already written in MB.
    speed.measurement = LocalMeasurement{.transfer_bytes = 61'440};
    EXPECT_THAT(rows(ReportCategory::WebsiteSpeed), Contains("Page weight: 61 kB [v-ok]"));

    speed.source = "HTTP-level check (site blocked the full browser test)";
    // Assigning a new LocalMeasurement drops the earlier paint time, so no row for it remains. In
    // this kind of check the bytes are labelled as the HTML document and not as the page weight.
    speed.measurement = LocalMeasurement{.ttfb_ms = 801, .transfer_bytes = 100'000};
    EXPECT_THAT(rows(ReportCategory::WebsiteSpeed), ElementsAre("Measurement: " + speed.source + " []",
                                                                "Server response (all hops): 801 ms [v-bad]",
                                                                "HTML document size: 0.1 MB [v-ok]"));

    // Replaces the local measurement with the other kind that the field can hold. Field data is
    // left unset, and the row then says No instead of disappearing.
    speed.measurement = PsiMeasurement{.cls = 0.25, .performance_score = 89};
    EXPECT_THAT(rows(ReportCategory::WebsiteSpeed),
                testing::IsSupersetOf({"Cumulative Layout Shift: 0.250 [v-warn]",
                                       "PageSpeed performance score: 89 / 100 [v-warn]",
                                       "Real-user (field) data available: No [v-bad]"}));
}

TEST_F(View, WebsiteRowsSayWhatIsMissingAndCountInTheRightNumber) {
    // Only one of the two Open Graph tags is absent, so the row names that tag. The short
    // description is shown whole in quotes and, unlike the 161 characters above, gets no grade.
    sections.content_seo = {
        .meta_description = "Dentist", .h1_count = 1, .has_og_title = true, .has_og_image = false};
    sections.conversion_tracking = {.has_analytics = false, .retired_analytics_only = true};
    // Without a robots.txt nothing forbids the crawlers, so the first row says yes and gives the
    // reason, while the row for the file itself stays ungraded.
    sections.ai_readiness = {.ai_crawlers_allowed = true,
                             .robots_url = "https://smile.test/robots.txt",
                             .robots_txt_found = false};
    // A single point checks the singular "1 point". No grid size or shape is set, so the row gives
    // the number of points alone.
    sections.map_visibility = {.found_points = 1, .total_points = 1, .top3_count = 1, .top3_pct = 100};
    EXPECT_THAT(rows(ReportCategory::ContentSeo),
                testing::IsSupersetOf<std::string>({"Meta description: “Dentist” (7 chars) []",
                                                    "Open Graph tags: Image tag missing [v-bad]"}));
    // Mixed content changes the HTTPS row from a plain No to "Yes, but", still graded bad. The
    // stored address begins with www, so the redirect row asks about the form without it.
    sections.trust_security = {.https = false,
                               .www_redirects = false,
                               .mixed_content = true,
                               .website_url = "https://www.tiles.test/"};
    EXPECT_THAT(
        rows(ReportCategory::TrustSecurity),
        testing::IsSupersetOf<std::string>({"Loads over HTTPS: Yes, but with files over plain HTTP [v-bad]",
                                            "Address without www redirects to it: No [v-bad]"}));
    EXPECT_THAT(rows(ReportCategory::ConversionTracking),
                Contains("Analytics installed: Only Universal Analytics (retired) [v-bad]"));
    EXPECT_THAT(rows(ReportCategory::AiReadiness),
                testing::IsSupersetOf<std::string>(
                    {"AI crawlers allowed: Yes (no robots.txt) [v-ok]", "robots.txt: None found []"}));
    EXPECT_THAT(rows(ReportCategory::MapVisibility),
                testing::IsSupersetOf<std::string>(
                    {"Grid scan: 1 point []", "Appears in: 1 of 1 point (100%) [v-ok]"}));

    // These four values, on top of those set at the start of the test, leave exactly one check
    // open, which is what brings out the singular "check was".
    sections.content_seo.has_localbusiness_schema = sections.content_seo.has_canonical = true;
    sections.content_seo.viewport_ok = true;
    sections.content_seo.word_count = 700;
    EXPECT_EQ(view().categories[3].note, "1 more check was not reviewed in this scan.");
}

TEST_F(View, TheProfileDetailThatThePageLacksIsNamedInTheFindingItsFixAndItsRow) {
    const struct {
        std::optional<bool> phone, address;
        const char* observation;
        const char* row;
        const char* advice;
    } cases[] = {
        {true, false, "The profile's address is not on the page.", "Address missing",
         "Put the address from your Google Business Profile on your website"},
        {false, true, "The profile's phone is not on the page.", "Phone missing",
         "Put the phone number from your Google Business Profile on your website"},
        {false, false, "The profile's phone and address are not on the page.", "No",
         "Make your business name, address, and phone identical"},
        // A report stored before the two were told apart, or a check written by an assistant.
        {std::nullopt, std::nullopt, "The profile's phone or address is not on the page.", "No",
         "Make your business name, address, and phone identical"},
    };
    // Each round sets all three fields again, so no case inherits a value from the one before. Two
    // known absences and two unknown ones share the row text "No", but the observation says "phone
    // and address" for the first and "phone or address" for the second.
    for (const auto& [phone, address, observation, row, advice] : cases) {
        sections.content_seo.nap_consistent = false;
        sections.content_seo.phone_on_page = phone;
        sections.content_seo.address_on_page = address;
        const std::vector<Finding> findings = findings_for(sections);
        const Finding& found = *std::ranges::find(findings, "seo_nap_inconsistent", &Finding::id);
        EXPECT_EQ(found.observation, observation);
        // The fix takes its heading from the observation, so the visitor reads the same missing
        // detail in both places.
        EXPECT_EQ(fix_title(found), observation);
        EXPECT_THAT(found.advice, StartsWith(advice)) << observation;
        EXPECT_THAT(rows(ReportCategory::ContentSeo),
                    Contains(fmt::format("Profile's phone and address on the page: {} [v-bad]", row)));
        EXPECT_EQ(found.status, FindingStatus::Fail);
    }
}

TEST_F(View, NotesExplainMissingAndSuppliedData) {
    using enum ReportCategory;
    // Each `note` holds just the beginning of the expected text, enough to tell the branches
    // apart. Reason and detail work together: fetch_failed reads differently when its detail
    // speaks of redirects. The supplied flag changes the wording too, as the two http_error and
    // the two grid_capture_failed cases show.
    const struct {
        ReportCategory category;
        const char* reason;
        const char* detail;
        bool supplied;
        const char* note;
    } cases[] = {
        {ContentSeo, "http_error", "status 503", false,
         "Not reviewed in this scan: the site returned an error (status 503). This"},
        {ContentSeo, "http_status", "status 403", false,
         "Not reviewed in this scan: the website blocked our"},
        {ContentSeo, "timeout", "plain HTTP check", false,
         "Not reviewed in this scan: the website did not finish"},
        {ContentSeo, "fetch_failed", "fetch failed: Couldn't connect to server", false,
         "Not reviewed in this scan: we could not reach the website. This"},
        {ContentSeo, "fetch_failed", "too many redirects (max 3)", false,
         "Not reviewed in this scan: the website redirected too many times. This"},
        {ContentSeo, "bot_wall", "", true, "The website blocked our automated check, so"},
        {ContentSeo, "http_error", "status 500", true, "Parts of this area were reviewed by hand"},
        {WebsiteSpeed, "collection_failed", "a plain HTTP check", false,
         "Partly reviewed: the automated check could not run, so"},
        {MapVisibility, "grid_capture_failed", "", false, "The map image could not be generated"},
        {MapVisibility, "grid_capture_failed", "", true, "The image for this area was supplied manually"},
    };
    for (const auto& [category, reason, detail, supplied, note] : cases) {
        const std::string section(section_key(category));
        sections.blockers = {{section, reason, detail}};
        // assign() replaces the whole list with one entry or none, so an entry supplied in an
        // earlier case cannot reach the next.
        sections.agent_supplied.assign(supplied ? 1 : 0, {.section = section});
        EXPECT_THAT(blocker_note(category, sections, true), StartsWith(note));
        // The only blocker belongs to another area, so this one must stay silent. That holds
        // because TrustSecurity is not among the cases.
        EXPECT_THAT(blocker_note(TrustSecurity, sections, true), IsEmpty());
    }
    // A scan without results has no figures to stand in for a picture that is missing.
    sections.map_visibility = {};
    sections.blockers = {{"map_visibility", "grid_capture_failed", ""}};
    // The last case of the loop left an entry for this very area, which would otherwise make the
    // picture count as supplied by hand.
    sections.agent_supplied.clear();
    EXPECT_EQ(blocker_note(MapVisibility, sections, false),
              "Not reviewed in this scan: the scan holds no search results from any spot. This area is left "
              "out of the score rather than marked as a problem.");
}

TEST_F(View, MoneyNeedsPositiveFiguresThatFit) {
    // The yearly sum uses the exact value: 1234.5 × 2 × 12 = 29,628. Starting from the displayed
    // $1,235 would give 29,640.
    const MoneyView money = MoneyView::of({1234.5, 2}).value();
    EXPECT_EQ(money.avg_customer_value + " " + money.lost_per_month + " " + money.yearly,
              "$1,235 2 customers $29,628");
    EXPECT_EQ(MoneyView::of({10, 2.5})->lost_per_month, "2.5 customers");
    EXPECT_EQ(MoneyView::of({10, 1})->lost_per_month, "1 customer");
    // Zero, negative and missing figures give no view, and neither do sums that grow too large:
    // 1e18 for one customer makes 1.2e19 a year. 1e19 is refused for itself, as its yearly sum
    // would only be 1.2e11, and 1e308 squared overflows a double.
    for (const MoneyInputs& inputs :
         {MoneyInputs{0, 2}, {10, -1}, {10, std::nullopt}, {1e18, 1}, {1e19, 1e-9}, {1e308, 1e308}}) {
        EXPECT_FALSE(MoneyView::of(inputs)) << to_json_text(inputs);
    }
}

TEST_F(View, AFixCardIsNeverHeadedAsAPass) {
    // Exactly three checks fail and all other areas are empty, so the cards can be listed in full.
    // A heading is either the observed problem or a neutral name such as the SPF one.
    sections = {.google_profile = {.claimed = false}, .trust_security = {.https = false, .spf = false}};
    std::vector<std::string> titles;
    for (const FixCard& card : view().lb.fix_cards) {
        titles.push_back(card.title);
    }
    EXPECT_THAT(titles,
                ElementsAre("Profile is not claimed.", "Site does not load over HTTPS.", "SPF email record"));
}

TEST_F(View, TheCloseNeedsAContactAndItsQrCodeALink) {
    input.contact_name = input.contact_phone = std::nullopt;
    // Leading spaces and a scheme in capitals are accepted. With name and phone removed, this link
    // alone is enough for the close, and value() would throw if the close were missing.
    input.contact_url = "  HTTPS://northlight.example";
    EXPECT_TRUE(view().close.value().qr_data_url);
    // About 3,000 bytes is more than the largest QR code holds (2,953). The close must survive
    // without its picture.
    input.contact_url = "https://" + std::string(3000, 'x');
    EXPECT_FALSE(view().close.value().qr_data_url);
    // A link that is not http or https does not count as a contact, so the whole close goes, not
    // just its code.
    input.contact_url = "ftp://northlight.example";
    EXPECT_FALSE(view().close);

    input.contact_phone = "";
    // The texts are trimmed and a blank step is dropped before numbering, so "Book", second in the
    // list, becomes step 01.
    input.extras.ai = AiOverrides{.close_pitch = ClosePitch{" Call ", {" ", " Book "}}};
    EXPECT_EQ(to_json_text(view().close.value().pitch),
              R"({"cta":"Call","steps":[{"number":"01","text":"Book"}]})");
}

TEST_F(View, AFailedCriticalCheckIsNeverDrawnInTheColoursOfAGoodScore) {
    // Rescores on every call, so each comparison shows the effect of the edits made just before
    // it.
    const auto colours = [&] {
        const ReportView built = view();
        return fmt::format("overall {} {}, trust {} {}", built.score, built.score_color,
                           built.categories[5].score_text, built.categories[5].color);
    };
    // The site is not served over HTTPS: the numbers stay as computed, the colours do not say good.
    EXPECT_EQ(colours(), "overall 77 var(--medium), trust 88 var(--medium)");
    // Only the HTTPS check changes. The trust score moves from 88 to 96 and the overall score from
    // 77 to 78, and both colours leave medium once the failure is gone.
    sections.trust_security.https = true;
    EXPECT_EQ(colours(), "overall 78 var(--accent), trust 96 var(--good)");
    sections.trust_security = {.https = false, .www_redirects = false, .spf = false, .dmarc = false};
    sections.content_seo = {};
    // Just the trust part is compared, since emptying the content area moves the overall number as
    // well.
    EXPECT_THAT(colours(), testing::EndsWith("trust 82 var(--medium)"));
}

TEST_F(View, TheCloseSpeaksOfTheProfileAndTheWebsiteOnlyWhereEachWasAssessed) {
    // A copy, because the loops below overwrite `sections`, and every variant has to start from
    // the full sample.
    const ReportSections measured = sections;
    // Takes its argument by value, so it can clear areas without touching the caller's sections,
    // and the two helpers can be nested.
    const auto without_website = [](ReportSections some) {
        some.website_speed = {};
        some.content_seo = {};
        some.conversion_tracking = {};
        some.trust_security = {};
        some.ai_readiness = {};
        return some;
    };
    const auto without_profile = [](ReportSections some) {
        // As when the place page showed another business, or could not be read.
        some.google_profile = GoogleProfileSection::not_assessed("then");
        return some;
    };
    const std::pair<ReportSections, const char*> cases[] = {
        {measured, "on Google Maps, and how its Google profile and website back that up."},
        {without_website(measured), "on Google Maps, and how its Google profile backs that up."},
        {without_profile(measured), "on Google Maps, and how its website backs that up."},
        {without_profile(without_website(measured)), "search for \"family dentist\" on Google Maps."},
    };
    // Nor does it say how the business shows up on a map that could not be measured.
    ReportSections unmeasured = measured;
    unmeasured.map_visibility = {};
    const std::pair<ReportSections, const char*> without_map[] = {
        {unmeasured,
         "This review is a snapshot of Harbour Dental's Google profile and website; where Harbour Dental shows up "
         "when people nearby search for \"family dentist\" on Google Maps could not be measured."},
        {without_profile(unmeasured), "This review is a snapshot of Harbour Dental's website; where"},
        {without_profile(without_website(unmeasured)), "In this review, where Harbour Dental shows up when"},
    };
    // These cases differ in how the sentence ends and the next ones in how it begins, hence the
    // two loops. Writing to `sections` changes the input that view() then scores.
    for (const auto& [assessed, ending] : cases) {
        sections = assessed;
        EXPECT_THAT(view().close.value().intro, testing::EndsWith(ending));
    }
    for (const auto& [assessed, beginning] : without_map) {
        sections = assessed;
        EXPECT_THAT(view().close.value().intro, testing::StartsWith(beginning));
    }
}

}  // namespace
}  // namespace korvalune
