#pragma once

#include <optional>

#include "net/txt_lookup.h"
#include "reports/collectors/collector_error.h"

namespace korvalune {

/// Whether a domain publishes each record; none when the look-up failed.
struct MailRecords {
    std::optional<bool> spf;
    std::optional<bool> dmarc;

    bool operator==(const MailRecords&) const = default;
};

/// Makes at most four look-ups, one after another: a name without any TXT record is tried once more at its
/// parent domain. Fails only on an empty domain.
Collected<MailRecords> collect_dns_with(TxtLookup& lookup, std::string_view domain,
                                        std::string_view collected_at, const std::stop_token& stop = {});

}  // namespace korvalune
