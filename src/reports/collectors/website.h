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

/// Whether a home page that failed so may still be read as the browser loaded it: a refusal, or an answer
/// that did not come or could not be followed. Never what the guard refused, nor a page over the cap.
bool browser_may_read_instead(const CollectorError& error);

/// As `collect_website`, for a home page that refused the plain fetch but that the browser loaded: `html` is
/// the page as the browser holds it, at `final_url`. robots.txt, llms.txt and the "www." sibling are asked
/// for as ever.
Collected<WebsiteAudit> collect_website_as_loaded(std::string_view final_url, std::string_view html,
                                                  const std::string& collected_at,
                                                  const GoogleProfileSection& profile,
                                                  const std::stop_token& stop = {});

}  // namespace korvalune
