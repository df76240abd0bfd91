/*
 * Lets the assistant change a report's content in three ways: fill in missing measurements, write
 * one piece of AI copy, or drop that copy altogether. Each handler does its change in a callback
 * passed to update_report_sections or update_report_extras, and edit_outcome turns an error from
 * the edit into a refusal or a failure. Measurements live in the report's sections and lead to a
 * new score, while the copy lives in the ai part of its extras. Both copy handlers turn client
 * audits away before they edit.
 */
#include "base/text.h"
#include "base/time.h"
#include "mcp/tools/common_arguments.h"
#include "mcp/tools/registry.h"
#include "mcp/tools/report_edits.h"
#include "reports/agent/agent_data.h"
#include "reports/agent/extras_rules.h"
#include "reports/agent/field_states.h"
#include "reports/pipeline/stored.h"
#include "reports/pipeline/working_state.h"

namespace korvalune::mcp {
namespace {

struct ReportSetDataParam {
    std::string id;
    std::string section;
    // Stays raw JSON because which keys and value types are accepted depends on the section, which
    // is parsed only during the edit.
    Json payload;
    std::string method;

    static Record<ReportSetDataParam> record() {
        return {
            "ReportSetDataParam",
            {
                field("id", &ReportSetDataParam::id)
                    .described("The Korvalune ID of the report (prospect report or client audit)."),
                field("section", &ReportSetDataParam::section)
                    .described(
                        "The data section to fill: google_profile | content_seo | conversion_tracking | "
                        "trust_security | ai_readiness (camelCase like contentSeo is accepted)."),
                field("payload", &ReportSetDataParam::payload)
                    .described(
                        "JSON object of field: value for that section. Only fields listed in report_get's "
                        "editable entry are accepted, and only those still null (open_fields). Use \"\" "
                        "or [] to record that something was checked and is absent; null fields are "
                        "ignored."),
                field("method", &ReportSetDataParam::method)
                    .described(
                        "How you measured these values, in one sentence (10 to 300 characters), e.g. "
                        "\"Fetched the homepage HTML on 2026-10-22 and read the head tags\". Stored with "
                        "the data as its provenance."),
            }};
    }
};

// Arguments of report_set_section. The text is a plain string even for fix_plan, highlights and
// close_pitch, whose content is JSON written out as text.
struct ReportSetSectionParam {
    std::string id;
    std::string section;
    std::string text;

