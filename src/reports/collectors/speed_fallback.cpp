/*
 * Measures a site with one plain fetch: the page is fetched, parsed so that an error or
 * bot-verification page can be refused, and its timing, size and reference count become a section
 * marked with the fallback source. An error from the fetch or the parser ends the probe and goes
 * to the caller.
 */
#include "reports/collectors/speed_fallback.h"

#include "base/text.h"
#include "reports/collectors/block_signature.h"
#include "reports/collectors/html/parse_page.h"
#include "reports/collectors/website/fetch.h"

namespace korvalune {
namespace {

uint32_t count_subresource_refs(std::string_view html) {
    const std::string lower = to_ascii_lower(html);
    // Splitting gives one piece more than there are marks: `<img src=a><img src=b>` falls into
    // three pieces at "src=" and counts as 2.
    const auto occurrences = [&](std::string_view mark) { return split(lower, mark).size() - 1; };
    return static_cast<uint32_t>(occurrences("src=") + occurrences("<link"));
}

}  // namespace

Collected<WebsiteSpeedSection> http_speed_probe(std::string_view url, std::string collected_at,
                                                const std::stop_token& stop) {
    const FetchedPage page = TRY(fetch_following_redirects_bounded(url, {.is_probe = true}, stop));
    const PageFacts facts = TRY(parse_page(page.text, stop));
    if (auto block = block_signature(facts.title.value_or(""), facts.visible_text)) return fail_with(*block);

    return WebsiteSpeedSection{
        .measurement = LocalMeasurement{.ttfb_ms = page.response_time.count(),
                                        .transfer_bytes = page.body_bytes,
                                        .request_count = count_subresource_refs(page.text)},
        .website_url = std::string(url),
        .collected_at = std::move(collected_at),
        .source = speed_fallback_source,
    };
}

}  // namespace korvalune
