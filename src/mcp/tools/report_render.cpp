/*
 * Exposes one tool that writes a finished report to a file and tells the caller what came out. The
 * arguments arrive as a ReportRenderParam, whose optional strings become one RenderOptions value.
 * The handler then checks whether this report is refused, bundles everything into an ExportRequest
 * and hands it to the exporter. TRY ends the call at the first failure, so the exporter runs only
 * once the options and the report have both been accepted.
 */
#include "mcp/tools/registry.h"
#include "mcp/tools/report_edits.h"
#include "reports/pipeline/export.h"

namespace korvalune::mcp {
namespace {

// The plain strings are needed for every export. The optional members keep "not sent" apart from
// an empty value, and their defaults are chosen by RenderOptions::parse, not here.
struct ReportRenderParam {
    std::string id;
    std::string format;
    std::string path;
    std::optional<std::string> mode;
    std::optional<std::string> theme;
    std::optional<std::vector<std::string>> omit;

    // Ties each argument name to its member and to the text a caller sees. The quoted name is what
    // callers send, so renaming a member leaves the interface alone while changing the string
    // breaks existing callers. A new member needs its own entry here.
    static Record<ReportRenderParam> record() {
        return {
            "ReportRenderParam",
            {
                field("id", &ReportRenderParam::id).described(report_id_description),
                field("format", &ReportRenderParam::format)
                    .described("Export format: \"html\" (self-contained single file) or \"pdf\"."),
                field("path", &ReportRenderParam::path)
                    .described(
                        "Absolute destination path ending in .html or .pdf respectively, under Downloads, "
                        "Desktop, Documents, or the user's home directory."),
                field("mode", &ReportRenderParam::mode)
                    .described(
                        "Optional layout: \"full\" (default; every category, findings and details) or "
                        "\"leave_behind\" (the 2 to 4 page sales summary: story, stacked grid maps where "
                        "there is a map, fix plan, contact)."),
                field("theme", &ReportRenderParam::theme)
                    .described("Optional colour theme: \"dark\" (default, the brand look) or \"light\" "
                               "(paper-friendly for printing; mode full only)."),
                field("omit", &ReportRenderParam::omit)
                    .described(
                        "Optional blocks to leave out: any of design_critique, fix_plan, market, money, "
                        "close."),
            }};
    }
};

// Takes the cancellable form of a handler, with a CallContext, because an export can take a while.
// It checks neither the format nor the path itself; both go unchanged to export_report_impl.
ToolResult report_render(AppState& app, const ReportRenderParam& arguments, CallContext& call) {
    // An absent list becomes an empty one, so parse cannot tell omit left out from omit sent as an
    // empty list.
    const auto omit = arguments.omit.value_or(std::vector<std::string>());
    // Parsing comes first because it needs no database: an option that parse rejects ends the call
    // before the report is looked up or a file is written.
    const RenderOptions options = TRY(or_refuse(RenderOptions::parse(arguments.mode, arguments.theme, omit)));
    // Called only for its refusal; nothing is kept from it. It has to stay ahead of the export,
    // since a refusal after that point would come when the file might already exist.
    TRY(or_refuse(client_audit_refusal(app.db, arguments.id)));

    // Filled by position, and the first three values are all strings, so swapping two of them
    // would still compile. Keep the order id, format, path.
    const ExportRequest request{arguments.id, arguments.format, arguments.path, options};
    // The stop token passes the call's cancellation on to the export. Overflowing sheets that do
    // not make the export fail come back as data in the outcome and are reported below.
    const ExportOutcome outcome =
        TRY(export_report_impl(app.db, app.desktop.folders, request, call.stop_token()));
    // Mode and theme are read back from the parsed options, not from the arguments, so the caller
    // learns what was applied: with leave_behind and light both false the answer says "full" and
    // "dark", even if neither was sent. The path is likewise the outcome's. The size is measured
    // on the written file, and having none does not fail the call here.
    return json_result(Json::object({
        {"path", outcome.path.string()},
        {"bytes", if_present(size_of_file(outcome.path))},
        {"mode", options.leave_behind ? "leave_behind" : "full"},
        {"theme", options.light ? "light" : "dark"},
        {"pages", outcome.pages},
        {"overflow", outcome.overflow},
        {"overflow_checked", outcome.overflow_checked},
        {"compacted", outcome.compacted},
    }));
}

}  // namespace

// The description is the caller's manual for the result fields, so a key added to or renamed in
// the JSON above must be changed here too. Adjacent literals are joined without a separator, which
// is why each piece ends in a space.
Tools report_render_tools() {
    return {
        tool("report_render", report_render,
             "Export a COMPLETE prospect report to a file. Optional mode \"full\" (default) or "
             "\"leave_behind\" (2 to 4 page sales summary), theme \"dark\" (default) or "
             "\"light\" (printable; full only), and omit (any of design_critique, fix_plan, "
             "market, money, close); options apply at render time, so a re-render never loses "
             "them. Returns { path, bytes, mode, theme, pages, overflow, overflow_checked, "
             "compacted }: pages is the PDF page count for format \"pdf\", the sheet count for "
             "a \"leave_behind\" html, and null for a \"full\" html, a flowing document that "
             "cannot clip and so reports clean. overflow lists the \"leave_behind\" sheets "
             "still running past their page after the app already re-rendered them in a "
             "compact style (compacted lists those sheet numbers; sheets are numbered as "
             "printed, and a leave-behind with no map to show has no map sheet); an empty "
             "overflow with overflow_checked true means every sheet fits, and overflow_checked "
             "false means the measurement could not run (for example Chrome unavailable), "
             "though the file was still written. overflow also carries horizontal warnings with over_px 0 "
             "(content runs past the right edge), and names with over_px 0 each fix beyond the "
             "first 3, of the fix plan or, without one, of the checks with a fix, for which the "
             "leave-behind has no room (the full report prints them all). A \"leave_behind\" "
             "sheet that still clips "
             "its footer past the safety band fails the call instead of returning a clipped "
             "document: the HTML path still writes the file and names it (treat it as a "
             "draft), the PDF path writes nothing; on that error, shorten the named sheet's "
             "copy with report_set_section and render again with the same mode and options. "
             "format \"html\" produces a self-contained single HTML file (all images and CSS "
             "inlined — one file you can send as-is); format \"pdf\" prints it in the app's "
             "own print browser, one PDF at a time. path must be absolute, end in .html/.pdf "
             "matching the format, and resolve under Downloads, Desktop, Documents, or the "
             "user's home directory.")};
}

}  // namespace korvalune::mcp
