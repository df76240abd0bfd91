/*
 * Serves the MCP prompts: a static router maps each prompt name to a description, a JSON schema
 * and a function that turns JSON arguments into finished text. Listing walks the router and
 * derives the argument descriptors from the schemas. Getting finds one entry, parses the arguments
 * through the same record that gave the schema, fills an embedded template and wraps it as a
 * single user message. Because schema and parser share a record, a new argument needs a field
 * there and a use in the text function.
 */
#include "mcp/prompts.h"

#include <functional>

#include "embedded/prompt_files.h"

namespace korvalune::mcp {
namespace {

struct ClientReportPromptArgs {
    std::optional<std::string> project_id;
    std::optional<std::string> from;
    std::optional<std::string> to;

    static Record<ClientReportPromptArgs> record() {
        using Args = ClientReportPromptArgs;
        return {"ClientReportPromptArgs",
                {
                    field("project_id", &Args::project_id)
                        .described("Optional: the Korvalune ID of the client's project."),
                    field("from", &Args::from)
                        .described("Optional: period start, YYYY-MM-DD. Default: 30 days before 'to'."),
                    field("to", &Args::to).described("Optional: period end, YYYY-MM-DD. Default: today."),
                }};
    }
};

struct ProspectReportPromptArgs {
    std::optional<std::string> scan_id;
    std::optional<std::string> place_id;

    static Record<ProspectReportPromptArgs> record() {
        using Args = ProspectReportPromptArgs;
        return {"ProspectReportPromptArgs",
                {
                    field("scan_id", &Args::scan_id)
                        .described("Optional: the Korvalune ID of the completed scan the report is for."),
                    field("place_id", &Args::place_id)
                        .described("Optional: the Google Maps place_id of the business to report on."),
                }};
    }
};

// Absent arguments become wording for the agent, not computed values. If only `to` is given as X,
// the period reads "from 30 days before the end to X"; if only `from` is given, it ends in "to
// today".
std::string client_report_prompt(const ClientReportPromptArgs& args) {
    const std::string project = args.project_id
                                    ? fmt::format(R"(project_id: "{}")", *args.project_id)
                                    : R"x(the client's project (find it with get_projects(kind: "client")))x";
    const std::string period =
        args.from || args.to ? fmt::format("from {} to {}", args.from.value_or("30 days before the end"),
                                           args.to.value_or("today"))
                             : "the last 30 days (or the period the user names)";
    // The template is known only at run time, hence fmt::runtime: its placeholders are not checked
    // at compile time, and one that names neither `project` nor `period` throws when the prompt is
    // requested. Literal braces in the template must be doubled. Braces inside the inserted values
    // are harmless, as fmt does not parse those again.
    return fmt::format(fmt::runtime(prompt_files().at("client-report.txt")), fmt::arg("project", project),
                       fmt::arg("period", period));
}

std::string prospect_report_prompt(const ProspectReportPromptArgs& args) {
    // The concrete step needs both IDs; with one alone the general wording is used. The raw and
    // the ordinary literal are joined before formatting, so both placeholders belong to one format
    // string.
    const std::string step =
        args.scan_id && args.place_id
            ? fmt::format(
                  R"(2. Create the report: report_create(scan_id: "{}", place_id: "{}"). )"
                  "If a report for that business already exists, report_list finds it and you can skip ahead.",
                  *args.scan_id, *args.place_id)
            : "2. Get the report: report_create(scan_id, place_id) for any business observed in a completed scan "
              "(any place_id from get_scan_results' top_results works — competitors included), or report_list "
              "to find an existing one.";
    return fmt::format(fmt::runtime(prompt_files().at("prospect-report.txt")), fmt::arg("report_step", step));
}

struct Prompt {
    std::string_view description;
    Json schema;
    std::function<Result<std::string>(const Json&)> text;
};

// Erases the argument type, so that prompts with different records fit in one map. The lambda
// holds just a function pointer; a parse failure leaves it through TRY as the error of its Result,
// before `text` runs.
template <class Args>
Prompt prompt(std::string (*text)(const Args&), std::string_view description) {
    return {description, json_schema<Args>(), [text](const Json& arguments) -> Result<std::string> {
                return text(TRY(from_json<Args>(arguments)));
            }};
}

// Built on the first call and constant from then on, so concurrent requests read it without a
// lock. The map sorts by name, so the client report is listed first although it is written second.
const std::map<std::string_view, Prompt>& prompt_router() {
    static const std::map<std::string_view, Prompt> prompts = {
        {"korvalune-prospect-report",
         prompt(prospect_report_prompt,
                "End-to-end playbook for producing a finished Korvalune prospect report for one business: "
                "create (or find) the report, wait for collection, study the captured screenshots, write "
                "every missing AI field from the report's own data, then export the PDF first and the HTML "
                "screen version when the user wants one.")},
        {"korvalune-client-report",
         prompt(client_report_prompt,
                "Playbook for a white-label client report on a project Korvalune already tracks: ask for the "
                "user's brand and format once, pull the period's numbers, before/after map images and "
                "competitor movement, optionally add a profile and website audit, then build the report in "
                "the user's format.")},
    };
    return prompts;
}

// Sends the known names along as data, so that a client can correct its request without another
// listing.
RpcError unknown_prompt(std::string_view name) {
    Json names;
    for (const auto& [known, _] : prompt_router()) {
        names.push_back(known);
    }
    return {RpcError::invalid_params, fmt::format("prompt '{}' not found", name),
            Json::object({{"available_prompts", names}})};
}

}  // namespace

Json list_prompts() {
    Json descriptors;
    for (const auto& [name, prompt] : prompt_router()) {
        Json arguments;
        // The texts given to `described` in the records reach the client here. `required` is fixed
        // to false, which holds while every field of the prompt records is optional; a mandatory
        // field would need it derived.
        for (const auto& [key, property] : prompt.schema["properties"].members()) {
            arguments.push_back(
                Json::object({{"name", key}, {"description", property["description"]}, {"required", false}}));
        }
        descriptors.push_back(
            Json::object({{"name", name}, {"description", prompt.description}, {"arguments", arguments}}));
    }
    return Json::object({{"prompts", descriptors}});
}

// An unknown name and unreadable arguments both give invalid_params; the first also carries the
// available names.
RpcResult get_prompt(std::string_view name, const Json& arguments) {
    const auto found = prompt_router().find(name);
    if (found == prompt_router().end()) return fail_with(unknown_prompt(name));

    const Result<std::string> text = found->second.text(arguments);
    if (!text)
        return fail_with(RpcError{RpcError::invalid_params, "Failed to parse parameters: " + text.error()});
    const Json message = Json::object({{"role", "user"}, {"content", text_content(*text)}});
    return Json::object({{"messages", Json::array({message})}});
}

}  // namespace korvalune::mcp
