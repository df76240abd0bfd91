/*
 * Works out which listings of a scan are the same business, by giving each counted listing a key
 * to compare. Points refer to listings by index, so a listing shared by many points is handled
 * once. The constructor first gathers the place ids seen under each name, then settles the keys
 * from them.
 */
#include "ranking/identity.h"

namespace korvalune {

std::span<const uint32_t> counted_places(const std::vector<uint32_t>& point) {
    return std::span(point).first(std::min<size_t>(point.size(), max_rank));
}

ScanListingPlaces listing_places(const std::vector<ScanResult>& results) {
    ScanListingPlaces scan;
    scan.points.reserve(results.size());
    for (const ScanResult& point : results) {
        std::vector<uint32_t>& places = scan.points.emplace_back();
        for (const BusinessResult& listing : point.top_results) {
            // The index is taken before the append, as it is the one that the listing is about to
            // get.
            places.push_back(static_cast<uint32_t>(scan.listings.size()));
            scan.listings.push_back(std::make_shared<const BusinessResult>(listing));
        }
        scan.unsearched_points += !was_searched(point);
    }
    return scan;
}

ScanIdentities::ScanIdentities(const ScanListingPlaces& scan, NameKeys& name_keys)
    : name_keys_(scan.listings.size()), identity_keys_(scan.listings.size()) {
    // A place that no point counts keeps a null name key, which `name_key_of` must not be asked
    // for.
    std::vector<bool> is_counted(scan.listings.size());
    for (const std::vector<uint32_t>& point : scan.points) {
        for (const uint32_t place : counted_places(point)) {
            if (is_counted[place]) continue;
            is_counted[place] = true;
            const BusinessResult& listing = *scan.listings[place];
            name_keys_[place] = &name_keys.of(listing.name);
            if (listing.place_id) place_ids_by_name_[*name_keys_[place]].insert(*listing.place_id);
        }
    }
    // This needs a pass of its own, since a listing without a place id may come before the one
    // that ties its name to an id.
    for (uint32_t place = 0; place < scan.listings.size(); ++place) {
        if (!is_counted[place]) continue;
        const BusinessResult& listing = *scan.listings[place];
        if (listing.place_id) {
            identity_keys_[place] = *listing.place_id;
            continue;
        }
        const std::string& name = *name_keys_[place];
        const auto places = place_ids_by_name_.find(name);
        // If a name was seen with one id, a listing without an id takes it; if with two, the
        // choice would be arbitrary and the name's key stands.
        identity_keys_[place] =
            places != place_ids_by_name_.end() && places->second.size() == 1 ? *places->second.begin() : name;
    }
}

}  // namespace korvalune
