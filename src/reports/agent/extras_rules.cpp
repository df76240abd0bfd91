/*
 * Checks the extras of a report and turns submitted texts into them. validate_extras walks the
 * parts that are set and hands each to its own check, and the checks of texts end in
 * validate_capped, which judges one at a time. apply_ai_field takes a submitted text through
 * trimming and the guide's limit, then stores it as it is or parses it as JSON, where store_json
 * applies the same item checks that validate_extras uses later. The guide's limits bind new
 * submissions, and the limits written here bind whatever is stored.
 */
#include "reports/agent/extras_rules.h"

#include <algorithm>
#include <cmath>

#include "base/numbers.h"
#include "base/text.h"
#include "net/url.h"

namespace korvalune {
namespace {

constexpr size_t max_prose_characters = 1600;

/// An absent text passes.
Result<> validate_capped(std::optional<std::string_view> text, std::string_view name, size_t cap) {
    if (!text) return {};
    if (trim(*text).empty()) return fail("{} must not be empty; clear it by setting the field to null", name);
    // The cap counts code points, not bytes, so 90 letters é pass a cap of 90 although they take
    // 180 bytes in UTF-8. Blanks at either end count too, because the trim above serves only the
    // test for emptiness.
    const std::u32string characters = decode_utf8(*text);
    if (std::ranges::any_of(characters,
                            [](char32_t each) { return is_control(each) && each != '\n' && each != '\t'; })) {
        return fail("{} contains control characters (only newlines and tabs are allowed)", name);
    }
    if (characters.size() > cap)
        return fail("{} is {} characters; the maximum is {}", name, characters.size(), cap);
    return {};
}

Result<> validate_item_count(std::string_view name, size_t count, size_t least, size_t most) {
    if (count < least || count > most)
        return fail("{} must have {} to {} items, got {}", name, least, most, count);
    return {};
}

Result<> validate_each(const std::vector<std::string>& texts, std::string_view name, size_t cap) {
    for (size_t index = 0; index < texts.size(); ++index) {
        TRY(validate_capped(texts[index], fmt::format("{} {}", name, index + 1), cap));
    }
    return {};
}

Result<> validate_highlights(const std::vector<std::string>& items) {
    TRY(validate_item_count("highlights", items.size(), 3, 4));
    return validate_each(items, "highlights item", 90);
}

Result<> validate_fix_plan(const std::vector<FixItem>& items) {
    TRY(validate_item_count("fix_plan", items.size(), 3, 5));
    for (size_t index = 0; index < items.size(); ++index) {
        const std::string name = fmt::format("fix_plan item {} ", index + 1);
        TRY(validate_capped(items[index].gap, name + "gap", 140));
        TRY(validate_capped(items[index].fix, name + "fix", 220));
        TRY(validate_capped(items[index].effect, name + "effect", 220));
    }
    return {};
}

Result<> validate_close_pitch(const ClosePitch& pitch) {
    TRY(validate_capped(pitch.cta, "close_pitch cta", 90));
    if (pitch.steps.size() != 3)
        return fail("close_pitch must have exactly 3 steps, got {}", pitch.steps.size());
    return validate_each(pitch.steps, "close_pitch step", 110);
}

Result<> validate_tone(const std::string& tone) {
    if (tone == "plain" || tone == "friendly" || tone == "cheeky") return {};
    return fail(R"(tone must be one of ["plain", "friendly", "cheeky"], got '{}')", tone);
}

/// A stored headline or summary may be longer than a newly submitted one.
Result<> validate_ai_batch(const AiOverrides& ai) {
    // A headline of 100 characters already in the store passes here, so other extras of that
    // report can still be edited, though apply_ai_field would refuse it as a new text at 90.
    TRY(validate_capped(ai.headline, "headline", 120));
    TRY(validate_capped(ai.summary, "summary", 700));
    // An absent list passes, but a list that is set and empty fails its item count.
    if (ai.highlights) TRY(validate_highlights(*ai.highlights));
    TRY(validate_capped(ai.design_critique, "design_critique", max_prose_characters));
    TRY(validate_capped(ai.outreach_email, "outreach_email", max_prose_characters));
    TRY(validate_capped(ai.outreach_dm, "outreach_dm", max_prose_characters));
    TRY(validate_capped(ai.outreach_walk_in, "outreach_walk_in", max_prose_characters));
    if (ai.fix_plan) TRY(validate_fix_plan(*ai.fix_plan));
    if (ai.close_pitch) TRY(validate_close_pitch(*ai.close_pitch));
    if (ai.tone) TRY(validate_tone(*ai.tone));
    TRY(validate_capped(ai.model, "model", 120));
    return validate_capped(ai.generated_at, "generated_at", 40);
}

Result<> validate_market_data(const MarketData& market) {
    TRY(validate_market_keyword(market.keyword));
    TRY(validate_capped(market.source, "market.source", 60));
    TRY(validate_capped(market.collected_at, "market.collected_at", 40));
    return validate_capped(market.error, "market.error", 300);
}

Result<> validate_amount(std::optional<double> amount, std::string_view name) {
    // NaN already fails the comparison with 0, so the finiteness test is what stops positive
    // infinity. Zero itself is accepted.
    if (!amount || (std::isfinite(*amount) && *amount >= 0)) return {};
    return fail("{} must be zero or more (got {})", name, format_float(*amount));
}

void trim_texts(std::string& text) {
    text = std::string(trim(text));
}

void trim_texts(FixItem& item) {
    for (std::string* text : {&item.gap, &item.fix, &item.effect}) {
        trim_texts(*text);
    }
}

// For a vector of strings, the call inside this template finds only overloads declared above it,
// since std::string brings in no names from korvalune. The string overload must therefore stay
// ahead of it.
template <class Item>
void trim_texts(std::vector<Item>& items) {
    for (Item& item : items) {
        trim_texts(item);
    }
}

void trim_texts(ClosePitch& pitch) {
    trim_texts(pitch.cta);
    trim_texts(pitch.steps);
}

// Parses into a local value, trims and checks that, and moves it into the member last, so a
// failure at any step keeps the earlier value. Trimming comes before the check so that blanks
// around an item do not use up its limit: a highlight of 88 characters with two spaces on each
// side passes the cap of 90.
template <class Value>
Result<> store_json(std::optional<Value>& member, std::string_view text, Result<> (*validate)(const Value&),
                    std::string_view expected) {
    Result<Value> value = from_json_text<Value>(text);
    if (!value) return fail("{}: {}", expected, value.error());
    trim_texts(*value);
    TRY(validate(*value));
    member = std::move(*value);
    return {};
}

// Needs no checks of its own, because apply_ai_field has already made them. It answers a Result so
// that the switch there can return it like store_json.
Result<> store_text(std::optional<std::string>& member, std::string_view text) {
    member = text;
    return {};
}

}  // namespace

Result<> validate_extras(const ReportExtras& extras) {
    TRY(validate_capped(extras.goal, "goal", max_goal_characters));
    if (extras.ai) TRY(validate_ai_batch(*extras.ai));
    if (extras.brand) TRY(validate_brand_overrides(*extras.brand));
    if (extras.money) TRY(validate_money_inputs(*extras.money));
    if (extras.market) TRY(validate_market_data(*extras.market));
    return {};
}

Result<> validate_brand_overrides(const BrandOverrides& brand) {
    TRY(validate_capped(brand.contact_name, "brand.contact_name", max_contact_characters));
    TRY(validate_capped(brand.contact_phone, "brand.contact_phone", max_contact_characters));
    TRY(validate_capped(brand.contact_url, "brand.contact_url", max_contact_characters));
    if (!brand.contact_url) return {};
    // Only the parser sees the trimmed address; the stored one keeps its blanks, and these count
    // towards its cap.
    const Result<Url> url = Url::parse(trim(*brand.contact_url));
    if (!url || !url->is_http()) return fail("brand.contact_url must be an absolute http or https URL");
    return {};
}

Result<> validate_money_inputs(const MoneyInputs& money) {
    TRY(validate_amount(money.avg_customer_value, "avg_customer_value"));
    return validate_amount(money.lost_customers_per_month, "lost_customers_per_month");
}

Result<> validate_market_keyword(std::string_view keyword) {
    return validate_capped(keyword, "market.keyword", max_market_keyword_characters);
}

Result<> apply_ai_field(AiOverrides& ai, AiWritableField field, std::string_view text) {
    text = trim(text);
    // The enumerator is the index into the guide, which holds only while both keep the same order.
    // This check runs on the raw text before any JSON is parsed, so for highlights it limits the
    // whole array to 480 characters. A blank text is refused here, so this function can replace a
    // text but not clear it.
    TRY(validate_capped(text, word_of(field), ai_guide()[static_cast<size_t>(field)].max_chars));
    switch (field) {
        case AiWritableField::Headline:
            return store_text(ai.headline, text);
        case AiWritableField::Summary:
            return store_text(ai.summary, text);
        case AiWritableField::DesignCritique:
            return store_text(ai.design_critique, text);
        case AiWritableField::OutreachEmail:
            return store_text(ai.outreach_email, text);
        case AiWritableField::OutreachDm:
            return store_text(ai.outreach_dm, text);
        case AiWritableField::OutreachWalkIn:
            return store_text(ai.outreach_walk_in, text);
        case AiWritableField::Highlights:
            return store_json(ai.highlights, text, validate_highlights,
                              "highlights must be a JSON array of strings");
        case AiWritableField::FixPlan:
            return store_json(ai.fix_plan, text, validate_fix_plan,
                              R"(fix_plan must be a JSON array of {"gap", "fix", "effect"} objects)");
        case AiWritableField::ClosePitch:
            // The close pitch is handled after the switch, which gives the function a return on
            // its last path. An enumerator added without a case would also arrive there and be
            // read as a close pitch.
            break;
    }
    return store_json(ai.close_pitch, text, validate_close_pitch,
                      R"(close_pitch must be a JSON object of {"cta", "steps"})");
}

}  // namespace korvalune
