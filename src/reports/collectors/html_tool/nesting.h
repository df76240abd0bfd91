#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace korvalune {

/// How deep the tree that the parser builds may grow. Each block-level start tag makes the parser look down
/// the whole stack of open elements, so the time to read a page grows with its size times its depth.
inline constexpr size_t max_nesting_depth = 512;

/// The page with every plain container (a `div`, a `span`, a list, a bold text…) that would open deeper than
/// `max_nesting_depth` closed at once and its own end tag left out, so that what it holds follows it as its
/// sibling, much as a browser keeps such a page; none when no element is that deep. Its attributes, its words
/// and everything around it stay. Elements whose content is read as a whole (a link, a heading, a title, a
/// script, a table, a form, pictures in SVG or MathML) are never moved. Takes time linear in the page's size.
std::optional<std::string> flatten_deep_nesting(std::string_view html);

}  // namespace korvalune
