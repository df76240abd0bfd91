/*
 * Brings the core up in a fixed order and signals it to stop. start() opens the log and the store,
 * repairs what earlier runs left, and then builds the object whose members are the services and
 * their threads. Those members share the one store, and state_ gathers references to them for the
 * commands. Stopping has two steps: request_stop() signals, and the destruction of the members
 * joins.
 */
#include "app/services.h"

#include "app/housekeeping.h"
#include "base/log.h"
#include "base/product.h"
#include "browser/profile.h"
#include "commands/schedules.h"
#include "connection/endpoint.h"
#include "reports/pipeline/collect.h"

namespace korvalune {
namespace {

Result<fs::path> start_logging(const fs::path& data_dir) {
    TRY(create_folder(data_dir, FileAccess::OwnerOnly));
    return start_file_log(data_dir / "logs");
}

// The log gets the bare error, while the caller gets a full message for the user, with the path of
// the database file.
Result<std::unique_ptr<Database>> open_store(const fs::path& data_dir) {
    auto db = Database::open(data_dir);
    if (db) return db;
    log_error("[Startup] Failed to initialize database: {}", db.error());
    return fail(
        "Korvalune could not open its database and must close.\n\nError: {}\n\nDatabase file:\n{}\n\n"
        "If another Korvalune instance or antivirus/backup software is locking the file, close it and try again. "
        "If the file is corrupt, move it aside and restart — a fresh empty database will be created.",
        db.error(), (data_dir / database_file_name).string());
}

}  // namespace

Result<std::unique_ptr<Services>> Services::start(const Desktop& desktop, SecretStore& secrets,
                                                  const ServiceUrls& urls) {
    // Logging comes first, so that a store that will not open can still be logged.
    const fs::path log_file = TRY(explain(start_logging(desktop.folders.data), "Failed to setup app: {}"));
    auto opened = TRY(open_store(desktop.folders.data));
    Database& db = *opened;

    // This must run before the constructor starts the engine and the scheduler: a scan begun by
    // this run would otherwise look interrupted too and be marked as failed.
    recover_interrupted_work(db);
    delete_removed_features_keys(secrets);
    move_legacy_credentials(db, secrets);

    prune_old_logs(db, log_file, desktop.clock.now());
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<Services> services(new Services(desktop, secrets, urls, std::move(opened), log_file));

    db.log(LogCategory::System, LogSeverity::Info, "app_started",
           fmt::format("Korvalune v{} started", product_version));
    return services;
}

Services::Services(const Desktop& desktop, SecretStore& secrets, const ServiceUrls& urls,
                   std::unique_ptr<Database> db, const fs::path& log_file)
    : db_(std::move(db)),
      conversion_([this](const std::stop_token& stop) {
          // This thread starts while the members declared below it are still being built, so it
          // may use nothing but the store. Compaction comes last because it reclaims what the
          // conversion has freed.
          total_earlier_scans(*db_, stop);
          convert_legacy_listings(*db_, stop);
          compact_converted_store(*db_, stop);
      }),
      urls_(urls),
      asset_broker_(desktop.events),
      notifier_(*db_, desktop.notifications, desktop.clock),
      engine_({*db_, secrets, desktop.events, desktop.clock, urls_, notifier_},
              std::bind_front(run_collection, ReportJobContext{*db_, desktop.events, desktop.clock,
                                                               asset_broker_, urls_, desktop.folders.data})),
      browser_cleanup_(startup_cleanup),
      state_{
          .db = *db_,
          .secrets = secrets,
          .desktop = desktop,
          .urls = urls_,
          .geocoder = geocoder_,
          .mcp_status = mcp_status_,
          .asset_broker = asset_broker_,
          .engine = engine_,
          .missed_schedules = missed_schedules_,
          .quitting = quitting_.get_token(),
      },
      scheduler_(start_scheduler(scheduler_services(state_))),
      mcp_server_(mcp::start(state_, configured_port())),
      log_pruning_(prune_old_logs_daily(*db_, desktop.clock, log_file)),
      leftover_deletion_([this](const std::stop_token& stop) { finish_deleting_projects(*db_, stop); }) {}

Services::~Services() {
    // Signals the threads together. Left to their own destructors, they would be asked to stop one
    // at a time, each only after the one before it had been joined.
    request_stop();
}

void Services::request_stop() {
    engine_.request_stop();
    browser_cleanup_.request_stop();
    conversion_.request_stop();
    log_pruning_.request_stop();
    leftover_deletion_.request_stop();
    quitting_.request_stop();
}

}  // namespace korvalune
