/*
 * Puts a scan engine together with a database, a local HTTP service and recording fakes, so that a
 * test can queue a scan and look at what was stored, announced and spent. The engine reaches the
 * service through `urls`, and the service passes on to the test's handler what it does not answer
 * itself. A test normally calls `enqueue`, hands the id to `await` and then reads `db` or
 * `events`.
 */
#pragma once

#include "credentials/credentials.h"
#include "scanner/scan_engine.h"
#include "support/fake_desktop.h"
#include "support/http_stand_in.h"
#include "support/memory_secret_store.h"
#include "support/results.h"
#include "support/samples.h"
#include "support/skipping_clock.h"

namespace korvalune::test {

/// An engine whose scans go to `serve`, which plays DataForSEO for all but the account's check.
struct EngineRig {
    explicit EngineRig(HttpStandIn::Handler serve, ReportRunner run_report = {})
        : service([serve](const StandInRequest& request) {
              // The account's check gets a balance of 50 here, so a handler that fails or stays
              // silent affects the searches alone.
              return request.path().ends_with("/user_data")
                         ? reply({json(R"({"result": [{"money": {"balance": 50}}]})")})
                         : serve(request);
          }),
          engine({*db, secrets, events, clock, urls, notifier}, std::move(run_report)) {
        must(credentials::store_with(secrets, {"login", "password"}));
    }

    static StandInReply reply(Json::Array tasks) {
        return StandInReply::json(Json::object({{"status_code", 20000}, {"tasks", tasks}}).dump());
    }

    /// A task whose listings have the project's business second, after an advertisement.
    static StandInReply found() {
        return reply({json(R"({"status_code": 20000, "result": [{"items": [
            {"type": "maps_paid_item", "title": "Perth Plumbing"}, {"type": "maps_search", "title": "Rival"},
            {"type": "maps_search", "title": "PERTH plumbing!"}]}]})")});
    }

    std::string enqueue(const std::string& keyword = "plumber") {
        return must(engine.enqueue_scan(project, keyword, settings, ScanOrigin::Gui));
    }

    /// The last progress event, once the scan is over.
    Json await(const std::string& scan_id) {
        // A timeout is recorded as a failure without ending the test, so the last event is still
        // read.
        EXPECT_TRUE(eventually([&] { return !engine.scan_exists(scan_id); }));
        return events.payloads("scan-progress").back();
    }

    size_t logged(const std::string& event) { return must(db->get_logs({.search = event})).size(); }
    double spend() { return must(db->get_spend_summary()).total_usd; }

    // Members are built in this order and destroyed in reverse: `project` needs `db`, `urls` needs
    // `service`, and the engine comes last so that it goes before what it was given.
    std::unique_ptr<Database> db = open_database();
    Project project = store_project(*db);
    AppSettings settings{.dataforseo_enabled = true};
    MemorySecretStore secrets;
    RecordingEvents events;
    RecordingNotifications notifications;
    SkippingClock clock;
    HttpStandIn service;
    ServiceUrls urls{.dataforseo = service.url()};
    ScanNotifier notifier{*db, notifications, clock};
    ScanEngine engine;
};

}  // namespace korvalune::test
