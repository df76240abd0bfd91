#pragma once

#include "commands/command.h"

namespace korvalune {

/// The settings page's DataForSEO section: the account in the keychain, its balance, and what has been spent.
Commands dataforseo_account_commands();

}  // namespace korvalune
