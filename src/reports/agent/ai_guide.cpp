/*
 * Supplies the instructions by which an assistant writes the nine texts of a report, and works out
 * which of them are still to be written. One table, built on first use, holds for each text its
 * key, title, description, rules and size limit. ai_needs copies that table and drops the entries
 * whose key already has a value in the report's extras. The table, the enumeration's words and the
 * enumerators share one order, because apply_ai_field finds a limit by using the enumerator as an
 * index.
 */
#include "reports/agent/ai_guide.h"

namespace korvalune {

// Pairs each member with the key it has in the JSON form of a need. The function is written
// korvalune::field because ReportNeed has a member called field, and inside this member function
// the plain name would find that member instead. A new member of the struct stays out of the JSON
// form until it is listed here.
Record<ReportNeed> ReportNeed::record() {
    return {"ReportNeed",
            {
                korvalune::field("field", &ReportNeed::field),
                korvalune::field("title", &ReportNeed::title),
                korvalune::field("description", &ReportNeed::description),
                korvalune::field("writing_rules", &ReportNeed::writing_rules),
                korvalune::field("max_chars", &ReportNeed::max_chars),
            }};
}

// No number stands beside a word, so its place in the list ties it to an enumerator: close_pitch
// is sixth here as ClosePitch is sixth in the enum. A new field needs its enumerator, its word and
// its ai_guide entry at the same position in all three lists. Swapping two words would make a
// refusal in apply_ai_field name the wrong text.
Enumeration enumeration(AiWritableField) {
    return {"AiWritableField",
            {"headline", "summary", "highlights", "design_critique", "fix_plan", "close_pitch",
             "outreach_email", "outreach_dm", "outreach_walk_in"}};
}

// max_chars counts the text as submitted, so for the three JSON texts it covers brackets, quotes
// and keys as well as the words. Four highlights of 90 characters come to 360, which leaves 120 of
// the 480 for punctuation; five fixes of 140 + 220 + 220 come to 2900 of 3600; a pitch of 90 + 3 ×
// 110 comes to 420 of 600. The limits for single items are told to the assistant here but enforced
// in extras_rules.cpp, so both places must change together.
const std::vector<ReportNeed>& ai_guide() {
    // Being a function-local static, the table is built once, on the first call, and other threads
    // that arrive meanwhile wait for it. The initialisers must follow the order in which
    // ReportNeed declares its members. A limit here must not exceed the one validate_extras
    // applies to the stored text: with 2000 for the outreach email, apply_ai_field would accept
    // 1800 characters, and the later check against 1600 would refuse to save them.
    static const std::vector<ReportNeed> guide = {
        {
            .field = "headline",
            .title = "Report headline",
            .description = "A short hook at the top of the report and in the leave behind, printed under the "
                           "business name.",
            .writing_rules =
                "One short, benefit-led line in sentence case, shaped around the report goal when one is "
                "set. Do not include the business name; it is already printed above the headline. Every "
                "claim must be verifiable in the report sections; no invented numbers, rankings or "
                "quotes. Do not use em dashes.",
            .max_chars = 90,
        },
        {
            .field = "summary",
            .title = "Executive summary",
            .description = "The opening lines of the report, written for the business owner.",
            .writing_rules =
                "One or two short sentences, no headings or lists; the highlights carry the specifics. "
                "Name the biggest measured gap and what it means for the owner. Every number must come "
                "from the report sections or the score. Never reassure (no 'doing well' or 'you're "
                "close') unless the score is 85 or higher, all seven areas were measured and no critical "
                "or high check failed; when only some areas were measured, say the score covers those "
                "areas. Never invent figures or "
                "comparisons. Any X of Y top three or coverage number uses the report total_points as Y, "
                "the same spot count shown on the maps and in the fine print; never compute Y from the "
                "grid shape (a 7 by 7 grid with failed spots is not 49). "
                "An average rank is held at no spot of its own: avg_rank 8.4 is about 8th on average, and 8th in "
                "most spots only where point_ranks hold 8 at more than half of total_points. "
                "Do not use em dashes.",
            .max_chars = 260,
        },
        {
            .field = "highlights",
            .title = "Highlights",
            .description =
                "Three or four short bullets pulled from the report data, shown as the highlights list in "
                "the leave-behind export (the full report does not render them). Submit as a JSON array "
                "text: [\"...\", \"...\"]. Each bullet max 90 chars.",
            .writing_rules =
                "A JSON array of 3 or 4 strings, each 90 characters or fewer. Every bullet comes straight "
                "from report data: a measured gap, a number, or a visible problem from the screenshots. "
                "Pick and order them by what matters most for the report goal when one is set. No bullet "
                "may promise a ranking or revenue figure. Any X of Y top three or coverage number uses "
                "the report total_points as Y, the same spot count shown on the maps and in the fine "
                "print; never compute Y from the grid shape (a 7 by 7 grid with failed spots is not 49). "
                "An average rank is held at no spot of its own: avg_rank 8.4 is about 8th on average, and 8th in "
                "most spots only where point_ranks hold 8 at more than half of total_points. "
                "Do not use em dashes.",
            .max_chars = 480,
        },
        {
            .field = "design_critique",
            .title = "Design critique",
            .description =
                "A short review of the business website based on the desktop and mobile screenshots "
                "captured for the report.",
            .writing_rules =
                "Describe only what is visible in the screenshots. Frame every note as an improvement the "
                "owner can make. If a screenshot is missing, blank, or shows an error or verification "
                "page, or report_get's website_capture is blocked, say the site could not be reviewed in "
                "this scan instead of critiquing it. Do not invent details. Do not use em dashes.",
            .max_chars = 1600,
        },
        {
            .field = "fix_plan",
            .title = "What we would fix first",
            .description =
                "The offer: 3 to 5 ranked fixes rendered as their own section before the close. The "
                "leave-behind has room for the first 3 only; the full report prints them all. Submit as "
                "a JSON array text: [{\"gap\": \"...\", \"fix\": \"...\", \"effect\": \"...\"}]. gap max "
                "140 chars, fix and effect max 220 each.",
            .writing_rules =
                "Rank by impact, biggest first. gap names one real problem from the report in the owner's "
                "words, with its number when there is one. fix says what would be done, concretely. "
                "effect says what changes for the business in plain language (more calls, showing up in "
                "more of the map), shaped around the report goal when one is set, and never a promised "
                "ranking or revenue figure. Only gaps the report measured, never unassessed areas. Any X "
                "of Y top three or coverage number uses the report total_points as Y, the same spot count "
                "shown on the maps and in the fine print; never compute Y from the grid shape (a 7 by 7 "
                "grid with failed spots is not 49). "
                "An average rank is held at no spot of its own: avg_rank 8.4 is about 8th on average, and 8th in "
                "most spots only where point_ranks hold 8 at more than half of total_points. "
                "Do not use em dashes.",
            .max_chars = 3600,
        },
        {
            .field = "close_pitch",
            .title = "Close pitch",
            .description =
                "The closing ask of the report: one call to action plus exactly three ordered next steps "
                "for the owner, rendered on the closing page of the leave-behind export (the full report "
                "does not render it). Submit as a JSON object text: {\"cta\": \"...\", \"steps\": "
                "[\"...\", \"...\", \"...\"]}. cta max 90 chars, each step max 110.",
            .writing_rules =
                "Warm and action-oriented, tied to the report goal and to what the operator sells. cta is "
                "one short sentence inviting the owner to act. steps are exactly three concrete actions "
                "in order, each something the owner can do. The leave-behind prints only the first 3 fixes "
                "of the fix plan, so never count more fixes than that. No unverifiable claims, no "
                "promised rankings or revenue figures, no placeholders like [Name]. Do not use em dashes.",
            .max_chars = 600,
        },
        {
            .field = "outreach_email",
            .title = "Outreach email",
            .description =
                "A short cold email to the business owner offering the report, for the agency to send "
                "from their own address. Internal: never rendered into the exported report.",
            .writing_rules =
                "Keep it under 120 words. Open with one specific observation from the report, then offer "
                "the full report as the next step. Plain text with no subject line and no placeholders "
                "like [Name]. Every number must appear in the report. Do not use em dashes.",
            .max_chars = 1600,
        },
        {
            .field = "outreach_dm",
            .title = "Outreach direct message",
            .description =
                "A two to four sentence direct message version of the outreach, for social platforms. "
                "Internal: never rendered into the exported report.",
            .writing_rules =
                "Two to four sentences, under 60 words. One concrete hook from the report and one clear "
                "next step. No emojis, no hashtags, no links. Every number must appear in the report. Do "
                "not use em dashes.",
            .max_chars = 1600,
        },
        {
            .field = "outreach_walk_in",
            .title = "Outreach walk in script",
            .description =
                "Talking points for an in person visit to the business: what to say first, which finding "
                "to show, and how to ask for a follow up. Internal: never rendered into the exported "
                "report.",
            .writing_rules =
                "Short lines a person can say out loud, under 100 spoken words. Start warm, name one real "
                "finding from the report, then ask for a short follow up. Every number must appear in "
                "the report. Do not use em dashes.",
            .max_chars = 1600,
        },
    };
    // All callers read this same vector, and the reference stays valid until static objects are
    // destroyed at exit. Whoever wants a different list must copy it first.
    return guide;
}

std::vector<ReportNeed> ai_needs(const ReportExtras& extras) {
    // In JSON form, one lookup by name replaces a separate test for each of the nine members. It
    // also means that need.field must be spelled as the key of the member in AiOverrides: under
    // another spelling the lookup would miss the text, and the need would be listed even after it
    // had been written.
    const Json written = extras.ai;
    // A copy, since the guide itself is shared and const.
    std::vector<ReportNeed> needs = ai_guide();
    // Only null counts as unwritten, so an entry goes whatever the length or quality of its text.
    // The remaining entries keep the guide's order: with headline and summary written, seven are
    // left and highlights comes first.
    std::erase_if(needs, [&](const ReportNeed& need) { return !written[need.field].is_null(); });
    return needs;
}

}  // namespace korvalune
