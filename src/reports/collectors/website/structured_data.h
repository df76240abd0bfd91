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

}  // namespace korvalune
