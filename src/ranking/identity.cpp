#include "ranking/identity.h"

#include "ranking/names.h"

namespace korvalune {

std::span<const BusinessResult> counted_listings(const ScanResult& point) {
    return std::span(point.top_results).first(std::min<size_t>(point.top_results.size(), max_rank));
}

ScanIdentities::ScanIdentities(const std::vector<ScanResult>& results) {
    for (const ScanResult& point : results) {
        for (const BusinessResult& listing : counted_listings(point)) {
            const auto [entry, is_new] = name_keys_.try_emplace(listing.name);
            if (is_new) entry->second = name_key(listing.name);
            if (listing.place_id) place_ids_by_name_[entry->second].insert(*listing.place_id);
        }
    }
}

std::string_view ScanIdentities::identity_key(const BusinessResult& listing) const {
    if (listing.place_id) return *listing.place_id;
    const std::string& name = name_key_of(listing);
    const auto places = place_ids_by_name_.find(name);
    if (places != place_ids_by_name_.end() && places->second.size() == 1) return *places->second.begin();
    return name;
}

const std::string& ScanIdentities::name_key_of(const BusinessResult& listing) const {
    return name_keys_.at(listing.name);
}

}  // namespace korvalune
