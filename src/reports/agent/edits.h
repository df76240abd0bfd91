#pragma once

#include <functional>

#include "db/database.h"
#include "reports/model/extras.h"
#include "reports/model/score.h"
#include "reports/model/sections.h"

/// Changing a complete report. Each change reads, edits and writes under one hold of the store's lock, so an
/// edit must not wait; whatever fails, nothing is written.
namespace korvalune {

struct EditError {
    enum class Cause {
        Refused,  ///< By the edit itself.
        Gone,     ///< The report does not exist, or its collection failed.
        Other,
    };

    EditError(std::string text, Cause cause = Cause::Other) : text(std::move(text)), cause(cause) {}

    std::string text;
    Cause cause;
};

/// Rescores the edited sections, and answers the new score.
Result<ReportScore, EditError> update_report_sections(Database& db, const std::string& id,
                                                      const std::function<Result<>(ReportSections&)>& edit);

/// Validates the edited extras, and answers them.
Result<ReportExtras, EditError> update_report_extras(Database& db, const std::string& id,
                                                     const std::function<Result<>(ReportExtras&)>& edit);

/// Nothing is set in those of a report that does not exist.
Result<ReportExtras> get_report_extras(Database& db, const std::string& id);

/// Fails for a client audit, which has no copy, extras or rendered form. A report that cannot be read passes:
/// the caller will meet that problem itself.
Result<> client_audit_refusal(Database& db, const std::string& id);

}  // namespace korvalune
