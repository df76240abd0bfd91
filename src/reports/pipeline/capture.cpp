/*
 * Asks the page for a picture of a map and makes the asking thread wait for the answer.
 * request_capture() puts an empty slot in pending_ under a new id, sends the event and sleeps;
 * resolve_with_tiles() finds the slot by that id, fills it and wakes the sleepers. mutex_ guards
 * pending_, and the asker removes its own slot whether or not an answer came.
 */
#include "reports/pipeline/capture.h"

#include "base/random.h"
#include "base/text.h"

namespace korvalune {

Record<ReportCaptureRequest> ReportCaptureRequest::record() {
    return {"ReportCaptureRequest",
            {
                field("request_id", &ReportCaptureRequest::request_id),
                field("report_id", &ReportCaptureRequest::report_id),
                field("scan_id", &ReportCaptureRequest::scan_id),
                field("place_id", &ReportCaptureRequest::place_id),
                field("point_ranks", &ReportCaptureRequest::point_ranks),
                field("business_name", &ReportCaptureRequest::business_name),
                field("zoom_offset", &ReportCaptureRequest::zoom_offset),
            }};
}

Enumeration enumeration(TileStatus) {
    return {"TileStatus", {"ok", "missing", "unknown"}};
}

namespace {

/// What an answer leaves out, the page drew with its own default theme, at the zoom that was asked for.
void fill_in_unsaid(CapturedGrid& picture, int32_t zoom_offset) {
    // Taken before the defaults go in, after which it would be true for any answer.
    picture.described = !picture.theme.empty() || !picture.zoom.empty();
    picture.theme = std::string(trim(picture.theme));
    if (picture.theme.empty()) picture.theme = "dark";
    if (picture.zoom.empty()) picture.zoom = zoom_offset < 0 ? "wide" : "close";
}

}  // namespace

std::optional<CapturedGrid> ReportAssetBroker::request_capture(ReportCaptureRequest request,
                                                               Deadline deadline,
                                                               const std::stop_token& stop) {
    request.request_id = new_uuid();
    std::unique_lock lock(mutex_);
    // Registered before the event goes out, since the answer may come at once.
    const auto entry = pending_.try_emplace(request.request_id).first;
    // resolve_with_tiles() needs this mutex, so an answer given during emit_event() would block if
    // it were still held. The entry stays valid meanwhile, as a std::map keeps its iterators when
    // other entries come and go.
    lock.unlock();
    events_.emit_event("report-asset-request", request);
    lock.lock();
    answered_.wait_until(lock, stop, deadline, [&] { return entry->second.has_value(); });
    std::optional<CapturedGrid> answer = std::move(pending_.extract(entry).mapped());
    lock.unlock();
    if (answer) fill_in_unsaid(*answer, request.zoom_offset);
    return answer;
}

void ReportAssetBroker::resolve_with_tiles(const std::string& request_id, CapturedGrid answer) {
    const std::scoped_lock lock(mutex_);
    const auto entry = pending_.find(request_id);
    if (entry == pending_.end() || entry->second) return;
    entry->second = std::move(answer);
    // Askers share one condition variable; waking just one might rouse the thread of another
    // request, which would go back to sleep.
    answered_.notify_all();
}

}  // namespace korvalune
