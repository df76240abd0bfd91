#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "base/embedded_files.h"
#include "base/json.h"
#include "base/result.h"

namespace korvalune {

/// A mustache template, parsed once and then rendered from any thread. It differs from plain mustache in
/// four ways:
///
/// - a name that the values lack is an error, so a misspelling cannot print as nothing;
/// - null and the empty text are false;
/// - `{{#list?}}` renders once when a list has items, where `{{#list}}` renders once for each;
/// - `{{> name}}` is a file of the same folder, put in before parsing.
class HtmlTemplate {
public:
    /// A template that cannot be read or parsed fails each `render`.
    HtmlTemplate(EmbeddedFiles folder, std::string_view name);
    ~HtmlTemplate();

    /// Every value is escaped, for text and for quoted attributes alike.
    Result<std::string> render(const Json& values) const;

private:
    struct Parsed;
    Result<std::unique_ptr<Parsed>> parsed_;

    static Result<std::unique_ptr<Parsed>> parse(EmbeddedFiles folder, std::string_view name);
};

}  // namespace korvalune
