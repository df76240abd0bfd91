#pragma once

#include "credentials/secret_store.h"
#include "db/database.h"
#include "net/service_urls.h"
#include "notify/scan_notifier.h"
#include "platform/clock.h"
#include "platform/events.h"

namespace korvalune {

/// What scans work with. All of it must outlive the engine.
struct ScanServices {
    Database& db;
    SecretStore& secrets;
    Events& events;
    Clock& clock;
    const ServiceUrls& urls;
    ScanNotifier& notifier;
};

}  // namespace korvalune
