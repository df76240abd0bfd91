/*
 * Turns the text of an HTML page into a PageFacts record. read_page flattens nesting that is too
 * deep, has gumbo parse the result with the caller's memory, and hands the root to a FactFinder.
 * That object is driven by walk, which calls back at each text and at each opening and closing
 * edge, so facts are gathered in document order and the first title, heading text or description
 * wins. Facts that need an element's whole text start a further walk over that subtree alone.
 */
#include "reports/collectors/html_tool/page_reading.h"

#include <algorithm>
#include <set>

#include <gumbo.h>

#include "base/text.h"
#include "reports/collectors/html_tool/nesting.h"

namespace korvalune {
namespace {

/// Visits a subtree in document order. It does not recurse, since a page chooses its own depth, and it leaves
/// out templates, which are no part of the document.
void walk(const GumboNode& root, auto on_text, auto on_open, auto on_close) {
    // Each entry is an open element and the index of its next child, and the last entry is the
    // element being read. The root must itself be an element, since its `v.element` is used
    // unchecked.
    std::vector<std::pair<const GumboElement*, unsigned>> path{{&root.v.element, 0}};
    on_open(root);
    while (!path.empty()) {
        auto& [element, next_child] = path.back();
        if (next_child == element->children.length) {
            on_close(*element);
            path.pop_back();
            continue;
        }
        // The index moves on before anything is pushed: emplace_back may move the vector's
        // storage, after which `element` and `next_child` must not be touched.
        const auto& child = *static_cast<const GumboNode*>(element->children.data[next_child++]);
        if (child.type == GUMBO_NODE_ELEMENT) {
            on_open(child);
            path.emplace_back(&child.v.element, 0);
        } else if (child.type != GUMBO_NODE_COMMENT && child.type != GUMBO_NODE_TEMPLATE) {
            // What is left here is text, CDATA or whitespace, which keep their characters in
            // `v.text`. A template stores an element instead, so it must not get this far.
            on_text(child.v.text.text, *element);
        }
    }
}

// Joins the pieces as they stand, with nothing put between elements, and trims the two ends: `<h1>
// Big <b>Sale</b></h1>` gives "Big Sale".
std::string text_of(const GumboNode& element) {
    std::string text;
    walk(
        element, [&](const char* piece, const GumboElement&) { text += piece; }, [](auto&) {}, [](auto&) {});
    return std::string(trim(text));
}

// The view points into the parser's tree and lives as long as that memory. An absent attribute
// gives none, while one that is present but blank gives an empty view.
std::optional<std::string_view> attribute(const GumboElement& element, const char* name) {
    const GumboAttribute* const found = gumbo_get_attribute(&element.attributes, name);
    if (found == nullptr) return std::nullopt;
    return trim(found->value);
}

/// Its text, with the labels that stand for it and the alternative texts of its pictures, for a link or a
/// button that shows an icon or a logo in place of words.
std::string label_of(const GumboNode& node) {
    std::string label = text_of(node);
    const auto add = [&](std::optional<std::string_view> text) {
        if (text && !text->empty()) label.append(label.empty() ? "" : " ").append(*text);
    };
    // The node's own attributes count too, because walk opens the root first: `<a
    // title="Home"><img alt="Logo"></a>` has no text and gives "Home Logo".
    walk(
        node, [](const char*, const GumboElement&) {},
        [&](const GumboNode& inner) {
            add(attribute(inner.v.element, "aria-label"));
            add(attribute(inner.v.element, "title"));
            if (inner.v.element.tag == GUMBO_TAG_IMG) add(attribute(inner.v.element, "alt"));
        },
        [](auto&) {});
    return label;
}

// Compares the whole trimmed value. An absent attribute compares as an empty one, so `value`
// should not be empty.
bool has_attribute(const GumboElement& element, const char* name, std::string_view value) {
    return equals_ignoring_ascii_case(attribute(element, name).value_or(""), value);
}

// An address shorter than the scheme does not match, since substr then yields the shorter piece
// and does not throw.
bool has_scheme(std::optional<std::string_view> address, std::string_view scheme) {
    return address && equals_ignoring_ascii_case(address->substr(0, scheme.size()), scheme);
}

// Looks at the attribute through which the element loads something: `data` for an object, `src` or
// the `data-src` of lazy loading for others. The `href` of an ordinary link loads nothing and does
// not count.
bool embeds_plain_http(const GumboElement& element) {
    const auto is_plain = [&](const char* name) { return has_scheme(attribute(element, name), "http://"); };
    if (element.tag == GUMBO_TAG_OBJECT) return is_plain("data");
    if (element.tag != GUMBO_TAG_LINK) return is_plain("src") || is_plain("data-src");

    // A link element loads its `href` just for some relations. They are searched for inside the
    // value, so "shortcut icon" counts through "icon", while "canonical" does not.
    const std::string relation = to_ascii_lower(attribute(element, "rel").value_or(""));
    const auto names_it = [&](const char* loaded) { return contains(relation, loaded); };
    return is_plain("href") &&
           std::ranges::any_of(std::array{"stylesheet", "icon", "preload", "manifest"}, names_it);
}

/// Whether a word can run on across the element's edges.
bool is_inline(GumboTag tag) {
    static const std::set<GumboTag> tags{
        GUMBO_TAG_A,    GUMBO_TAG_ABBR, GUMBO_TAG_B,     GUMBO_TAG_BDI,  GUMBO_TAG_BDO,
        GUMBO_TAG_BIG,  GUMBO_TAG_CITE, GUMBO_TAG_CODE,  GUMBO_TAG_DEL,  GUMBO_TAG_EM,
        GUMBO_TAG_FONT, GUMBO_TAG_I,    GUMBO_TAG_INS,   GUMBO_TAG_MARK, GUMBO_TAG_NOBR,
        GUMBO_TAG_Q,    GUMBO_TAG_S,    GUMBO_TAG_SMALL, GUMBO_TAG_SPAN, GUMBO_TAG_STRONG,
        GUMBO_TAG_SUB,  GUMBO_TAG_SUP,  GUMBO_TAG_TIME,  GUMBO_TAG_U,    GUMBO_TAG_WBR,
    };
    return tags.contains(tag);
}

// The state of one reading. `read` needs an rvalue because it moves the facts out, which leaves
// the object of no further use.
class FactFinder {
public:
    PageFacts read(const GumboNode& root) && {
        walk(
            root, [&](const char* text, const GumboElement& parent) { add_text(text, parent.tag); },
            [&](const GumboNode& node) { open(node); },
            [&](const GumboElement& element) { mark_edge(element.tag); });
        return std::move(facts_);
    }

private:
    void open(const GumboNode& node) {
        const GumboElement& element = node.v.element;
        // The break has to come before the element's own text is added, so that it parts that text
        // from what stood before.
        mark_edge(element.tag);
        facts_.embeds_plain_http = facts_.embeds_plain_http || embeds_plain_http(element);
        take_all(facts_.item_types, element, "itemtype");
        take_all(facts_.rdfa_types, element, "typeof");
        take_all(facts_.rdfa_vocabularies, element, "vocab");
        // Only HTML keeps links and buttons from nesting, and reading each whole would take quadratic time.
        const bool is_html = element.tag_namespace == GUMBO_NAMESPACE_HTML;
        switch (element.tag) {
            case GUMBO_TAG_BODY:
                // Set before the body's children are visited and not cleared again, so text in the
                // head stays out of both page texts.
                is_in_body_ = true;
                break;
            case GUMBO_TAG_TITLE:
                // A later title, such as one inside an SVG picture, does not replace the first.
                if (!facts_.title) facts_.title = text_of(node);
                break;
            case GUMBO_TAG_H1:
                // Every heading is counted, but the text is read for the first alone, which also
                // avoids reading nested ones again and again.
                if (++facts_.h1_count == 1) facts_.h1_text = text_of(node);
                break;
            case GUMBO_TAG_META:
                if (has_attribute(element, "name", "description"))
                    take_first(facts_.description, element, "content");
                if (has_attribute(element, "name", "viewport"))
                    take_first(facts_.viewport, element, "content");
                if (has_attribute(element, "property", "og:title"))
                    take_first(facts_.og_title, element, "content");
                if (has_attribute(element, "property", "og:image"))
                    take_first(facts_.og_image, element, "content");
                break;
            case GUMBO_TAG_LINK:
                if (has_attribute(element, "rel", "canonical")) take_first(facts_.canonical, element, "href");
                break;
            case GUMBO_TAG_A:
            case GUMBO_TAG_AREA:
                if (const auto href = attribute(element, "href")) {
                    // A phone link in HTML goes into both lists: here by its address, and below
                    // with its label.
                    if (has_scheme(href, "tel:")) facts_.tel_links.emplace_back(*href);
                    if (is_html) facts_.links.push_back({std::string(*href), label_of(node)});
                }
                break;
            case GUMBO_TAG_BUTTON:
                // A button has no address, so it is listed with an empty one.
                if (is_html) facts_.links.push_back({"", label_of(node)});
                break;
            case GUMBO_TAG_FORM:
                ++facts_.form_count;
                break;
            case GUMBO_TAG_SCRIPT:
                // In SVG, scripts can nest, and reading each whole would take quadratic time.
                if (element.tag_namespace == GUMBO_NAMESPACE_HTML &&
                    has_attribute(element, "type", "application/ld+json")) {
                    facts_.json_ld.push_back(text_of(node));
                }
                break;
            default:
                break;
        }
    }

