/*
 * Finds the website's address and fills the four website sections from an audit of it, with the
 * mail records looked up alongside. A site that refuses the plain fetch takes two passes:
 * `audit_website` leaves the error and the mail records in `refused_website`, `measure_speed` then
 * stores the page the browser loaded, and `audit_website_as_loaded` takes both and tries again.
 * The profile section must be filled in before either audit, as both read it.
 */
#include "reports/collectors/website.h"

#include <algorithm>
#include <future>

#include "base/log.h"
#include "base/text.h"
#include "net/url.h"
#include "reports/collectors/dns.h"
#include "reports/pipeline/collection.h"

namespace korvalune {
namespace {

// Blockers are added for these four together and removed for them together, so the list has to
// match the sections that `fill_website_sections` writes.
constexpr ReportCategory website_categories[] = {ReportCategory::ContentSeo,
                                                 ReportCategory::ConversionTracking,
                                                 ReportCategory::TrustSecurity, ReportCategory::AiReadiness};

/// The first value of a field that any of the listings has, trimmed.
std::optional<std::string> first_given(const std::vector<BusinessResult>& listings,
                                       std::optional<std::string> BusinessResult::*field) {
    const auto found = std::ranges::find_if(
        listings, [&](const BusinessResult& each) { return !(each.*field).value_or("").empty(); });
    return found == listings.end() ? std::nullopt : non_blank((*found).*field);
}

bool is_map_link(const Url& url) {
    return ("." + url.host()).ends_with(".google.com") && (url.path() + "/").starts_with("/maps/");
}

/// What cannot be looked up stays undetermined.
MailRecords look_up_mail_records(const Collection& collection, const std::string& website) {
    const Result<Url> url = Url::parse(website);
    if (!url) return {};
    const auto resolver = system_txt_lookup();
    if (!resolver) {
        print_diagnostic("[ReportQueue] DNS resolver unavailable: {}", resolver.error());
        return {};
    }
    return collect_dns_with(**resolver, url->host(), collection.collected_at, collection.quitting)
        .value_or(MailRecords());
}

bool is_website_blocker(const CollectionBlocker& blocker) {
    return std::ranges::any_of(website_categories, [&](ReportCategory category) {
        return section_key(category) == blocker.section;
    });
}

void add_website_blockers(Collection& collection, const CollectorError& error) {
    for (const ReportCategory category : website_categories) {
        collection.add_blocker(category, blocker_reason(error),
                               "The website could not be read: " + error.text());
    }
}

void report_website_degraded(Collection& collection, const CollectorError& error) {
    const std::string& id = collection.job.report_id;
    print_diagnostic("[ReportQueue] Website collection degraded for {}: {}", id, error.text());
    collection.warn("report_website_degraded",
                    fmt::format("Website collection degraded for report {}: {}", id, error.text()),
                    Json::object({{"error", error.text()}}));
}

void fill_website_sections(Collection& collection, const WebsiteAudit& audit, const MailRecords& mail) {
    ReportSections& sections = collection.sections;
    sections.content_seo = audit.content_seo;
    sections.conversion_tracking = audit.conversion_tracking;
    sections.trust_security = audit.trust_security;
    // Set after the whole section is copied from the audit, which would otherwise overwrite them.
    sections.trust_security.spf = mail.spf;
    sections.trust_security.dmarc = mail.dmarc;
    sections.ai_readiness = audit.ai_readiness;
}

}  // namespace

std::optional<std::string> resolve_website_url(const GoogleProfileSection& profile,
                                               const std::vector<BusinessResult>& listings) {
    if (const auto website = non_blank(profile.website_url)) return website;
    if (const auto domain = first_given(listings, &BusinessResult::domain)) return "https://" + *domain;
    const auto link = first_given(listings, &BusinessResult::place_url);
    const Result<Url> url = Url::parse(link.value_or(""));
    return url && url->is_http() && !is_map_link(*url) ? link : std::nullopt;
}

void audit_website(Collection& collection, const std::optional<std::string>& url) {
    collection.emit_stage(
        "website", url ? without_password(*url) : "skipped: no website URL from the profile or the scan");
    ReportSections& sections = collection.sections;
    // Set first, so that a return without an audit leaves sections that say so.
    sections.content_seo = ContentSeoSection::not_assessed(collection.collected_at);
    sections.conversion_tracking = ConversionTrackingSection::not_assessed(collection.collected_at);
    sections.trust_security = TrustSecuritySection::not_assessed(collection.collected_at);
    sections.ai_readiness = AiReadinessSection::not_assessed(collection.collected_at);
    if (!url) return;

    auto mail_lookup = std::async(std::launch::async, [&] { return look_up_mail_records(collection, *url); });
    const auto audit =
        collect_website(*url, collection.collected_at, sections.google_profile, collection.quitting);
    // Waits before anything below writes to the collection, which the lookup reads by reference
    // from its own thread. The records are needed on the refused path too.
    const MailRecords mail = mail_lookup.get();
    if (audit) return fill_website_sections(collection, *audit, mail);
    // Added even when the browser may still succeed; `audit_website_as_loaded` removes them if it
    // does.
    add_website_blockers(collection, audit.error());
    // A site that turns away plain requests may still let the browser in.
    if (browser_may_read_instead(audit.error())) {
        // No warning yet: the second pass gives it if that fails as well.
        collection.refused_website = RefusedWebsite{audit.error(), mail};
        return;
    }
    report_website_degraded(collection, audit.error());
}

void audit_website_as_loaded(Collection& collection) {
    if (!collection.refused_website) return;
    // Taken out and then reset, as a moved-from optional still counts as holding a value. A second
    // call finds nothing to do.
    const RefusedWebsite refused = std::move(*collection.refused_website);
    collection.refused_website.reset();
    const std::optional<LoadedPage> loaded = std::move(collection.loaded_website);
    collection.loaded_website.reset();
    // No page was kept, for instance because the speed measurement was skipped, failed or was
    // discarded.
    if (!loaded) return report_website_degraded(collection, refused.error);

    const auto audit = collect_website_as_loaded(loaded->url, loaded->html, collection.collected_at,
                                                 collection.sections.google_profile, collection.quitting);
    if (!audit) {
        print_diagnostic("[ReportQueue] Website as the browser loaded it unreadable for {}: {}",
                         collection.job.report_id, audit.error().text());
        // The warning names the first refusal, while the later error goes only to the diagnostic
        // above. The blockers of the first pass stay.
        return report_website_degraded(collection, refused.error);
    }
    print_diagnostic("[ReportQueue] Website for {} refused a plain fetch ({}); read as the browser loaded it",
                     collection.job.report_id, refused.error.text());
    // Drops every blocker of the four sections, as they now get real results. The mail records are
    // those of the first pass, so they are not looked up again.
    std::erase_if(collection.sections.blockers, is_website_blocker);
    fill_website_sections(collection, *audit, refused.mail);
}

}  // namespace korvalune
