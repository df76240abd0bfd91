#include "ranking/competitors.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "base/mean.h"
#include "ranking/identity.h"
#include "ranking/names.h"

namespace korvalune {
namespace {

constexpr size_t benchmark_places = 3;

std::optional<int64_t> rounded(const Mean& mean) {
    if (!mean.value()) return std::nullopt;
    return std::llround(*mean.value());
}

template <class T>
void keep_first(std::optional<T>& kept, const std::optional<T>& seen) {
    if (!kept) kept = seen;
}

/// Gathers one business's listings, point after point.
class CompetitorAcc {
public:
    explicit CompetitorAcc(size_t total_points) { summary_.point_ranks.reserve(total_points); }

    bool is_counted_at(int32_t point_index) const {
        return !summary_.point_ranks.empty() && summary_.point_ranks.back().point_index == point_index;
    }

    void count(const BusinessResult& listing, CompetitorPointRank at, bool is_target) {
        tally_name(listing.name);
        summary_.is_target |= is_target;
        summary_.point_ranks.push_back(at);
        summary_.best_rank = std::min(at.rank, summary_.best_rank.value_or(at.rank));
        summary_.worst_rank = std::max(at.rank, summary_.worst_rank.value_or(at.rank));
        rank_.add(at.rank);
        rating_.add(listing.rating);
        review_count_.add(listing.review_count);
        keep_first(summary_.category, listing.category);
        keep_first(summary_.place_url, listing.place_url);
        keep_first(summary_.domain, listing.domain);
        keep_first(summary_.latitude, listing.latitude);
        keep_first(summary_.longitude, listing.longitude);
    }

    /// Also where the listing is a repeat at its point, which is not counted.
    void add_listing(const BusinessResult& listing) {
        std::vector<std::string>& names = summary_.names_without_place_id;
        if (!listing.place_id && std::ranges::find(names, listing.name) == names.end()) {
            names.push_back(listing.name);
        }
    }

    CompetitorSummary summarize(std::string_view key, size_t total_points) && {
        summary_.key = key;
        summary_.name = std::ranges::max_element(names_, {}, &NameTally::count)->name;
        summary_.presence_count = static_cast<int32_t>(rank_.count());
        summary_.total_points = static_cast<int32_t>(total_points);
        summary_.presence_pct = presence_percent(rank_.count(), total_points);
        summary_.avg_rank = rank_.value();
        summary_.avg_rating = rating_.value();
        summary_.avg_review_count = rounded(review_count_);
        return std::move(summary_);
    }

private:
    struct NameTally {
        std::string_view name;
        int count = 1;
    };

    void tally_name(std::string_view name) {
        const auto known = std::ranges::find(names_, name, &NameTally::name);
        if (known == names_.end()) return names_.push_back({name});
        ++known->count;
    }

