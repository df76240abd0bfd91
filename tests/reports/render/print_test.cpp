/*
 * Prints reports in a real browser and reads the PDFs back with command line tools, so that page
 * counts, text and the QR code are judged from the printed result. The Printing fixture holds the
 * browser; its helpers render or take HTML, load it as an offline page, settle the leave-behind's
 * sheets in that page and print it. The free helpers then turn the PDF into text, page numbers or
 * a scanned code. The Settling, PdfPages and FileUrl tests need no browser: they feed numbers,
 * strings and sample inputs straight to the functions that decide, word or count.
 */
#include "reports/render/print.h"

#include <gmock/gmock.h>

#include "base/child_process.h"
#include "base/text.h"
#include "reports/render/offline_page.h"
#include "support/http_stand_in.h"
#include "support/paths.h"
#include "support/pictures.h"
#include "support/results.h"
#include "support/sample_render_input.h"

namespace korvalune {
namespace {

using test::error_of;
using test::must;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;

// Used wherever the leave-behind is wanted; default options, written {} in the tests below, give
// the full report instead.
const RenderOptions leave_behind{.leave_behind = true};

// Feeds the input to the tool's standard input and returns what it prints. A tool that is not on
// the path makes value() throw, so the test fails instead of being skipped.
std::string run_tool(std::string_view name, std::vector<std::string> arguments, std::string_view input) {
    // The output has to hold a whole page picture as well as text, hence a limit far above what
    // pdftotext needs.
    constexpr size_t max_output = 50'000'000;
    return must(run_filter({find_on_path(name).value(), std::move(arguments)}, input, max_output,
                           deadline_in(std::chrono::minutes(2))));
}

/// The selectable text of one page, on one line.
std::string page_text(std::string_view pdf, int page) {
    // The same number as first and last page limits pdftotext to one page; the two dashes make it
    // read standard input and write standard output. Splitting into words and joining them with
    // single spaces lets a phrase match wherever the layout broke its line.
    const std::string number = std::to_string(page);
    return join(split_words(run_tool("pdftotext", {"-f", number, "-l", number, "-", "-"}, pdf)), " ");
}

/// The numbers of the pages whose text holds the words.
std::vector<int> pages_with(std::string_view pdf, std::string_view words) {
    std::vector<int> pages;
    // Pages count from 1, as the tools count them. A PDF whose pages cannot be counted is taken as
    // having none, so an empty answer does not by itself prove that there was anything to search.
    // The tool runs once for each page.
    for (int page = 1; page <= static_cast<int>(count_pdf_pages(pdf).value_or(0)); ++page) {
        if (contains(page_text(pdf, page), words)) pages.push_back(page);
    }
    return pages;
}

/// A report as collection stores it: its grid pictures as wide as they are put into the page, 4:3.
RenderInput with_pictures(RenderInput input) {
    // The pictures fill the members by position, so their order here must follow the order in
    // which the assets are declared. The input is a copy, and the caller's stays without these
    // pictures.
    input.assets = {test::plain_picture(".png", 1200, 900, {30, 150, 80}),
                    test::plain_picture(".png", 1200, 900, {150, 30, 60}),
                    test::plain_picture(".jpg", 1280, 800), test::plain_picture(".jpg", 390, 844)};
    return input;
}

/// The QR code on the last page, where the close stands.
std::string scan_qr_code(std::string_view pdf) {
    // zbarimg is given a path, not piped bytes, so the page goes through a file first. At 120 dots
    // per inch a letter page becomes 1020 by 1320 pixels. The result is compared whole with a URL,
    // so neither a symbol type nor a line ending may remain in it.
    const fs::path picture = test::temporary() / "page.png";
    const std::string last = std::to_string(count_pdf_pages(pdf).value_or(0));
    must(write_file(picture, run_tool("pdftoppm", {"-png", "-f", last, "-l", last, "-r", "120", "-"}, pdf)));
    return run_tool("zbarimg", {"--quiet", "--raw", "--oneshot", picture}, "");
}

// GoogleTest builds a new fixture for each test, so each has its own browser, and a test may shut
// it down without harm to the next.
class Printing : public testing::Test {
protected:
    /// The leave-behind's sheets settled, and printed from the page in which they were.
    std::pair<SettledSheets, std::string> settle_and_print(const RenderInput& input) {
        const std::string html = must(render_report_with(input, leave_behind));
        OfflinePage report = must(load_report(browser, html));
        // Settling works on the open page, and print_pdf then prints that same page. Printed
        // before it, the sheets would come out as they were first rendered. The HTML is passed
        // along because the settled result carries HTML too.
        SettledSheets settled = must(settle_sheets(report, input, leave_behind, html));
        return {std::move(settled), must(print_pdf(report))};
    }

