#pragma once

#include "reports/agent/ai_guide.h"

/// The checks that a report's extras pass before they are stored. Each stops at its first failure, and a text
/// is refused rather than cut.
namespace korvalune {

/// Also of the contact details in the settings, for which a report's own stand in.
inline constexpr size_t max_contact_characters = 120;
inline constexpr size_t max_goal_characters = 200;
inline constexpr size_t max_market_keyword_characters = 200;

Result<> validate_extras(const ReportExtras& extras);
Result<> validate_brand_overrides(const BrandOverrides& brand);
Result<> validate_money_inputs(const MoneyInputs& money);
Result<> validate_market_keyword(std::string_view keyword);

/// Stores one submitted text, trimmed; three of the fields take JSON. A refusal leaves `ai` as it was.
Result<> apply_ai_field(AiOverrides& ai, AiWritableField field, std::string_view text);

}  // namespace korvalune
