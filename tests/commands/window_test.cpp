#include "commands/window.h"

#include "support/samples.h"
#include "support/test_app.h"

namespace korvalune::test {
namespace {

using testing::ElementsAre;

TEST(CloseAction, AnyWordButTrayAndQuitStoresAsk) {
    TestApp app;
    for (const auto& [given, stored] :
         {std::pair("tray", "tray"), {"TRAY", "ask"}, {"quit", "quit"}, {"", "ask"}}) {
        must(app.invoke("set_close_action", Json::object({{"action", given}})));
        EXPECT_EQ(must(app.invoke("get_close_action")), Json(stored)) << given;
    }
}

TEST(CloseAction, UnreadableSettingsLeaveTheDecisionToTheUser) {
    TestApp app;
    must(app.db().update_close_action(CloseAction::Quit));
    run_sql(app.db().path(), "DROP TABLE settings");

    handle_close_request(app.state());

    EXPECT_THAT(app.desktop.events.payloads("close-requested"), ElementsAre(Json()));
    EXPECT_EQ(app.desktop.window.times_quit, 0);
}

}  // namespace
}  // namespace korvalune::test
