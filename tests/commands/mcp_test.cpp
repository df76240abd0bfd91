/*
 * Checks the texts and settings that help a user connect an MCP client to the app's local server.
 * The status object in the app's state supplies the port and the last error, and the token comes
 * from the rotate command. The first test covers an app with neither server nor token, the second
 * one with both.
 */
#include "connection/analyst_skills.h"
#include "connection/mcp_status.h"
#include "support/test_app.h"

namespace korvalune::test {
namespace {

using testing::HasSubstr;

std::string setup_prompt(TestApp& app) {
    return std::string(*must(app.invoke("get_setup_prompt"))["prompt"].as_text());
}

TEST(McpCommands, WithoutAServerOrTokenShowTheConfiguredPortAndSayWhatIsMissing) {
    // The last argument overwrites a value already in the environment. With no server bound, this
    // is the port that gets shown.
    setenv("KORVALUNE_MCP_PORT", "1500", 1);
    TestApp app;
    app.state().mcp_status.set_failed("no port");

    EXPECT_EQ(must(app.invoke("get_mcp_info")),
              json(R"({"token": null, "endpoint": "http://127.0.0.1:1500/mcp",
                                                         "port": 1500, "running": false, "last_error": "no port"})"));
    EXPECT_THAT(setup_prompt(app), HasSubstr("Bearer <generate a token in Korvalune first>\n"));
    // The expected names come from the same list the app uses, so adding a skill does not break
    // the test.
    EXPECT_THAT(setup_prompt(app), HasSubstr("(valid names: " + analyst_skill_ids_csv() + ")"));
}

TEST(McpCommands, TextsCarryTheBoundPortAndTheNewestToken) {
    TestApp app;
    app.state().mcp_status.set_running(1424);
    // Rotating twice shows that the old token is replaced: the texts below must contain the
    // second.
    const Json first = must(app.invoke("rotate_mcp_token"));
    const std::string token(*must(app.invoke("rotate_mcp_token")).as_text());

    EXPECT_NE(first, Json(token));
    // 64 hexadecimal digits stand for 32 bytes.
    EXPECT_THAT(token, testing::MatchesRegex("[0-9a-f]{64}"));
    EXPECT_THAT(
        setup_prompt(app),
        HasSubstr("http://127.0.0.1:1424/mcp\n- Authorization header: Authorization: Bearer " + token));
    const Json configs = must(app.invoke("get_mcp_client_configs"));
    EXPECT_EQ(configs[0]["config_path"],
              Json((home() / ".config/Claude/claude_desktop_config.json").string()));
    const Json cursor = configs[1];
    EXPECT_EQ(cursor["config_path"], Json((home() / ".cursor/mcp.json").string()));
    // The snippet is compared as text and not as parsed JSON, so its indentation and key order
    // count too. The raw string is split in two only to insert the token.
    EXPECT_EQ(cursor["snippet"], Json(R"({
  "mcpServers": {
    "korvalune": {
      "headers": {
        "Authorization": "Bearer )" + token +
                                      R"("
      },
      "url": "http://127.0.0.1:1424/mcp"
    }
  }
})"));
}

}  // namespace
}  // namespace korvalune::test
