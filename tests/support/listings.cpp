/*
 * Generates a repeatable town of plumbing businesses and lists them as seen from the points of a
 * grid. The constructor fixes each business's details by hashing the seed with its index and a
 * number for the detail. A grid then scores every business at every point, keeps the best 20 and
 * ages copies of them to the week asked for. Nothing changes after construction, so weeks and
 * keywords can be asked for in any order.
 */
#include "support/listings.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <fmt/format.h>

namespace korvalune::test {
namespace {

constexpr double centre_latitude = -31.9523;
constexpr double centre_longitude = 115.8613;
// A grid of 7 reaches 3 * 0.006 = 0.018 degrees from the centre, inside the 0.03 over which the
// businesses are spread.
constexpr double degrees_between_points = 0.006;
constexpr size_t listings_at_a_point = 20;

constexpr std::array names = {
    "Swan River Plumbing & Gas",
    "O'Connor's Blocked Drains",
    "Hay Street Plumbers",
    "Plomberie Müller Café",
    "Сантехник Иванов и сыновья",
    "Υδραυλικός Παπαδόπουλος",
    "水道修理センター",
    "珀斯管道维修服务",
    "سباكة الخليج",
    "शर्मा प्लंबिंग सेवाएं",
    "퍼스 배관 수리",
    "ช่างประปาเพิร์ธ",
    "Nguyễn Plumbing Services",
    "Kōwhai Hot Water",
};
constexpr std::array suburbs = {"Perth",         "Northbridge",  "Subiaco",   "Leederville",
                                "Victoria Park", "Mount Lawley", "East Perth"};
constexpr std::array streets = {"Hay St", "Murray St", "Beaufort St", "Oxford St", "Albany Hwy", "Rokeby Rd"};
constexpr std::array categories = {"Plumber", "Drainage service", "Gas installation service",
                                   "Water heater installation service"};
constexpr std::string_view place_id_letters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

/// splitmix64: the same numbers on every system, unlike the standard library's distributions.
uint64_t mixed(uint64_t value) {
    // Unsigned arithmetic wraps at 64 bits by definition, which the mixing relies on.
    value += 0x9e3779b97f4a7c15U;
    value = (value ^ (value >> 30)) * 0xbf58476d1ce4e5b9U;
    value = (value ^ (value >> 27)) * 0x94d049bb133111ebU;
    return value ^ (value >> 31);
}

uint64_t mixed(uint64_t seed, uint64_t a, uint64_t b = 0) {
    // Mixing between the arguments makes their order count, so (seed, 1, 2) and (seed, 2, 1) give
    // unrelated numbers.
    return mixed(mixed(mixed(seed) ^ a) ^ b);
}

/// Between 0 and 1.
double fraction(uint64_t random) {
    // The upper 53 bits fit a double exactly, so the result can be 0 but stays below 1.
    return static_cast<double>(random >> 11) / static_cast<double>(uint64_t{1} << 53);
}

template <class List>
auto pick(const List& list, uint64_t random) {
    // The list must not be empty, as its size is the divisor.
    return list[random % list.size()];
}

double one_decimal(double value) {
    return std::round(value * 10) / 10;
}

}  // namespace

ListingTown::ListingTown(uint64_t seed, int businesses) : seed_(seed) {
    for (int index = 0; index < businesses; ++index) {
        // Every detail has its own number: 1 to 12 for the fields, 100 to 122 for the letters of
        // the place id. Reusing one would tie two details together, and renumbering changes every
        // town. The count of businesses plays no part, so a smaller town is the start of a larger
        // one.
        const auto random = [&](uint64_t what) { return mixed(seed, index, what); };
        std::string place_id = "ChIJ";
        for (int letter = 0; letter < 23; ++letter) {
            place_id += pick(place_id_letters, random(100 + letter));
        }
        const std::string suburb = pick(suburbs, random(1));
        // Ratings begin between 3.4 and 5.0 and review counts between 3 and 1402; a new review
        // comes every 1 to 12 weeks.
        businesses_.push_back({
            .listing =
                {
                    .name = fmt::format("{} {}", pick(names, random(2)), suburb),
                    .rating = one_decimal(3.4 + 1.6 * fraction(random(3))),
                    .review_count = static_cast<int32_t>(3 + random(4) % 1400),
                    .place_url = "https://www.google.com/maps/place/?q=place_id:" + place_id,
                    .domain = fmt::format("{}-plumbing-{}.com.au", seed % 1000, index),
                    .address = fmt::format("{} {}, {} WA {}, Australia", 1 + random(5) % 400,
                                           pick(streets, random(6)), suburb, 6000 + random(7) % 100),
                    .latitude = centre_latitude + 0.06 * (fraction(random(8)) - 0.5),
                    .longitude = centre_longitude + 0.06 * (fraction(random(9)) - 0.5),
                    .category = pick(categories, random(10)),
                },
            .prominence = fraction(random(11)),
            .weeks_per_review = static_cast<int>(1 + random(12) % 12),
        });
        // Moved only now, because the place URL above is built from it.
        businesses_.back().listing.place_id = std::move(place_id);
    }
}

BusinessResult ListingTown::as_listed(const Business& business, int week) const {
    // Works on a copy and counts from week 0: with 4 weeks per review, week 9 adds 9 / 4 = 2
    // reviews.
    BusinessResult listing = business.listing;
    *listing.review_count += week / business.weeks_per_review;
    // Now and then a run of good or bad reviews moves the rating.
    const double drift = 0.1 * static_cast<double>(mixed(seed_, *listing.review_count / 40) % 3) - 0.1;
    // The drift is -0.1, 0 or 0.1 and changes with each block of 40 reviews, so counts 80 to 119
    // share one. It is added to the first rating and does not build up, and the clamp holds 5.0 +
    // 0.1 at 5.0.
    listing.rating = std::clamp(one_decimal(*listing.rating + drift), 1.0, 5.0);
    return listing;
}

std::vector<std::vector<BusinessResult>> ListingTown::grid(int grid_size, int week, int keyword) const {
    std::vector<std::vector<BusinessResult>> points;
    for (int row = 0; row < grid_size; ++row) {
        for (int col = 0; col < grid_size; ++col) {
            // A side of 7 gives steps from -3 to 3; an even side of 4 gives -2 to 1, so its middle
            // lies off the centre.
            const double latitude = centre_latitude + degrees_between_points * (row - grid_size / 2);
            const double longitude = centre_longitude + degrees_between_points * (col - grid_size / 2);
            // Near and prominent comes first; a keyword favours some businesses over others.
            std::vector<std::pair<double, const Business*>> order;
            for (const Business& business : businesses_) {
                const double distance = std::hypot(*business.listing.latitude - latitude,
                                                   *business.listing.longitude - longitude);
                // The index comes from the address within the vector, so the loop variable must
                // stay a reference.
                const auto index = static_cast<uint64_t>(&business - businesses_.data());
                // The week is left out, so a keyword's order at a point is the same in every week.
                // Starting at 1000 keeps these draws apart from the details of the first 1000
                // businesses.
                const double bias = 0.01 * fraction(mixed(seed_, 1000 + keyword, index));
                order.emplace_back(distance - 0.02 * business.prominence + bias, &business);
            }
            // The town must have at least 20 businesses, or this reaches past the end. Equal
            // scores fall back to the pointers, which means the order in the vector.
            std::ranges::partial_sort(order, order.begin() + listings_at_a_point);
            std::vector<BusinessResult>& listings = points.emplace_back();
            for (size_t place = 0; place < listings_at_a_point; ++place) {
                listings.push_back(as_listed(*order[place].second, week));
            }
        }
    }
    return points;
}

}  // namespace korvalune::test