    // For HTML that needs no settling: the full report, or a leave-behind that was settled before.
    std::string print(std::string_view html) {
        OfflinePage report = must(load_report(browser, html));
        return must(print_pdf(report));
    }

    BrowserManager browser = must(BrowserManager::launch(print_role, std::nullopt, {}));
};

TEST_F(Printing, LeaveBehindIsFourLetterPagesWithTextAndAQrCode) {
    RenderInput input = test::complete_render_input();
    // The tags must come out as characters on paper. Taken as markup they would vanish, and the
    // page would read "Harbour Dental & Co".
    input.meta.business_name = "Harbour <b>Dental</b> & Co";
    const auto [settled, pdf] = settle_and_print(input);
    EXPECT_THAT(settled.compacted, IsEmpty());
    EXPECT_THAT(settled.overflow, IsEmpty());

    EXPECT_EQ(count_pdf_pages(pdf), 4U);
    // Letter paper at 72 points to the inch: 8.5 × 72 = 612 and 11 × 72 = 792.
    EXPECT_THAT(run_tool("pdfinfo", {"-"}, pdf), HasSubstr("612 x 792 pts"));
    EXPECT_THAT(page_text(pdf, 1), HasSubstr("Harbour <b>Dental</b> & Co"));
    EXPECT_THAT(page_text(pdf, 3), HasSubstr("Browsers stop warning your visitors."));
    EXPECT_EQ(scan_qr_code(pdf), "https://northlight.example/review");

    // With nothing in the input, sheets are dropped and not printed blank: two pages remain of the
    // four.
    EXPECT_EQ(count_pdf_pages(settle_and_print(test::empty_render_input()).second), 2U);
}

// Without a map to show, the map's sheet is left out: the sheets are measured, numbered and printed without
// it.
TEST_F(Printing, ALeaveBehindWithoutAMapHasNoMapSheet) {
    // Both the measurements and the pictures have to go, since a picture alone is enough to keep
    // the map's sheet. The new score comes last because it must match the sections as they now
    // are.
    RenderInput input = test::complete_render_input();
    input.sections.map_visibility = {};
    input.assets.grid.reset();
    input.assets.competitor_grid.reset();
    test::rescore(input);
    const std::string html = must(render_report_with(input, leave_behind));
    {
        // This page is only measured, and the block closes it before settle_and_print opens
        // another. The numbers must run on without a gap: 1, 2, 3 and not 1, 3, 4.
        OfflinePage report = must(load_report(browser, html));
        std::vector<uint8_t> numbers;
        for (const SheetMeasure& measure : must(measure_sheets(report.page, html))) {
            numbers.push_back(measure.sheet);
        }
        EXPECT_THAT(numbers, ElementsAre(1, 2, 3));
    }

    const auto [settled, pdf] = settle_and_print(input);
    // Compared as JSON text, so that a failure shows the warnings themselves.
    EXPECT_EQ(to_json_text(settled.overflow), "[]");
    EXPECT_EQ(count_pdf_pages(pdf), 3U);
    EXPECT_THAT(page_text(pdf, 1), HasSubstr("The map was not measured in this review"));
    // On page 3 when there is a map; with the map's sheet gone it moves up to page 2.
    EXPECT_THAT(page_text(pdf, 2), HasSubstr("Browsers stop warning your visitors."));
    EXPECT_THAT(pages_with(pdf, "Where you show up"), IsEmpty());
    EXPECT_EQ(scan_qr_code(pdf), "https://northlight.example/review");
}

// Without its picture the map's sheet still shows where the business stands, on the sheet and within it.
TEST_F(Printing, AMapWithoutItsPictureLeavesItsFiguresOnItsSheet) {
    RenderInput input = test::complete_render_input();
    // Only the picture goes. The measured section stays, so the score still holds and the sheet
    // keeps its figures.
    input.assets.grid.reset();
    const auto [settled, pdf] = settle_and_print(input);
    EXPECT_EQ(to_json_text(settled.overflow), "[]");
    const std::string sheet = page_text(pdf, 2);
    EXPECT_THAT(sheet, HasSubstr("The map picture is missing from this report"));
    EXPECT_THAT(sheet, HasSubstr("You: about 6th on average, found at 41 of 49 spots"));
    EXPECT_THAT(sheet, HasSubstr("Top 3 in"));
}

TEST_F(Printing, TheLongestTextsAllowedFitOnceCompacted) {
    const RenderInput input = test::wordiest_render_input();
    const auto [settled, pdf] = settle_and_print(input);
    // Sheets 1 and 3 must have needed compacting; others may have as well. The empty overflow
    // below shows that compacting was enough.
    EXPECT_THAT(settled.compacted, testing::IsSupersetOf({1, 3}));
    EXPECT_EQ(to_json_text(settled.overflow), "[]");

    EXPECT_THAT(page_text(pdf, 3), HasSubstr("(SIL Open Font License 1.1)"));
    EXPECT_EQ(scan_qr_code(pdf), input.contact_url);
    // Compacted in the page, the sheets print as the settled HTML does when it is loaded afresh.
    EXPECT_EQ(page_text(print(settled.html), 3), page_text(pdf, 3));
}

TEST_F(Printing, WhatCompactingCannotFitIsReported) {
    RenderInput input = test::complete_render_input();
    // Each line of the summary becomes a paragraph of its own, so sixty short lines are too tall
    // for the sheet even when it is compacted.
    input.extras.ai->summary = join(std::vector<std::string>(60, "A line."), "\n");
    const SettledSheets settled = settle_and_print(input).first;
    // Sheet 1 is compacted although that does not save it, and the sheets that fit are left alone.
    // What still runs over is then turned into the error.
    EXPECT_THAT(settled.compacted, ElementsAre(1));
    EXPECT_THAT(error_of(check_footers(settled.overflow, ExportFormat::Pdf, "x.pdf")),
                StartsWith("Sheet 1 runs "));
}

TEST_F(Printing, AnUnsoundMeasurementFailsAndLeavesNoFile) {
    // The space, the percent sign, the hash and the accented letter each need escaping in a file
    // URL. Unescaped, the hash would start a fragment and cut the path short.
    const fs::path folder = test::temporary() / "new 100% #é";
    // The first sheet has no number, so its measure has the wrong shape. The second HTML has two
    // data-sheet markers, but one of them sits on an element that is not a sheet, so the page
    // reports 1 against 2. The third breaks a function that the measuring script calls.
    const std::pair<const char*, const char*> cases[] = {
        {R"(<div class="sheet"></div>)", "sheet measures: unexpected shape"},
        {R"(<div class="sheet" data-sheet="1"><img src="data:,broken"></div><p data-sheet="2">)",
         "torn sheet measurement: the HTML has 2 data-sheet marker(s) but the page reported 1"},
        {"<script>Array.from = null</script>", "sheet measurement JS threw: "},
    };
    for (const auto& [html, reason] : cases) {
        {
            // The page lives only inside this block. Its end must clear the folder, so the folder
            // is checked after the block and not within it.
            OfflinePage report = must(load_offline_page(browser, folder, html));
            EXPECT_THAT(error_of(measure_sheets(report.page, html)),
                        StartsWith(std::string("report chrome print params invalid: ") + reason));
        }
        EXPECT_TRUE(fs::is_empty(folder));
    }
    // /dev/null is not a directory, so no folder can be made beneath it, and the failure is one of
    // files and not of the browser.
    EXPECT_THAT(error_of(load_offline_page(browser, "/dev/null/folder", "")),
                StartsWith("report render io error: "));

    {
        OfflinePage report = must(load_offline_page(browser, folder, ""));
        // The browser goes away while a page is still open. Printing must then fail with an error,
        // and the page's end must still clear the folder. This part stays last because the
        // fixture's browser cannot be used after it.
        browser.shutdown("test");
        EXPECT_THAT(error_of(print_pdf(report)),
                    StartsWith("report PDF print failed: report chrome print error: "));
    }
    EXPECT_THAT(error_of(load_offline_page(browser, folder, "")), StartsWith("report chrome print error: "));
    EXPECT_TRUE(fs::is_empty(folder));
}

TEST_F(Printing, AReportLoadsNothingFromTheNetwork) {
    // The server would answer any request, so a count of zero cannot come from a refusal on its
    // side.
    const test::HttpStandIn host([](const test::StandInRequest&) { return test::StandInReply{.body = "x"}; });
    // Four ways to reach out: an early connection, a stylesheet, an image and a socket. The second
    // argument is the same address with the socket scheme.
    const std::string html = fmt::format(R"(<link rel="preconnect" href="{0}">
        <link rel="stylesheet" href="{0}/style.css"><div class="sheet" data-sheet="1"><img src="{0}/logo.png">
        <script>new WebSocket('{1}/socket')</script></div>)",
                                         host.url(), replace_all(host.url(), "http:", "ws:"));
    OfflinePage report = must(load_report(browser, html));
    must(measure_sheets(report.page, html));
    EXPECT_THAT(must(print_pdf(report)), StartsWith("%PDF"));
    // Connections are counted, not requests, because a preconnect may open one without asking for
    // anything. The count is read after measuring and printing, so whatever either of them sets
    // off is included.
    EXPECT_EQ(host.connections(), 0u);
}

TEST_F(Printing, AFullReportKeepsEachHeadingWithWhatItHeadsAndLeavesNoSheetToItsEnding) {
    // Takes and returns a copy, so the sample given to it keeps its contact.
    const auto without_contact = [](RenderInput input) {
        input.contact_name = input.contact_phone = input.contact_url = std::nullopt;
        return input;
    };
    RenderInput planned = without_contact(test::complete_render_input());
    // Five fixes and nothing after them but the ending, since the market and money blocks are
    // removed below.
    planned.extras.ai->fix_plan =
        std::vector(5, FixItem{"A gap to close", "Close it this way", "More calls"});
    planned.extras.market.reset();
    planned.extras.money.reset();
    RenderInput only_the_map = without_contact(test::measured_render_input());
    // The right side is built in full before it is assigned, so reading the sections that are
    // being replaced is sound. Members not named here start out empty, as if unmeasured.
    only_the_map.sections = {.map_visibility = only_the_map.sections.map_visibility,
                             .google_profile = only_the_map.sections.google_profile};
    test::rescore(only_the_map);

    const std::pair<const char*, RenderInput> reports[] = {
        {"every extra and a contact", test::complete_render_input()},
        {"a fix plan of five and no contact", planned},
        {"the map and the profile alone", only_the_map},
    };
    for (const auto& [name, input] : reports) {
        SCOPED_TRACE(name);
        const std::string pdf = print(must(render_report_with(with_pictures(input), {})));
        // Both maps under their heading.
        const std::vector<int> maps = pages_with(pdf, "You — ");
        // Exactly one page, and not the first. It is an assertion because maps[0] is read next,
        // which an empty list would not allow.
        ASSERT_THAT(maps, ElementsAre(testing::Gt(1)));
        // The page opens with the section's score and heading, so neither is left behind at the
        // foot of the page before.
        EXPECT_THAT(page_text(pdf, maps[0]), StartsWith("34 /100 Map Visibility"));
        EXPECT_EQ(pages_with(pdf, "Coastline Family Dentistry — "), maps);
        // The methodology is printed whole, on the page that ends the report, and not by itself.
        const std::vector<int> closing = pages_with(pdf, "Methodology: the overall score");
        // The opening words of the methodology stand on the last page alone, and the check below
        // asks the same of its closing words, so it cannot be split between pages.
        ASSERT_THAT(closing, ElementsAre(count_pdf_pages(pdf)));
        EXPECT_EQ(pages_with(pdf, "can change as listings and the website change."), closing);
        const std::string last_page = page_text(pdf, closing[0]);
        // What precedes the word is the first piece of the split. At least five words there mean
        // that the page also carries something else.
        EXPECT_GE(split_words(split(last_page, "Methodology:").front()).size(), 5U);
    }
}

// A business's own page can be in any script; each is drawn in a font of its own, not as empty boxes, and
// printed as text.
TEST_F(Printing, EveryScriptThatBusinessesWriteInPrints) {
    const std::pair<const char*, const char*> scripts[] = {
        {"Bengali", "ঢাকা দন্ত চিকিৎসা"}, {"Devanagari", "दंत चिकित्सा"}, {"Thai", "คลินิกทันตกรรม"},
        {"Hebrew", "מרפאת שיניים"},      {"Arabic", "عيادة طبيب"},     {"Cyrillic", "Стоматология"},
        {"Greek", "Οδοντιατρείο"},       {"Chinese", "牙科诊所"},      {"Japanese", "はいしゃ歯科"},
        {"Korean", "치과 병원"},
    };
    // Drawn in the font of the page's own table, a text without glyphs looks like as many unassigned
    // characters.
    constexpr std::string_view drawn_as_boxes = R"js(((text) => {
      const cell = Array.from(document.querySelectorAll("td")).find((td) => td.textContent.includes(text));
      if (!cell) return "not on the page";
      const draw = (what) => {
        const canvas = document.createElement("canvas");
        canvas.width = 600;
        canvas.height = 60;
        const context = canvas.getContext("2d");
        context.font = getComputedStyle(cell).font;
        context.fillText(what, 4, 40);
        return Array.from(context.getImageData(0, 0, 600, 60).data).join();
      };
      return draw(text) === draw("\u0378".repeat(Array.from(text).length)) ? "boxes" : "glyphs";
    }))js";
    RenderInput input = test::measured_render_input();
    for (const auto& [script, text] : scripts) {
        // The probe looks for the text in a table cell and draws it in that cell's own font, so
        // the text has to reach a field that the report prints in a table.
        input.sections.content_seo.title = text;
        input.sections.content_seo.h1_text = text;
        OfflinePage report = must(load_report(browser, must(render_report_with(input, {}))));
        // A JSON string is also a valid JavaScript literal, so quoting the text this way passes it
        // to the function unchanged.
        const std::string call = fmt::format("{}({})", drawn_as_boxes, to_json_text(Json(std::string(text))));
        // Three answers are possible, "not on the page" among them, so a missing cell is not taken
        // for a pass. An answer that is not text becomes an empty string and fails too.
        EXPECT_EQ(must(report.page.evaluate(call)).as_text().value_or(""), "glyphs") << script;
        const std::string pdf = must(print_pdf(report));
        // The canvas shows that glyphs exist; this shows that the PDF gives the same characters
        // back as text.
        EXPECT_FALSE(pages_with(pdf, text).empty()) << script;
    }
}

