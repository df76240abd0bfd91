#pragma once

#include "commands/command.h"
#include "models/settings.h"

namespace korvalune {

/// The settings page: the record itself, the logo, the database file and finding Chrome.
Commands settings_commands();

/// Sanitised, and without the MCP token. The stored row stays as it is.
Result<AppSettings> get_settings_impl(Database& db);

/// Replaces everything but the MCP token, and answers the sanitised record that was stored.
Result<AppSettings> update_settings_impl(Database& db, const AppSettings& settings);

}  // namespace korvalune
