/*
 * Turns an embedded mustache file and JSON values into HTML. The constructor parses once: `parse`
 * has `with_partials` paste partials in as text, then hands the whole source to the engine and
 * swaps in `escape_html`. Each `render` converts the values with `to_data` and lets the engine
 * look names up through a `CheckedContext` of its own, so the parsed engine is what renders share.
 * A name that was not found turns the finished HTML into an error.
 */
#include "reports/render/html_template.h"

#include <kainjow/mustache.hpp>

#include "base/text.h"

namespace korvalune {
namespace {

namespace mustache = kainjow::mustache;

// Writes the five characters as numeric references, so `a<b` becomes `a&#60;b`; other bytes, UTF-8
// included, pass through unchanged.
std::string escape_html(const std::string& text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        if (c == '"' || c == '&' || c == '\'' || c == '<' || c == '>') {
            escaped += fmt::format("&#{};", static_cast<int>(c));
        } else {
            escaped += c;
        }
    }
    return escaped;
}

/// The engine would parse a partial again at every use, so partials are put in beforehand.
Result<std::string> with_partials(EmbeddedFiles folder, std::string_view name) {
    const std::optional<std::string_view> file = folder.find(name);
    if (!file) return fail("there is no file `{}`", name);

    // The first piece stands before any partial; each later one starts with a partial's name.
    // Recursion ends at files without partials, so files must not include each other in a circle.
    const std::vector<std::string_view> pieces = split(trim_end(*file), "{{>");
    std::string source(pieces.front());
    for (const std::string_view piece : std::span(pieces).subspan(1)) {
        const size_t name_end = piece.find("}}");
        if (name_end == piece.npos) return fail("a partial's tag is not closed in `{}`", name);
        source += TRY(with_partials(folder, trim(piece.substr(0, name_end))));
        source += piece.substr(name_end + 2);
    }
    return source;
}

mustache::data to_data(const Json& value) {
    if (value.is_object()) {
        mustache::data object;
        for (const auto& [key, member] : value.members()) {
            object[key] = to_data(member);
        }
        return object;
    }
    if (value.is_array()) {
        mustache::data list(mustache::data::type::list);
        for (const Json& item : value.items()) {
            list.push_back(to_data(item));
        }
        return list;
    }
    if (const auto text = value.as_text(); text && !text->empty()) return std::string(*text);
    // A number becomes text, so 0 is the text "0" and counts as true in a section. Null and empty
    // text fall through to false.
    if (value.as_number()) return value.dump();
    return value.as_bool().value_or(false);
}

/// Answers `name?`, and remembers the first name that it could not find.
class CheckedContext : public mustache::context<std::string> {
public:
    using context::context;

    const mustache::data* get(const std::string& name) const override {
        const bool is_question = name.ends_with('?');
        const mustache::data* value = context::get(is_question ? name.substr(0, name.size() - 1) : name);
        if (value == nullptr && !unknown_name_) unknown_name_ = name;
        if (value == nullptr || !is_question) return value;
        return value->is_false() || value->is_empty_list() ? &no_ : &yes_;
    }

    const std::optional<std::string>& unknown_name() const { return unknown_name_; }

private:
    // `get` returns pointers, so the answers to `name?` have to live as long as the context.
    const mustache::data yes_{true};
    const mustache::data no_{false};
    mutable std::optional<std::string> unknown_name_;
};

}  // namespace

struct HtmlTemplate::Parsed {
    /// Its `render` is not const, but changes nothing unless it meets a partial or a lambda.
    mustache::mustache engine;
};

HtmlTemplate::HtmlTemplate(EmbeddedFiles folder, std::string_view name) : parsed_(parse(folder, name)) {}

// Defined here because deleting `Parsed` needs its complete type, which the header only declares.
HtmlTemplate::~HtmlTemplate() = default;

Result<std::unique_ptr<HtmlTemplate::Parsed>> HtmlTemplate::parse(EmbeddedFiles folder,
                                                                  std::string_view name) {
    const std::string source = TRY(with_partials(folder, name));
    // `with_partials` trims the end of each file, so a partial adds no line break where it is
    // used; the document gets its one final newline back here.
    auto parsed = std::make_unique<Parsed>(Parsed{source + '\n'});
    if (!parsed->engine.is_valid()) return fail(parsed->engine.error_message());
    parsed->engine.set_custom_escape(escape_html);
    return parsed;
}

Result<std::string> HtmlTemplate::render(const Json& values) const {
    if (!parsed_) return fail(parsed_.error());
    const mustache::data data = to_data(values);
    CheckedContext context(&data);
    std::string html = (*parsed_)->engine.render(context);
    if (context.unknown_name()) return fail("unknown name `{}`", *context.unknown_name());
    return html;
}

}  // namespace korvalune
