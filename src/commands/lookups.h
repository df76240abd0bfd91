#pragma once

#include "db/database.h"

namespace korvalune {

/// The stored scan, or the error "Scan not found".
Result<Scan> require_scan(Database& db, const std::string& id);

/// The stored project, or the error "Project not found".
Result<Project> require_project(Database& db, const std::string& id);

}  // namespace korvalune
