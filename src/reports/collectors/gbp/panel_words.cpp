#include "reports/collectors/gbp/panel_words.h"

#include <algorithm>
#include <array>

#include <re2/re2.h>

#include "base/text.h"

namespace korvalune {
namespace {

constexpr std::string_view review_counts[] = {
    "review",     "reviews",                                   // English, Dutch
    "avis",                                                    // French
    "Rezension",  "Rezensionen", "Bewertung",  "Bewertungen",  // German
    "reseña",     "reseñas",     "opinión",    "opiniones",    // Spanish
    "recensione", "recensioni",                                // Italian
    "avaliação",  "avaliações",  "comentário", "comentários",  // Portuguese
    "recensie",   "recensies",                                 // Dutch
    "отзыв",      "отзыва",      "отзывов",                    // Russian
};

constexpr std::string_view stars[] = {
    "star",     "stars",                          // English
    "étoile",   "étoiles",                        // French
    "Stern",    "Sterne",    "Sternen",           // German
    "estrella", "estrellas",                      // Spanish
    "stella",   "stelle",                         // Italian
    "estrela",  "estrelas",                       // Portuguese
    "ster",     "sterren",                        // Dutch
    "звезда",   "звезды",    "звезд",   "звёзд",  // Russian
};

/// The verb "copy" as each language begins it: "copy", "copier", "copiar", "copia", "kopieren", "kopiëren",
/// "копировать", "скопировать".
constexpr std::string_view copy_hours[] = {"copy", "copi", "kopier", "kopiër", "копир"};

constexpr std::string_view claim_offers[] = {
    "Claim this business",              // English
    "Own this business",                // English
    "Revendiquer cet établissement",    // French
    "Dieses Unternehmen beanspruchen",  // German
    "Inhaber dieses Unternehmens",      // German
    "Reclamar esta empresa",            // Spanish
    "Rivendica questa attività",        // Italian
    "Reivindicar esta empresa",         // Portuguese
    "Dit bedrijf claimen",              // Dutch
};

/// Each with the space that parts it from the name, so that "Overzicht" is no "Over ".
constexpr std::string_view about_tabs[] = {
    "About ",         // English
    "À propos ",      // French
    "Info ",          // German
    "Informazioni ",  // Italian
    "Sobre ",         // Portuguese
    "Over ",          // Dutch
};

/// Monday to Sunday, in English first.
constexpr std::array<std::array<std::string_view, 8>, 7> weekdays = {{
    {"Monday", "lundi", "Montag", "lunes", "lunedì", "segunda-feira", "maandag", "понедельник"},
    {"Tuesday", "mardi", "Dienstag", "martes", "martedì", "terça-feira", "dinsdag", "вторник"},
    {"Wednesday", "mercredi", "Mittwoch", "miércoles", "mercoledì", "quarta-feira", "woensdag", "среда"},
    {"Thursday", "jeudi", "Donnerstag", "jueves", "giovedì", "quinta-feira", "donderdag", "четверг"},
    {"Friday", "vendredi", "Freitag", "viernes", "venerdì", "sexta-feira", "vrijdag", "пятница"},
    {"Saturday", "samedi", "Samstag", "sábado", "sabato", "sábado", "zaterdag", "суббота"},
    {"Sunday", "dimanche", "Sonntag", "domingo", "domenica", "domingo", "zondag", "воскресенье"},
}};

}  // namespace

std::span<const std::string_view> review_count_words() {
    return review_counts;
}

std::span<const std::string_view> star_words() {
    return stars;
}

std::span<const std::string_view> copy_hours_words() {
    return copy_hours;
}

std::span<const std::string_view> claim_offer_words() {
    return claim_offers;
}

std::span<const std::string_view> about_tab_words() {
    return about_tabs;
}

std::vector<std::string_view> weekday_names() {
    std::vector<std::string_view> names;
    for (const auto& day : weekdays) {
        names.insert(names.end(), day.begin(), day.end());
    }
    return names;
}

std::optional<std::string_view> english_weekday(std::string_view name) {
    const std::string wanted = to_lower(name);
    for (const auto& names : weekdays) {
        if (std::ranges::any_of(names, [&](std::string_view each) { return to_lower(each) == wanted; }))
            return names.front();
    }
    return std::nullopt;
}

std::string any_of_words(std::span<const std::string_view> words, LetterCase letter_case) {
    std::vector<std::string> quoted;
    for (const std::string_view word : words) {
        quoted.push_back(RE2::QuoteMeta(word));
    }
    return (letter_case == LetterCase::Ignored ? "(?i:" : "(?:") + join(quoted, "|") + ")";
}

}  // namespace korvalune
