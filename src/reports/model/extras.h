#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/record.h"

/// What the operator and an assistant add to a complete report. An absent member is not set.
namespace korvalune {

/// The fixes that the leave-behind has room for, the first of a fix plan; the full report prints them all.
/// The guide to the fix plan says this number to the assistant.
constexpr size_t fixes_on_a_leave_behind = 3;

struct FixItem {
    std::string gap;
    std::string fix;
    std::string effect;

    bool operator==(const FixItem&) const = default;
    static Record<FixItem> record();
};

struct ClosePitch {
    std::string cta;
    std::vector<std::string> steps;

    bool operator==(const ClosePitch&) const = default;
    static Record<ClosePitch> record();
};

/// The texts that an assistant wrote. The outreach texts are for the agency and never rendered.
struct AiOverrides {
    std::optional<std::string> headline;
    std::optional<std::string> summary;
    std::optional<std::vector<std::string>> highlights;
    std::optional<std::string> design_critique;
    std::optional<std::vector<FixItem>> fix_plan;
    std::optional<ClosePitch> close_pitch;
    std::optional<std::string> outreach_email;
    std::optional<std::string> outreach_dm;
    std::optional<std::string> outreach_walk_in;
    /// Nothing sets these three; a stored value is carried along.
    std::optional<std::string> tone;
    std::optional<std::string> model;
    std::optional<std::string> generated_at;

    bool operator==(const AiOverrides&) const = default;
    static Record<AiOverrides> record();
};

/// Each member that is set replaces the same part of the settings' report contact, on this report only.
struct BrandOverrides {
    std::optional<std::string> contact_name;
    std::optional<std::string> contact_phone;
    std::optional<std::string> contact_url;

    bool operator==(const BrandOverrides&) const = default;
    static Record<BrandOverrides> record();
};

struct MoneyInputs {
    std::optional<double> avg_customer_value;
    std::optional<double> lost_customers_per_month;

    bool operator==(const MoneyInputs&) const = default;
    static Record<MoneyInputs> record();
};

/// The search demand for the report's keyword, or why the look-up failed.
struct MarketData {
    std::string keyword;
    std::optional<int64_t> monthly_searches;
    std::string source;
    std::string collected_at;
    std::optional<std::string> error;

    bool operator==(const MarketData&) const = default;
    static Record<MarketData> record();
};

struct ReportExtras {
    std::optional<AiOverrides> ai;
    std::optional<BrandOverrides> brand;
    std::optional<MoneyInputs> money;
    std::optional<MarketData> market;
    std::optional<std::string> goal;

    bool operator==(const ReportExtras&) const = default;
    static Record<ReportExtras> record();
};

/// The stored form: compact, every key written, in member order.
std::string extras_to_json(const ReportExtras& extras);
/// A text that is empty, or damaged anywhere, reads as extras with nothing set.
ReportExtras extras_from_json(std::string_view text);

}  // namespace korvalune
