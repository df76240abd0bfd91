#pragma once

#include "support/test_app.h"

namespace korvalune::test {

/// The real core as a target runs it. Every outside service is a loopback port where nothing listens, so that
/// no input reaches a real one even where the target runs outside the tests' namespace, and no thread of the
/// core outlives the target: libFuzzer ends the process with exit() in the middle of the target, and the core
/// is quit before the libraries' own clean-up at exit runs.
class FuzzedApp : public TestApp {
public:
    /// With `waits` false, no tool waits and no queued scan or report job runs, as if the program were
    /// quitting.
    explicit FuzzedApp(bool waits = true);
    ~FuzzedApp();
    FuzzedApp(const FuzzedApp&) = delete;
    FuzzedApp& operator=(const FuzzedApp&) = delete;

    /// Quits and starts again on the same data.
    void start_again();
    /// Ends the scans and report jobs, and so their browsers, that the last input began, so that none runs on
    /// beside the next input or past the target's end.
    void settle();

private:
    void keep_from_waiting();

    bool waits_;
};

/// Each outside service at a loopback port that refuses connections.
ServiceUrls refusing_services();

}  // namespace korvalune::test