// A section that fits on a sheet is printed on one, its table with it; the close follows on the sheet before
// where it fits there, and names the contact once.
TEST_F(Printing, AFullReportKeepsASectionWithItsTableAndTheCloseWithWhatComesBefore) {
    RenderInput planned = test::complete_render_input();
    planned.extras.ai->fix_plan =
        std::vector(3, FixItem{"A gap to close", "Close it this way", "More calls"});
    RenderInput short_one = test::measured_render_input();
    short_one.sections = {.map_visibility = short_one.sections.map_visibility,
                          .google_profile = short_one.sections.google_profile};
    test::rescore(short_one);
    // close_fits says whether the close is expected to share the last page with what comes before
    // it, which holds for the short report alone.
    const struct {
        const char* name;
        RenderInput input;
        bool close_fits;
    } reports[] = {
        {"every extra and a contact", test::complete_render_input(), false},
        {"a short fix plan", planned, false},
        {"no extras", test::measured_render_input(), false},
        {"a short report", short_one, true},
    };
    for (const auto& [name, input, close_fits] : reports) {
        SCOPED_TRACE(name);
        const std::string pdf = print(must(render_report_with(with_pictures(input), {})));
        const int last = static_cast<int>(count_pdf_pages(pdf).value_or(0));
        for (const auto& [heading, first_row, last_row] :
             {std::tuple{"Trust & Security", "Loads over HTTPS No", "DMARC email record No"},
              std::tuple{"AI Readiness", "AI crawlers allowed by robots.txt Yes", "llms.txt published No"}}) {
            // The score before the name and the space after it pick out headings, so a mere
            // mention of the area elsewhere is not counted.
            const std::vector<int> pages = pages_with(pdf, fmt::format("/100 {} ", heading));
            // A report may lack the section, as the short one does, and then there is nothing to
            // keep together.
            if (pages.empty()) continue;
            // The heading may be found on more than one page, so the last is taken as the
            // section's own: for pages 1 and 4, both rows must be on page 4 and nowhere else.
            EXPECT_THAT(pages_with(pdf, first_row), ElementsAre(pages.back())) << heading;
            EXPECT_THAT(pages_with(pdf, last_row), ElementsAre(pages.back())) << heading;
        }
        ASSERT_THAT(pages_with(pdf, "Want to know more?"), ElementsAre(last));
        const std::string last_page = page_text(pdf, last);
        const size_t words_before = split_words(split(last_page, "Want to know more?").front()).size();
        // More than ten words before the close count as content from the section before it; up to
        // ten are taken to mean that the close has the page to itself.
        EXPECT_EQ(words_before > 10, close_fits) << words_before;
        // One mention splits the page into two pieces. The name is read without a check, so a
        // report added to this list needs a contact.
        EXPECT_EQ(split(last_page, *input.contact_name).size(), 2U) << last_page;
    }
}

