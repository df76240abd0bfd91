#pragma once

#include "base/record.h"

/// What an assistant may write into a report's sections, and the checks that come before any write.
namespace korvalune {

/// The words are the keys of these sections in `ReportSections`.
enum class WritableSection { GoogleProfile, ContentSeo, ConversionTracking, TrustSecurity, AiReadiness };
Enumeration enumeration(WritableSection);

/// Ignores ASCII letter case, "-" and "_", so "contentSeo" names "content_seo".
Result<WritableSection> parse_writable_section(std::string_view name);

struct WritableField {
    std::string_view name;
    std::string_view meaning;  ///< Its type, a colon, and what it records.
};

std::vector<WritableField> writable_fields(WritableSection section);
/// Where an assistant can find the section's facts.
std::string_view lookup_hint(WritableSection section);

/// The payload's fields that are not null. One unknown key, or one value out of bounds, refuses them all.
Result<Json> validate(WritableSection section, const Json& payload);

/// `method` is an assistant's own account of how it came by its data.
Result<> check_method(std::string_view method);

}  // namespace korvalune
