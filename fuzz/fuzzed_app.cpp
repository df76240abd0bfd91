#include "fuzzed_app.h"

#include <cstdlib>

namespace korvalune::test {
namespace {

/// The discard port, where nothing listens on a loopback of the tests' own.
constexpr const char* refusing_origin = "http://127.0.0.1:9";

FuzzedApp* running = nullptr;

void quit_at_exit() {
    if (running != nullptr) running->quit();
}

}  // namespace

ServiceUrls refusing_services() {
    return {.maps = refusing_origin,
            .dataforseo = refusing_origin,
            .geocoder = refusing_origin,
            .tiles = fmt::format("{}/basemap.pmtiles", refusing_origin)};
}

FuzzedApp::FuzzedApp(bool waits) : TestApp(refusing_services()), waits_(waits) {
    // Registered after the core has started, and with it the libraries whose clean-up at exit must come
    // after.
    static const bool registered = std::atexit(quit_at_exit) == 0;
    if (!registered) throw std::runtime_error("cannot quit the core at exit");
    running = this;
    keep_from_waiting();
}

FuzzedApp::~FuzzedApp() {
    running = nullptr;
}

void FuzzedApp::start_again() {
    restart();
    keep_from_waiting();
}

void FuzzedApp::keep_from_waiting() {
    if (waits_) return;
    std::stop_source quitting;
    quitting.request_stop();
    state().quitting = quitting.get_token();
    // Nor does a queued job run, with its browser: `settle` drops it.
    state().engine.request_stop();
}

void FuzzedApp::settle() {
    if (!state().engine.idle()) start_again();
}

}  // namespace korvalune::test
