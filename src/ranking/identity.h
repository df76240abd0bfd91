#pragma once

#include <set>
#include <span>
#include <unordered_map>

#include "models/scan.h"
#include "ranking/names.h"

namespace korvalune {

/// The places of a point's listings that count: the first `max_rank`.
std::span<const uint32_t> counted_places(const std::vector<uint32_t>& point);

/// The results' listings as places, each listing at a place of its own.
ScanListingPlaces listing_places(const std::vector<ScanResult>& results);

/// Tells which listings of one scan are the same business, each worked out once for the scan, not at every
/// point. It refers to the scan that it was made from and to the keys of its names, which must outlive it,
/// and answers only for places that a point counts.
class ScanIdentities {
public:
    ScanIdentities(const ScanListingPlaces& scan, NameKeys& name_keys);
    ScanIdentities(const ScanIdentities&) = delete;

    /// The place id; without one, the only place id that the scan knows under that name; else the name's key.
    std::string_view identity_key(uint32_t place) const { return identity_keys_[place]; }

    /// `name_key` of the listing's name.
    const std::string& name_key_of(uint32_t place) const { return *name_keys_[place]; }

    bool knows_place_named(std::string_view key) const { return place_ids_by_name_.contains(key); }

private:
    std::vector<const std::string*> name_keys_;
    std::vector<std::string_view> identity_keys_;
    std::unordered_map<std::string_view, std::set<std::string_view>> place_ids_by_name_;
};

}  // namespace korvalune
