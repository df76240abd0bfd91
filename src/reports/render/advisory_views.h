#pragma once

#include <optional>
#include <string>
#include <vector>

#include "reports/render/render_input.h"

/// The blocks that follow the categories: search demand, what the gaps cost, and the close.
namespace korvalune {

struct MarketView {
    std::string keyword;
    std::string source;
    std::string collected;
    std::optional<std::string> monthly_searches;
    std::optional<std::string> error;

    static MarketView of(const MarketData& market);
    static Record<MarketView> record();
};

struct MoneyView {
    std::string avg_customer_value;
    std::string lost_per_month;
    std::string yearly;
    std::string note;

    /// None unless both inputs are above zero and every sum fits 64 bits.
    static std::optional<MoneyView> of(const MoneyInputs& money);
    static Record<MoneyView> record();
};

struct CloseStep {
    std::string number;  ///< "01".
    std::string text;

    static Record<CloseStep> record();
};

struct ClosePitchView {
    std::string cta;
    std::vector<CloseStep> steps;

    static Record<ClosePitchView> record();
};

struct CloseView {
    std::string intro;
    std::vector<CloseStep> steps;
    std::optional<ClosePitchView> pitch;
    std::optional<std::string> qr_data_url;

    /// `fixes` tells whether the report prints any fix: without one, no step speaks of a first fix.
    static CloseView of(const RenderInput& input, bool fixes, bool all_measured);
    static Record<CloseView> record();
};

/// What a follow-up covers, which speaks of a plan for the gaps only where the report has a fix.
std::vector<CloseStep> follow_up_steps(bool fixes, bool all_measured);

/// The trimmed contact URL if it is a web, mail or phone address. Nothing else may become a link.
std::optional<std::string> contact_link(const RenderInput& input);

}  // namespace korvalune
