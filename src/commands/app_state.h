#pragma once

#include <stop_token>

#include "platform/desktop.h"

namespace korvalune {

class Database;
class Geocoder;
class McpStatus;
class MissedSchedules;
class ReportAssetBroker;
class ScanEngine;
class SecretStore;
struct ServiceUrls;

/// The services that commands and MCP tools work with. Start-up owns them, and they outlive every call.
struct AppState {
    Database& db;
    SecretStore& secrets;
    const Desktop& desktop;
    const ServiceUrls& urls;
    Geocoder& geocoder;
    McpStatus& mcp_status;
    ReportAssetBroker& asset_broker;
    ScanEngine& engine;
    MissedSchedules& missed_schedules;
    /// Requested when the program quits: every wait must heed it.
    std::stop_token quitting;
};

}  // namespace korvalune
