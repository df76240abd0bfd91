/*
 * Calls the tools with made-up arguments on a furnished store, and checks that the answers are
 * JSON and that the store can still be read. make_call picks a tool, lets ArgumentMaker follow its
 * schema and writes name and arguments as one JSON text, which the target parses and runs. Both
 * share the app, and known_values ties the arguments to rows that furnish() stored, so it must be
 * renewed whenever the store is.
 */
#include <gtest/gtest.h>

#include "base/text.h"
#include "fuzzed_app.h"
#include "fuzzer.h"
#include "mcp/server.h"
#include "mcp/tools/registry.h"
#include "reports/model/scoring.h"
#include "support/paths.h"
#include "support/pictures.h"
#include "support/results.h"
#include "support/sample_render_input.h"
#include "support/samples.h"

namespace korvalune::test {
namespace {

constexpr size_t calls_per_store = 150;

/// Makes up arguments that fit a tool's schema, so that they get past the reader and into the tool.
class ArgumentMaker {
public:
    // Only references are kept, so the mutator, the known values and the schema must outlive the
    // maker.
    ArgumentMaker(Mutator& mutator, const Json& known_values, const Json& tool_schema)
        : mutator_(mutator), known_values_(known_values), definitions_(tool_schema["$defs"]) {}

    // The key is the name of the argument. It is passed on through references, alternatives and
    // array items, so that known values are still found by it further down.
    Json make(std::string_view key, const Json& schema) {
        if (const auto reference = schema["$ref"].as_text()) {
            // The last part of the path is the name of the definition: "#/$defs/Kind" leads to
            // "Kind".
            return make(key, definitions_[split(*reference, "/").back()]);
        }
        for (const char* choice : {"anyOf", "oneOf"}) {
            if (schema.find(choice)) return make(key, mutator_.pick(schema[choice].items()));
        }
        if (schema.find("enum")) return mutator_.pick(schema["enum"].items());

        // Where a schema lists several types, such as ["string", "null"], the first one counts.
        const Json& type = schema["type"].is_array() ? schema["type"][0] : schema["type"];
        if (type == "object") return make_object(schema);
        if (type == "boolean") return mutator_.one_in(2);
        if (type == "array") {
            Json::Array items(mutator_.below(4));
            std::ranges::generate(items, [&] { return make(key, schema["items"]); });
            return items;
        }
        // Nine times in ten a known value is used where there is one, since a random id would
        // hardly ever meet a stored row.
        if (known_values_.find(key) && !mutator_.one_in(10)) return mutator_.pick(known_values_[key].items());
        if (type == "string") return mutator_.one_in(2) ? mutator_.odd_text() : quoted_word(schema);
        return mutator_.one_in(3) ? mutator_.odd_number() : Json(mutator_.below(12));
    }

private:
    Json make_object(const Json& schema) {
        const Json::Array& required = schema["required"].items();
        Json object = Json::object();
        for (const auto& [key, member] : schema["properties"].members()) {
            // Required members are always there, optional ones one time in three.
            if (std::ranges::count(required, Json(key)) || mutator_.one_in(3))
                object.set(key, make(key, member));
        }
        return object;
    }

    /// A description names the words that its argument takes.
    std::string quoted_word(const Json& schema) {
        // Splitting at the quotes leaves the quoted words at odd places: "day" or "week" gives
        // five pieces, and the choice falls on piece 1 or 3. Fewer than three pieces mean that no
        // word is quoted.
        const auto pieces = split(schema["description"].as_text().value_or(""), "\"");
        return pieces.size() < 3 ? "Plumbing"
                                 : std::string(pieces[mutator_.below(pieces.size() / 2) * 2 + 1]);
    }

    Mutator& mutator_;
    const Json& known_values_;
    const Json& definitions_;
};

/// Starts again on a store with a project, two scans and two reports. Answers values that get far, by key.
Json furnish(FuzzedApp& app) {
    // The core is stopped before its data is deleted, and the database is asked for only after the
    // new start.
    app.quit();
    fs::remove_all(app.desktop.folders.data);
    app.start_again();

    Database& db = app.db();
    const Project project = store_project(db);
    const std::vector<BusinessResult> listings = {{.name = "Rival", .place_id = "rival"},
                                                  {.name = project.business_name, .place_id = "own"}};
    const ReportSections sections = measured_render_input().sections;
    Json::Array scans;
    Json::Array reports;
    for (const char* day : {"2026-02-01T10:00:00+00:00", "2026-03-01T10:00:00+00:00"}) {
        const Scan scan = store_scan(db, project, {listings, {}}, "plumber", day);
        const std::string id =
            must(db.insert_report_row({project.id, scan.id, "rival", "Rival", ReportKind::Prospect})).id;
        // Each report is taken through its states in order, from inserted to collecting to
        // complete, with a score computed from the very sections stored beside it.
        must(db.mark_report_collecting(id));
        must(db.complete_report(id, to_json_text(sections), to_json_text(compute_score(sections)), 1));
        scans.emplace_back(scan.id);
        reports.emplace_back(id);
    }
    const std::string picture = home() / "picture.png";
    must(write_file(picture, plain_picture(".png", 8, 8)));

    Json values = json(R"({"keyword": ["plumber"], "place_id": ["rival", "own"], "time_of_day": ["09:00"],
                           "grid_size": [3, 5], "grid_spacing_meters": [500], "format": ["html"]})");
    // Tools use this key for different kinds of row. The first report stands here three times, so
    // it comes up in three of five picks.
    values.set("id", Json::array({project.id, scans[0], reports[0], reports[0], reports[0]}));
    values.set("project_id", Json::array({project.id}));
    values.set("scan_id", scans);
    values.set("other_id", reports);
    values.set("path", Json::array({picture, (home() / "a.csv").string(), (home() / "a.html").string()}));
    return values;
}

TEST(Fuzz, Tools) {
    // No tool waits, as if the program were quitting.
    FuzzedApp app(false);
    Json known_values;
    size_t calls = 0;
    const auto make_call = [&](Mutator& mutator) {
        // The store is renewed at calls 0, 150, 300 and so on. Call 0 is among them, so
        // known_values is filled before its first use.
        if (calls++ % calls_per_store == 0) known_values = furnish(app);
        const auto& tools = mcp::tool_router();
        const mcp::Tool& tool = std::next(tools.begin(), mutator.below(tools.size()))->second;
        Json arguments = ArgumentMaker(mutator, known_values, tool.input_schema).make("", tool.input_schema);
        // One time in five the arguments are distorted, so that they may no longer fit the schema
        // and the tool's reader is tried too.
        return Json::array({tool.name, mutator.one_in(5) ? mutator.distort(arguments) : arguments}).dump();
    };

    fuzz(make_call, [&](const std::string& text) {
        const Json call = json(text);
        // Below the server, which would hide what a tool throws.
        mcp::UnwatchedCall unwatched(app.state());
        const mcp::ToolResult reply =
            mcp::get_tool(call[0].as_text().value())->run(app.state(), call[1], unwatched);
        // A tool may refuse a call, but an answer that it gives must parse.
        if (reply) json(reply->json_text);
        // Nothing that a tool stores may make the store unreadable.
        for (const char* command : {"get_projects", "get_schedules", "get_settings"}) {
            must(app.invoke(command));
        }
        app.settle();
    });
}

}  // namespace
}  // namespace korvalune::test
