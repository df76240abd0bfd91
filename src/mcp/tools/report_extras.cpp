/*
 * Sets the parts of a prospect report that are neither measured nor written by AI: the footer
 * contacts, the money figures and the goal. The arguments are first turned into a ReportExtras
 * that holds just the checked new values, and a callback then copies the given parts into the
 * stored extras within one edit. Bad arguments are turned away before that edit begins. Whether a
 * part was given is decided by the arguments, not by the checked values, because an empty goal
 * there can mean two things.
 */
#include "base/text.h"
#include "mcp/tools/registry.h"
#include "mcp/tools/report_edits.h"
#include "reports/agent/extras_rules.h"

namespace korvalune::mcp {
namespace {

// Footer contacts for one report. An empty member means that the default applies, so a new block
// with a name and no phone does not keep the phone of an earlier block.
struct ReportBrandParam {
    std::optional<std::string> contact_name;
    std::optional<std::string> contact_phone;
    std::optional<std::string> contact_url;

    static Record<ReportBrandParam> record() {
        return {
            "ReportBrandParam",
            {
                field("contact_name", &ReportBrandParam::contact_name)
                    .described("Contact name shown in the report footer (e.g. your agency or your own name). "
                               "Omit or null to fall back to the default from report_set_config."),
                field("contact_phone", &ReportBrandParam::contact_phone)
                    .described("Contact phone shown in the report footer. Omit or null to fall back to the "
                               "default from report_set_config."),
                field("contact_url", &ReportBrandParam::contact_url)
                    .described("Contact website shown in the report footer; must be an absolute http(s) URL. "
                               "Omit or null to fall back to the default from report_set_config."),
            }};
    }
};

// Each figure is optional on its own, but the pair is stored as one: giving just an
// avg_customer_value of 800 over a stored 500 and 4 leaves 800 and no lost-customer figure.
struct ReportMoneyParam {
    std::optional<double> avg_customer_value;
    std::optional<double> lost_customers_per_month;

    static Record<ReportMoneyParam> record() {
        return {
            "ReportMoneyParam",
            {
                field("avg_customer_value", &ReportMoneyParam::avg_customer_value)
                    .described("What one new customer is worth to the business, in dollars (zero or more)."),
                field("lost_customers_per_month", &ReportMoneyParam::lost_customers_per_month)
                    .described("Customers the business is estimated to lose per month to better-ranked "
                               "competitors (zero or more; decimals allowed)."),
            }};
    }
};

struct ReportSetExtrasParam {
    std::string id;
    std::optional<ReportBrandParam> brand;
    std::optional<ReportMoneyParam> money;
    // Two layers tell three cases apart. Omitted leaves the outer one empty and the stored goal
    // alone; null fills the outer one with an empty inner one and clears the goal; a string fills
    // both and sets it.
    std::optional<std::optional<std::string>> goal;

