/*
 * Serves the settings page's view of the DataForSEO account: whether one is stored, storing or
 * clearing it, testing it and reading the spending. The login and password live in app.secrets,
 * while the mode and the enabled flag come from the database settings. Commands read the stored
 * account anew when they need it, so a test uses what was last saved and not what is being typed.
 */
#include "commands/dataforseo_account.h"

#include "base/text.h"
#include "credentials/credentials.h"
#include "db/database.h"
#include "net/service_urls.h"
#include "scanner/dataforseo/client.h"

namespace korvalune {
namespace {

// Tells the page that a password exists without sending the password itself; the login is sent as
// it is.
struct DataforseoConfigInfo {
    bool enabled = false;
    std::string mode;
    std::optional<std::string> login;
    bool has_password = false;

    static Record<DataforseoConfigInfo> record();
};

Record<DataforseoConfigInfo> DataforseoConfigInfo::record() {
    return {"DataforseoConfigInfo",
            {
                field("enabled", &DataforseoConfigInfo::enabled),
                field("mode", &DataforseoConfigInfo::mode),
                field("login", &DataforseoConfigInfo::login),
                field("has_password", &DataforseoConfigInfo::has_password),
            }};
}

// On failure the message holds the error text and the balance is empty; on success both are
// filled.
struct DataforseoTestResult {
    bool ok = false;
    std::string message;
    std::optional<double> balance;

    static Record<DataforseoTestResult> record();
};

Record<DataforseoTestResult> DataforseoTestResult::record() {
    return {"DataforseoTestResult",
            {
                field("ok", &DataforseoTestResult::ok),
                field("message", &DataforseoTestResult::message),
                field("balance", &DataforseoTestResult::balance),
            }};
}

Result<DataforseoConfigInfo> get_dataforseo_config(AppState& app) {
    const AppSettings settings = TRY(app.db.get_settings());
    const auto account = TRY(credentials::load_with(app.secrets));
    // One stored account decides both login and has_password, so the two agree: either both are
    // present or neither is.
    return DataforseoConfigInfo{settings.dataforseo_enabled, settings.dataforseo_mode,
                                account ? std::optional(account->login) : std::nullopt, account.has_value()};
}

/// None when both are blank, which asks for the account to be cleared.
Result<std::optional<DataforseoCredentials>> normalize_credentials(std::string_view login,
                                                                   std::string_view password) {
    // Trimming comes before the blank checks, so a login of spaces with a password "x" is refused
    // as incomplete, and spaces in both fields ask for clearing.
    const DataforseoCredentials account{std::string(trim(login)), std::string(trim(password))};
    if (account.login.empty() && account.password.empty()) return std::nullopt;
    if (account.login.empty() || account.password.empty()) {
        return fail("Both DataForSEO login and password are required");
    }
    return account;
}

// Returns at the first removal that fails, so the log entry is written only after both have
// succeeded.
Result<> clear_credentials(AppState& app) {
    TRY(app.secrets.remove(credentials::login_account));
    TRY(app.secrets.remove(credentials::password_account));
    app.db.log(LogCategory::System, LogSeverity::Info, "dataforseo_credentials_cleared",
               "DataForSEO credentials cleared");
    return {};
}

// Nothing in the secrets changes until normalize_credentials has accepted the pair; half an
// account leaves the stored one as it was.
Result<> set_dataforseo_credentials(AppState& app, const std::string& login, const std::string& password) {
    const auto account = TRY(normalize_credentials(login, password));
    if (!account) return clear_credentials(app);
    TRY(credentials::store_with(app.secrets, *account));
    app.db.log(LogCategory::System, LogSeverity::Info, "dataforseo_credentials_set",
               "DataForSEO credentials saved");
    return {};
}

Result<double> account_balance(AppState& app) {
    const auto account =
        TRY(explain(credentials::load_with(app.secrets), "Failed to read DataForSEO credentials: {}"));
    if (!account) return fail("Credentials not configured");
    return DataforseoClient(app.urls.dataforseo, *account, app.quitting).test_connection();
}

// Turns a failure into an ordinary answer with ok set to false, so the page gets the reason as
// data and the command itself does not fail. A balance of 12.5 reads "$12.50" in the message,
// while the balance field keeps the unrounded number.
DataforseoTestResult test_dataforseo(AppState& app) {
    const Result<double> balance = account_balance(app);
    if (!balance) return {false, balance.error(), std::nullopt};
    return {true, fmt::format("Connected. Account balance: ${:.2f}", *balance), *balance};
}

Result<SpendSummary> get_spend_summary(Database& db) {
    return db.get_spend_summary();
}

}  // namespace

// No row is marked on_caller, so the network request of test_dataforseo runs in the pool and not
// on the main thread.
Commands dataforseo_account_commands() {
    return {
        command("get_dataforseo_config", get_dataforseo_config),
        command("set_dataforseo_credentials", set_dataforseo_credentials, "login", "password"),
        command("test_dataforseo", test_dataforseo),
        command("get_spend_summary", get_spend_summary),
    };
}

}  // namespace korvalune
