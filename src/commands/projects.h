#pragma once

#include "commands/command.h"
#include "models/project.h"

namespace korvalune {

/// Creating, reading, changing and deleting projects, and the preview of a grid.
Commands project_commands();

Result<Project> create_project_impl(Database& db, CreateProjectInput input);
/// Replaces every editable field, and answers the project as it is then stored.
Result<Project> update_project_impl(Database& db, Project project);
/// With its scans, schedules and reports. Refused while one of its scans or reports is unfinished.
Result<> delete_project_impl(AppState& app, const std::string& id);

}  // namespace korvalune
