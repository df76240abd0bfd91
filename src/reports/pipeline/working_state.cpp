/*
 * Gathers what is stored of one report into a single JSON state for an assistant, and lists the
 * image files of a complete report. report_get_impl reads the record and its extras, then passes
 * one Json object to helpers that each add their own keys. An unreadable score or unreadable
 * sections leave gaps in the state, while an error from the record, the extras, the comparables or
 * the needs ends the call. report_needs tests the contact with the same contact_link that decides
 * whether the close gets a QR code.
 */
#include "reports/pipeline/working_state.h"

#include <algorithm>

#include "base/text.h"
#include "reports/agent/agent_data.h"
#include "reports/agent/ai_guide.h"
#include "reports/agent/edits.h"
#include "reports/agent/field_states.h"
#include "reports/model/scoring.h"
#include "reports/pipeline/assets.h"
#include "reports/pipeline/render_input.h"
#include "reports/pipeline/stored.h"
#include "reports/render/advisory_views.h"

namespace korvalune {
namespace {

// Counts the reports that match, not the rows looked at, because comparables_of tests it after
// adding one.
constexpr size_t max_comparables = 20;

// File stems without extension, which report_assets_impl joins with png and jpg. It also compares
// against the literal "grid-competitor" to add the competitor's name, so a change to that stem has
// to be made in both places.
constexpr std::pair<std::string_view, std::string_view> asset_descriptions[] = {
    {"grid", "rank grid image for this business"},
    {"grid-competitor", "rank grid image for the top competitor in the same scan"},
    {"screenshot-desktop", "desktop screenshot of the business's website"},
    {"screenshot-mobile", "mobile screenshot of the business's website"},
};

/// The leave-behind asks its reader to get in touch, which takes a phone or a link.
ReportNeed contact_need() {
    return {
        .field = "contact",
        .title = "Contact details",
        .description =
            "No phone or website is set as the report's contact, so the leave-behind's call to "
            "action gives its reader no way to answer: it then names the contact alone, or is "
            "left out.",
        .writing_rules =
            "Ask the user for the phone and website that prospects should use; never invent them. Set them "
            "with report_set_config (contact: name, phone, url) for every report, or with report_set_extras "
            "(brand: contact_name, contact_phone, contact_url) for this report alone; report_set_section "
            "does not take them.",
        .max_chars = 120,
    };
}

/// The map was measured, and its picture was not saved.
ReportNeed grid_need() {
    return {
        .field = "grid",
        .title = "Map picture",
        .description =
            "The scan measured the map, but the report holds no picture of it, so the "
            "leave-behind's map sheet says that the map picture is missing and the full report "
            "shows no map.",
        .writing_rules =
            "Export the scan's grid with export_scan_image and, only when its tiles are \"ok\", "
            "supply it with report_set_assets (slot grid); report_set_section does not take it. "
            "Without a picture that shows the map's tiles, leave it missing.",
        .max_chars = 0,
    };
}

// Builds the summary from a full record and a score that the caller has parsed already. A failed
// project lookup and a project that does not exist both end as an empty project_name, so neither
// stops the report from being shown.
ReportSummary summary_of(Database& db, const ReportRecord& report, const std::optional<ReportScore>& score) {
    const std::optional<Project> project = db.get_project(report.project_id).value_or(std::nullopt);
    return {
        .id = report.id,
        .kind = report.kind,
        .project_id = report.project_id,
        .project_name = project ? std::optional(project->name) : std::nullopt,
        .scan_id = report.scan_id,
        .place_id = report.place_id,
        .business_name = report.business_name,
        .status = report.status,
        .overall_score = score ? std::optional(score->overall) : std::nullopt,
        .created_at = report.created_at,
        .updated_at = report.updated_at,
        .error = report.error,
    };
}

// Finds other complete reports of the same kind for the same project and place, so that scores can
// be set side by side. They keep the order in which list_reports gives them, and the cap therefore
// keeps the first matches. A report that is not complete itself gets an empty array without a
// query.
Result<Json::Array> comparables_of(Database& db, const ReportRecord& report) {
    Json::Array comparables;
    if (report.status != ReportStatus::Complete) return comparables;
    for (const ReportSummary& other : TRY(list_reports(db, report.project_id, report.kind))) {
        if (other.id == report.id || other.place_id != report.place_id ||
            other.status != ReportStatus::Complete)
            continue;
        comparables.push_back(Json::object(
            {{"id", other.id}, {"created_at", other.created_at}, {"overall_score", other.overall_score}}));
        if (comparables.size() == max_comparables) break;
    }
    return comparables;
}

/// The outreach texts are for the agency, so they stand apart from the copy that is rendered.
void add_copy(Json& state, const std::optional<AiOverrides>& written) {
    // Works on a JSON copy, so taking the outreach keys out leaves the caller's extras as they
    // were.
    Json ai = written;
    Json outreach;
    // Each channel is a std::string because "outreach_" + channel could not join two plain
    // literals. For "email", the value of ai.outreach_email is copied to outreach.email and then
    // erased, in that order, since erasing first would lose it.
    for (const std::string channel : {"email", "dm", "walk_in"}) {
        if (!written) break;
        outreach.set(channel, ai["outreach_" + channel]);
        ai.erase("outreach_" + channel);
    }
    state.set("ai", ai);
    state.set("outreach", outreach);
}

Json field_states_json(const Json& sections) {
    Json states;
    for (const auto& [key, section] : sections.members()) {
        // Members that are not objects, such as the lists of blockers and of agent-supplied
        // entries, have no fields to give a state to.
        if (section.is_object()) states.set(key, field_states(section));
    }
    return states;
}

void add_blockers(Json& state, const ReportSections& sections) {
    // A copy, since the loop marks entries as resolved and the sections passed in are const.
    std::vector<CollectionBlocker> blockers = sections.blockers;
    bool is_speed_blocked = false;
    for (CollectionBlocker& blocker : blockers) {
        // Fills in resolved_by just where it is empty, so a resolution that was stored before
        // keeps its own value.
        if (!blocker.resolved_by && provenance_covers_blocker(blocker, sections.agent_supplied))
            blocker.resolved_by = "agent";
        if (blocker.resolved_by) continue;
        // Reached by unresolved blockers alone, so a speed blocker that the agent has covered does
        // not make the capture count as blocked.
        is_speed_blocked |= blocker.section == section_key(ReportCategory::WebsiteSpeed);
        // Setting the key inside the loop makes it present only if at least one blocker is still
        // open. Further open blockers write the same text again.
        state.set("blockers_note",
                  "Part of this report could not be collected (see the blockers entries with no "
                  "resolved_by). Those sections are not assessed, not failed: never describe them "
                  "as problems, and never critique a website from a blocked capture. A blocker with "
                  "resolved_by \"agent\" has since been filled by the agent and no longer applies.");
    }
    // Has to follow the loop, so that the state shows the entries with their new resolved_by
    // values.
    state.set("blockers", blockers);
    // A desktop screenshot wins over an open blocker: with both, the capture is "ok". With
    // neither, or with a resolved blocker and no screenshot, it is "none".
    state.set("website_capture", sections.website_speed.desktop_screenshot ? "ok"
                                 : is_speed_blocked                        ? "blocked"
                                                                           : "none");
}

// Sections go into the state first because the next two keys are read back from their JSON form.
// The blocker keys get defaults before add_blockers replaces them, so they are present even when
// the sections could not be read: an empty list and a null capture.
void add_sections(Json& state, const std::optional<ReportSections>& sections) {
    state.set("sections", sections);
    state.set("field_states", field_states_json(state["sections"]));
    state.set("agent_supplied", state["sections"]["agent_supplied"]);
    state.set("editable", sections ? editable(*sections) : Json());
    state.set("blockers", Json::array());
    state.set("website_capture", nullptr);
    if (sections) add_blockers(state, *sections);
}

}  // namespace

Result<std::vector<ReportNeed>> report_needs(Database& db, const ReportRecord& report,
                                             const ReportExtras& extras) {
    // Leaves before the settings are read, so a settings error cannot fail the needs of a client
    // report.
    if (report.kind == ReportKind::Client) return std::vector<ReportNeed>();
    std::vector<ReportNeed> needs = ai_needs(extras);
    // A partly filled RenderInput is enough here, because nothing beyond the contact phone and the
    // contact link is read from it.
    RenderInput printed;
    printed.extras = extras;
    add_contact(printed, TRY(db.get_settings()));
    // Either way of answering is enough. A contact_url without a scheme that contact_link accepts
    // counts as no link, so without a phone the need is still listed.
    if (!non_blank(printed.contact_phone) && !contact_link(printed)) needs.push_back(contact_need());
    // Sections that cannot be read raise no error here; they merely leave the question of the map
    // picture unasked.
    const std::optional<ReportSections> sections = if_present(sections_of(report));
    // Points above zero mean that there was a measurement to picture. With none, a missing grid is
    // not asked for.
    if (sections && sections->map_visibility.total_points > 0 && !sections->map_visibility.grid_asset)
        needs.push_back(grid_need());
    return needs;
}

Result<Json> report_get_impl(Database& db, const std::string& id) {
    const ReportRecord report = TRY(require_report(db, id));
    const ReportExtras extras = TRY(get_report_extras(db, id));
    const Json::Array comparables = TRY(comparables_of(db, report));
    // The parse error becomes an empty score, which also leaves the summary without an overall.
    const std::optional<ReportScore> score = if_present(score_of(report));

    // A report with no score_version takes the current one and so is not stale. If the current
    // version were 3, a stored 2 would give 2 < 3 and be stale, while none stored would give 3 < 3
    // and not be.
    Json state = Json::object({
        {"report", summary_of(db, report, score)},
        {"score", score},
        {"score_version", report.score_version},
        {"current_score_version", current_score_version},
        {"stale_score", report.score_version.value_or(current_score_version) < current_score_version},
        {"comparables", comparables},
        {"needs", TRY(report_needs(db, report, extras))},
        {"extras", Json::object({{"brand", extras.brand},
                                 {"money", extras.money},
                                 {"goal", extras.goal},
                                 {"market", extras.market}})},
    });
    add_copy(state, extras.ai);
    add_sections(state, if_present(sections_of(report)));
    if (is_unfinished(report.status))
        state.set("note", "Collection is on the app's single-worker queue; poll again.");
    return state;
}

Result<Json> report_assets_impl(const fs::path& data_dir, Database& db, const std::string& id) {
    const ReportRecord report = TRY(load_complete_report(db, id, "reading its assets"));
    // Unreadable sections are replaced by default ones, so the image files are still listed.
    const std::optional<std::string> competitor =
        top_competitor_name(sections_of(report).value_or(ReportSections()));

    Json assets = Json::array();
    for (const auto& [stem, description] : asset_descriptions) {
        // Both extensions are tried for each stem, and if both files resolve, both are listed. A
        // name that asset_path gives no path for is passed over without an error.
        for (const std::string_view extension : {"png", "jpg"}) {
            const std::string name = fmt::format("{}.{}", stem, extension);
            const Result<fs::path> path = asset_path(data_dir, id, name);
            if (!path) continue;
            const bool is_named = stem == "grid-competitor" && competitor;
            // A size that cannot be read does not drop the entry, because if_present turns the
            // error into an absent value.
            assets.push_back(Json::object({
                {"name", name},
                {"path", path->string()},
                {"description",
                 is_named ? fmt::format("{}: {}", description, *competitor) : std::string(description)},
                {"bytes", if_present(size_of_file(*path))},
            }));
        }
    }
    return assets;
}

}  // namespace korvalune
