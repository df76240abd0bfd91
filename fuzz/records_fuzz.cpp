/*
 * Checks that distorted JSON is either refused or becomes a record that the program can work with.
 * The first target reads every text as several kinds of record and writes each one back; the
 * second puts stored sections and extras into a report, scores it and renders it.
 */
#include <gtest/gtest.h>

#include "base/text.h"
#include "fuzzer.h"
#include "models/settings.h"
#include "reports/render/render.h"
#include "scanner/dataforseo/task_result.h"
#include "support/results.h"
#include "support/sample_render_input.h"
#include "support/samples.h"

namespace korvalune::test {
namespace {

// The first writing is compared with the second, not with the input, which may differ from both in
// its spacing alone.
template <class T>
void expect_stable(const std::string& text) {
    const Result<T> record = from_json_text<T>(text);
    if (!record) return;
    const std::string written = to_json_text(*record);
    EXPECT_EQ(to_json_text(must(from_json_text<T>(written))), written);
}

TEST(Fuzz, Records) {
    const RenderInput report = complete_render_input();
    const Json task = json(R"({"id": "a", "status_code": 20000, "cost": 0.002, "result": [{"items": [
        {"type": "maps_search", "title": "Pipes", "rating": {"value": 4.5, "votes_count": 12},
         "url": "https://pipes.example/", "latitude": -31.9}]}]})");
    // Each text is tried as every kind, so a seed of one kind also tests how the readers of the
    // others refuse it.
    fuzz_json({sample_project(), AppSettings(), report.sections, report.extras, task},
              [](const std::string& text) {
                  expect_read_as_by_nlohmann(text);
                  expect_stable<Json>(text);
                  expect_stable<Project>(text);
                  expect_stable<AppSettings>(text);
                  expect_stable<ReportSections>(text);
                  expect_stable<ReportExtras>(text);
                  if (const auto read = from_json_text<dataforseo::SerpTask>(text))
                      task_to_point_result(*read, 0, "Pipes", 0);
              });
}

/// Whatever the reader lets into a report must be fit to score and to show.
TEST(Fuzz, StoredReports) {
    using Stored = std::pair<ReportSections, ReportExtras>;
    RenderInput report = complete_render_input();
    report.assets = {};
    fuzz_json({Stored(report.sections, report.extras)}, [&](const std::string& text) {
        const Result<Stored> stored = from_json_text<Stored>(text);
        if (!stored) return;
        // The report is shared by all rounds, so its score still belongs to the last input until
        // rescore() has run.
        std::tie(report.sections, report.extras) = *stored;
        rescore(report);
        EXPECT_LE(report.score.overall, 100);
        for (const CategoryScore& category : report.score.categories) {
            // A category without a score passes as 0.
            EXPECT_LE(category.score.value_or(0), 100) << to_json_text(category);
        }
        for (const bool leave_behind : {false, true}) {
            const std::string html = must(render_report_with(report, {.leave_behind = leave_behind}));
            // The mutator puts this very tag into texts, so it would show up here if a text
            // reached the page unescaped.
            EXPECT_FALSE(contains(html, "<script>"));
        }
    });
}

}  // namespace
}  // namespace korvalune::test
