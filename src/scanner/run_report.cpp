/*
 * Runs one report job and records its failure, if any, in the log, the database and an event.
 * Exceptions from the runner are turned into errors, so they take the same path as a failure that
 * it returns.
 */
#include "scanner/run_report.h"

#include "base/log.h"
#include "scanner/events.h"

namespace korvalune {
namespace {

Result<> collect(const ReportRunner& runner, const ReportJob& job, const std::stop_token& quitting) {
    // Stays as it is when something other than a `std::exception` is thrown, as that has no
    // message to read.
    std::string thrown = "<non-string panic payload>";
    try {
        return runner(job, quitting);
    } catch (const std::exception& error) {
        thrown = error.what();
    } catch (...) {
    }
    print_diagnostic("[ReportQueue] Report {} panicked; worker continuing. Panic: {}", job.report_id, thrown);
    return fail("report collection panicked: {}", thrown);
}

}  // namespace

void run_report(const ScanServices& services, const ReportRunner& runner, const ReportJob& job,
                const std::stop_token& quitting) {
    const Result<> collected = collect(runner, job, quitting);
    // Quitting is no fault of the report's; the next start marks it as interrupted.
    if (collected || quitting.stop_requested()) return;

    const std::string& error = collected.error();
    print_diagnostic("[ReportQueue] Report {} failed: {}", job.report_id, error);
    // Neither a database error nor a refused update ends the function: the event and the log entry
    // below follow in both cases.
    if (const Result<bool> marked = services.db.fail_report(job.report_id, error); !marked) {
        print_diagnostic("[ReportQueue] Failed to persist failed status for {}: {}", job.report_id,
                         marked.error());
    } else if (!*marked) {
        print_diagnostic("[ReportQueue] Failed guard blocked for {} (already terminal)", job.report_id);
    }
    // Sent after the attempt to store the status, so a listener that reads the report on this
    // event finds the failure if it could be saved.
    services.events.emit_event("report-progress", ReportProgressEvent::failed(job.report_id, error));
    services.db.log(LogCategory::System, LogSeverity::Error, "report_failed",
                    fmt::format("Report failed: {}", error),
                    Json::object({{"error", error}, {"report_id", job.report_id}}));
}

}  // namespace korvalune