TEST_F(Printing, OnAScreenEachMapOfTheFullReportTakesTheColumnsWidth) {
    // The column is what is left of the sheet's inner width once its side padding is taken off,
    // which is the most that a map could fill.
    constexpr std::string_view measuring = R"js((() => {
      const column = document.querySelector("main.sheet");
      const padding = getComputedStyle(column);
      return {
        column: column.clientWidth - parseFloat(padding.paddingLeft) - parseFloat(padding.paddingRight),
        maps: Array.from(document.querySelectorAll("#you-vs-leader img"), (map) => {
          const { width, top, bottom } = map.getBoundingClientRect();
          return { width, top, bottom };
        }),
      };
    })())js";
    const RenderInput input = with_pictures(test::complete_render_input());
    OfflinePage report = must(load_report(browser, must(render_report_with(input, {}))));
    // Must come before measuring, which reads the layout as it is at that moment and has to find
    // the screen styles applied.
    must(report.page.call("Emulation.setEmulatedMedia", Json::object({{"media", "screen"}})));
    const Json measured = must(report.page.evaluate(measuring));

    const double column = measured["column"].as_number().value();
    // A lower bound on the column itself; without it, two narrow maps in a narrow column would
    // pass.
    EXPECT_GE(column, 780);
    const Json::Array& maps = measured["maps"].items();
    ASSERT_EQ(maps.size(), 2U);
    for (const Json& map : maps) {
        // All but the padding and border of its card.
        EXPECT_GE(map["width"].as_number().value(), column - 20);
    }
    // The second map starts below the end of the first, so they are stacked and not side by side.
    EXPECT_GT(maps[1]["top"].as_number().value(), maps[0]["bottom"].as_number().value());
}

