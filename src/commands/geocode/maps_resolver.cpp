#include "commands/geocode/maps_resolver.h"

#include "base/text.h"
#include "net/guard.h"
#include "net/http_client.h"

namespace korvalune {
namespace {

constexpr int max_requests = 5;
constexpr std::chrono::seconds hop_timeout(10);
constexpr const char* user_agent =
    "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/130.0 Safari/537.36";

Result<Url> admit(const Result<Url>& url, std::string_view when_unreadable) {
    if (!url) return fail(std::string(when_unreadable));
    if (const auto refusal = maps_target_rejected(*url)) return fail(*refusal);
    return url;
}

Result<HttpResponse> open_link(const Url& url, const std::stop_token& stop) {
    const auto addresses = public_addresses_of(url.text(), deadline_in(hop_timeout), stop);
    if (!addresses) return fail("the Maps link host did not resolve to a public address; not following it");
    HttpResult response = HttpClient().send({.url = url.text(),
                                             .timeout = hop_timeout,
                                             .headers = {{"User-Agent", user_agent}},
                                             .read_body = ReadBody::Never,
                                             .pinned_addresses = *addresses},
                                            stop);
    if (!response) return fail("could not open the Maps link: {}", response.error().message);
    return std::move(*response);
}

Result<std::string> next_link(const std::string& link, const std::stop_token& stop) {
    const Url url = TRY(admit(Url::parse(link), "the Maps link is not a valid URL"));
    const std::optional<std::string> location = TRY(open_link(url, stop)).location();
    if (!location) return fail(no_coordinates_in_link);
    return TRY(admit(url.join(*location), "the Maps link redirected somewhere unreadable")).text();
}

}  // namespace

Result<MapsListing> resolve_maps_url(std::string_view link, const std::stop_token& stop) {
    std::string current(trim(link));
    for (int requests = 0;; ++requests) {
        if (const auto listing = parse_maps_url_bounded(current)) return *listing;
        if (requests == max_requests) return fail(no_coordinates_in_link);
        current = TRY(next_link(current, stop));
    }
}

}  // namespace korvalune