    static Record<ReportSetSectionParam> record() {
        return {
            "ReportSetSectionParam",
            {
                field("id", &ReportSetSectionParam::id).described(report_id_description),
                field("section", &ReportSetSectionParam::section)
                    .described("The AI field to write. Exact names: headline | summary | highlights | "
                               "design_critique | fix_plan | close_pitch | outreach_email | outreach_dm | "
                               "outreach_walk_in."),
                field("text", &ReportSetSectionParam::text)
                    .described(
                        "The copy to store for that field. Trimmed; blank, over-cap, or control-character "
                        "text is rejected (never truncated). Caps are listed in report_get's needs "
                        "entries."),
            }};
    }
};

// Has no client audit check, in line with the id's description, which admits both kinds of report.
// The callback fills the reply while the edit is under way, and the edit itself yields the score.
// If the edit fails, TRY returns first, so a half-built reply never leaves this function.
ToolResult report_set_data(AppState& app, const ReportSetDataParam& arguments) {
    Json reply;
    Json score = TRY(
        edit_outcome(update_report_sections(app.db, arguments.id, [&](ReportSections& sections) -> Result<> {
            // Parsed first, because both the patch and the list of open fields need the section.
            // An error here ends the callback before anything in the sections is touched.
            const WritableSection section = TRY(parse_writable_section(arguments.section));
            reply.set("filled", TRY(apply_patch(sections, section, arguments.payload,
                                                {arguments.method, now_rfc3339()})));
            // Must come after apply_patch: read earlier, the list would still name the fields this
            // call has just filled. Given two open fields and a payload that fills one, the reply
            // lists the other.
            reply.set("open_fields", open_fields(sections, section));
            return {};
        })));
    // Drops the entry from the reply only; the edit is over by now, so the stored score is not
    // affected.
    score.erase("score_version");
    reply.set("score", score);
    return json_result(reply);
}

ToolResult report_set_section(AppState& app, const ReportSetSectionParam& arguments) {
    TRY(or_refuse(client_audit_refusal(app.db, arguments.id)));
    // An unknown word gives an empty optional, not an error, so the refusal below can name the
    // valid words. Those come from the enumeration itself, so a new field shows up in that text
    // without a change here.
    const std::optional<AiWritableField> field = parse_word<AiWritableField>(arguments.section);
    if (!field) {
        return refuse(fmt::format("Unknown report section '{}'. Valid: {}.", arguments.section,
                                  join(enumeration_of<AiWritableField>().words, ", ")));
    }
    // A report with no copy yet has no ai block, so one is created on first use. An existing block
    // is changed in place, not replaced, which is what keeps its other fields. Text that
    // apply_ai_field rejects ends the edit with its error.
    const auto write = [&](ReportExtras& extras) {
        return apply_ai_field(extras.ai ? *extras.ai : extras.ai.emplace(), *field, arguments.text);
    };
    const ReportExtras stored = TRY(edit_outcome(update_report_extras(app.db, arguments.id, write)));
    const ReportRecord report = TRY(require_report(app.db, arguments.id));
    return json_result(Json::object({{"needs", TRY(report_needs(app.db, report, stored))}}));
}

ToolResult report_clear_ai(AppState& app, const IdParam& arguments) {
    TRY(or_refuse(client_audit_refusal(app.db, arguments.id)));
    const auto clear = [](ReportExtras& extras) -> Result<> {
        // Drops the whole block, not field by field, so whatever else is kept in it goes too.
        // Brand, money, goal and market are separate members of the extras and stay.
        extras.ai.reset();
        return {};
    };
    TRY(edit_outcome(update_report_extras(app.db, arguments.id, clear),
                     fmt::format("Report {} not found or not complete", arguments.id)));
    return confirmation("cleared");
}

}  // namespace

// The handlers sit in the unnamed namespace, so this list is how the rest of the program reaches
// them.
Tools report_data_tools() {
    return {
        tool("report_set_data", report_set_data,
             "Fill data a COMPLETE report's collectors could not measure (sections left not "
             "assessed, e.g. a website that blocked the crawler, or a profile field the scan "
             "never saw). section is one of google_profile, content_seo, conversion_tracking, "
             "trust_security, ai_readiness; payload is {field: value} using the field names "
             "and types in report_get's editable entries. Only gaps can be filled: a field the "
             "collector already measured is rejected, never overwritten. method (required) "
             "says how you measured it and is stored as provenance; the rendered report marks "
             "agent-filled categories as reviewed by hand. Only write what you actually "
             "observed on the live site or listing, never guesses. The report is rescored "
             "immediately. Returns { filled, score: { overall, assessed_categories, "
             "total_categories, categories }, open_fields } where open_fields lists what is "
             "still unmeasured in that section."),
        tool("report_set_section", report_set_section,
             "Write one AI field of a COMPLETE prospect report. section is exactly one of: "
             "headline, summary, highlights, design_critique, fix_plan, close_pitch, "
             "outreach_email, outreach_dm, outreach_walk_in. fix_plan's text is a JSON array "
             "of 3 to 5 {gap, fix, effect} objects (ranked, biggest first). highlights' text "
             "is a JSON array of 3 to 4 short strings, each 90 characters or fewer. "
             "close_pitch's text is a JSON object {\"cta\", \"steps\"} with exactly 3 steps, "
             "each 110 characters or fewer. headline, summary, design_critique and fix_plan "
             "render into both exports; highlights and close_pitch render in the leave-behind "
             "export only (the full report does not render them); the three outreach fields "
             "are internal (for the operator's chat or CRM) and are never rendered into "
             "report_render output. text is validated (trimmed; blank, control-character, or "
             "over-cap input is rejected, never truncated) — each field's max_chars and "
             "writing_rules come from report_get's needs entries, and the prospect-report "
             "analyst skill (get_mcp_analyst_skill) carries the full writing methodology. "
             "Other fields plus tone/model/generated_at are preserved. Returns { needs: [...] "
             "} — the fields still missing after this write."),
        tool("report_clear_ai", report_clear_ai,
             "Clear ALL AI-written copy (headline, summary, highlights, design_critique, "
             "fix_plan, close_pitch, and the three outreach fields) of a COMPLETE prospect "
             "report, so the report falls back to its data-derived editorial copy and "
             "report_get's needs lists all nine fields again. Brand, money, goal, and market "
             "extras are untouched — the goal is not AI copy, so it is kept. Use it to start "
             "the copy over; to replace one field, just call report_set_section again."),
    };
}

}  // namespace korvalune::mcp
