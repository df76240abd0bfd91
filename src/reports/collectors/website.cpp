#include "reports/collectors/website.h"

#include "base/log.h"
#include "base/text.h"
#include "reports/collectors/website/fetch.h"
#include "reports/collectors/website/robots.h"

namespace korvalune {
namespace {

// Given anew to each side request, so the two files and the sibling take 30 seconds together at
// most.
constexpr std::chrono::seconds side_request_budget{10};
// 1 MiB, or 1,048,576 bytes. A longer file is refused whole and ends as `Failed`, not as a
// shortened text.
constexpr size_t site_file_cap = 1 << 20;

/// A file at the site's root, as the site serves it.
struct SiteFile {
    // `Missing` is the site's own answer that it lacks the file; `Failed` means that nothing was
    // learned. Only `Served` comes with text.
    enum class State { Served, Missing, Failed };
    State state;
    std::string text;
};

/// Many sites answer every unknown address with a page of their own, so that a file they lack looks served.
bool is_html_page(const FetchedPage& file) {
    // The header is believed when it says HTML. Otherwise the text decides, since such a page may
    // come without a type or with a wrong one.
    if (contains(to_ascii_lower(file.content_type.value_or("")), "html")) return true;
    // Nine bytes are enough for "<!doctype", the longer of the two openings, and spare lowering
    // the whole file.
    const std::string start = to_ascii_lower(first_bytes(trim_start(file.text), 9));
    return start.starts_with("<!doctype") || start.starts_with("<html");
}

// Asks at the root of the page's origin, whatever the page's own path. A 404 gives `Missing`, as
// does an HTML page in place of the file; a refusal, a timeout or a body over the cap gives
// `Failed`.
SiteFile fetch_site_file(const Url& page, std::string_view name, const std::stop_token& stop) {
    using enum SiteFile::State;
    Collected<FetchedPage> file = fetch_following_redirects_bounded(
        fmt::format("{}/{}", page.origin(), name), {side_request_budget, site_file_cap}, stop);
    if (file) return is_html_page(*file) ? SiteFile{Missing} : SiteFile{Served, std::move(file->text)};
    // A refusal is no answer: a site that turns our request away may hold the file all the same.
    if (file.error().kind == CollectorError::Kind::UnexpectedStatus && !file.error().is_turned_away())
        return {Missing};
    log_debug("{} fetch degraded: {}", name, file.error().text());
    return {Failed};
}

/// Whether the page's address, with "www." added or removed, redirects to the page's origin; none when that
/// cannot be told.
std::optional<bool> www_sibling_redirects(const Url& page, const std::stop_token& stop) {
    const std::string& host = page.host();
    const Result<Url> sibling = page.with_host(host.starts_with("www.") ? host.substr(4) : "www." + host);
    if (!sibling) return std::nullopt;

    // One deadline for the look-up and the request, so a slow look-up leaves less time for the
    // answer.
    const Deadline deadline = deadline_in(side_request_budget);
    const Collected<CheckedTarget> target = validate_target_url_bounded(sibling->text(), deadline, stop);
    // An address that the guard refuses is never asked, so nothing is known of its redirects.
    if (!target && target.error().kind == CollectorError::Kind::TargetBlocked) return std::nullopt;
    if (!target) return false;

    // The status and the Location header are enough, so no body is read. The redirect itself is
    // not followed.
    const HttpResult answer = get_checked(*target, deadline, ReadBody::Never, 0, stop);
    // Where no connection can be made, nothing is there to redirect. Other errors, such as a
    // timeout after connecting, leave the question open.
    if (!answer && answer.error().kind == HttpError::Kind::Connect) return false;
    if (!answer) {
        log_debug("www sibling probe inconclusive: {}", answer.error().message);
        return std::nullopt;
    }
    if (!answer->is_redirect()) return false;

    const std::optional<std::string> location = answer->location();
    if (!location) return std::nullopt;
    const Result<Url> destination = page.join(*location);
    if (!destination) return std::nullopt;
    // Only origins are compared: a redirect to another path still counts, but one to the same host
    // under another scheme does not.
    return destination->origin() == page.origin();
}

void note_origin(WebsiteAudit& audit, const Url& page, const std::string& source,
                 const std::string& collected_at) {
    // Sets both fields in each section it is given. A section added to the audit must be passed to
    // the call below, or it keeps no date and no source.
    const auto stamp = [&](auto&... sections) {
        ((sections.collected_at = collected_at), ...);
        ((sections.source = source), ...);
    };
    stamp(audit.content_seo, audit.conversion_tracking, audit.trust_security, audit.ai_readiness);
    audit.content_seo.website_url = page.text();
    audit.conversion_tracking.website_url = page.text();
    audit.trust_security.website_url = page.text();
    audit.ai_readiness.robots_url = page.origin() + "/robots.txt";
}

/// The home page, as `source` says it was read, and what the site serves beside it.
Collected<WebsiteAudit> audit_home_page(const Url& page, std::string_view html, const std::string& source,
                                        const std::string& collected_at, const GoogleProfileSection& profile,
                                        const std::stop_token& stop) {
    // Comes before the side requests, so a page that is refused or cannot be parsed costs the site
    // no further request.
    WebsiteAudit audit = TRY(audit_page(html, profile, stop));
    note_origin(audit, page, source, collected_at);

    using enum SiteFile::State;
    if (const SiteFile robots = fetch_site_file(page, "robots.txt", stop); robots.state != Failed) {
        // Without the file, every crawler is allowed.
        audit.ai_readiness.robots_txt_found = robots.state == Served;
        // A missing file has empty text, for which the parser answers true. After a failed fetch
        // this block is skipped, and neither field is set here.
        audit.ai_readiness.ai_crawlers_allowed = parse_robots_ai_allowed(robots.text);
    }
    const SiteFile llms = fetch_site_file(page, "llms.txt", stop);
    // A file of nothing but blanks does not count as an llms.txt.
    audit.ai_readiness.llms_txt = llms.state == Served && non_blank(llms.text).has_value();
    const bool is_secure = page.scheme() == "https";
    // Must run before the next statement overwrites `https`, which here still says whether the
    // page embeds nothing over plain HTTP. An https page with an http image has mixed content; a
    // page that itself came over http is not said to have any.
    audit.trust_security.mixed_content = is_secure && audit.trust_security.https == false;
    if (!is_secure) audit.trust_security.https = false;
    audit.trust_security.www_redirects = www_sibling_redirects(page, stop);

    // What a stop cut short would read as missing from the site.
    if (stop.stop_requested()) return fail_as(CollectorError::Kind::FetchFailed, "the audit was stopped");
    return audit;
}

}  // namespace

Collected<WebsiteAudit> collect_website(std::string_view url, const std::string& collected_at,
                                        const GoogleProfileSection& profile, const std::stop_token& stop) {
    const FetchedPage page = TRY(fetch_following_redirects_bounded(url, {}, stop));
    // Uses the address that answered after redirects, not `url`, so the side requests go to the
    // site that really served the page.
    return audit_home_page(page.url, page.text,
                           fmt::format("fetched {} from {}", collected_at, page.url.text()), collected_at,
                           profile, stop);
}

bool browser_may_read_instead(const CollectorError& error) {
    using enum CollectorError::Kind;
    switch (error.kind) {
        case FetchFailed:
        case TooManyRedirects:
        case UnexpectedStatus:
        case BlockedBySite:
        case TimedOut:
            return true;
        // A kind added to the enum later lands here and keeps the browser out until it is listed
        // above.
        default:
            return false;
    }
}

Collected<WebsiteAudit> collect_website_as_loaded(std::string_view final_url, std::string_view html,
                                                  const std::string& collected_at,
                                                  const GoogleProfileSection& profile,
                                                  const std::stop_token& stop) {
    using enum CollectorError::Kind;
    const Result<Url> page = Url::parse(final_url);
    if (!page) return fail_as(FetchFailed, "final URL unparseable ({}): {}", final_url, page.error());
    // The plain fetch enforces this cap while it reads; HTML from the browser has passed no such
    // check. It is measured before the repair makes a copy.
    if (html.size() > home_page_cap) return fail_as(BodyTooLarge, "{}", home_page_cap);
    // The audit expects valid UTF-8, which the plain fetch has already seen to on its own path.
    return audit_home_page(*page, repair_utf8(html),
                           fmt::format("loaded {} in the browser from {}", collected_at, page->text()),
                           collected_at, profile, stop);
}

}  // namespace korvalune
