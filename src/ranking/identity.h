#pragma once

#include <set>
#include <span>
#include <unordered_map>

#include "models/scan.h"

namespace korvalune {

/// The listings of a point that count: the first `max_rank`.
std::span<const BusinessResult> counted_listings(const ScanResult& point);

/// Tells which listings of one scan are the same business. It refers to the results that it was made from,
/// which must outlive it, and answers only for their counted listings.
class ScanIdentities {
public:
    explicit ScanIdentities(const std::vector<ScanResult>& results);
    ScanIdentities(const ScanIdentities&) = delete;

    /// The place id; without one, the only place id that the scan knows under that name; else the name's key.
    std::string_view identity_key(const BusinessResult& listing) const;

    /// `name_key` of the listing's name, which is worked out once for a scan, not at every point.
    const std::string& name_key_of(const BusinessResult& listing) const;

    bool knows_place_named(std::string_view key) const { return place_ids_by_name_.contains(key); }

private:
    std::unordered_map<std::string_view, std::string> name_keys_;
    std::unordered_map<std::string_view, std::set<std::string_view>> place_ids_by_name_;
};

}  // namespace korvalune