// Two pixels of height and eight of width are forgiven. Sheet 2 is over by exactly 2 and 8 and
// passes. Sheet 3 runs 1058 - 1055 = 3 past, reported as 1, and 825 - 816 = 9 too wide. Sheet 1 is
// over by 45, reported as 43. On sheet 4, adding the tolerance to the largest number would wrap
// round to 1 and raise a false warning.
TEST(Settling, CountsOnlyWhatIsBeyondTheTolerance) {
    const SheetMeasure measures[] = {{3, 1058, 1055, 825, 816},
                                     {2, 1057, 1055, 824, 816},
                                     {1, 1100, 1055, 816, 816},
                                     {4, UINT32_MAX, UINT32_MAX, 0, 0}};
    // The sheets to compact come in ascending order whatever the order of the measures, while the
    // warnings keep the measures' order, those for height before those for width.
    EXPECT_THAT(decide_compact(measures), ElementsAre(1, 3));
    EXPECT_EQ(
        to_json_text(overflow_warnings(measures)),
        R"([{"sheet":3,"over_px":1,"message":"Sheet 3 runs 1px past the page; shorten its text."},)"
        R"({"sheet":1,"over_px":43,"message":"Sheet 1 runs 43px past the page; shorten its text."},)"
        R"({"sheet":3,"over_px":0,"message":"Sheet 3 content runs past the right edge; shorten the longest word or link."}])");
}

