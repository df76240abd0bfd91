/*
 * Asks DataForSEO for one keyword's monthly searches and, when the service rejects the location,
 * asks once more for the whole country. fetch_once sends a request and sorts the answer: a failed
 * call or an unreadable body is a failed Result, while an error code or an empty answer becomes an
 * outcome that carries the reason. fetch_search_volume_at decides on the second request and builds
 * the record from the last outcome.
 */
#include "reports/collectors/market/search_volume.h"

#include "base/text.h"
#include "reports/collectors/market/location.h"

namespace korvalune {
namespace {

struct VolumeResult {
    std::optional<int64_t> search_volume;

    static Record<VolumeResult> record() {
        return {"VolumeResult", {field("search_volume", &VolumeResult::search_volume).defaulted()}};
    }
};

struct VolumeTask {
    int32_t status_code = 0;
    std::string status_message;
    std::optional<std::vector<VolumeResult>> result;

    static Record<VolumeTask> record() {
        return {"VolumeTask",
                {
                    field("status_code", &VolumeTask::status_code).defaulted(),
                    field("status_message", &VolumeTask::status_message).defaulted(),
                    field("result", &VolumeTask::result).defaulted(),
                }};
    }
};

struct FetchOutcome {
    std::optional<int64_t> monthly_searches;
    std::optional<std::string> error;
    bool is_location_rejected = false;
};

// A location counts as rejected when the code is from 40500 to 40599 and the message names it:
// 40501 with "Invalid Field: 'location_name'" does, 40501 about the keywords does not, and so
// costs no second request.
FetchOutcome rejection(int32_t code, const std::string& message) {
    const bool is_invalid_field = code >= 40500 && code <= 40599;
    return {
        .error = std::string(first_characters(fmt::format("DataForSEO error {}: {}", code, message), 300)),
        .is_location_rejected = is_invalid_field && contains(to_lower(message), "location"),
    };
}

Result<FetchOutcome> fetch_once(DataforseoClient& client, const std::string& keyword,
                                const std::string& location) {
    const Json query = Json::object(
        {{"keywords", Json::array({keyword})}, {"language_code", "en"}, {"location_name", location}});
    const std::string body =
        TRY(client.post("/v3/keywords_data/google_ads/search_volume/live", Json::array({query}).dump()));
    const auto envelope = TRY(explain(from_json_text<dataforseo::Envelope<VolumeTask>>(body),
                                      "Failed to parse DataForSEO response: {}"));

    // The checks go from the outside in, as the envelope and its task each have a status, and each
    // `front()` needs its list to be filled.
    if (envelope.status_code != dataforseo::status_ok)
        return rejection(envelope.status_code, envelope.status_message);
    if (envelope.tasks.empty()) return FetchOutcome{.error = "DataForSEO returned no task in response"};
    const VolumeTask& task = envelope.tasks.front();
    if (task.status_code != dataforseo::status_ok) return rejection(task.status_code, task.status_message);
    if (!task.result || task.result->empty())
        return FetchOutcome{.error = "DataForSEO returned no result for the keyword"};
    return FetchOutcome{task.result->front().search_volume};
}

}  // namespace

Result<MarketData> fetch_search_volume_at(DataforseoClient& client, const std::string& keyword,
                                          const std::string& location, const std::string& collected_at) {
    FetchOutcome outcome = TRY(fetch_once(client, keyword, location));
    std::string source = outcome.error ? "DataForSEO" : fmt::format("DataForSEO ({})", location);
    // Without the second condition, a rejected whole country would be asked for again, and billed
    // again.
    if (outcome.is_location_rejected && location != whole_country) {
        // This replaces the first outcome entirely, its error included. If the request itself
        // fails, so does the whole call.
        outcome = TRY(fetch_once(client, keyword, whole_country));
        source = fmt::format("DataForSEO ({} fallback)", whole_country);
    }
    // The cuts affect the record alone; the request was sent with the full keyword.
    return MarketData{
        .keyword = std::string(first_characters(keyword, 200)),
        .monthly_searches = outcome.monthly_searches,
        .source = std::string(first_characters(source, 60)),
        .collected_at = collected_at,
        .error = outcome.error,
    };
}

}  // namespace korvalune
