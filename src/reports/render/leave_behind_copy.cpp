/*
 * Chooses the sentences of the plain-language report from the measured figures. `LbCopy::build`
 * runs one helper for each text, then adds the parts that depend on others or may be absent: the
 * table's caption, the first fix, the leading competitor and the supplied AI texts. The map
 * helpers share `is_most_of`, `standing` and `absence`, so the verdict and the map caption
 * describe the same figures in the same terms. Zero points means that the map was not measured,
 * and the helpers that read the map test for it before they draw conclusions from a zero share or
 * a missing average.
 */
#include "reports/render/leave_behind_copy.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "base/text.h"
#include "reports/render/formatting.h"
#include "reports/render/verdicts.h"

namespace korvalune {
namespace {

// The headline's color goes with its wording: red below 33 percent in the top three, amber from
// there to below 66 and also when no map was measured, green from 66 up.
constexpr char red[] = "#F87171";
constexpr char amber[] = "#FBBF24";
constexpr char green[] = "#00D67E";

/// The text in its pattern, or nothing when there is no text.
std::string clause(fmt::format_string<const std::string&> pattern, const std::optional<std::string>& text) {
    return text ? fmt::format(pattern, *text) : "";
}

/// How far apart the grid's points are: "500 m", "0.3 miles". A single point is apart from nothing.
std::optional<std::string> spacing_phrase(const RenderInput& input) {
    const std::optional<double> meters = input.meta.grid_spacing_meters;
    if (input.sections.map_visibility.total_points < 2) return std::nullopt;
    // NaN would pass the comparison with zero, so finiteness is tested separately.
    if (!meters || !std::isfinite(*meters) || *meters <= 0) return std::nullopt;
    return approximate_distance(*meters, input.imperial);
}

// Rounds to a whole place, halves upward, and never below 1: 2.5 gives "3rd" and 0.2 gives "1st".
// Places whose tens digit is 1 take "th", which is why their last digit is replaced by 0: 11 gives
// "11th" and 112 "112th", but 21 gives "21st".
std::string ordinal(double rank) {
    const long long place = std::max(std::llround(rank), 1LL);
    const long long last_digit = place % 100 / 10 == 1 ? 0 : place % 10;
    return fmt::format("{}{}", place,
                       last_digit == 1   ? "st"
                       : last_digit == 2 ? "nd"
                       : last_digit == 3 ? "rd"
                                         : "th");
}

/// More than half of the grid's points.
bool is_most_of(uint32_t count, uint32_t points) {
    // Exactly half is not most. Integer division keeps this right for odd counts too: of 5 points
    // 3 are needed, since 5 / 2 is 2, and of 4 points also 3.
    return count > points / 2 && count > 0;
}

/// The rank that the business holds at most spots, when one does.
std::optional<int32_t> rank_at_most_spots(const MapVisibilitySection& map) {
    // Points without a rank are not tallied, yet they still count in `total_points`. With 9
    // points, a rank held at 5 of them qualifies, while one held at 4 does not, even if the
    // business was found nowhere else. Two ranks cannot both hold more than half, so the first
    // match is the only one.
    std::map<int32_t, uint32_t> spots_at;
    for (const std::optional<int32_t>& rank : map.point_ranks) {
        if (rank) ++spots_at[*rank];
    }
    for (const auto& [rank, spots] : spots_at) {
        if (is_most_of(spots, map.total_points)) return rank;
    }
    return std::nullopt;
}

/// Missing from a tenth of the points or more: few enough missing spots say nothing of where it is seen.
bool is_missing_from_a_real_share(const MapVisibilitySection& map) {
    // The first comparison keeps the unsigned subtraction from wrapping and makes a grid of no
    // points miss nothing. Multiplying by 10 avoids a rounded tenth: of 25 points, 3 missing give
    // 30 and count, 2 give 20 and do not.
    return map.found_points < map.total_points &&
           (map.total_points - map.found_points) * 10 >= map.total_points;
}

/// Where the business comes up, as the figures bear it out: a rank only where it holds at most spots, since
/// the average, of the spots where it was found, need hold at none of them.
std::string standing(const MapVisibilitySection& map) {
    // Reads `avg_rank` without a test when no rank holds at most spots, so callers must first make
    // sure that it is set, as `verdict` and `own_map_caption` do.
    const std::optional<int32_t> usual = rank_at_most_spots(map);
    return usual ? ordinal(*usual) + " in most spots"
                 : fmt::format("about {} on average", ordinal(*map.avg_rank));
}

/// How much of the grid that standing leaves out, if a real share of it.
std::string absence(const MapVisibilitySection& map) {
    // The result continues the phrase from `standing`, hence the leading comma. Of 25 spots, 8
    // found gives "but at only 8 of 25", 20 found gives "and not at all in 5 of 25", and 24 found
    // adds nothing.
    if (!is_most_of(map.found_points, map.total_points))
        return fmt::format(", but at only {} of {}", map.found_points, counted(map.total_points, "spot"));
    if (!is_missing_from_a_real_share(map)) return "";
    return fmt::format(", and not at all in {} of {}", map.total_points - map.found_points,
                       counted(map.total_points, "spot"));
}

// Three parts of one sentence, with the spaces between them kept inside the parts. Only the lead
// is composed at run time; the pointers refer to string literals, which outlive the struct.
struct Headline {
    std::string lead;
    const char* emphasis;
    const char* tail;
    const char* color;
};

// The order of the branches matters. An unmeasured map has to be handled first, or its zero share
// would read as a business that nobody sees. After that the top-three share decides, with each
// limit belonging to the better branch: 33 is already "after a few others" and 66 is "one of the
// first".
Headline headline(const RenderInput& input) {
    const MapVisibilitySection& map = input.sections.map_visibility;
    if (map.total_points == 0) {
        const bool is_website_checked = website_check(input) == WebsiteCheck::Checked;
        return {is_website_checked ? "We looked at your Google presence and your website "
                                   : "We looked at your Google presence ",
                "the way a customer would", ".", amber};
    }
    const std::string& keyword = input.meta.keyword;
    const std::string category =
        non_blank(input.sections.google_profile.primary_category).value_or("business");
    const std::optional<std::string> location = non_blank(input.meta.location);
    // A business found in some spot, if never in the top three, is seen after others rather than never.
    const bool is_never_seen = map.top3_pct <= 0 && map.found_points == 0;
    const std::string where = is_never_seen ? clause(" near {}", location) : clause(" in {}", location);
    if (is_never_seen) {
        return {fmt::format("People searching for {}{} see a list of other names, ", keyword, where),
                "never yours", ".", red};
    }
    if (map.top3_pct < 33) {
        // Where it is in the top three somewhere, fewer names come before it there.
        return {fmt::format("People looking for {}{} {}see ", with_article(category), where,
                            map.top3_pct > 0 ? "usually " : ""),
                "at least three names", " before yours.", red};
    }
    if (map.top3_pct < 66) {
        return {fmt::format("People looking for {}{} usually see you, ", with_article(category), where),
                "after a few others", ".", amber};
    }
    return {fmt::format("When people search {}{}, your name is ", keyword, where), "one of the first",
            " they see.", green};
}

/// Speaks of the website only as far as it was checked.
std::string lede_of(const RenderInput& input) {
    const uint32_t points = input.sections.map_visibility.total_points;
    std::string checked = points == 0 ? "your Google presence"
                                      : fmt::format("{}{}{}", counted(points, "spot"),
                                                    clause(" around {}", non_blank(input.meta.location)),
                                                    clause(", each about {} apart", spacing_phrase(input)));
    std::string_view website;
    // Without map points there is no searching for the website to be checked "the same way" as, so
    // it joins the list of what was checked instead. The text for a failed check ends the first
    // sentence itself and leaves its own full stop to the pattern below. With no website check,
    // nothing is said of it.
    switch (website_check(input)) {
        case WebsiteCheck::Checked:
            if (points == 0) checked += " and your website";
            website = points == 0 ? "" : ", and we looked at your website the same way";
            break;
        case WebsiteCheck::Failed:
            website = ". Your website could not be checked in this scan";
            break;
        case WebsiteCheck::None:
            break;
    }
    return fmt::format(
        "We checked {}, the way a customer searching from their phone would{}. Here is what we found, and what "
        "we would do about it.",
        checked, website);
}

// Ordered from worst to best, because `score_band` uses the position as a rank and lowers it with
// `min`.
constexpr std::string_view score_bands[] = {
    "It is working against you, and that costs you calls.",
    "It works, but it is quietly losing you customers.",
    "The foundations are strong, with a few clear gaps holding it back.",
    "It is in good shape. What is left is small.",
};

/// A failed critical check leaves no strong foundations, and a failed high one does not leave only small
/// things: the band then speaks no better than those findings allow, whatever the number.
std::string_view score_band(uint32_t overall, std::optional<FindingSeverity> gravest) {
    // The bands start at 0, 40, 70 and 90. A finding can only lower the band: a score of 95 falls
    // from band 3 to 1 with a critical failure and to 2 with a high one, while a score of 30 stays
    // at 0 either way.
    size_t band = overall < 40 ? 0 : overall < 70 ? 1 : overall < 90 ? 2 : 3;
    if (gravest == FindingSeverity::Critical) band = std::min<size_t>(band, 1);
    if (gravest == FindingSeverity::High) band = std::min<size_t>(band, 2);
    return score_bands[band];
}

/// Points to the gaps below only when there are some to fix.
std::string meaning_of(const ReportScore& score, const std::vector<Finding>& findings,
                       const std::vector<Finding>& failing) {
    // Nothing assessed means no score to explain, so the text is empty. When only some areas were
    // assessed the sentence from `score_bands` is withheld, since it judges the whole, and the
    // score is called partial instead.
    if (score.assessed_categories == 0) return "";
    if (score.assessed_categories < score.total_categories) {
        return fmt::format(
            "You scored {} out of 100 on the {} of {} we could measure. The rest were not reviewed in this "
            "scan, so this is a partial picture{}",
            score.overall, score.assessed_categories, counted(score.total_categories, "area"),
            failing.empty() ? "." : ", and the gaps below are where the calls are going.");
    }
    return fmt::format("You scored {} out of 100 across your Google presence and website. {}", score.overall,
                       score_band(score.overall, gravest_failure(findings)));
}

/// The bold opening, and the rest. An average position says nothing of the spots where the business is
/// missing, so where it is missing from most of them no average makes it visible.
std::pair<std::string, std::string> verdict(const MapVisibilitySection& map) {
    // No average means that there is no position to speak of, and the reason depends on whether
    // any points were searched. Returning here also makes the later reads of `avg_rank` safe,
    // including the one in `standing`.
    if (!map.avg_rank) {
        const std::string reason =
            map.total_points > 0
                ? "You did not come up in the spots we checked, so there is no average position to report."
                : "Not enough map data was collected in this scan to measure where you show up.";
        return {"Here is the picture.",
                reason + " The things below are the levers, and they are all fixable."};
    }
    // For example, an average of 5.2 with no usual rank, found at 20 of 25 spots, gives "about 5th
    // on average, and not at all in 5 of 25 spots".
    const std::string where = standing(map) + absence(map);
    const bool is_found_at_most = is_most_of(map.found_points, map.total_points);
    // A good average alone is not enough. An average of 2.4 from 6 of 25 spots fails both this
    // test and the next, and ends at the last text, "There is ground to make up."
    if (*map.avg_rank <= 3 && is_found_at_most) {
        const std::string top_three =
            is_most_of(map.top3_count, map.total_points) ? "in the top three in most places" : where;
        return {"You're visible.", fmt::format("You come up {}. Staying there is the job now, and the things "
                                               "below keep you there.",
                                               top_three)};
    }
    if (*map.avg_rank <= 7 && is_found_at_most) {
        return {
            "Just outside the top three.",
            fmt::format("You come up {}. Google shows three names at the top of the map, and those are "
                        "the ones people call. Moving into the top three is the whole job, and the things "
                        "below are what move you.",
                        where)};
    }
    return {"There is ground to make up.",
            fmt::format("You come up {}. The good news: the things below are the levers, and they are all "
                        "fixable.",
                        where)};
}

// Shared by the business's own map and the leader's, so that the two captions can be compared word
// for word.
std::string top_three_caption(uint32_t count, uint32_t points) {
    return fmt::format("in the top three from {} of {}", count, counted(points, "spot"));
}

// A top-three share of half or more is told as a count of spots, whatever the average. The test of
// `avg_rank` has to come before the two calls of `standing`, which need it. The number of spots
// found is added only when the business is missing from a tenth of them or more, or not found at
// most.
std::string own_map_caption(const MapVisibilitySection& map) {
    if (map.total_points == 0) return "not measured in this scan";
    if (map.top3_pct >= 50) return top_three_caption(map.top3_count, map.total_points);
    if (!map.avg_rank) return "not found in any spot";
    if (is_most_of(map.found_points, map.total_points) && !is_missing_from_a_real_share(map))
        return standing(map);
    return fmt::format("{}, found at {} of {}", standing(map), map.found_points,
                       counted(map.total_points, "spot"));
}

std::string how_to_read_maps(const RenderInput& input) {
    if (input.sections.map_visibility.total_points == 0) return "";
    return fmt::format(
        "Each dot is a spot{} where we searched{} on Google Maps; the number is your place in the list from "
        "there.",
        clause(" about {} apart", spacing_phrase(input)), clause(" {}", non_blank(input.meta.keyword)));
}

std::string grid_phrase(const MapVisibilitySection& map) {
    // A missing size and a size of 0 are treated alike: the grid is then described by its number
    // of points. The larger of the two counts is used, so an empty list of ranks still leaves
    // `total_points`. A shape other than hexagon or circle is worded as a square.
    const uint32_t size = map.grid_size.value_or(0);
    // The grid holds the points that were not searched too, which have no rank.
    if (size == 0)
        return fmt::format("a {}-point grid", std::max<size_t>(map.point_ranks.size(), map.total_points));
    if (map.grid_shape == GridShape::Hexagon) return fmt::format("a size-{} hexagon grid", size);
    if (map.grid_shape == GridShape::Circle) return fmt::format("a size-{} circular grid", size);
    return fmt::format("a {0} × {0} grid", size);
}

std::string date_line(const RenderInput& input) {
    const MapVisibilitySection& map = input.sections.map_visibility;
    // Starts with its own space, so that leaving it out does not put two spaces into the line.
    const std::string searches =
        map.total_points == 0 ? ""
                              : fmt::format(" {} across {}.", counted(map.total_points, "search", "searches"),
                                            grid_phrase(map));
    return fmt::format("Checked {}.{} Rankings move day to day; this is a snapshot.",
                       display_date(input.meta.report_date), searches);
}

void add_leader(LbCopy& copy, const CompetitorRow& leader, uint32_t points) {
    const std::string presence = fmt_int(leader.presence_pct);
    // The rating and the number of reviews are quoted together or not at all.
    const std::string standing = leader.rating && leader.review_count
                                     ? fmt::format(", with {} stars from {}", fmt1(*leader.rating),
                                                   counted(*leader.review_count, "review"))
                                     : "";
    // Both flags are set only here. They stay false, and the rival's texts empty, when `leader_of`
    // finds nobody.
    copy.show_rival = copy.has_leader = true;
    copy.rival_name = copy.leader_name = leader.name;
    copy.rival_quote = fmt::format("In the spots we checked, {} shows up in {}% of them{}.", leader.name,
                                   presence, standing);
    // Falls back to the share of spots where the leader is listed when its top-three count is
    // unknown, and says so in different words.
    copy.leader_map_caption = leader.top3_count ? top_three_caption(*leader.top3_count, points)
                                                : fmt::format("listed in {}% of spots", presence);
}

void add_ai_texts(LbCopy& copy, const AiOverrides& ai) {
    // Each supplied text is independent of the others and goes into a field of its own, so the
    // headline and verdict built from the figures remain beside it. A blank headline leaves
    // `ai_headline` unset.
    if (non_blank(ai.headline)) copy.ai_headline = ai.headline;
    if (auto paragraphs = copy_lines(ai.summary)) copy.ai_paragraphs = std::move(*paragraphs);
    if (ai.highlights) copy.highlights = non_blank_texts(*ai.highlights);
}

}  // namespace

// Expects `failing` to be derived from the same input, because the score's meaning combines it
// with `input.findings` and the first fix is chosen from it.
LbCopy LbCopy::build(const RenderInput& input, const std::vector<Finding>& failing) {
    const MapVisibilitySection& map = input.sections.map_visibility;
    const Headline head = headline(input);
    const auto [verdict_head, verdict_text] = verdict(map);
    LbCopy copy{
        .headline_lead = head.lead,
        .headline_em = head.emphasis,
        .headline_tail = head.tail,
        .lede = lede_of(input),
        .score_meaning = meaning_of(input.score, input.findings, failing),
        .verdict_head = verdict_head,
        .verdict_text = verdict_text,
        .map_howto = how_to_read_maps(input),
        .you_map_caption = own_map_caption(map),
        .h2h = head_to_head(input.sections),
        .fine_print = date_line(input),
        .cta_line = non_blank(input.contact_name)
                        ? "Want a walkthrough of the numbers on this page? Get in touch."
                        : "The full report has every category, every check, and the complete fix list.",
        .headline_color = head.color,
    };
    // Has to follow the construction above, since the caption is worked out from the finished rows
    // in `copy.h2h`.
    copy.h2h_caption = head_to_head_caption(copy.h2h);
    copy.set_first_fix(first_fix_of(input, failing));
    if (const CompetitorRow* leader = leader_of(map)) add_leader(copy, *leader, map.total_points);
    if (input.extras.ai) add_ai_texts(copy, *input.extras.ai);
    return copy;
}

// Sets the three fields together, so that the flag and the texts always come from the same fix.
void LbCopy::set_first_fix(const FirstFix& fix) {
    first_fix = fix.text;
    has_first_fix = fix.exists;
    first_fix_sub = fix.sub;
}

}  // namespace korvalune
