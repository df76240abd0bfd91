/*
 * Starts the core again on the same data, and parses command replies as JSON.
 */
#include "support/test_app.h"

#include "commands/table.h"

namespace korvalune::test {

void TestApp::restart() {
    // The old services must be gone before new ones open the same data.
    quit();
    services_ = must(Services::start(desktop.interfaces, secrets, urls));
}

Result<Json> TestApp::invoke(std::string_view command, const Json& arguments) {
    return Json::parse(TRY(run_command(state(), command, arguments)));
}

}  // namespace korvalune::test
