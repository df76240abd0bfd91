#include "reports/collectors/html_tool/nesting.h"

#include <set>
#include <unordered_map>
#include <vector>

#include <fmt/format.h>

#include "base/text.h"

// A tokenizer of its own, as far as it needs to tell tags from text: comments, the text of scripts and
// styles, and quoted attribute values hold no tags. What it cannot place it leaves as it is, so that the
// parser reads it as it would have.
namespace korvalune {
namespace {

/// Containers that read the same wherever they stand: the parser closes them only by their own end tag.
const std::set<std::string, std::less<>> flattened_tags{
    "abbr",    "address", "article",  "aside",      "b",      "bdi",     "bdo",    "big",    "blockquote",
    "center",  "cite",    "code",     "data",       "del",    "details", "dfn",    "dir",    "div",
    "dl",      "em",      "fieldset", "figcaption", "figure", "font",    "footer", "header", "hgroup",
    "i",       "ins",     "kbd",      "label",      "main",   "mark",    "menu",   "nav",    "ol",
    "q",       "s",       "samp",     "section",    "small",  "span",    "strike", "strong", "sub",
    "summary", "sup",     "time",     "tt",         "u",      "ul",      "var",
};

/// Never open: they have no end tag.
const std::set<std::string, std::less<>> void_tags{
    "area", "base",  "basefont", "bgsound", "br",   "col",   "embed",  "frame", "hr",  "image",
    "img",  "input", "keygen",   "link",    "meta", "param", "source", "track", "wbr",
};

/// Ended by the parser without an end tag, by what follows them, or made by it on its own. They are not
/// counted, so that a page of unclosed paragraphs or cells seems no deeper than it is.
const std::set<std::string, std::less<>> untracked_tags{
    "body", "caption", "colgroup", "dd",  "dt",    "head", "html",  "li", "optgroup", "option", "p",
    "rb",   "rp",      "rt",       "rtc", "tbody", "td",   "tfoot", "th", "thead",    "tr",
};

/// In SVG or MathML, these end the picture, and are read as HTML again.
const std::set<std::string, std::less<>> foreign_breakers{
    "b",     "big",   "blockquote", "body",   "br",   "center", "code",  "dd", "div",  "dl",   "dt",
    "em",    "embed", "h1",         "h2",     "h3",   "h4",     "h5",    "h6", "head", "hr",   "i",
    "img",   "li",    "listing",    "menu",   "meta", "nobr",   "ol",    "p",  "pre",  "ruby", "s",
    "small", "span",  "strike",     "strong", "sub",  "sup",    "table", "tt", "u",    "ul",   "var",
};

/// Their content is text up to their own end tag.
const std::set<std::string, std::less<>> raw_text_tags{
    "iframe", "noembed", "noframes", "script", "style", "textarea", "title", "xmp",
};

bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

bool is_letter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

struct Tag {
    std::string name;  ///< In lower case.
    size_t end = 0;    ///< Just past its '>'.
    bool is_self_closing = false;
};

class Flattener {
public:
    explicit Flattener(std::string_view html) : html_(html) {}

    std::optional<std::string> run() && {
        size_t at = 0;
        while ((at = html_.find('<', at)) != std::string_view::npos) {
            const std::optional<size_t> next = markup_at(at);
            if (!next) break;
            at = *next;
        }
        if (!changed_) return std::nullopt;
        output_.append(html_.substr(copied_to_));
        return std::move(output_);
    }

private:
    /// Reads the markup that starts at `at`: past it, or none when the rest of the page is no markup.
    std::optional<size_t> markup_at(size_t at) {
        const std::string_view rest = html_.substr(at);
        if (rest.starts_with("<!--")) return past(html_.find("-->", at + 2), 3);
        if (rest.starts_with("<![CDATA[") && foreign_depth_ > 0) return past(html_.find("]]>", at), 3);
        if (rest.starts_with("<!") || rest.starts_with("<?")) return past(html_.find('>', at), 1);
        if (rest.starts_with("</")) {
            if (rest.size() < 3 || !is_letter(rest[2])) return past(html_.find('>', at), 1);
            const std::optional<Tag> tag = read_tag(at + 2);
            if (!tag) return std::nullopt;
            close(tag->name, at, tag->end);
            return tag->end;
        }
        if (rest.size() < 2 || !is_letter(rest[1])) return at + 1;
        const std::optional<Tag> tag = read_tag(at + 1);
        if (!tag) return std::nullopt;
        open(*tag, at);
        if (foreign_depth_ > 0) return tag->end;
        if (tag->name == "plaintext") return std::nullopt;
        if (raw_text_tags.contains(tag->name)) return end_of_raw_text(tag->name, tag->end);
        return tag->end;
    }

    std::optional<size_t> past(size_t found, size_t length) const {
        if (found == std::string_view::npos) return std::nullopt;
        return found + length;
    }

