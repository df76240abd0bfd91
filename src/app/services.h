#pragma once

#include <memory>
#include <stop_token>

#include "commands/app_state.h"
#include "commands/geocode/geocoder.h"
#include "connection/mcp_status.h"
#include "credentials/secret_store.h"
#include "db/database.h"
#include "mcp/start.h"
#include "net/service_urls.h"
#include "reports/pipeline/capture.h"
#include "scanner/scan_engine.h"
#include "scheduler/missed_schedules.h"

namespace korvalune {

/// The running core: the store, the shared services and their long-lived threads. Destruction stops and joins
/// those threads; no command may still be running then.
class Services {
public:
    /// The start-up sequence. It may wait for the keychain. The error is the message to show before the
    /// program ends. The desktop and the secret store must outlive the result.
    static Result<std::unique_ptr<Services>> start(const Desktop& desktop, SecretStore& secrets,
                                                   const ServiceUrls& urls);
    ~Services();

    AppState& state() { return state_; }

    /// Ends every wait, so that running commands return soon, and the running job records what it has spent
    /// even if one of them does not. Any thread may call it.
    void request_stop();

private:
    Services(const Desktop& desktop, SecretStore& secrets, const ServiceUrls& urls,
             std::unique_ptr<Database> db, const fs::path& log_file);

    // Built from top to bottom and destroyed from bottom to top: each member may use those above it.
    std::stop_source quitting_;
    std::unique_ptr<Database> db_;
    std::jthread conversion_;
    ServiceUrls urls_;
    Geocoder geocoder_{urls_.geocoder};
    McpStatus mcp_status_;
    ReportAssetBroker asset_broker_;
    ScanNotifier notifier_;
    ScanEngine engine_;
    std::jthread browser_cleanup_;
    MissedSchedules missed_schedules_;
    AppState state_;
    std::jthread scheduler_;
    std::unique_ptr<mcp::HttpServer> mcp_server_;
    std::jthread log_pruning_;
    // Last, so that it starts once everything else is serving.
    std::jthread leftover_deletion_;
};

}  // namespace korvalune
