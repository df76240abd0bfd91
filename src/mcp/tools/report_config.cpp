/*
 * Reads and partly updates the contact details that reports use in their footer by default. They
 * live inside the general application settings, so an update loads the whole settings record,
 * changes up to three fields and writes the whole record back. Both tools reply in the same shape,
 * and the update replies with the settings that the save returned, not with the caller's input.
 */
#include "commands/settings.h"
#include "db/database.h"
#include "mcp/tools/registry.h"

namespace korvalune::mcp {
namespace {

/// Absent keeps the stored text, null clears it, and a text replaces it.
using TextChange = std::optional<std::optional<std::string>>;

// The outer optional of each field says whether the caller mentioned it, and the inner one holds
// the new value or null. Collapsing them into one optional would make "leave it" and "clear it"
// impossible to tell apart.
struct ReportContactConfigParam {
    TextChange name;
    TextChange phone;
    TextChange url;

    static Record<ReportContactConfigParam> record() {
        const Record<ReportContactConfigParam> fields = {
            "ReportContactConfigParam",
            {
                field("name", &ReportContactConfigParam::name)
                    .defaulted()
                    .described(
                        "Contact name for the report footer. A string sets it, null clears it, omit to "
                        "leave it unchanged."),
                field("phone", &ReportContactConfigParam::phone)
                    .defaulted()
                    .described(
                        "Contact phone for the report footer. A string sets it, null clears it, omit to "
                        "leave it unchanged."),
                field("url", &ReportContactConfigParam::url)
                    .defaulted()
                    .described(
                        "Contact website for the report footer; must be an absolute http(s) URL (anything "
                        "else clears it). A string sets it, null clears it, omit to leave it unchanged."),
            }};
        return fields.described(
            "Each field has three states: omitted leaves the stored default, null clears it, "
            "and a string sets it. The schema shows each as a plain nullable string.");
    }
};

struct ReportSetConfigParam {
    std::optional<ReportContactConfigParam> contact;

    static Record<ReportSetConfigParam> record() {
        return {
            "ReportSetConfigParam",
            {field("contact", &ReportSetConfigParam::contact)
                 .described("The footer contact defaults to apply. At least one field is required: a string "
                            "sets the field, null clears it, omitted fields are left untouched.")}};
    }
};

// Picks the three contact fields out of the full settings, so no other setting reaches the caller
// through these tools.
Json report_contact_json(const AppSettings& settings) {
    const Json contact = Json::object({
        {"name", settings.report_contact_name},
        {"phone", settings.report_contact_phone},
        {"url", settings.report_contact_url},
    });
    return Json::object({{"contact", contact}});
}

Result<AppSettings> change_contact(Database& db, const ReportContactConfigParam& contact) {
    // These tests look at the outer optionals, so a field sent as null counts as a change. A phone
    // of null alone passes, while an empty contact is refused before the database is touched.
    if (!contact.name && !contact.phone && !contact.url)
        return fail(
            "Nothing to set: pass contact with at least one field (a string sets it, null "
            "clears it).");
    // Kept in a named variable so that it lives through both the read and the save below. The save
    // writes every setting, so a change made by someone else between the two steps would be
    // overwritten with the older value.
    const auto hold = db.conn();
    AppSettings settings = TRY(get_settings_impl(db));
    // Dereferencing removes one layer and assigns the inner optional, so null empties the setting.
    // With name "Acme" and phone null, the name is replaced, the phone is cleared and the url
    // keeps its stored value.
    if (contact.name) settings.report_contact_name = *contact.name;
    if (contact.phone) settings.report_contact_phone = *contact.phone;
    if (contact.url) settings.report_contact_url = *contact.url;
    return update_settings_impl(db, settings);
}

ToolResult report_get_config(AppState& app) {
    return json_result(report_contact_json(TRY(get_settings_impl(app.db))));
}

ToolResult report_set_config(AppState& app, const ReportSetConfigParam& arguments) {
    // A missing contact becomes one with no fields set, which change_contact then refuses with its
    // own message. That way both kinds of empty request get the same explanation.
    const ReportContactConfigParam contact = arguments.contact.value_or(ReportContactConfigParam());
    return json_result(report_contact_json(TRY(or_refuse(change_contact(app.db, contact)))));
}

}  // namespace

Tools report_config_tools() {
    return {
        tool("report_get_config", report_get_config,
             "The report defaults: the footer contact block your reports fall back to (null "
             "fields are omitted from reports). Per-report values come from report_set_extras "
             "brand."),
        tool("report_set_config", report_set_config,
             "Set the report footer contact defaults (partial update: strings set, null "
             "clears, omitted fields are untouched; at least one field required). Values are "
             "trimmed, capped at 120 chars, and the URL must be http(s); read back the "
             "sanitized result. These defaults apply to every report your agent builds."),
    };
}

}  // namespace korvalune::mcp