    static void take_all(std::vector<std::string>& facts, const GumboElement& element, const char* name) {
        if (const auto value = attribute(element, name); value && !value->empty()) facts.emplace_back(*value);
    }

    // The first element that asks for a fact settles it, even when it lacks the attribute: after a
    // description without `content`, a second description is ignored. Facts are told apart by
    // their address, which holds because `facts_` stays in place until the reading ends.
    void take_first(std::optional<std::string>& fact, const GumboElement& element, const char* name) {
        if (settled_.insert(&fact).second) fact = attribute(element, name);
    }

    void add_text(const char* text, GumboTag parent) {
        if (!is_in_body_) return;
        const bool is_hidden = parent == GUMBO_TAG_SCRIPT || parent == GUMBO_TAG_STYLE;
        (is_hidden ? facts_.hidden_text : facts_.visible_text) += text;
    }

    // Called at both edges of an element. It adds at most one break in a row and none at the
    // start: `<p>Call</p><p>now</p>` gives "Call", a break, "now", a break, while `<b>Ca</b>ll`
    // stays "Call".
    void mark_edge(GumboTag tag) {
        std::string& text = facts_.visible_text;
        if (!text.empty() && text.back() != '\n' && !is_inline(tag)) text += '\n';
    }

    PageFacts facts_;
    // Addresses of the members of `facts_` that take_first has dealt with.
    std::set<const void*> settled_;
    bool is_in_body_ = false;
};

}  // namespace

PageFacts read_page(std::string_view html, ParserMemory memory) {
    GumboOptions options = kGumboDefaultOptions;
    options.allocator = memory.take;
    options.deallocator = [](void*, void*) {};
    options.userdata = memory.owner;
    // Keeps gumbo from recording parse errors, which nothing here reads and which would take
    // memory.
    options.max_errors = 0;
    // Nesting as deep as a page likes would make the parse take time as the square of the page's size.
    const std::optional<std::string> flattened = flatten_deep_nesting(html);
    // gumbo keeps pointers into its input, so `flattened` has to outlive both the parse and the
    // reading below.
    if (flattened) html = *flattened;
    const GumboOutput* const document = gumbo_parse_with_options(&options, html.data(), html.size());
    // gumbo supplies an html element even for an empty page, so the root is an element, as walk
    // requires.
    return FactFinder().read(*document->root);
}

}  // namespace korvalune
