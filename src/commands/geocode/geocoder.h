#pragma once

#include <mutex>

#include "base/deadline.h"
#include "base/record.h"
#include "net/http.h"

namespace korvalune {

struct GeocodeResult {
    double latitude = 0;
    double longitude = 0;
    std::string display_name;

    static Record<GeocodeResult> record();
};

/// The client of a Nominatim service, for any thread. The public service allows one request a second, so the
/// program has one of these, and calls wait their turn. Call it only when a person or an assistant asks.
class Geocoder {
public:
    explicit Geocoder(std::string service_url) : service_url_(std::move(service_url)) {}

    /// The first hit.
    Result<GeocodeResult> search(std::string_view address, const std::stop_token& stop);

    /// The address in one line; none if the service fails or knows none.
    std::optional<std::string> address_at(double latitude, double longitude, const std::stop_token& stop);

private:
    HttpResult send_in_turn(const std::string& path_and_query, std::chrono::seconds timeout,
                            const std::stop_token& stop);

    std::string service_url_;
    std::mutex turn_;
    Deadline quiet_until_;
};

/// "12 Main Street, Springfield, IL 62701" from the answer to a reverse look-up. With fewer than two of those
/// three parts, the service's own display name.
std::optional<std::string> format_reverse_address(const Json& answer);

}  // namespace korvalune
