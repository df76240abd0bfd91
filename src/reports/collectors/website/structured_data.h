#pragma once

#include "reports/collectors/html/page_facts.h"

namespace korvalune {

/// The schema.org items that a page describes itself with, in JSON-LD, microdata or RDFa.
struct StructuredData {
    bool any = false;
    /// One of them is a LocalBusiness, or a type below it: a Dentist, a Restaurant, a Plumber.
    bool local_business = false;
};

StructuredData structured_data_of(const PageFacts& page);

/// Whether a type, as a page writes it ("Dentist", "schema:Dentist", "https://schema.org/Dentist"), is a
/// LocalBusiness. Letter case is not held against a page.
bool names_local_business(std::string_view type);

}  // namespace korvalune
