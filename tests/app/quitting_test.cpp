/*
 * Stops the app while a scan's requests hang unanswered and checks that their cost is still
 * recorded.
 */
#include "credentials/credentials.h"
#include "support/http_stand_in.h"
#include "support/samples.h"
#include "support/test_app.h"

namespace korvalune::test {
namespace {

TEST(Quitting, ARunningScanRecordsItsSpendWithoutWaitingForCommandsToEnd) {
    const HttpStandIn service([](const StandInRequest& request) {
        // Only the account query is answered; the rest stay open, so the scan cannot end by
        // itself.
        if (!request.path().ends_with("/user_data")) {
            return StandInReply{.delivery = StandInReply::Delivery::Silence};
        }
        return StandInReply::json(
            R"({"status_code": 20000, "tasks": [{"result": [{"money": {"balance": 9}}]}]})");
    });
    TestApp app({.dataforseo = service.url()});
    must(credentials::store_with(app.secrets, {"login", "password"}));
    must(app.db().update_settings({.dataforseo_enabled = true}));
    const Project project = store_project(app.db());
    must(app.invoke("start_scan", Json::object({{"projectId", project.id}, {"keyword", "plumber"}})));
    // Stopping earlier could find nothing sent yet, and so nothing spent.
    ASSERT_TRUE(eventually([&] { return service.requests().size() == 10; }));

    // Asks for the stop without shutting the app down, so its store can still be read below.
    app.request_stop();
    EXPECT_TRUE(eventually([&] { return must(app.db().get_spend_summary()).total_usd > 0; }));
}

}  // namespace
}  // namespace korvalune::test
