/*
 * Renders sample inputs and searches the resulting HTML for phrases, classes and attributes,
 * without a browser. A typical test takes a sample, changes some fields, has it scored again if
 * the sections changed, and renders one or both documents. The helpers narrow what is searched:
 * markup drops the styles, matches lists what a pattern captures, text_of removes the tags and
 * sheet_text cuts out a single sheet. Between them the tests cover how options are read, how
 * outside text is escaped, which blocks and sheets appear, and how fixes are counted and worded.
 */
#include "reports/render/render.h"

#include <gmock/gmock.h>
#include <re2/re2.h>

#include "base/text.h"
#include "support/results.h"
#include "support/sample_render_input.h"

namespace korvalune {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

/// The document without its styles.
std::string markup(const RenderInput& input, const RenderOptions& options = {}) {
    std::string text = test::must(render_report_with(input, options));
    // The s flag lets the dot cross line breaks, and the lazy repeat ends each match at its own
    // closing tag, so markup between two style blocks survives. Class names in the styles would
    // otherwise be found by searches meant for the body.
    RE2::GlobalReplace(&text, "(?s)<style>.*?</style>", "");
    return text;
}

// Collects what the pattern's first group captures, in document order. The pattern needs such a
// group, because the match is written from it.
std::vector<std::string> matches(std::string_view text, const RE2& pattern) {
    std::vector<std::string> found;
    // Only a view of the text, which FindAndConsume shortens past each match. A caller may pass a
    // temporary, since that lives until the call is over and the results are copies.
    re2::StringPiece rest(text.data(), text.size());
    for (std::string match; RE2::FindAndConsume(&rest, pattern, &match);) {
        found.push_back(match);
    }
    return found;
}

TEST(RenderOptions, ReadsTheCallersWords) {
    // Absent words give the full report in its dark theme.
    const RenderOptions defaults = *RenderOptions::parse({}, {}, {});
    EXPECT_FALSE(defaults.leave_behind || defaults.light);
    // "summary" is accepted as another word for the leave-behind, and the line below shows that
    // naming a block twice is no error.
    EXPECT_TRUE(RenderOptions::parse("summary", "dark", {})->leave_behind);
    EXPECT_TRUE(RenderOptions::parse("full", "light", {"money", "money"})->light);

    // All three arguments are wrong here, yet only the mode is reported: mode is checked first,
    // then theme, then the blocks to omit. Words are matched by case, so "Full" is unknown.
    EXPECT_EQ(RenderOptions::parse("Full", "x", {"x"}).error(),
              R"(mode must be "full" or "leave_behind", got "Full")");
    // An empty theme is a wrong word, unlike an absent one, which takes the default.
    EXPECT_EQ(RenderOptions::parse({}, "", {"x"}).error(), R"(theme must be "dark" or "light", got "")");
    // Each word is valid by itself, but the pair is refused, and that comes before the unknown
    // block is looked at.
    EXPECT_EQ(RenderOptions::parse("leave_behind", "light", {"x"}).error(),
              R"(the light theme is available for mode "full" only)");
    EXPECT_EQ(RenderOptions::parse({}, {}, {"close", "seo"}).error(),
              R"(cannot omit "seo"; omittable blocks: design_critique, fix_plan, market, money, close)");
}

// An unknown name fails a rendering, and between them these reports reach every branch of both templates.
TEST(Render, TemplatesUseOnlyNamesThatTheViewHas) {
    // Measured in part: one section empty, the competitor's picture gone and a headline with no
    // summary, so that the templates take the paths for missing pieces.
    RenderInput partial = test::measured_render_input();
    partial.sections.trust_security = {};
    partial.assets.competitor_grid.reset();
    partial.extras.ai = AiOverrides{.headline = "A hook"};
    test::rescore(partial);
    RenderInput summary_only = test::empty_render_input();
    summary_only.extras.ai = AiOverrides{.summary = "In short"};

    for (const RenderInput& input :
         {test::empty_render_input(), test::measured_render_input(), partial, summary_only,
          test::complete_render_input(), test::wordiest_render_input()}) {
        for (const bool leave_behind : {false, true}) {
            // Braces left in the output would be a placeholder that was never filled. None of
            // these inputs holds braces of its own.
            EXPECT_THAT(markup(input, {.leave_behind = leave_behind}), Not(HasSubstr("{{")));
        }
    }
}

TEST(Render, DocumentsLoadNothingFromOutside) {
    for (const bool leave_behind : {false, true}) {
        // Rendered directly and not through markup, because the fonts sit in the styles that
        // markup removes.
        const std::string html =
            *render_report_with(test::complete_render_input(), {.leave_behind = leave_behind});
        // Captures what follows src=" or url( up to the first comma or semicolon, so an embedded
        // picture is reduced to its type and not to all its data. Three fonts are expected, and
        // every source must be embedded.
        EXPECT_THAT(matches(html, R"((?:src="|url\()([^,;]*))"),
                    testing::AllOf(testing::Contains("data:font/woff2").Times(3),
                                   testing::Each(testing::StartsWith("data:"))));
        EXPECT_THAT(matches(html, "(<link|<script|<iframe|@import)"), testing::IsEmpty());
        EXPECT_THAT(html, Not(HasSubstr("For the agency")));
    }
}

TEST(Render, OutsideTextsStayText) {
    // Holds both kinds of quote, a tag, an ampersand, a data-sheet marker and a template
    // placeholder, so one string tries each way in which text could turn into markup.
    const std::string attack = R"("'><b data-sheet="9">{{score}}&)";
    RenderInput input = test::complete_render_input();
    input.meta.business_name = input.meta.keyword = attack;
    input.sections.map_visibility.competitor_table.front().name = attack;
    input.sections.google_profile.review_sample.front().text = attack;
    input.sections.content_seo.title = input.extras.ai->headline = input.contact_name = attack;
    // Begins as embedded data does, so the rest of it must be escaped inside the attribute as
    // well.
    input.white_label_logo = "data:" + attack;
    input.contact_url = "javascript:alert(1)";

    for (const bool leave_behind : {false, true}) {
        const std::string html = markup(input, {.leave_behind = leave_behind});
        // Escaped quotes keep the marker from looking like a sheet's own, which matters because
        // measuring compares the markers in the HTML with the sheets on the page. The placeholder
        // stays as written: inserted text is not expanded again.
        EXPECT_THAT(html,
                    HasSubstr("&#34;&#39;&#62;&#60;b data-sheet=&#34;9&#34;&#62;{{score}}&#38;</title>"));
        // The space matters: a plain bold tag in a template would not be found, while one that
        // carries attributes, as in the text above, would.
        EXPECT_THAT(html, Not(HasSubstr("<b ")));
        EXPECT_THAT(html, Not(HasSubstr("javascript:")));
    }
}

TEST(Render, FullReportHasItsSectionsInOrderUnlessOmitted) {
    // The pattern drops the "category-" prefix, so measured areas and extra blocks read alike, and
    // the joined string checks presence and order at once.
    const auto sections = [](const RenderOptions& options) {
        return join(matches(markup(test::complete_render_input(), options),
                            R"re(<section [^>]*id="(?:category-)?(.*?)")re"),
                    " ");
    };
    EXPECT_EQ(sections({}),
              "map-visibility google-profile website-speed design-critique content-seo "
              "conversion-tracking trust-security ai-readiness fix-plan search-demand money learn-more");
    // These are all the blocks that may be omitted. In the ids, market is search-demand and close
    // is learn-more. The seven measured areas remain, and the order in which the names are given
    // does not matter.
    EXPECT_EQ(
        sections({.omit = {"close", "money", "market", "fix_plan", "design_critique"}}),
        "map-visibility google-profile website-speed content-seo conversion-tracking trust-security ai-readiness");
    EXPECT_THAT(markup(test::empty_render_input(), {.light = true}), HasSubstr(R"(data-theme="light")"));
}

// Where nothing failed, neither document offers to fix anything or plans from a first fix.
TEST(Render, WithoutAFixTheDocumentsSpeakOnlyOfTheAreasMeasured) {
    RenderInput input = test::measured_render_input();
    // Emptied by hand and not scored again, so that the findings stay empty and the number of
    // areas set below is the one used.
    input.findings.clear();
    input.extras.ai.reset();
    const struct {
        // Seven areas mean that everything was reviewed. With fewer, the sentences must limit
        // themselves to what could be checked.
        uint32_t assessed;
        std::vector<std::string> said;
    } cases[] = {
        {7,
         {"Nothing needs urgent attention in this scan.", ">Nothing needs urgent attention<",
          "Nothing needs urgent attention: no checks failed in this scan.", ">Questions about this review?<",
          "A short plan for keeping these results as your listing and website change."}},
        {2,
         {"Nothing failed in the areas we could check.", ">Nothing failed where we could check<",
          "No check failed in the areas we could measure; the rest were not reviewed in this scan.",
          ">Questions about this review?<",
          "A check of the areas this review could not measure, so nothing is missed."}},
    };
    for (const auto& [assessed, said] : cases) {
        input.score.assessed_categories = assessed;
        const std::string html = markup(input, {.leave_behind = true});
        for (const std::string& sentence : said) {
            EXPECT_THAT(html, HasSubstr(sentence)) << assessed;
        }
        // The list is built before the inner name takes effect, so its first element is the
        // leave-behind rendered above and its second is the full report.
        for (const std::string& html : {html, markup(input)}) {
            EXPECT_THAT(html, Not(HasSubstr("Want this fixed?"))) << assessed;
            EXPECT_THAT(html, Not(HasSubstr("starting with the first fix"))) << assessed;
            EXPECT_THAT(html, Not(HasSubstr("after the changes"))) << assessed;
            // The last sentence of each case is the one that both documents print, so it has to
            // stay last in the list.
            EXPECT_THAT(html, HasSubstr(said.back())) << assessed;
        }
        if (assessed < 7) {
            EXPECT_THAT(html, Not(HasSubstr("Nothing needs urgent attention")));
        }
    }
    // A warning that comes with advice is a fix, and a plan whose dropping leaves none plans from nothing.
    input.findings = {{.id = "seo_thin_content",
                       .label = "Page text content depth",
                       .category = ReportCategory::ContentSeo,
                       .status = FindingStatus::Warning,
                       .observation = "Page has 321 words of text.",
                       .advice = "Expand the page text past 600 words."}};
    input.score.assessed_categories = 7;
    for (const std::string& html : {markup(input, {.leave_behind = true}), markup(input)}) {
        EXPECT_THAT(html, HasSubstr("starting with the first fix in this review."));
    }
    EXPECT_THAT(markup(input, {.leave_behind = true}), HasSubstr(">Want this fixed?<"));
    input.findings.clear();
    // Here the plan is the sole source of fixes, since the findings are empty. Omitting it below
    // therefore leaves none, and the sentence about a first fix must go with it.
    input.extras.ai = AiOverrides{.fix_plan = std::vector{FixItem{"A gap", "Close it", "More calls"}}};
    EXPECT_THAT(markup(input, {.leave_behind = true}), HasSubstr("starting with the first fix"));
    EXPECT_THAT(markup(input, {.omit = {"fix_plan"}, .leave_behind = true}),
                Not(HasSubstr("starting with the first fix")));
}

// The leave-behind counts each fix that the full report prints, a warning's as well as a failure's.
TEST(Render, BothDocumentsCountTheSameFixes) {
    const RenderInput input = test::measured_render_input();
    // The number is taken from the full report by counting its printed fixes and is then looked
    // for in the leave-behind, so the test compares the documents with each other.
    const size_t printed = matches(markup(input), R"re((class="f-fix"))re").size();
    // Guards against a pattern that finds few or none, with which the comparison would prove
    // little.
    EXPECT_GT(printed, 11U);
    EXPECT_THAT(markup(input, {.leave_behind = true}),
                HasSubstr(fmt::format(">The first 3 of {} fixes, in order<", printed)));
}

/// What a piece of a document says, without its markup.
std::string text_of(std::string html) {
    // A tag becomes a space and not nothing, or the words of neighbouring cells would run
    // together. That is why expected texts below read "You :" with a gap. Entities such as &#39;
    // are left as they are.
    RE2::GlobalReplace(&html, "<[^>]*>", " ");
    return join(split_words(html), " ");
}

/// The text of one sheet of a leave-behind.
std::string sheet_text(const RenderInput& input, int sheet) {
    const std::string html = markup(input, {.leave_behind = true});
    // A sheet that is not there gives npos, and substr then throws, so asking for a missing sheet
    // fails the test.
    const size_t start = html.find(fmt::format(R"(data-sheet="{}")", sheet));
    // The search for the next marker starts 12 characters on, past the 11 of this sheet's own
    // "data-sheet=". For the last sheet nothing is found, and the huge length that results is cut
    // to the end of the document. Pieces of the tags at both cuts stay in the text, so look for
    // phrases inside it and do not compare it whole.
    return text_of(html.substr(start, html.find("data-sheet=", start + 12) - start));
}

// Wherever a document prints a count, large ones come in groups of three digits, as its money does.
TEST(Render, CountsAreWrittenAsPeopleReadThem) {
    RenderInput input = test::measured_render_input();
    input.sections.google_profile.review_count = 1234;
    input.sections.map_visibility.competitor_table.front().review_count = 56789;
    input.sections.content_seo.word_count = 1500;
    // The findings quote these counts in their sentences, so they have to be made again before the
    // new numbers can appear there.
    test::rescore(input);
    const std::string full = text_of(markup(input));
    const std::string leave_behind = text_of(markup(input, {.leave_behind = true}));
    for (const char* said : {"1,234 reviews vs top competitor&#39;s 56,789.", "Reviews 1,234",
                             "Coastline Family Dentistry 4.8 56,789", "Word count 1,500"}) {
        EXPECT_THAT(full, HasSubstr(said));
    }
    for (const char* said : {"with 4.8 stars from 56,789 reviews.", "Reviews 1,234 56,789"}) {
        EXPECT_THAT(leave_behind, HasSubstr(said));
    }
    for (const std::string& document : {full, leave_behind}) {
        // The bare digits must appear nowhere, which catches a count that was grouped in one place
        // and forgotten in another.
        EXPECT_THAT(document, Not(testing::ContainsRegex("1234|56789|1500")));
    }
}

TEST(Render, TheMapSheetSaysWhetherTheMapOrOnlyItsPictureIsMissing) {
    const std::string missing =
        "The map picture is missing from this report, so there is no map to show; the "
        "ranking figures below come straight from the scan.";
    // Measurements and picture vary independently. The sheet stays as long as it has either, and
    // the sentence about a missing picture belongs only where there are figures to go with it.
    const struct {
        const char* name;
        bool measured, pictured;
        std::vector<std::string> said, unsaid;
    } cases[] = {
        {"a map and its picture", true, true, {"Each dot is a spot", "You :"}, {missing}},
        {"a map whose picture was not saved",
         true,
         false,
         {missing, "You : about 6th on average, found at 41 of 49 spots", "Appears in 41 of 49 points (84%)",
          "Average position #6.4"},
         {"Each dot is a spot"}},
        {"a picture supplied for a scan without results",
         false,
         true,
         {"You : not measured in this scan"},
         {missing, "Appears in"}},
    };
    for (const auto& [name, measured, pictured, said, unsaid] : cases) {
        RenderInput input = test::measured_render_input();
        if (!measured) input.sections.map_visibility = {};
        // The picture is dropped apart from the section, which gives the case of a measured map
        // that has none.
        if (!pictured) input.assets.grid.reset();
        test::rescore(input);
        const std::string sheet = sheet_text(input, 2);
        for (const std::string& sentence : said) {
            EXPECT_THAT(sheet, HasSubstr(sentence)) << name;
        }
        for (const std::string& sentence : unsaid) {
            EXPECT_THAT(sheet, Not(HasSubstr(sentence))) << name;
        }
    }
}

// With neither a map nor a picture of one, the leave-behind prints no map sheet, says so on its first, and
// numbers the sheets that it prints as they are printed.
TEST(Render, ALeaveBehindWithoutAMapLeavesItsSheetOutAndSaysSoOnTheFirst) {
    const std::string left_out =
        "The map was not measured in this review: the scan holds no search results "
        "from any spot, so there is no map sheet.";
    RenderInput input = test::measured_render_input();
    input.sections.map_visibility = {};
    input.assets.grid.reset();
    test::rescore(input);

    // Compact sheets are named by their printed numbers. With the map's sheet gone, 2 and 3 are
    // the competitors and the close, and the mark for the last sheet lands on 3.
    const std::string html = markup(input, {.compact = {2, 3}, .leave_behind = true});
    EXPECT_THAT(matches(html, R"(class="sheet" data-sheet=(.*?)>)"),
                ElementsAre(R"("1")", R"("2" data-compact)", R"("3" data-compact data-last)"));
    EXPECT_THAT(sheet_text(input, 1), HasSubstr(left_out));
    EXPECT_THAT(sheet_text(input, 2),
                AllOf(HasSubstr("Who you're competing against"),
                      HasSubstr("No competitor could be compared: the map was not measured in this review."),
                      Not(HasSubstr("showed up"))));
    EXPECT_THAT(sheet_text(input, 3),
                AllOf(HasSubstr("What a follow-up covers"),
                      HasSubstr("on Google Maps could not be measured."), Not(HasSubstr("snapshot of how"))));
    // The closing tag limits this to the heading, so the same words elsewhere do not count.
    EXPECT_THAT(html, Not(HasSubstr("Where you show up on Google Maps</h2>")));
    EXPECT_THAT(matches(markup(input, {.omit = {"close"}, .leave_behind = true}),
                        R"(class="sheet" data-sheet=(.*?)>)"),
                ElementsAre(R"("1")", R"("2" data-last)"));

    // A picture alone brings the map's sheet back although nothing was measured, so the sentence
    // about its absence must go.
    input.assets.grid = test::complete_render_input().assets.grid;
    EXPECT_THAT(markup(input, {.leave_behind = true}), Not(HasSubstr(left_out)));
}

TEST(Render, TheLeaveBehindAsksToFixOnlyWhereItSaysWhomToAsk) {
    // The foot expected for each mix of contact details. Phone and address each bring a dot before
    // them, the name brings none, and with no detail at all the question itself is left out.
    const struct {
        std::optional<std::string> name, phone, url;
        const char* foot;
    } cases[] = {
        {"Alex Morgan", "(555) 010-2030", "https://northlight.example/",
         "Want this fixed? Alex Morgan &middot; (555) 010-2030 &middot; https://northlight.example/"},
        {std::nullopt, "(555) 010-2030", std::nullopt, "Want this fixed? &middot; (555) 010-2030"},
        {"Northlight Agency", std::nullopt, std::nullopt, "Want this fixed? Northlight Agency"},
        {std::nullopt, std::nullopt, std::nullopt, ""},
    };
    for (const auto& [name, phone, url, foot] : cases) {
        RenderInput input = test::measured_render_input();
        input.contact_name = name;
        input.contact_phone = phone;
        input.contact_url = url;
        const std::string sheet = sheet_text(input, 3);
        // The fine print begins at "Checked". Cutting there makes the comparison below exact:
        // nothing may stand between the contact line and the fine print.
        const std::string before_fine_print = sheet.substr(0, sheet.find(" Checked "));
        const size_t asked = before_fine_print.find("Want this fixed?");
        EXPECT_EQ(asked == std::string::npos ? "" : before_fine_print.substr(asked), foot) << foot;
    }
}

TEST(Render, SheetsAreMarkedCompactAndLast) {
    const auto sheets = [](const RenderOptions& options) {
        return matches(markup(test::measured_render_input(), options), R"(class="sheet" data-sheet=(.*?)>)");
    };
    // Sheet 4 carries both marks. With the close omitted below, the mark for the last sheet moves
    // to 3.
    EXPECT_THAT(sheets({.compact = {2, 4}, .leave_behind = true}),
                ElementsAre(R"("1")", R"("2" data-compact)", R"("3")", R"("4" data-compact data-last)"));
    EXPECT_THAT(sheets({.omit = {"close"}, .leave_behind = true}),
                ElementsAre(R"("1")", R"("2")", R"("3" data-last)"));
}

TEST(Render, WithoutItsFixPlanTheLeaveBehindFallsBackOnFailedChecks) {
    RenderInput input = test::complete_render_input();
    const std::string planned = markup(input, {.leave_behind = true});
    EXPECT_THAT(planned, HasSubstr(">Add the services you offer as categories.<"));
    // The fourth fix of the plan, one more than the sheet has room for.
    EXPECT_THAT(planned, Not(HasSubstr("Nobody can tap to call")));

    const std::string omitted = markup(input, {.omit = {"fix_plan"}, .leave_behind = true});
    EXPECT_THAT(omitted, HasSubstr(">The first 3 of 16 fixes, in order<"));
    input.extras.ai->fix_plan.reset();
    // Omitting the plan and never having had one must give the same document, character for
    // character.
    EXPECT_EQ(omitted, markup(input, {.leave_behind = true}));
}

// A sheet prints a fix whole, or up to the end of a sentence, but never cuts one.
TEST(Render, NoSheetCutsAFix) {
    RenderInput unplaced = test::measured_render_input();
    unplaced.sections = {.map_visibility = unplaced.sections.map_visibility};
    // The count and the percentage are stored separately, so both are set: 2 of 49 is 4.08
    // percent, printed as 4%.
    unplaced.sections.map_visibility.top3_count = 2;
    unplaced.sections.map_visibility.top3_pct = 2 * 100.0 / 49;
    test::rescore(unplaced);
    RenderInput wordiest = test::wordiest_render_input();
    // The added sentences make both texts longer than a card takes. The plan is read without a
    // check, so the sample must have one.
    wordiest.extras.ai->fix_plan->front().fix += " Then keep at it.";
    wordiest.extras.ai->fix_plan->front().effect += " Then more.";
    const std::string planned_fix = wordiest.extras.ai->fix_plan->front().fix;

    const struct {
        RenderInput input;
        std::string first_fix;
        std::string under_it;
    } cases[] = {
        {unplaced, "Top 3 in 4% of 49 grid points (2 of 49).",
         "Add your service city and exact categories to your Google Business Profile, keep posting weekly "
         "updates, and ask happy customers for reviews to reach the top 3 in more map searches."},
        {wordiest, planned_fix.substr(0, planned_fix.find(" Then")),
         wordiest.extras.ai->fix_plan->front().effect.substr(0, 220)},
    };
    for (const auto& [input, first_fix, under_it] : cases) {
        const std::string sheets = markup(input, {.leave_behind = true});
        // The closing tag right after the text proves that nothing follows it, and the check for
        // an ellipsis covers all the sheets.
        EXPECT_THAT(sheets, HasSubstr(fmt::format(R"(<p class="lb-card-lead">{}</p>)", first_fix)));
        EXPECT_THAT(sheets, HasSubstr(fmt::format(R"(<p class="lb-card-sub">{}</p>)", under_it)));
        EXPECT_THAT(sheets, Not(HasSubstr("…")));
    }
}

TEST(Render, TheLabelFollowsTheLastTextThatTheAssistantWrote) {
    // Lists the class names of the opening blocks in the order they are printed, which shows where
    // the label falls.
    const auto order = [](AiOverrides ai) {
        RenderInput input = test::measured_render_input();
        input.extras.ai = std::move(ai);
        return join(matches(markup(input, {.leave_behind = true}),
                            R"re(class="lb-(headline|lede|highlights|ai-label)")re"),
                    " ");
    };
    // With no text from the assistant there is no label, though the report still prints a lede of
    // its own.
    EXPECT_EQ(order({}), "headline lede");
    // The lede here is again the report's own, so the label comes before it, straight after the
    // headline.
    EXPECT_EQ(order({.headline = "h"}), "headline ai-label lede");
    // Each line of the summary is a paragraph, so two ledes come before the label.
    EXPECT_EQ(order({.headline = "h", .summary = "a\nb"}), "headline lede lede ai-label");
    EXPECT_EQ(order({.headline = "h", .summary = "a", .highlights = std::vector<std::string>{"a", "b"}}),
              "headline lede highlights ai-label");
}

}  // namespace
}  // namespace korvalune