    /// The tag whose name starts at `at`; none when the page ends inside it.
    std::optional<Tag> read_tag(size_t at) const {
        Tag tag;
        size_t next = at;
        while (next < html_.size() && !is_space(html_[next]) && html_[next] != '/' && html_[next] != '>') {
            ++next;
        }
        tag.name = to_ascii_lower(html_.substr(at, next - at));
        bool was_slash = false;
        while (next < html_.size()) {
            const char c = html_[next];
            if (c == '>') {
                tag.end = next + 1;
                tag.is_self_closing = was_slash;
                return tag;
            }
            was_slash = c == '/';
            if (is_space(c) || c == '/') {
                ++next;
                continue;
            }
            // A name, whose first letter may be anything, then perhaps a value.
            ++next;
            while (next < html_.size() && !is_space(html_[next]) && html_[next] != '/' &&
                   html_[next] != '>' && html_[next] != '=') {
                ++next;
            }
            next = html_.find_first_not_of(" \t\n\f\r", next);
            if (next == std::string_view::npos || html_[next] != '=') continue;
            next = html_.find_first_not_of(" \t\n\f\r", next + 1);
            if (next == std::string_view::npos) return std::nullopt;
            if (html_[next] == '"' || html_[next] == '\'') {
                next = html_.find(html_[next], next + 1);
                if (next == std::string_view::npos) return std::nullopt;
                ++next;
            } else {
                while (next < html_.size() && !is_space(html_[next]) && html_[next] != '>') {
                    ++next;
                }
            }
        }
        return std::nullopt;
    }

    /// Past the end tag that ends a script's or a style's text, or none when nothing does.
    std::optional<size_t> end_of_raw_text(std::string_view name, size_t at) const {
        while ((at = html_.find("</", at)) != std::string_view::npos) {
            const size_t after = at + 2 + name.size();
            if (after <= html_.size() &&
                equals_ignoring_ascii_case(html_.substr(at + 2, name.size()), name) &&
                (after == html_.size() || is_space(html_[after]) || html_[after] == '/' ||
                 html_[after] == '>')) {
                return at;
            }
            at += 2;
        }
        return std::nullopt;
    }

    void open(const Tag& tag, size_t at) {
        if (foreign_depth_ > 0 && foreign_breakers.contains(tag.name)) {
            while (foreign_depth_ > 0) {
                pop();
            }
        }
        if (void_tags.contains(tag.name) || untracked_tags.contains(tag.name)) return;
        if (foreign_depth_ > 0 && tag.is_self_closing) return;
        const bool is_too_deep =
            depth_ >= max_nesting_depth && foreign_depth_ == 0 && flattened_tags.contains(tag.name);
        if (is_too_deep)
            replace(at, tag.end, fmt::format("{}</{}>", html_.substr(at, tag.end - at), tag.name));
        push(tag.name, is_too_deep);
    }

    /// An end tag closes the nearest element of its name, and all that is open inside that.
    void close(const std::string& name, size_t at, size_t end) {
        const auto found = open_by_name_.find(name);
        if (found == open_by_name_.end() || found->second.empty()) return;
        const size_t position = found->second.back();
        const bool was_flattened = open_[position].is_flattened;
        while (open_.size() > position) {
            pop();
        }
        if (was_flattened) replace(at, end, "");
    }

    struct Open {
        std::vector<size_t>* positions;  ///< Those of all open elements of its name.
        bool is_flattened = false;
        bool is_foreign_root = false;
    };

    void push(const std::string& name, bool is_flattened) {
        std::vector<size_t>& positions = open_by_name_[name];
        positions.push_back(open_.size());
        const bool is_foreign_root = name == "svg" || name == "math";
        open_.push_back({&positions, is_flattened, is_foreign_root});
        depth_ += is_flattened ? 0 : 1;
        foreign_depth_ += is_foreign_root ? 1 : 0;
    }

    void pop() {
        const Open& top = open_.back();
        top.positions->pop_back();
        depth_ -= top.is_flattened ? 0 : 1;
        foreign_depth_ -= top.is_foreign_root ? 1 : 0;
        open_.pop_back();
    }

    void replace(size_t from, size_t to, std::string_view with) {
        output_.append(html_.substr(copied_to_, from - copied_to_)).append(with);
        copied_to_ = to;
        changed_ = true;
    }

    std::string_view html_;
    std::vector<Open> open_;
    // Node-based, so that the lists that `open_` points to stay where they are.
    std::unordered_map<std::string, std::vector<size_t>> open_by_name_;
    size_t depth_ = 0;
    size_t foreign_depth_ = 0;
    std::string output_;
    size_t copied_to_ = 0;
    bool changed_ = false;
};

}  // namespace

std::optional<std::string> flatten_deep_nesting(std::string_view html) {
    return Flattener(html).run();
}

}  // namespace korvalune
