#pragma once

#include <optional>
#include <string>

#include "base/result.h"

namespace korvalune {

/// Secrets by account name; the shell keeps them in the system's keychain. For any thread. A call may wait
/// for the keychain, but never for ever.
class SecretStore {
public:
    virtual ~SecretStore() = default;

    /// None when there is no such entry.
    virtual Result<std::optional<std::string>> get(const std::string& account) = 0;
    virtual Result<> set(const std::string& account, const std::string& secret) = 0;
    /// An entry that does not exist counts as removed.
    virtual Result<> remove(const std::string& account) = 0;
};

}  // namespace korvalune
