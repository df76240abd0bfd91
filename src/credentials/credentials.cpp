/*
 * Keeps a login and password as two entries in a secret store, and moves a pair there from the
 * database. A pair counts only when both halves are present and non-empty, wherever it was read.
 * The two entries cannot be written in one step, so saving undoes the first when the second fails.
 */
#include "credentials/credentials.h"

#include "base/log.h"
#include "db/database.h"

namespace korvalune::credentials {
namespace {

std::optional<DataforseoCredentials> if_whole(const std::optional<std::string>& login,
                                              const std::optional<std::string>& password) {
    if (!login || login->empty() || !password || password->empty()) return std::nullopt;
    return DataforseoCredentials{*login, *password};
}

}  // namespace

Result<std::optional<DataforseoCredentials>> load_with(SecretStore& secrets) {
    const auto login = TRY(secrets.get(login_account));
    const auto password = TRY(secrets.get(password_account));
    return if_whole(login, password);
}

Result<> store_with(SecretStore& secrets, const DataforseoCredentials& credentials) {
    // Read before it is overwritten, since the undo needs it; a failed read returns with nothing
    // changed.
    const auto old_login = TRY(secrets.get(login_account));
    TRY(secrets.set(login_account, credentials.login));
    // Kept without TRY, which would return before the login is put back.
    const Result<> stored = secrets.set(password_account, credentials.password);
    if (!stored) {
        const Result<> undone =
            old_login ? secrets.set(login_account, *old_login) : secrets.remove(login_account);
        if (!undone) log_warning("[Credentials] Could not put the previous login back: {}", undone.error());
    }
    return stored;
}

Result<bool> migrate_from_db(Database& db, SecretStore& secrets) {
    const LegacyCredentials legacy = TRY(db.get_legacy_credentials());
    // An empty text is not null, so it goes on to be cleared and logged as incomplete.
    if (!legacy.login && !legacy.password) return false;

    const auto whole = if_whole(legacy.login, legacy.password);
    // What the keychain holds was entered later, and wins.
    const bool moves = whole && !TRY(load_with(secrets));
    // Half an account in the keychain loads as none, so it is overwritten here.
    if (moves) TRY(store_with(secrets, *whole));
    TRY(db.clear_legacy_credentials());

    if (!moves) {
        db.log(
            LogCategory::System, LogSeverity::Warning, "dataforseo_credentials_discarded",
            whole
                ? "DataForSEO credentials in the database were removed; the OS keychain already holds an account"
                : "Incomplete DataForSEO credentials were removed from the database; enter them again in Settings");
    }
    return moves;
}

}  // namespace korvalune::credentials
