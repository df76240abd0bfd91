#pragma once

#include "credentials/secret_store.h"

namespace korvalune {

class Database;

/// Neither is empty.
struct DataforseoCredentials {
    std::string login;
    std::string password;
};

namespace credentials {

inline constexpr const char* login_account = "dataforseo_login";
inline constexpr const char* password_account = "dataforseo_password";

/// None when either half is missing or empty.
Result<std::optional<DataforseoCredentials>> load_with(SecretStore& secrets);

/// When the password cannot be stored the old login is put back, so two accounts are never mixed.
Result<> store_with(SecretStore& secrets, const DataforseoCredentials& credentials);

/// Moves credentials that an older version left in the database to the keychain, and answers whether it did.
/// After an error they are still in the database, for the next start.
Result<bool> migrate_from_db(Database& db, SecretStore& secrets);

}  // namespace credentials
}  // namespace korvalune
