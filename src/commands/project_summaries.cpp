#include "commands/project_summaries.h"

#include <unordered_map>

#include "base/mean.h"
#include "db/database.h"

namespace korvalune {
namespace {

struct ProjectSummary {
    std::string project_id;
    std::optional<double> avg_rank;    ///< Over its keywords, of each one's newest scan.
    std::optional<double> avg_change;  ///< Since the scan before that; below 0 is better.
    std::optional<std::string> last_scan_at;
    std::optional<std::string> next_run_at;

    static Record<ProjectSummary> record();
};

Record<ProjectSummary> ProjectSummary::record() {
    return {"ProjectSummary",
            {
                field("project_id", &ProjectSummary::project_id),
                field("avg_rank", &ProjectSummary::avg_rank),
                field("avg_change", &ProjectSummary::avg_change),
                field("last_scan_at", &ProjectSummary::last_scan_at),
                field("next_run_at", &ProjectSummary::next_run_at),
            }};
}

/// What the scans and schedules say about one project.
struct Activity {
    std::unordered_map<std::string_view, std::vector<double>> averages_by_keyword;  ///< Newest first.
    std::optional<std::string> last_scan_at;
    std::optional<std::string> next_run_at;
};

ProjectSummary summarize(const Project& project, const Activity& activity) {
    Mean rank;
    Mean change;
    for (const std::string& keyword : project.keywords) {
        const auto found = activity.averages_by_keyword.find(keyword);
        if (found == activity.averages_by_keyword.end()) continue;
        const std::vector<double>& averages = found->second;
        rank.add(averages[0]);
        if (averages.size() > 1) change.add(averages[0] - averages[1]);
    }
    return {project.id, rank.value(), change.value(), activity.last_scan_at, activity.next_run_at};
}

std::vector<ProjectSummary> summarize_projects(const std::vector<Project>& projects,
                                               const std::vector<CompletedScanRank>& scans,
                                               const std::vector<Schedule>& schedules) {
    std::unordered_map<std::string_view, Activity> activities;
    for (const CompletedScanRank& scan : scans) {
        Activity& activity = activities[scan.project_id];
        if (scan.completed_at > activity.last_scan_at) activity.last_scan_at = scan.completed_at;
        if (scan.avg_rank) activity.averages_by_keyword[scan.keyword].push_back(*scan.avg_rank);
    }
    for (const Schedule& schedule : schedules) {
        if (!schedule.enabled || !schedule.next_run_at) continue;
        std::optional<std::string>& earliest = activities[schedule.project_id].next_run_at;
        if (!earliest || schedule.next_run_at < earliest) earliest = schedule.next_run_at;
    }

    std::vector<ProjectSummary> summaries;
    for (const Project& project : projects) {
        summaries.push_back(summarize(project, activities[project.id]));
    }
    return summaries;
}

Result<std::vector<ProjectSummary>> get_project_summaries(Database& db) {
    const std::vector<Project> projects = TRY(db.get_projects());
    const std::vector<CompletedScanRank> scans = TRY(db.get_completed_scan_ranks());
    const std::vector<Schedule> schedules = TRY(db.get_schedules());
    return summarize_projects(projects, scans, schedules);
}

}  // namespace

Commands project_summary_commands() {
    return {command("get_project_summaries", get_project_summaries)};
}

}  // namespace korvalune
