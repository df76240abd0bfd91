#pragma once

#include "app/services.h"
#include "support/fake_desktop.h"
#include "support/memory_secret_store.h"
#include "support/results.h"

namespace korvalune::test {

/// The real core, started in the running test's home, with a recording desktop and a keychain in memory.
///
///     TestApp app;
///     const Json project = must(app.invoke("get_project", Json::object({{"id", id}})));
class TestApp {
public:
    explicit TestApp(ServiceUrls stand_ins = {}) : urls(std::move(stand_ins)) { restart(); }

    /// Quits and starts again on the same data. Earlier answers of `state` and `db` are then invalid.
    void restart();
    /// The first step of quitting, after which the shell still waits for running commands.
    void request_stop() { services_->request_stop(); }
    /// Stops and joins everything, as quitting does.
    void quit() { services_.reset(); }

    /// Runs a command as the page would, on the calling thread.
    Result<Json> invoke(std::string_view command, const Json& arguments = Json::object());

    AppState& state() { return services_->state(); }
    Database& db() { return state().db; }

    FakeDesktop desktop;
    MemorySecretStore secrets;
    ServiceUrls urls;  ///< A change takes effect at the next `restart`.

private:
    std::unique_ptr<Services> services_;
};

}  // namespace korvalune::test
