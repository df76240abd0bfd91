#pragma once

#include "reports/collectors/website/page_audit.h"

namespace korvalune {

/// Audits a site by its home page as served, its robots.txt and llms.txt, and its "www." sibling. Only the
/// home page can make it fail. `spf` and `dmarc` are left for `collect_dns_with`.
///
/// Blocks for at most a minute: 20 seconds for the page, and 10 for parsing it and for each of the other
/// three.
Collected<WebsiteAudit> collect_website(std::string_view url, const std::string& collected_at,
                                        const GoogleProfileSection& profile,
                                        const std::stop_token& stop = {});

}  // namespace korvalune
