/*
 * Recognises a refusal or verification page by fixed phrases, first in the title and then, for a
 * short page, in its text. A hit becomes an error that quotes the phrase; without one the result
 * is empty.
 */
#include "reports/collectors/block_signature.h"

#include <span>

#include "base/text.h"

namespace korvalune {
namespace {

// Marks must be lower case, as first_mark lowers the text alone and looks for them as they stand.
constexpr std::string_view title_marks[] = {
    "403 forbidden",           "401 unauthorized",     "403 unauthorized",      "error 403",
    "access denied",           "just a moment",        "attention required",    "are you a robot",
    "pardon our interruption", "request unsuccessful", "checking your browser",
};

constexpr std::string_view body_marks[] = {
    "403 forbidden",
    "401 unauthorized",
    "403 unauthorized",
    "access denied",
    "verify you are human",
    "checking your browser",
    "enable javascript and cookies to continue",
    "request blocked",
    "you have been blocked",
};

/// A longer page that holds a mark is taken to be merely talking about it.
constexpr size_t longest_block_page = 599;

// The first mark in list order wins, wherever it stands in the text. The result views the mark,
// not the local copy, so it outlives the call.
std::optional<std::string_view> first_mark(std::string_view text, std::span<const std::string_view> marks) {
    const std::string lower = to_lower(text);
    for (const std::string_view mark : marks) {
        if (contains(lower, mark)) return mark;
    }
    return std::nullopt;
}

}  // namespace

std::optional<CollectorError> block_signature(std::string_view title, std::string_view text) {
    constexpr auto blocked = CollectorError::Kind::BlockedBySite;
    if (const auto mark = first_mark(title, title_marks)) {
        return CollectorError{blocked, fmt::format("the page title reads \"{}\" ({})", trim(title), *mark)};
    }
    text = trim(text);
    // A cut to 599 characters that comes out shorter shows a longer page: 599 characters are still
    // searched, 600 are not.
    if (first_characters(text, longest_block_page).size() < text.size()) return std::nullopt;
    if (const auto mark = first_mark(text, body_marks)) {
        return CollectorError{blocked,
                              fmt::format("the page is an error or verification page (\"{}\")", *mark)};
    }
    return std::nullopt;
}

}  // namespace korvalune
