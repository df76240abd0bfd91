#pragma once

#include <stop_token>

#include "reports/collectors/collector_error.h"
#include "reports/model/google_profile.h"
#include "reports/model/website_audit.h"

namespace korvalune {

/// The four sections that one website fills.
struct WebsiteAudit {
    ContentSeoSection content_seo;
    ConversionTrackingSection conversion_tracking;
    TrustSecuritySection trust_security;
    AiReadinessSection ai_readiness;
};

/// Fills the checks that a page's source (valid UTF-8) answers by itself; no script runs. `https` here says
/// only that the page embeds nothing over plain HTTP. Of the profile, the phone and the address are read.
/// Fails on an error or bot-verification page, and on one that cannot be parsed.
Collected<WebsiteAudit> audit_page(std::string_view html, const GoogleProfileSection& profile,
                                   const std::stop_token& stop = {});

}  // namespace korvalune
