#include "base/base64.h"
#include "credentials/credentials.h"
#include "support/http_stand_in.h"
#include "support/test_app.h"

namespace korvalune::test {
namespace {

Result<Json> set_account(TestApp& app, const char* login, const char* password) {
    return app.invoke("set_dataforseo_credentials", Json::object({{"login", login}, {"password", password}}));
}

TEST(DataforseoAccount, IsStoredOrClearedOnlyAsAWhole) {
    TestApp app;
    must(set_account(app, " ann ", "\tsecret "));

    EXPECT_EQ(error_of(set_account(app, "bob", " ")), "Both DataForSEO login and password are required");
    // Only the password is refused by the keychain, so a login that had already been changed to
    // bob would show up in the config read below.
    app.secrets.refuse_to_set(credentials::password_account);
    EXPECT_EQ(error_of(set_account(app, "bob", "other")), "the keychain is locked");
    EXPECT_EQ(must(app.invoke("get_dataforseo_config")),
              json(R"({"enabled": false, "mode": "live", "login": "ann", "has_password": true})"));
    EXPECT_EQ(must(app.secrets.get(credentials::password_account)), "secret");

    // Two blank fields mean clear, whereas a login with a blank password is refused above.
    must(set_account(app, " ", ""));
    EXPECT_EQ(must(app.invoke("get_dataforseo_config"))["has_password"], Json(false));
    EXPECT_EQ(must(app.secrets.get(credentials::password_account)), std::nullopt);
    // Of the four calls two succeeded, the first store and the clearing, and only those are
    // logged.
    EXPECT_EQ(must(app.db().get_logs({.search = "dataforseo_credentials"})).size(), 2u);
}

TEST(DataforseoAccount, ItsTestAnswersTheBalanceOrTheReason) {
    const HttpStandIn service([](const StandInRequest& request) {
        if (request.header("Authorization") != "Basic " + encode_base64("ann:secret"))
            return StandInReply{401};
        return StandInReply::json(R"({"status_code": 20000, "status_message": "Ok.", "tasks": [{"id": "1",
            "status_code": 20000, "status_message": "Ok.", "result": [{"money": {"balance": 12.3456}}]}]})");
    });
    TestApp app({.dataforseo = service.url()});
    const auto failure = [](const char* message) {
        return Json::object({{"ok", false}, {"message", message}, {"balance", nullptr}});
    };

    must(set_account(app, "ann", "wrong"));
    EXPECT_EQ(must(app.invoke("test_dataforseo")), failure("invalid DataForSEO credentials"));
    must(set_account(app, "ann", "secret"));
    // The message rounds 12.3456 to $12.35, while the balance field keeps the number as the
    // service sent it.
    EXPECT_EQ(must(app.invoke("test_dataforseo")),
              json(R"({"ok": true, "message": "Connected. Account balance: $12.35", "balance": 12.3456})"));
    app.secrets.set_locked(true);
    EXPECT_EQ(must(app.invoke("test_dataforseo")),
              failure("Failed to read DataForSEO credentials: the keychain is locked"));
}

}  // namespace
}  // namespace korvalune::test
