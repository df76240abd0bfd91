/*
 * Finds out whether a domain publishes an SPF and a DMARC record, by searching its TXT records for
 * each version tag. collect_dns_with tidies the name and runs publishes once per record kind; a
 * failed look-up for one kind leaves the other's answer intact.
 */
#include "reports/collectors/dns.h"

#include <algorithm>

#include "base/log.h"
#include "base/text.h"

namespace korvalune {
namespace {

struct RecordKind {
    std::string_view name_prefix;
    std::string_view version_tag;
};

// Tags are lower case because publishes lowers each record before it compares, so "v=DMARC1;
// p=none" matches.
constexpr RecordKind spf{"", "v=spf1"};
constexpr RecordKind dmarc{"_dmarc.", "v=dmarc1"};

/// None for a name of two labels, whose parent is nobody's own domain.
std::optional<std::string_view> parent_label(std::string_view host) {
    if (std::ranges::count(host, '.') < 2) return std::nullopt;
    return host.substr(host.find('.') + 1);
}

std::optional<bool> publishes(TxtLookup& lookup, std::string_view domain, RecordKind kind,
                              const std::stop_token& stop) {
    const auto look_up = [&](std::string_view host) {
        const std::string name = fmt::format("{}{}", kind.name_prefix, host);
        TxtOutcome outcome = lookup.txt(name, stop);
        if (!outcome) log_debug("TXT lookup for {} failed: {}", name, outcome.error());
        return outcome;
    };
    TxtOutcome records = look_up(domain);
    if (!records) return std::nullopt;
    // An empty answer, unlike a failed one, leads to the parent: "shop.example.com" is retried as
    // "example.com", with the prefix put in front again for DMARC.
    if (const auto parent = parent_label(domain); parent && records->empty()) {
        if (TxtOutcome inherited = look_up(*parent)) records = std::move(inherited);
    }
    return std::ranges::any_of(*records, [&](const std::string& record) {
        return to_ascii_lower(trim_start(record)).starts_with(kind.version_tag);
    });
}

}  // namespace

Collected<MailRecords> collect_dns_with(TxtLookup& lookup, std::string_view domain,
                                        std::string_view collected_at, const std::stop_token& stop) {
    domain = trim(domain);
    // Without this, "example.com." would count two dots and be given the parent "com.". A name of
    // dots alone ends up empty and is refused below.
    while (domain.ends_with('.')) {
        domain.remove_suffix(1);
    }
    if (domain.empty()) {
        return fail_as(CollectorError::Kind::InvalidInput, "DNS collection requires a non-empty domain");
    }
    log_debug("collect_dns for {} at {}", domain, collected_at);
    return MailRecords{publishes(lookup, domain, spf, stop), publishes(lookup, domain, dmarc, stop)};
}

}  // namespace korvalune
