#pragma once

#include "models/scan.h"

namespace korvalune::test {

/// The businesses of one trade in one town, as a map search lists them: every field filled, names in several
/// scripts, and the same businesses again at nearby points and in later weeks, when some of them have a few
/// more reviews or a new rating. The same seed gives the same town.
class ListingTown {
public:
    explicit ListingTown(uint64_t seed, int businesses = 90);

    /// The 20 listings at each point of a square grid with `grid_size` points a side, in the week given. A
    /// keyword shuffles the order a little, as a different search does.
    std::vector<std::vector<BusinessResult>> grid(int grid_size, int week, int keyword = 0) const;

private:
    struct Business {
        BusinessResult listing;
        double prominence = 0;
        int weeks_per_review = 1;
    };

    BusinessResult as_listed(const Business& business, int week) const;

    uint64_t seed_;
    std::vector<Business> businesses_;
};

}  // namespace korvalune::test
