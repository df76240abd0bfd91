#pragma once

#include <condition_variable>
#include <mutex>

#include "base/deadline.h"
#include "platform/events.h"
#include "ranking/competitors.h"

/// Only the page can draw a map, so pictures of a scan's grid are asked of it.
namespace korvalune {

using ReportPointRank = CompetitorPointRank;

/// The payload of "report-asset-request".
struct ReportCaptureRequest {
    std::string request_id;  ///< The broker fills this in.
    std::optional<std::string> report_id;
    std::string scan_id;
    std::optional<std::string> place_id;  ///< None for the project's own business.
    std::vector<ReportPointRank> point_ranks;
    std::optional<std::string> business_name;
    int32_t zoom_offset = 0;  ///< Below 0 asks for a wider view.

    static Record<ReportCaptureRequest> record();
};

/// What the page saw of the basemap under its picture.
enum class TileStatus { Ok, Missing, Unknown };
Enumeration enumeration(TileStatus);

struct CapturedGrid {
    std::string png;
    /// Once the broker hands it over, what the page left out is filled in: it drew with its default theme,
    /// "dark", at the zoom that was asked for.
    std::string theme;
    std::string zoom;
    TileStatus tiles = TileStatus::Unknown;
    /// The page said how it drew the picture, though perhaps not what became of its tiles. The broker tells.
    bool described = false;

    /// An answer that says nothing at all about its map is taken on trust.
    bool has_basemap() const {
        return tiles == TileStatus::Ok || (tiles == TileStatus::Unknown && !described);
    }
};

/// Pairs each request for a picture with the page's answer. For any thread, and many requests at once.
class ReportAssetBroker {
public:
    static constexpr std::chrono::seconds usual_wait{60};

    explicit ReportAssetBroker(Events& events) : events_(events) {}

    /// Asks the page and waits; none at the deadline or on a stop. Nothing stays pending afterwards. The
    /// answer has a theme and a zoom, whether or not the page told them.
    std::optional<CapturedGrid> request_capture(ReportCaptureRequest request, Deadline deadline,
                                                const std::stop_token& stop);

    /// An answer that nobody waits for, or a second one, is dropped.
    void resolve_with_tiles(const std::string& request_id, CapturedGrid answer);

private:
    Events& events_;
    std::mutex mutex_;
    std::condition_variable_any answered_;
    std::map<std::string, std::optional<CapturedGrid>> pending_;
};

}  // namespace korvalune
