/*
 * Takes one report from a stored project and scan through to completion, then exports it as a PDF
 * with a browser whose pages cannot start, and checks how the error text begins.
 */
#include "reports/pipeline/export.h"

#include "base/child_process.h"
#include "reports/model/scoring.h"
#include "support/paths.h"
#include "support/results.h"
#include "support/samples.h"

namespace korvalune::test {
namespace {

TEST(ReportExport, APrintThatFailsSaysSoOnce) {
    const std::unique_ptr<Database> db = open_database();
    const Project project = store_project(*db);
    const Scan scan = store_scan(*db, project, {});
    const std::string id = must(db->insert_report_row({project.id, scan.id, "own", "Perth Plumbing"})).id;
    must(db->mark_report_collecting(id));
    must(db->complete_report(id, to_json_text(ReportSections{}), to_json_text(compute_score({})), 2));

    // A Chrome none of whose pages can start.
    const fs::path chrome = home() / "chrome";
    // The script hands over to the real chromium through exec, and /bin/false as renderer prefix
    // makes each renderer process exit at once.
    must(write_file(chrome, fmt::format("#!/bin/sh\nexec {} --renderer-cmd-prefix=/bin/false \"$@\"\n",
                                        find_on_path("chromium").value().string())));
    fs::permissions(chrome, fs::perms::owner_all);
    must(db->update_settings({.chrome_path = chrome.string()}));

    const Folders folders{.data = home() / "data", .downloads = home()};
    // StartsWith fixes the two leading phrases and their order; what follows the last colon is
    // left open.
    EXPECT_THAT(error_of(export_report_impl(*db, folders, {.report_id = id, .format = "pdf"}, {})),
                testing::StartsWith("report PDF print failed: report chrome print error: "));
}

}  // namespace
}  // namespace korvalune::test
