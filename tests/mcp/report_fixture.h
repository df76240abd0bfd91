#pragma once

#include "reports/model/scoring.h"
#include "support/mcp_calls.h"
#include "support/samples.h"

namespace korvalune::test {

/// The real core with one scan, and reports that are put into the store without being collected.
class ReportTools : public testing::Test {
protected:
    std::string queued_report(ReportKind kind = ReportKind::Prospect) {
        return must(app.db().insert_report_row({project.id, scan.id, "rival", "Rival", kind, scan.keyword,
                                                scan.grid_spacing_meters, scan.completed_at}))
            .id;
    }

    /// Its score is of an older version.
    std::string complete_report(ReportKind kind = ReportKind::Prospect, const ReportSections& sections = {}) {
        const std::string id = queued_report(kind);
        must(app.db().mark_report_collecting(id));
        must(app.db().complete_report(id, to_json_text(sections), to_json_text(compute_score(sections)), 1));
        return id;
    }

    Result<Json> call(const char* tool, const std::string& id, Json arguments = {}) {
        arguments.set("id", id);
        return call_tool(app, tool, arguments);
    }

    TestApp app;
    Project project = store_project(app.db());
    Scan scan = store_scan(app.db(), project, {{{.name = "Rival", .place_id = "rival"}}});
};

}  // namespace korvalune::test