TEST(Settling, AClippedFooterIsRefusedWithWhatBecameOfTheFile) {
    // 48 pixels still pass and 49 do not. Sheet 2 is named as the first past the limit, although
    // sheet 3 runs over by far more.
    const std::vector<SheetOverflow> overflow{{1, 48}, {2, 49}, {3, 300}};
    const fs::path file = test::temporary() / "report";
    const std::string start =
        "Sheet 2 runs 49px past the page, clipping the contact block at the bottom of the sheet";
    const std::string end = " Shorten that sheet's copy with report_set_section and render again.";

    EXPECT_TRUE(check_footers(std::span(overflow).first(1), ExportFormat::Pdf, file));
    EXPECT_EQ(
        error_of(check_footers(overflow, ExportFormat::Html, file)),
        start + ". The HTML file was still written to " + file.string() + ", but treat it as a draft." + end);
    // Nothing exists at the path yet. The earlier file is written only after this check, because
    // its presence changes how the message ends.
    EXPECT_EQ(error_of(check_footers(overflow, ExportFormat::Pdf, file)),
              start + ", so no new PDF was written to " + file.string() + "." + end);
    must(write_file(file, "earlier"));
    EXPECT_THAT(error_of(check_footers(overflow, ExportFormat::Pdf, file)),
                testing::EndsWith(
                    ". A file already exists there from an earlier export; it was left untouched." + end));
}