    CompetitorSummary summary_;
    std::vector<NameTally> names_;
    Mean rank_;
    Mean rating_;
    Mean review_count_;
};

/// Keys are unique, so the order is total. Their places are sorted, and then each summary is moved once.
void sort_competitors(std::vector<CompetitorSummary>& competitors) {
    std::vector<size_t> order(competitors.size());
    std::iota(order.begin(), order.end(), 0);
    std::ranges::sort(order, [&](size_t left_at, size_t right_at) {
        const CompetitorSummary& left = competitors[left_at];
        const CompetitorSummary& right = competitors[right_at];
        return std::tie(right.presence_count, left.avg_rank, left.key) <
               std::tie(left.presence_count, right.avg_rank, right.key);
    });
    std::vector<CompetitorSummary> sorted;
    sorted.reserve(competitors.size());
    for (const size_t at : order) {
        sorted.push_back(std::move(competitors[at]));
    }
    competitors = std::move(sorted);
}

std::vector<CompetitorSummary> summarize_businesses(const ScanListingPlaces& scan,
                                                    std::string_view target_name, NameKeys& name_keys) {
    const std::string target = normalize_name(target_name);
    const ScanIdentities identities(scan, name_keys);
    // Each listing finds its business once; at the points, only its place is looked at.
    constexpr size_t unseen = SIZE_MAX;
    std::vector<size_t> business_at(scan.listings.size(), unseen);
    std::vector<bool> is_target_at(scan.listings.size());
    std::unordered_map<std::string_view, size_t> business_of_key;
    std::vector<CompetitorAcc> businesses;
    businesses.reserve(scan.listings.size());
    for (int32_t point_index = 0; point_index < std::ssize(scan.points); ++point_index) {
        int32_t rank = 0;
        for (const uint32_t place : counted_places(scan.points[point_index])) {
            ++rank;
            size_t& at = business_at[place];
            if (at == unseen) {
                at = business_of_key.try_emplace(identities.identity_key(place), businesses.size())
                         .first->second;
                if (at == businesses.size()) businesses.emplace_back(scan.points.size());
                is_target_at[place] = !target.empty() && identities.name_key_of(place) == target;
                businesses[at].add_listing(*scan.listings[place]);
            }
            CompetitorAcc& business = businesses[at];
            if (business.is_counted_at(point_index)) continue;
            business.count(*scan.listings[place], {point_index, rank}, is_target_at[place]);
        }
    }

    std::vector<CompetitorSummary> competitors;
    competitors.reserve(businesses.size());
    for (const auto& [key, at] : business_of_key) {
        competitors.push_back(std::move(businesses[at]).summarize(key, searched_points(scan)));
    }
    sort_competitors(competitors);
    return competitors;
}

/// Every point weighs the same, however many of its leaders have the value.
template <class Value>
Mean mean_of_leaders(const ScanListingPlaces& scan, Value BusinessResult::*member) {
    Mean of_points;
    for (const std::vector<uint32_t>& point : scan.points) {
        Mean of_leaders;
        for (size_t place = 0; place < std::min(benchmark_places, point.size()); ++place) {
            of_leaders.add(scan.listings[point[place]].get()->*member);
        }
        of_points.add(of_leaders.value());
    }
    return of_points;
}

CompetitorBenchmark benchmark_of(const ScanListingPlaces& scan,
                                 const std::vector<CompetitorSummary>& competitors) {
    CompetitorBenchmark benchmark;
    benchmark.top3_avg_rating = mean_of_leaders(scan, &BusinessResult::rating).value();
    benchmark.top3_avg_review_count = rounded(mean_of_leaders(scan, &BusinessResult::review_count));
    const auto target = std::ranges::find_if(competitors, &CompetitorSummary::is_target);
    if (target != competitors.end()) {
        benchmark.target_avg_rating = target->avg_rating;
        benchmark.target_avg_review_count = target->avg_review_count;
    }
    return benchmark;
}

}  // namespace

ScanCompetitors aggregate_scan_competitors(const std::string& scan_id, const ScanListingPlaces& scan,
                                           std::string_view target_name) {
    NameKeys name_keys;
    return aggregate_scan_competitors(scan_id, scan, target_name, name_keys);
}

ScanCompetitors aggregate_scan_competitors(const std::string& scan_id, const ScanListingPlaces& scan,
                                           std::string_view target_name, NameKeys& name_keys) {
    ScanCompetitors competitors;
    competitors.scan_id = scan_id;
    competitors.total_points = static_cast<int32_t>(searched_points(scan));
    for (const std::vector<uint32_t>& point : scan.points) {
        competitors.top_results_cap =
            std::max(competitors.top_results_cap, static_cast<int32_t>(point.size()));
    }
    competitors.competitors = summarize_businesses(scan, target_name, name_keys);
    competitors.benchmark = benchmark_of(scan, competitors.competitors);
    return competitors;
}

ScanCompetitors aggregate_scan_competitors(const std::string& scan_id, const std::vector<ScanResult>& results,
                                           std::string_view target_name) {
    return aggregate_scan_competitors(scan_id, listing_places(results), target_name);
}

double presence_percent(size_t present, size_t total_points) {
    return total_points == 0 ? 0 : static_cast<double>(present) / static_cast<double>(total_points) * 100;
}

Record<CompetitorPointRank> CompetitorPointRank::record() {
    return {"CompetitorPointRank",
            {
                field("point_index", &CompetitorPointRank::point_index),
                field("rank", &CompetitorPointRank::rank),
            }};
}

Record<CompetitorSummary> CompetitorSummary::record() {
    return {"CompetitorSummary",
            {
                field("key", &CompetitorSummary::key),
                field("name", &CompetitorSummary::name),
                field("is_target", &CompetitorSummary::is_target),
                field("presence_count", &CompetitorSummary::presence_count),
                field("total_points", &CompetitorSummary::total_points),
                field("presence_pct", &CompetitorSummary::presence_pct),
                field("avg_rank", &CompetitorSummary::avg_rank),
                field("best_rank", &CompetitorSummary::best_rank),
                field("worst_rank", &CompetitorSummary::worst_rank),
                field("avg_rating", &CompetitorSummary::avg_rating),
                field("avg_review_count", &CompetitorSummary::avg_review_count),
                field("category", &CompetitorSummary::category),
                field("place_url", &CompetitorSummary::place_url),
                field("domain", &CompetitorSummary::domain),
                field("latitude", &CompetitorSummary::latitude),
                field("longitude", &CompetitorSummary::longitude),
                field("point_ranks", &CompetitorSummary::point_ranks),
                field("names_without_place_id", &CompetitorSummary::names_without_place_id).defaulted(),
            }};
}

Record<CompetitorBenchmark> CompetitorBenchmark::record() {
    return {"CompetitorBenchmark",
            {
                field("top3_avg_rating", &CompetitorBenchmark::top3_avg_rating),
                field("top3_avg_review_count", &CompetitorBenchmark::top3_avg_review_count),
                field("target_avg_rating", &CompetitorBenchmark::target_avg_rating),
                field("target_avg_review_count", &CompetitorBenchmark::target_avg_review_count),
            }};
}

Record<ScanCompetitors> ScanCompetitors::record() {
    return {"ScanCompetitors",
            {
                field("scan_id", &ScanCompetitors::scan_id),
                field("total_points", &ScanCompetitors::total_points),
                field("top_results_cap", &ScanCompetitors::top_results_cap),
                field("benchmark", &ScanCompetitors::benchmark),
                field("competitors", &ScanCompetitors::competitors),
            }};
}

}  // namespace korvalune
