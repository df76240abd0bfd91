#include "commands/projects.h"

#include <cmath>
#include <set>

#include "base/log.h"
#include "base/random.h"
#include "base/text.h"
#include "db/database.h"
#include "ranking/grid.h"
#include "reports/pipeline/assets.h"
#include "scanner/scan_engine.h"

namespace korvalune {
namespace {

constexpr double default_spacing_meters = 1000;

// Each is false for a number that is not finite.
bool is_valid_latitude(double degrees) {
    return std::abs(degrees) <= 90;
}
bool is_valid_longitude(double degrees) {
    return std::abs(degrees) <= 180;
}
bool is_valid_spacing(double meters) {
    return meters > 0 && meters <= 5000;
}

bool is_valid_grid_size(int32_t size) {
    return size == 3 || size == 5 || size == 7 || size == 9;
}

std::vector<std::string> normalize_keywords(const std::vector<std::string>& keywords) {
    std::vector<std::string> kept;
    std::set<std::string_view> seen;
    for (const std::string& keyword : keywords) {
        const std::string_view trimmed = trim(keyword);
        if (!trimmed.empty() && seen.insert(trimmed).second) kept.emplace_back(trimmed);
    }
    return kept;
}

/// For a project whose keywords are normalised.
Result<> validate_project_fields(const Project& project) {
    const std::pair<bool, const char*> rules[] = {
        {non_blank(project.name) && non_blank(project.business_name),
         "Project name and business name are required"},
        {is_valid_latitude(project.latitude), "Latitude must be between -90 and 90"},
        {is_valid_longitude(project.longitude), "Longitude must be between -180 and 180"},
        {project.latitude != 0 || project.longitude != 0,
         "Set the business location: latitude and longitude are both 0"},
        {is_valid_grid_size(project.grid_size), "Grid size must be 3, 5, 7, or 9"},
        {is_valid_spacing(project.grid_spacing_meters), "Grid spacing must be between 0 and 5000 meters"},
        {!project.keywords.empty(), "At least one keyword is required"},
    };
    for (const auto& [holds, message] : rules) {
        if (!holds) return fail(message);
    }
    return {};
}

Result<std::optional<Project>> get_project(Database& db, const std::string& id) {
    return db.get_project(id);
}

Result<std::vector<Project>> get_projects(Database& db) {
    return db.get_projects();
}

std::vector<GridPoint> preview_grid(AppState&, double latitude, double longitude, int32_t size,
                                    double spacing_meters, GridShape shape) {
    const bool is_valid = is_valid_latitude(latitude) && is_valid_longitude(longitude) &&
                          is_valid_grid_size(size) && is_valid_spacing(spacing_meters);
    if (!is_valid) return {};
    return generate_grid(latitude, longitude, size, spacing_meters, shape);
}

}  // namespace

Result<Project> create_project_impl(Database& db, CreateProjectInput input) {
    const std::string now = now_rfc3339();
    const Project project{
        .id = new_uuid(),
        .name = std::move(input.name),
        .business_name = std::move(input.business_name),
        .address = std::move(input.address),
        .latitude = input.latitude,
        .longitude = input.longitude,
        .keywords = normalize_keywords(input.keywords),
        .grid_size = input.grid_size.value_or(db.get_settings().value_or(AppSettings{}).default_grid_size),
        .grid_spacing_meters = input.grid_spacing_meters.value_or(default_spacing_meters),
        .grid_shape = input.grid_shape.value_or(GridShape::Square),
        .kind = input.kind.value_or(ProjectKind::Client),
        .created_at = now,
        .updated_at = now,
    };
    TRY(validate_project_fields(project));
    TRY(db.create_project(project));
    db.log(LogCategory::Project, LogSeverity::Info, "project_created",
           fmt::format("Project '{}' created ({})", project.name, project.business_name));
    return project;
}

Result<Project> update_project_impl(Database& db, Project project) {
    project.keywords = normalize_keywords(project.keywords);
    project.updated_at = now_rfc3339();
    TRY(validate_project_fields(project));
    if (TRY(db.update_project(project))) {
        db.log(LogCategory::Project, LogSeverity::Info, "project_updated",
               fmt::format("Project '{}' updated", project.name));
    }
    std::optional<Project> stored = TRY(db.get_project(project.id));
    if (!stored) return fail("Project not found after update");
    return std::move(*stored);
}

Result<> delete_project_impl(AppState& app, const std::string& id) {
    if (app.engine.has_active_scan_of(id)) {
        return fail(
            "This project has a scan running or queued. Cancel the active scan(s) before deleting the project.");
    }
    // A project whose row cannot be read can still be deleted, under its id.
    const std::optional<Project> project = app.db.get_project(id).value_or(Project{.name = id});
    if (!project) return {};

    const std::vector<std::string> report_ids = TRY(app.db.delete_project_with_reports(id));
    for (const std::string& report_id : report_ids) {
        if (const Result<> removed = delete_report_assets(app.desktop.folders.data, report_id); !removed) {
            log_warning("[Project] Failed to remove report assets for {}: {}", report_id, removed.error());
        }
    }
    app.db.log(LogCategory::Project, LogSeverity::Info, "project_deleted",
               fmt::format("Project '{}' deleted", project->name));
    return {};
}

Commands project_commands() {
    return {
        command("create_project", create_project_impl, "input"),
        command("update_project", update_project_impl, "project"),
        command("delete_project", delete_project_impl, "id"),
        command("get_project", get_project, "id"),
        command("get_projects", get_projects),
        command("preview_grid", preview_grid, "latitude", "longitude", "gridSize", "gridSpacingMeters",
                "gridShape")
            .on_caller(),
    };
}

}  // namespace korvalune
