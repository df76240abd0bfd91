/*
 * Builds four reports, each from the one before it: the measured one starts from the empty one,
 * the complete one from the measured, and the wordiest from the complete. A change to an earlier
 * report therefore reaches the later ones unless they replace that part. Score and findings come
 * from the scoring code by way of rescore, which the first two builders call last; the other two
 * carry the results along.
 */
#include "support/sample_render_input.h"

#include "base/base64.h"
#include "reports/model/scoring.h"

namespace korvalune::test {
namespace {

std::string small_png() {
    // The result is dereferenced without a check, so a replacement text must be valid base64.
    return *decode_base64(
        "iVBORw0KGgoAAAANSUhEUgAAAAgAAAAGCAMAAADJ2y/JAAAAA1BMVEUrM0AR1bB7AAAADElEQVQI12Ng"
        "IAcAAAA2AAFnV6ZyAAAAAElFTkSuQmCC");
}

// Gives exactly `length` bytes that end like a sentence; `length` must be at least 2. The phrase
// has 86 characters, so for 90 it is laid down twice, cut to 88 and closed with "s.".
std::string prose(size_t length) {
    std::string text;
    while (text.size() < length) {
        text += "Customers searching nearby should find your practice among the first three names, and ";
    }
    return text.substr(0, length - 2) + "s.";
}

// The figures agree with one another, and a change to one must keep that. A 7 x 7 grid has 49
// points, and the shares are parts of it: 48 of 49 is 98 %, 42 is 85.7 % and 20 is 40.8 %. The
// last competitor has only a name and a presence, which gives the renderers a row with gaps.
MapVisibilitySection measured_map() {
    return {
        .grid_size = 7,
        .grid_shape = GridShape::Square,
        .found_points = 41,
        .total_points = 49,
        .top3_count = 9,
        .top3_pct = 9 * 100.0 / 49,
        .avg_rank = 6.4,
        .best_rank = 1,
        .worst_rank = 18,
        .competitor_table =
            {
                {.name = "Coastline Family Dentistry",
                 .rating = 4.8,
                 .review_count = 412,
                 .presence_pct = 98,
                 .avg_rank = 2.3,
                 .top3_count = 38},
                {.name = "Smiles on Marine Parade",
                 .rating = 4.6,
                 .review_count = 187,
                 .presence_pct = 85.7,
                 .avg_rank = 4.1,
                 .top3_count = 21},
                {.name = "Dr. Osei & Partners", .presence_pct = 40.8},
            },
    };
}

// The review count and rating are fixed here, but complete_render_input repeats the 63 reviews in
// its prose, so the two must change together. The description is given as empty text.
GoogleProfileSection measured_profile() {
    return {
        .claimed = true,
        .rating = 4.9,
        .review_count = 63,
        .categories = std::vector<std::string>{"Dentist"},
        .primary_category = "Dentist",
        .phone = "(555) 010-4477",
        .address = "12 Quay Street, Port Ellis",
        .website_url = "http://harbour-dental.example/",
        .description = "",
        .review_sample =
            {
                {"Maya R.", 5.0, "Gentle, on time, and they explained every step before starting.", true},
                {"Tom K.", 3.0, "Good care, but it took three calls to get an appointment.", false},
            },
    };
}

}  // namespace

// Both results are worked out from the sections alone and replace the earlier ones, so call this
// after the last change to a section. Changes to the contact, images or extras do not need it.
void rescore(RenderInput& input) {
    input.score = compute_score(input.sections);
    input.findings = findings_for(input.sections);
}

RenderInput empty_render_input() {
    RenderInput input{
        .meta = {.business_name = "Harbour Dental", .report_date = "2026-03-07T10:15:00+00:00"}};
    // Even with nothing measured, the score and findings are what the scoring code makes of blank
    // sections.
    rescore(input);
    return input;
}

RenderInput measured_render_input() {
    RenderInput input = empty_render_input();
    // With seven points a side, the outer rows lie 6 * 800 = 4800 metres apart.
    input.meta.grid_spacing_meters = 800;
    input.meta.keyword = "family dentist";
    input.meta.top_competitor = "Coastline Family Dentistry";
    input.meta.location = "Port Ellis";
    // Replaces every section at once. Content, tracking, trust and AI readiness each mix true and
    // false, so each has something present and something lacking. The 4820 ms here are the "4.8
    // seconds" in the complete report's highlights.
    input.sections = {
        .map_visibility = measured_map(),
        .google_profile = measured_profile(),
        .website_speed = {.measurement =
                              LocalMeasurement{
                                  .lcp_ms = 4820, .cls = 0.04, .ttfb_ms = 520, .transfer_bytes = 1'840'000}},
        .content_seo = {.title = "Home | Harbour Dental",
                        .meta_description = "Gentle dental care for the whole family.",
                        .h1_count = 1,
                        .h1_text = "Welcome",
                        .has_localbusiness_schema = false,
                        .has_canonical = true,
                        .has_og_title = true,
                        .has_og_image = true,
                        .viewport_ok = true,
                        .nap_consistent = true,
                        .word_count = 410},
        .conversion_tracking = {.has_click_to_call = false,
                                .has_analytics = true,
                                .has_pixel = false,
                                .has_booking_or_contact = true},
        .trust_security = {.https = false, .www_redirects = true, .spf = true, .dmarc = false},
        .ai_readiness = {.ai_crawlers_allowed = true,
                         .structured_data = false,
                         .llms_txt = false,
                         .robots_url = "http://harbour-dental.example/robots.txt"},
    };
    input.contact_name = "Alex Morgan";
    input.contact_phone = "(555) 010-2030";
    input.contact_url = "https://northlight.example/review";
    input.assets = {small_png(), small_png(), small_png(), small_png()};
    // Needed again, because the score and findings taken over from the empty report belong to
    // blank sections.
    rescore(input);
    return input;
}

RenderInput complete_render_input() {
    RenderInput input = measured_render_input();
    // The logo travels inside the input as a data URL, so there is no file or address to go with
    // it.
    input.white_label_logo = data_url("image/png", small_png());
    // These texts quote the measured figures by hand: 9 of 49 spots, 63 reviews against 412, and
    // 4.8 seconds. Nothing ties them to the sections, so whoever changes a figure there must
    // change it here. The critique holds a line break, which puts text of more than one line
    // before the renderers.
    input.extras.ai = AiOverrides{
        .headline = "Patients love you, but most of Port Ellis never sees your name",
        .summary =
            "You are in the top three at 9 of 49 spots, so most people nearby call another practice first.",
        .highlights = std::vector<std::string>{"In the top three at 9 of 49 spots",
                                               "63 reviews against the leader's 412",
                                               "The home page takes 4.8 seconds to show on a phone"},
        .design_critique = "The banner is calm and clear.\nOn a phone the number is not on the first screen.",
        .fix_plan =
            std::vector<FixItem>{
                {"You are listed under one category",
                 "Add the services you offer as categories. Then post weekly.",
                 "You show up for more searches across town."},
                {"The site is not secure", "Install a certificate and move every page to HTTPS.",
                 "Browsers stop warning your visitors."},
                {"63 reviews against 412", "Ask each patient for a review after their visit.",
                 "You look as established as you are."},
                {"Nobody can tap to call", "Turn the phone number into a link.", "More visitors ring you."},
            },
        .close_pitch = ClosePitch{"Let's put Harbour Dental on more of the map",
                                  {"Book a short call.", "Give us access to your profile.",
                                   "Review a fresh scan with us in a month."}},
        .outreach_email = "For the agency's eyes only",
    };
    input.extras.money = MoneyInputs{1234.5, 2};
    // The keyword is the one in the report's meta, and the time is five minutes after the report's
    // date.
    input.extras.market =
        MarketData{"family dentist", 1900, "DataForSEO search volume", "2026-03-07T10:20:00+00:00"};
    return input;
}

RenderInput wordiest_render_input() {
    RenderInput input = complete_render_input();
    // Both long names hold an ampersand as well, which needs escaping wherever they are put into
    // markup.
    input.meta.business_name =
        "Harbour Dental, Implant & Orthodontic Centre of Port Ellis and the Northern Beaches";
    // Relies on measured_map listing at least one competitor.
    input.sections.map_visibility.competitor_table.front().name =
        "Coastline Family Dentistry, Cosmetic & Emergency Care (Marine Parade)";
    input.contact_name = input.contact_phone = prose(120);
    // The address before the filler has 27 characters, so this makes 27 + 93 = 120, as long as the
    // name and phone. Unlike those it has no space at which a line could break.
    input.contact_url = "https://northlight.example/" + std::string(93, 'w');
    // Replaces the whole block, so the complete report's outreach email is not carried over. There
    // are four highlights and five fixes here against three and four there, so the lists grow as
    // well as the texts.
    input.extras.ai = AiOverrides{
        .headline = prose(90),
        .summary = prose(260),
        .highlights = std::vector(4, prose(90)),
        .design_critique = prose(1600),
        .fix_plan = std::vector(5, FixItem{prose(140), prose(220), prose(220)}),
        .close_pitch = ClosePitch{prose(90), std::vector(3, prose(110))},
    };
    // The number that is 1900 in the complete report is left out here, and a fifth text is added.
    // The money inputs stay as they were.
    input.extras.market =
        MarketData{prose(200), std::nullopt, prose(60), "2026-03-07T10:20:00+00:00", prose(300)};
    return input;
}

}  // namespace korvalune::test
