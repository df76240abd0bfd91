#pragma once

#include "reports/collectors/html/page_facts.h"

namespace korvalune {

/// The schema.org items that a page describes itself with, in JSON-LD, microdata or RDFa.
struct StructuredData {
    bool any = false;
    /// One of them is a LocalBusiness, or a type below it: a Dentist, a Restaurant, a Plumber.
    bool local_business = false;
    /// The first type, as the page writes it, that the vocabulary does not have ("DentalClinic"), which
    /// search engines therefore do not read; and the LocalBusiness type whose name is nearest to it, if any.
    std::optional<std::string> unknown_type;
    std::optional<std::string> nearest_local_business;
};

StructuredData structured_data_of(const PageFacts& page);

}  // namespace korvalune
