#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// The words with which a place panel labels its figures, in each language that it is read in: English,
/// French, German, Spanish, Italian, Portuguese, Dutch and Russian. The panel comes in the language that the
/// visitor's place or browser asks for, whatever the page's address says.
namespace korvalune {

/// Every form that follows a number of reviews: "1,807 reviews", "30 avis", "1.234 Rezensionen".
std::span<const std::string_view> review_count_words();

/// Every form that follows a number of stars: "4.6 stars", "5 étoiles", "1 Stern", "3 звезды".
std::span<const std::string_view> star_words();

/// What the control that copies one day's opening hours says, in part: "Copy open hours", "Copier les
/// horaires", "Öffnungszeiten kopieren".
std::span<const std::string_view> copy_hours_words();

/// The whole label of the control that offers an owner to claim the listing, with no question mark: "Claim
/// this business", "Own this business", "Revendiquer cet établissement". Russian is not among them: its
/// wording there is not known well enough to be read.
std::span<const std::string_view> claim_offer_words();

/// How the label of the About tab begins, before the business's name: "About ", "À propos ", "Info ". Spanish
/// and Russian are not among them: their wording there is not known, and a guess could name the Overview tab.
std::span<const std::string_view> about_tab_words();

/// The days of the week in every language, each as it is written there.
std::vector<std::string_view> weekday_names();

/// The English name of a day named in any of the languages, in any letter case; none for another word.
std::optional<std::string_view> english_weekday(std::string_view name);

/// Whether a label's words must be written as the table writes them. A figure's label is the panel's own
/// lower-case text ("1,807 reviews"): a capitalised "Reviews" is a heading or a tab, not a count.
enum class LetterCase { AsWritten, Ignored };

/// A group of RE2 syntax that matches any of the words.
std::string any_of_words(std::span<const std::string_view> words, LetterCase letter_case);

}  // namespace korvalune
