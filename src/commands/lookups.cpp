#include "commands/lookups.h"

namespace korvalune {

Result<Scan> require_scan(Database& db, const std::string& id) {
    std::optional<Scan> scan = TRY(db.get_scan(id));
    if (!scan) return fail("Scan not found");
    return std::move(*scan);
}

Result<Project> require_project(Database& db, const std::string& id) {
    std::optional<Project> project = TRY(db.get_project(id));
    if (!project) return fail("Project not found");
    return std::move(*project);
}

}  // namespace korvalune