    static Record<ReportSetExtrasParam> record() {
        return {
            "ReportSetExtrasParam",
            {
                field("id", &ReportSetExtrasParam::id).described("The Korvalune ID of the COMPLETE report."),
                field("brand", &ReportSetExtrasParam::brand)
                    .described(
                        "Optional footer contact block for THIS report. When given it replaces the stored "
                        "block wholesale; omit it to leave the stored block untouched."),
                field("money", &ReportSetExtrasParam::money)
                    .described(
                        "Optional money inputs for the report's illustrative revenue block. When given it "
                        "replaces the stored inputs wholesale; omit it to leave them untouched. The "
                        "block renders only when both values are above zero."),
                field("goal", &ReportSetExtrasParam::goal)
                    .defaulted()
                    .described(
                        "What this report is for, so the AI copy can be shaped around it: e.g. sell local "
                        "SEO services, sell review and reputation work, sell website design, sell Google "
                        "listing management, or get more calls or walk in visits. At most 200 "
                        "characters. A string sets it, null clears it, and omitting it leaves the stored "
                        "goal untouched."),
            }};
    }
};

// The length is taken after trimming and in characters as count_characters sees them, so spaces
// around the goal use up none of the limit. Blank text is an error and not a way to clear the
// goal, which takes null.
Result<std::string> read_goal(const std::string& text) {
    const std::string goal(trim(text));
    if (goal.empty()) return fail("goal must not be empty; pass a non-blank goal or omit it");
    const size_t length = count_characters(goal);
    if (length > max_goal_characters)
        return fail("goal is {} characters; the maximum is {}", length, max_goal_characters);
    return goal;
}

/// Extras in which just the given values are set.
Result<ReportExtras> read_changes(const ReportSetExtrasParam& arguments) {
    // A null goal counts as given, since the outer optional is filled, so a call with nothing but
    // that is valid and clears the goal.
    if (!arguments.brand && !arguments.money && !arguments.goal)
        return fail("Nothing to set: pass brand, money, or goal.");
    ReportExtras changes;
    if (const auto& brand = arguments.brand) {
        // Built whole from the arguments, empty members included, because the merge replaces the
        // stored block and does not combine the two.
        changes.brand = {brand->contact_name, brand->contact_phone, brand->contact_url};
        TRY(validate_brand_overrides(*changes.brand));
    }
    if (const auto& money = arguments.money) {
        changes.money = {money->avg_customer_value, money->lost_customers_per_month};
        TRY(validate_money_inputs(*changes.money));
    }
    // A null goal has no text to read and leaves changes.goal empty; the merge then copies that
    // emptiness over the stored goal.
    if (arguments.goal && *arguments.goal) changes.goal = TRY(read_goal(**arguments.goal));
    return changes;
}

ToolResult report_set_extras(AppState& app, const ReportSetExtrasParam& arguments) {
    TRY(or_refuse(client_audit_refusal(app.db, arguments.id)));
    const ReportExtras changes = TRY(or_refuse(read_changes(arguments)));
    const auto merge = [&](ReportExtras& extras) -> Result<> {
        if (arguments.brand) extras.brand = changes.brand;
        if (arguments.money) extras.money = changes.money;
        // The test looks at the arguments because changes.goal is empty both when the goal was
        // omitted and when it was null. Testing changes.goal instead would make null leave the old
        // goal in place.
        if (arguments.goal) extras.goal = changes.goal;
        return {};
    };
    // The edit hands back the extras as they now stand, so the reply shows parts this call left
    // alone as well as those it set.
    const ReportExtras stored = TRY(edit_outcome(update_report_extras(app.db, arguments.id, merge),
                                                 fmt::format("Report {} not found", arguments.id)));
    return json_result(
        Json::object({{"brand", stored.brand}, {"money", stored.money}, {"goal", stored.goal}}));
}

}  // namespace

Tools report_extras_tools() {
    return {tool("report_set_extras", report_set_extras,
                 "Set a COMPLETE prospect report's non-AI inputs. brand is the footer contact "
                 "block for THIS report (contact_name, contact_phone, contact_url; null fields "
                 "fall back to the defaults from report_set_config). money drives the illustrative "
                 "revenue block (avg_customer_value in dollars, lost_customers_per_month; the "
                 "block shows value x lost x 12 per year and renders only when both are above "
                 "zero). goal says what the report is for (e.g. sell local SEO services, sell "
                 "review and reputation work, sell website design, sell Google listing management, "
                 "get more calls or walk in visits; max 200 chars) and shapes the AI copy written "
                 "with report_set_section; a string sets it, null clears it, and omitting it "
                 "leaves the stored goal untouched. Each object, when given, replaces the stored "
                 "one wholesale; an omitted object is left untouched. At least one is required. "
                 "Only use money figures the user gave you or confirmed. Never invent them. "
                 "Returns { brand, money, goal } as stored.")};
}

}  // namespace korvalune::mcp
