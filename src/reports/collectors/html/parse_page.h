#pragma once

#include <stop_token>

#include "reports/collectors/collector_error.h"
#include "reports/collectors/html/page_facts.h"

namespace korvalune {

/// Parses a stranger's page, given as valid UTF-8. The parser can be made to abort, to crawl or to fill the
/// memory, so it runs as a child process: a page that defeats it is an error here, and nothing worse.
Collected<PageFacts> parse_page(std::string_view html, const std::stop_token& stop = {});

}  // namespace korvalune
