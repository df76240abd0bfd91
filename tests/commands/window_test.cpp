/*
 * Checks which answers to closing the window can be stored, and what a close request does when the
 * stored answer cannot be read. Commands go through TestApp, whose desktop records events and
 * quits.
 */
#include "commands/window.h"

#include "support/results.h"
#include "support/samples.h"
#include "support/test_app.h"

namespace korvalune::test {
namespace {

using testing::ElementsAre;

TEST(CloseAction, IsStoredOnlyForOneOfItsWords) {
    TestApp app;
    for (const char* word : {"tray", "quit", "ask"}) {
        must(app.invoke("set_close_action", Json::object({{"action", word}})));
        EXPECT_EQ(must(app.invoke("get_close_action")), Json(word));
    }
    must(app.invoke("set_close_action", Json::object({{"action", "quit"}})));
    // Words are compared exactly, so capitals or a trailing space are refused, and the quit stored
    // before stays.
    for (const char* word : {"TRAY", "", "ask ", "minimise"}) {
        EXPECT_EQ(error_of(app.invoke("set_close_action", Json::object({{"action", word}}))),
                  fmt::format("unknown variant `{}`, expected one of `ask`, `tray`, `quit`", word));
    }
    EXPECT_EQ(must(app.invoke("get_close_action")), Json("quit"));
}

TEST(CloseAction, UnreadableSettingsLeaveTheDecisionToTheUser) {
    TestApp app;
    must(app.db().update_close_action(CloseAction::Quit));
    // The stored Quit can no longer be read, so the app must ask and not quit.
    run_sql(app.db().path(), "DROP TABLE settings");

    handle_close_request(app.state());

    EXPECT_THAT(app.desktop.events.payloads("close-requested"), ElementsAre(Json()));
    EXPECT_EQ(app.desktop.window.times_quit, 0);
}

}  // namespace
}  // namespace korvalune::test