// Whatever the cards are drawn from, the plan or the checks, the answer names each one left out, and counts
// the fixes as the full report prints them: the warnings that come with advice among them.
TEST(Settling, EveryFixThatTheSheetsLeaveOutIsNamed) {
    const RenderInput planned = test::complete_render_input();
    const RenderInput unplanned = test::measured_render_input();
    // The list starts at 4 because the first three fixes have their place on the sheet: 16 fixes
    // less 3 leave these 13.
    const std::vector<std::string> failed_checks{
        R"(4 of the checks with a fix ("63 reviews vs top competitor's 412."))",
        R"(5 of the checks with a fix ("Only 1 category listed."))",
        R"(6 of the checks with a fix ("LocalBusiness structured data"))",
        R"(7 of the checks with a fix ("DMARC email record"))",
        R"(8 of the checks with a fix ("llms.txt for AI assistants"))",
        R"(9 of the checks with a fix ("Machine readable structured data"))",
        R"(10 of the checks with a fix ("Ad or retargeting pixel"))",
        R"(11 of the checks with a fix ("Profile has no description."))",
        R"(12 of the checks with a fix ("Grid coverage"))",
        R"(13 of the checks with a fix ("Top 3 map presence"))",
        R"(14 of the checks with a fix ("Average map rank"))",
        R"(15 of the checks with a fix ("Page text content depth"))",
        R"(16 of the checks with a fix ("Server response time"))",
    };
    // Without a map, the fixes are on the second sheet.
    RenderInput mapless = test::complete_render_input();
    // No new score is needed: the cards come from the plan, and the change only moves them from
    // sheet 3 to sheet 2.
    mapless.sections.map_visibility = {};
    mapless.assets.grid.reset();
    // The inputs are held by reference to the samples above. The sheet is 3 unless a case says
    // otherwise, and the full report expects no notes since it prints every fix.
    const struct {
        const RenderInput& input;
        RenderOptions options;
        std::vector<std::string> named;
        uint8_t sheet = 3;
    } cases[] = {
        {planned, leave_behind, {R"(4 of the fix plan ("Nobody can tap to call"))"}},
        {planned, {.omit = {"fix_plan"}, .leave_behind = true}, failed_checks},
        {unplanned, leave_behind, failed_checks},
        {unplanned, {}, {}},
        {mapless, leave_behind, {R"(4 of the fix plan ("Nobody can tap to call"))"}, 2},
    };
    for (const auto& [input, options, named, sheet] : cases) {
        std::vector<std::string> expected;
        for (const std::string& fix : named) {
            expected.push_back(
                fmt::format("Sheet {} leaves out fix {}: the leave-behind has room for 3 fixes, "
                            "and the full report prints them all.",
                            sheet, fix));
        }
        std::vector<std::string> messages;
        for (const SheetOverflow& note : left_out_fixes(input, options)) {
            // Nothing runs over here; the overflow record merely carries the message, so its pixel
            // count is zero.
            EXPECT_EQ(std::pair(note.sheet, note.over_px), std::pair(sheet, 0u));
            messages.push_back(note.message);
        }
        EXPECT_EQ(messages, expected) << to_json_text(options.omit);
    }
}

TEST(PdfPages, OnlyPageObjectsCount) {
    // Of the four candidates two count, the one before a line break and the one before a bracket.
    // The first names the page tree, and the last ends the text with no character after it to show
    // that the name is complete.
    EXPECT_EQ(count_pdf_pages("/Type /Pages /Type /Page\n/Type /Page>> /Type /Page"), 2U);
    // Finding none gives no value instead of zero, which is why the helpers above supply a 0
    // themselves.
    EXPECT_EQ(count_pdf_pages("/Type/Page "), std::nullopt);
}

TEST(FileUrl, EscapesAllButSeparators) {
    // The percent sign is escaped as well, so the name's own %2F becomes %252F and is not read
    // back as a separator. The accented letter is written as its two UTF-8 bytes.
    EXPECT_EQ(file_url("/Users/a b/é%2F.html"), "file:///Users/a%20b/%C3%A9%252F.html");
    // Backslashes become slashes, the drive keeps its colon, and a third slash goes in before it.
    EXPECT_EQ(file_url(R"(C:\r\x.html)"), "file:///C:/r/x.html");
}

}  // namespace
}  // namespace korvalune
