#pragma once

#include "reports/collectors/html/page_facts.h"
#include "reports/model/website_audit.h"

namespace korvalune {

/// The conversion checks of a page, from its facts and its source, in which tracking scripts are pasted.
ConversionTrackingSection conversion_of(const PageFacts& page, std::string_view html);

/// Whether a link's text or address speaks of contact, booking, an appointment, a reservation, scheduling,
/// ordering or a quote, in one of the languages that small businesses commonly write their sites in.
bool speaks_of_contact(const PageLink& link);

}  // namespace korvalune
