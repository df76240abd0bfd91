#include "reports/collectors/gbp.h"

#include <mutex>

#include "base/text.h"
#include "browser/browser_manager.h"
#include "reports/collectors/gbp/extraction.h"
#include "reports/collectors/gbp/markup_text.h"
#include "reports/model/scoring.h"
#include "reports/render/detail_rows.h"
#include "support/http_stand_in.h"
#include "support/paths.h"
#include "support/results.h"
#include "support/skipping_clock.h"

namespace korvalune::test {
namespace {

using namespace std::chrono_literals;
/// A panel's name and place id.
using Identity = std::pair<std::string, std::optional<std::string>>;

const std::string heading = R"(<h1 class="DUwDvf">Joe&#39;s <span>Pizza</span></h1>)";

TEST(ProfileExtraction, DecodesOneLevelAfterRemovingTags) {
    EXPECT_EQ(clean_text(" a<b>b</b>c\n&lt;b&gt;&nbsp;&amp;quot; &#38;lt; &#x1F600;"), "abc <b> &quot; < 😀");
    EXPECT_EQ(decode_entities("[&#xD800;&#99999999999;&#X41;&amp;nbsp;]"), "[&#X41;&nbsp;]");
}

/// A place page as a signed-out visitor gets it: name, rating and category, today's hours alone, no review
/// count and no reviews, and neither an owner's answer nor an offer to claim.
const std::string signed_out_view =
    R"page(<!DOCTYPE html><html lang="en" dir="ltr"><body><div id="app-container">
<div role="main" aria-label="Harbour Dental" class="m6QErb WNBkOb"><div class="TIHn2"><div class="tAiQdd">
 <div class="lMbq3e"><div><h1 class="DUwDvf lfPIob"><span class="a5H0ec"></span>Harbour Dental
   <span class="G0bp3e"></span></h1></div>
  <div class="LBgpqf"><div class="skqShb"><div class="fontBodyMedium dmRWX"><div class="F7nice">
   <span><span aria-hidden="true">4.7</span><span class="ceNzKf" role="img" aria-label=" 4.7 stars "></span></span>
  </div></div><div class="fontBodyMedium"><span class="mgr77e"><span><span>
   <button class="DkEaL" jsaction="pane.wfvdle19.category">Dentist</button></span></span></span></div></div></div>
 </div></div></div>
<div role="region" aria-label="Information for Harbour Dental" class="m6QErb">
 <button class="CsEnBe" data-item-id="address" aria-label="Address: 12 Quay St, Port Ellis"><div class="AeaXub">
  <div class="rogA2c"><div class="Io6YTe fontBodyMedium kR99db fdkmkc">12 Quay St, Port Ellis</div></div></div></button>
 <div class="OqCZI fontBodyMedium"><div aria-expanded="false" role="button" class="OMl5r"><span class="ZDu9vd">
  <span style="font-weight:400;color:rgba(25,134,57,1.00)">Open</span><span> &#8901; Closes 5&#8239;pm</span></span></div>
  <table class="eK4R0e"><tbody><tr class="y0skZc"><td class="ylH6lf"><div>Tuesday</div></td>
   <td class="mxowUb" role="text" aria-label="8 am to 5 pm"><li class="G8aQO">8&#8239;am&ndash;5&#8239;pm</li></td>
   <td class="HuudEc"><button aria-label="Tuesday, 8&#8239;am to 5&#8239;pm, Copy open hours"></button></td></tr>
  </tbody></table></div>
 <a class="CsEnBe" data-item-id="authority" href="https://harbourdental.example/" aria-label="Website: harbourdental.example">
  <div class="Io6YTe fontBodyMedium">harbourdental.example</div></a>
 <button class="CsEnBe" data-item-id="phone:tel:0390000000" aria-label="Phone: (03) 9000 0000"><div class="AeaXub">
  <div class="Io6YTe fontBodyMedium">(03) 9000 0000</div></div></button>
</div>
<div class="m6QErb"><span class="fontBodyMedium">Sign in to see more about this place</span>
 <a href="/ServiceLogin?continue=%2Fmaps" aria-label="Sign in"><span>Sign in</span></a></div>
</div></body></html>)page";

/// One review of a signed-in page, answered by the owner or not.
std::string review(std::string_view reviewer, std::string_view text, bool is_answered) {
    const std::string answer = is_answered ? R"(<div class="CDe7pd"><div class="nM6d2c">
        <span class="fontTitleSmall">Response from the owner</span> <span class="DZSIDd">a week ago</span></div>
        <div class="wiI7pd">Thank you for the kind words!</div></div>)"
                                           : "";
    return fmt::format(R"(<div class="jftiEf fontBodyMedium" aria-label="{0}" data-review-id="Ch{0}">
        <div class="jJc9Ad"><div class="d4r55">{0}</div><span class="kvMYJc" role="img" aria-label="5 stars"></span>
        <span class="rsqaWe">2 weeks ago</span><div class="MyEned"><span class="wiI7pd">{1}</span></div>{2}</div></div>)",
                       reviewer, text, answer);
}

TEST(ProfileExtraction, ReadsTheSignedOutViewWithoutTakingItsSilenceForAnAnswer) {
    const GoogleProfileSection section = extract_section(signed_out_view).value();
    EXPECT_EQ(Json(section), Json(GoogleProfileSection{.rating = 4.7,
                                                       .primary_category = "Dentist",
                                                       .phone = "(03) 9000 0000",
                                                       .address = "12 Quay St, Port Ellis",
                                                       .website_url = "https://harbourdental.example/",
                                                       .hours_shown = true}));

    // What the report then says of it: nothing that the page did not show.
    const ReportSections sections{.google_profile = section};
    std::vector<std::string> said;
    for (const Finding& finding : findings_for_category(sections, ReportCategory::GoogleProfile)) {
        if (finding.status != FindingStatus::NotAssessed)
            said.push_back(finding.id + ": " + finding.observation);
    }
    EXPECT_THAT(said, testing::ElementsAre("gbp_no_hours: Opening hours are set.",
                                           "gbp_missing_phone: Phone listed: (03) 9000 0000."));
    std::vector<std::string> rows;
    for (const DetailRow& row : detail_rows(ReportCategory::GoogleProfile, sections)) {
        if (row.css_class != "v-na") rows.push_back(row.label + ": " + row.value);
    }
    EXPECT_THAT(rows, testing::Contains("Opening hours: Set"));
    EXPECT_THAT(rows, testing::Contains("Rating: 4.7"));
}

TEST(ProfileExtraction, ClaimedOnlyOnASignFromTheOwnerOrAnOfferToClaim) {
    const std::string answered = review("Mia Chen", "Gentle and quick.", true);
    const std::string unanswered = review("Tom", "Do you own this business? Nobody ever calls back.", false);
    const std::string claim_link =
        R"(<div class="m6QErb"><a class="M77dve" href="https://business.example/create?hl=en" )"
        R"(data-item-id="merchant"><div class="AeaXub"><span class="Io6YTe">Claim this business</span></div></a></div>)";
    const std::string own_button =
        R"(<button class="M77dve" jsaction="pane.c.claim" aria-label="Own this business?"><span></span></button>)";
    const std::string german = replace_all(replace_all(signed_out_view, "lang=\"en\"", "lang=\"de\""),
                                           "Sign in to see more about this place",
                                           "Inhaber dieses Unternehmens? Jetzt beanspruchen");
    const std::tuple<const char*, std::string, std::optional<bool>> cases[] = {
        {"signed out", signed_out_view, std::nullopt},
        {"signed out, with a German line that goes on past the words of owning", german, std::nullopt},
        {"a review that asks", signed_out_view + unanswered, std::nullopt},
        {"a claim link", signed_out_view + claim_link + unanswered, false},
        {"an own button", own_button + signed_out_view, false},
        {"an owner's answer", signed_out_view + unanswered + answered, true},
        {"an answer to the fourth review",
         signed_out_view + unanswered + unanswered + review("Ana", "Muy amables, gracias", false) + answered,
         true},
        {"an answer and an offer", signed_out_view + claim_link + answered, std::nullopt},
    };
    for (const auto& [name, page, claimed] : cases) {
        EXPECT_EQ(extract_section(page).value().claimed, claimed) << name;
    }
}

TEST(ProfileExtraction, CountsOpeningDaysOnlyFromTheWholeWeek) {
    std::string week;
    for (const char* day : {"Wednesday", "Thursday", "Friday", "Saturday", "Sunday", "Monday", "Tuesday"}) {
        week += fmt::format(R"(<tr class="y0skZc"><td class="ylH6lf"><div>{0}</div></td><td class="HuudEc">)"
                            R"(<button aria-label="{0}, {1}, Copy open hours"></button></td></tr>)",
                            day, day[0] == 'S' ? "Closed" : "8&#8239;am to 5&#8239;pm");
    }
    // Today's line stands above the table too.
    const GoogleProfileSection whole = extract_section(signed_out_view + week).value();
    EXPECT_EQ(whole.hours.value().size(), 8u);
    EXPECT_EQ(whole.hours->front(), (std::pair<std::string, std::string>("Tuesday", "8 am to 5 pm")));
    EXPECT_EQ(whole.hours_shown, true);
    EXPECT_EQ(findings_for_category({.google_profile = whole}, ReportCategory::GoogleProfile)[2].observation,
              "Opening hours set for 7 days.");

    const std::string weekdays = week.substr(0, week.find("Saturday"));
    const GoogleProfileSection part = extract_section(signed_out_view + weekdays).value();
    EXPECT_EQ(std::pair(part.hours, part.hours_shown),
              std::pair(std::optional<OpeningHours>(), std::optional(true)));
}

TEST(ProfileExtraction, ReadsThePrimaryCategoryAndNoMore) {
    const std::string page = replace_all(signed_out_view, "Dentist</button>",
                                         R"(</button><button jsaction="pane.x.category">Dentist</button>)");
    const GoogleProfileSection section = extract_section(page).value();
    EXPECT_EQ(std::pair(section.primary_category, section.categories),
              std::pair(std::optional<std::string>("Dentist"), std::optional<std::vector<std::string>>()));
    EXPECT_EQ(findings_for_category({.google_profile = section}, ReportCategory::GoogleProfile)[1].status,
              FindingStatus::NotAssessed);
    EXPECT_EQ(Json(extract_section(heading + R"(<button jsaction="pane.x1.category"> </button>)")),
              Json(GoogleProfileSection{}));
    EXPECT_EQ(extract_section(R"(<h1 class="DUwDvf"> <span></span></h1>)"), std::nullopt);
}

TEST(ProfileExtraction, ReadsOtherFormsAndSamplesThreeReviews) {
    const GoogleProfileSection section = extract_section(heading + R"(
        <i class="ceNzKf" aria-label="4,6 stars"></i><i aria-label="1.234 reviews"></i>
        <a href="tel:+61&#56;"></a>
        <div class="jftiEf"></div><div class="jftiEf" aria-label="B"><p class="CDe7pd"></div>
        <div class="jftiEf" aria-label="C"></div><div class="jftiEf" aria-label="D"><p class="CDe7pd"></div>)")
                                             .value();
    EXPECT_EQ(Json(section),
              Json(GoogleProfileSection{
                  .claimed = true,
                  .rating = 4.6,
                  .review_count = 1234,
                  .phone = "+618",
                  .review_sample = {{}, {.reviewer = "B", .owner_replied = true}, {.reviewer = "C"}}}));

    for (const auto& [label, rating] :
         {std::pair{" 4.7 stars ", 4.7}, {"&nbsp;3,9&nbsp;stars&nbsp;", 3.9}, {"\u00A05 star", 5.0}}) {
        const std::string page =
            fmt::format(R"({}<span class="ceNzKf" role="img" aria-label="{}"></span>)", heading, label);
        EXPECT_EQ(extract_section(page).value().rating, rating) << label;
    }
    // The panel writes a count's word in lower case; "Reviews" is the heading of its tab.
    const std::string tab = heading + R"(<button role="tab" aria-label="1,234 Reviews"></button>)";
    EXPECT_EQ(extract_section(tab).value().review_count, std::nullopt);
}

/// How a signed-in panel labels its figures in one language.
struct PanelLanguage {
    const char* code;
    const char* rating;
    const char* count;
    std::array<const char*, 7> days;
    const char* hours;
    const char* copy;
    const char* stars;
    int64_t review_count;
    const char* overview;      ///< The label of the Overview tab, before the name.
    const char* about;         ///< The label of the About tab, before the name; none where it is not read.
    const char* claim;         ///< The control that offers to claim the listing; none where it is not read.
    const char* review_words;  ///< A review that speaks of claiming in words of its own.
};

/// A signed-in panel, nested and noisy as a real one: the tabs, the heading, the rating and the count, a
/// button whose label names reviews with no number, the week's hours under today's, the offer to claim it
/// when asked for, and two reviews, the second of which speaks of claiming.
std::string panel_in(const PanelLanguage& language, bool offers_claim) {
    std::string week;
    for (const char* day : language.days) {
        week += fmt::format(
            R"(<tr class="y0skZc"><td class="ylH6lf"><div>{0}</div></td><td class="mxowUb" role="text" )"
            R"(aria-label="{1}"><li class="G8aQO">{1}</li></td><td class="HuudEc"><button )"
            R"(aria-label="{0}, {1}, {2}"></button></td></tr>)",
            day, language.hours, language.copy);
    }
    const auto review = [&](std::string_view text) {
        return fmt::format(
            R"(<div class="jftiEf fontBodyMedium" aria-label="Léa" data-review-id="ChZ"><div class="jJc9Ad">)"
            R"(<span class="kvMYJc" role="img" aria-label="{0}"></span><span class="rsqaWe">il y a 2 mois</span>)"
            R"(<div class="MyEned"><span class="wiI7pd">{1}</span></div></div></div>)",
            language.stars, text);
    };
    std::string tabs = fmt::format(
        R"(<div role="tablist" class="RWPxGd"><button role="tab" aria-selected="true" class="hh2c6 G7m0Af" )"
        R"(aria-label="{0}Chez Léa &amp; fils" data-tab-index="0"><div class="Gpq6kf">…</div></button>)",
        language.overview);
    if (language.about) {
        tabs += fmt::format(
            R"(<button role="tab" aria-selected="false" class="hh2c6" aria-label="{0}Chez Léa &amp; )"
            R"(fils" data-tab-index="2"><div class="Gpq6kf">…</div></button>)",
            language.about);
    }
    tabs += "</div>";
    const std::string claim =
        offers_claim && language.claim
            ? fmt::format(
                  R"(<a class="CsEnBe" href="https://business.example/create?hl={0}" data-item-id="merchant" )"
                  R"(aria-label="{1}"><div class="AeaXub"><div class="Io6YTe fontBodyMedium"> {1} </div>)"
                  R"(</div></a>)",
                  language.code, language.claim)
            : "";
    return fmt::format(
        R"page(<!DOCTYPE html><html lang="{0}" dir="ltr"><body><div id="app-container">
<div role="main" aria-label="Chez Léa &amp; fils" class="m6QErb WNBkOb">{8}<div class="TIHn2"><div class="lMbq3e">
 <h1 class="DUwDvf lfPIob"><span class="a5H0ec"></span>Chez Léa &amp; fils<span class="G0bp3e"></span></h1>
 <div class="F7nice"><span><span aria-hidden="true">4,6</span><span class="ceNzKf" role="img" aria-label=" {1} ">
 </span></span><span><span aria-label="{2}">(…)</span></span></div>
 <button class="DkEaL" jsaction="pane.wfvdle81.category">Boulangerie</button></div></div>
<div role="region" class="m6QErb"><button aria-label="{2} écrire" class="g88MCb"></button>
 <div class="OqCZI fontBodyMedium"><div aria-expanded="false" role="button" class="OMl5r">
 <button aria-label="{3}, {4}, {5}"></button></div>
 <table class="eK4R0e"><tbody>{6}</tbody></table></div>{9}</div>
<div class="m6QErb DxyBCb">{7}{10}</div></div></body></html>)page",
        language.code, language.rating, language.count, language.days[2], language.hours, language.copy, week,
        review("Très bien&nbsp;!"), tabs, claim, review(language.review_words));
}

TEST(ProfileExtraction, ReadsTheFiguresOfAPanelInEachLanguageThatItIsReadIn) {
    const PanelLanguage languages[] = {
        {"en",
         "4.6 stars",
         "1,234 reviews",
         {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"},
         "Open 24 hours",
         "Copy open hours",
         "5 stars",
         1234,
         "Overview ",
         "About ",
         "Claim this business",
         "Someone should claim this business: nobody ever answers."},
        {"fr",
         "4,6&nbsp;étoiles",
         "30 avis",
         {"lundi", "mardi", "mercredi", "jeudi", "vendredi", "samedi", "dimanche"},
         "Ouvert 24h/24",
         "Copier les horaires",
         "5 étoiles",
         30,
         "Présentation de ",
         "À propos de ",
         "Revendiquer cet établissement",
         "Le patron devrait revendiquer cet établissement, personne ne répond."},
        {"fr",
         "4,6 étoiles",
         "1\u202F234&nbsp;avis",
         {"Lundi", "Mardi", "Mercredi", "Jeudi", "Vendredi", "Samedi", "Dimanche"},
         "09:00–18:00",
         "Copier les horaires d'ouverture",
         "1 étoile",
         1234,
         "Présentation de ",
         "À propos de ",
         "Revendiquer cet établissement&nbsp;?",
         "Revendiquer cet établissement&nbsp;? Le patron ne répond jamais."},
        {"de",
         "4,6 Sterne",
         "1.234 Rezensionen",
         {"Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag", "Sonntag"},
         "24 Stunden geöffnet",
         "Öffnungszeiten kopieren",
         "5 Sterne",
         1234,
         "Übersicht zu ",
         "Info zu ",
         "Inhaber dieses Unternehmens?",
         "Der Inhaber dieses Unternehmens? Nie erreichbar."},
        {"es",
         "4,6 estrellas",
         "1.234 reseñas",
         {"lunes", "martes", "miércoles", "jueves", "viernes", "sábado", "domingo"},
         "Abierto 24 horas",
         "Copiar el horario",
         "5 estrellas",
         1234,
         "Descripción general de ",
         nullptr,
         "Reclamar esta empresa",
         "Alguien debería reclamar esta empresa, nadie contesta."},
        {"it",
         "4,6 stelle",
         "1.234 recensioni",
         {"lunedì", "martedì", "mercoledì", "giovedì", "venerdì", "sabato", "domenica"},
         "Aperto 24 ore su 24",
         "Copia orari di apertura",
         "5 stelle",
         1234,
         "Panoramica di ",
         "Informazioni su ",
         "Rivendica questa attività",
         "Rivendica questa attività, dico io: nessuno risponde."},
        {"pt-BR",
         "4,6 estrelas",
         "1.234 avaliações",
         {"segunda-feira", "terça-feira", "quarta-feira", "quinta-feira", "sexta-feira", "sábado", "domingo"},
         "Atendimento 24 horas",
         "Copiar horário de funcionamento",
         "5 estrelas",
         1234,
         "Visão geral de ",
         "Sobre ",
         "Reivindicar esta empresa",
         "Alguém precisa reivindicar esta empresa, ninguém atende."},
        {"nl",
         "4,6 sterren",
         "1.234 reviews",
         {"maandag", "dinsdag", "woensdag", "donderdag", "vrijdag", "zaterdag", "zondag"},
         "24 uur geopend",
         "Openingstijden kopiëren",
         "5 sterren",
         1234,
         "Overzicht van ",
         "Over ",
         "Dit bedrijf claimen",
         "Iemand moet dit bedrijf claimen, niemand neemt op."},
        {"ru",
         "4,6 звезды",
         "1&nbsp;234 отзыва",
         {"понедельник", "вторник", "среда", "четверг", "пятница", "суббота", "воскресенье"},
         "Открыто круглосуточно",
         "Копировать часы работы",
         "5 звезд",
         1234,
         "Обзор: ",
         nullptr,
         nullptr,
         "Владелец, ответьте хоть раз!"},
    };
    for (const PanelLanguage& language : languages) {
        const std::string page = panel_in(language, true);
        const GoogleProfileSection section = extract_section(page).value();
        EXPECT_EQ(has_about_tab(page), language.about != nullptr) << language.code;
        // Without an owner's answer, only the offer tells: none where it is not read, and a reviewer's words
        // are never one.
        EXPECT_EQ(section.claimed, language.claim ? std::optional(false) : std::nullopt) << language.code;
        EXPECT_EQ(extract_section(panel_in(language, false)).value().claimed, std::nullopt) << language.code;
        EXPECT_EQ(section.rating, 4.6) << language.code;
        EXPECT_EQ(section.review_count, language.review_count) << language.code;
        ASSERT_TRUE(section.hours) << language.code;
        EXPECT_EQ(section.hours->size(), 8u) << language.code;
        EXPECT_EQ(section.hours->front(), (std::pair<std::string, std::string>("Wednesday", language.hours)))
            << language.code;
        EXPECT_EQ(section.hours->back().first, "Sunday") << language.code;
        EXPECT_EQ(section.hours_days(), 7u) << language.code;
        ASSERT_EQ(section.review_sample.size(), 2u) << language.code;
        EXPECT_EQ(section.review_sample[1].stars, language.stars[0] == '5' ? 5.0 : 1.0) << language.code;
    }
}

TEST(ProfileIdentity, ThePlaceIdDecidesWhereThePageHasOneAndElseTheNames) {
    const struct {
        const char* shown;
        std::optional<std::string> shown_id;
        const char* wanted;
        bool is_other;
    } cases[] = {
        {"Joe's Pizza & Pasta", "ChIJa", "Joe's Pizza", false},  // renamed since the scan
        {"Joe's Pizza", "ChIJb", "Joe's Pizza", true},           // two branches under one name
        {"JOE&#39;S  PIZZA", std::nullopt, "Joe’s Pizza", false},
        {"Joe's Pizza Uptown", std::nullopt, "Joe's Pizza Downtown", true},
        {"すし源 渋谷店", std::nullopt, "すし源 新宿店", true},
        {"すし源　新宿店", std::nullopt, "すし源 新宿店", false},
        {"Пекарня «Хлеб» — Арбат", std::nullopt, "ПЕКАРНЯ ХЛЕБ АРБАТ", false},
        {"Пекарня «Хлеб» — Арбат", std::nullopt, "Пекарня «Хлеб» — Тверская", true},
        // A heading that only adds words of its own to the name: a legal form, a branch, a tagline.
        {"Acme Dental LLC", std::nullopt, "Acme Dental", false},
        {"Acme Dental", std::nullopt, "Acme Dental LLC", false},
        {"Joe's Pizza - Downtown", std::nullopt, "Joe's Pizza", false},
        {"Agence Web Genève ⭐ Création de site web, SEO &amp; marketing digital", std::nullopt,
         "Agence Web Genève", false},
        {"Acme Dental LLC", "ChIJb", "Acme Dental", true},
        {"Acme Dentalcare", std::nullopt, "Acme Dental", true},
        {"Smile Dental Leederville", std::nullopt, "Smile Dental Subiaco", true},
        {"★★", std::nullopt, "★★ Bar", true},
        // Written with "and" for "&", or without its accents.
        {"Black and Blue", std::nullopt, "Black & Blue", false},
        {"Ku Kitchen &amp; Bar", std::nullopt, "Ku Kitchen and Bar", false},
        {"Grillhouse Nàder", std::nullopt, "Grillhouse Nader", false},
        {"Metagroup création site web fés", std::nullopt, "Metagroup creation site web fes", false},
    };
    for (const auto& [shown, shown_id, wanted, is_other] : cases) {
        const PlacePanel panel{.name = shown, .place_id = shown_id};
        EXPECT_EQ(other_business(panel, {"ChIJa", wanted}).has_value(), is_other) << shown << " / " << wanted;
    }
    EXPECT_EQ(other_business({.name = "Joe's Pizza", .place_id = "ChIJb"}, {"ChIJa", "Joe's Pizza"}),
              "The place page showed “Joe's Pizza” (place ChIJb), not “Joe's Pizza” (place ChIJa), so its "
              "profile was not used.");
    EXPECT_EQ(other_business({.name = "すし源 渋谷店"}, {"ChIJa", "すし源 新宿店"}),
              "The place page showed “すし源 渋谷店”, not “すし源 新宿店”, so its profile was not used.");
}

class ProfileReading : public testing::Test {
protected:
    SkippingClock clock;
    BrowserManager browser = must(launch_browser({}, {}));
    Page page = must(browser.new_page());
};

TEST_F(ProfileReading, RejectsConsentAndReadsThePanelAndItsAboutTab) {
    const HttpStandIn maps(
        [](const auto&) { return StandInReply::html(fixture("fixtures/maps/place.html")); });
    const PlacePanel panel = must(collect_gbp(page, canonical_panel_url(maps.url(), " a:b "), "then", clock));
    const GoogleProfileSection& section = panel.profile;
    // Its address ends at no place, so only its name tells whose page it is.
    EXPECT_EQ(std::pair(panel.name, panel.place_id), Identity("Perth Plumbing", std::nullopt));

    OpeningHours hours;
    for (const char* day : {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"}) {
        hours.emplace_back(day, day[0] == 'S' ? "Closed" : "8 am to 5 pm");
    }
    EXPECT_EQ(maps.requests()[0].target, "/maps/place/?q=place_id:a%3Ab");
    EXPECT_EQ(Json(section),
              Json(GoogleProfileSection{.claimed = true,
                                        .rating = 4.8,
                                        .review_count = 1807,
                                        .primary_category = "Plumber",
                                        .phone = "(08) 9000 0000",
                                        .address = "12 Hay St, Perth WA 6000",
                                        .website_url = "http://perthplumbing.example/",
                                        .hours = hours,
                                        .description = "Family plumbers & gas fitters since 1987.",
                                        .review_sample = {{"Ann O'Neil", 5, "Quick & tidy.", true},
                                                          {"Bo", 4, "Fair price.", false}},
                                        .panel_url = maps.url("/maps/place/Perth+Plumbing"),
                                        .collected_at = "then",
                                        .source = "scraped then from Google Maps panel",
                                        .hours_shown = true}));
}

TEST_F(ProfileReading, DismissesAWallWithoutTheRefusingFormByTheLabelsOfItsLanguage) {
    const std::pair<const char*, const char*> labels[] = {{"Tout accepter", "Tout refuser"},
                                                          {"Alle akzeptieren", "Alle ablehnen"},
                                                          {"Принять все", "Отклонить все"}};
    for (const auto& [accept, reject] : labels) {
        // Accepting there shows no panel.
        const std::string wall = replace_all(
            replace_all(fixture("fixtures/maps/place.html"), ">Accept all<", fmt::format(">{}<", accept)),
            R"(aria-label=" Reject  all")", fmt::format(R"(aria-label=" {} ")", reject));
        const HttpStandIn maps([&](const auto&) { return StandInReply::html(wall); });
        const Collected<PlacePanel> panel =
            collect_gbp(page, canonical_panel_url(maps.url(), "a"), "then", clock, 5s);
        ASSERT_TRUE(panel) << reject << ": " << panel.error().detail;
        EXPECT_EQ(panel->profile.rating, 4.8) << reject;
    }
}

TEST_F(ProfileReading, DeclinesTheConsentWallInItsOwnLanguageAndReadsThePanelBehindIt) {
    // The stand-in's thread reads the language while the test's thread changes it.
    std::mutex language_lock;
    std::string language;
    const HttpStandIn maps([&](const auto&) {
        const std::lock_guard lock(language_lock);
        return StandInReply::html(replace_all(fixture("fixtures/maps/place-abroad.html"), R"(lang="en")",
                                              "lang=\"" + language + "\""));
    });
    // Russian has no About tab that is read.
    const std::optional<std::string> description = "Boulangerie de quartier depuis 1987.";
    for (const auto& [each, described] :
         {std::pair{"de", description}, {"ru", std::nullopt}, {"fr", description}}) {
        {
            const std::lock_guard lock(language_lock);
            language = each;
        }
        const PlacePanel panel =
            must(collect_gbp(page, canonical_panel_url(maps.url(), "ChIJa"), "then", clock, 5s));
        const GoogleProfileSection& section = panel.profile;
        EXPECT_EQ(panel.name, "Chez Léa") << each;
        EXPECT_EQ(section.description, described) << each;
        EXPECT_EQ(std::pair(section.address, section.website_url),
                  std::pair(std::optional<std::string>("8 Rue des Lilas, 69003 Lyon"),
                            std::optional<std::string>("http://chezlea.example/")))
            << each;
        EXPECT_EQ(std::tuple(section.rating, section.review_count, section.hours_days()),
                  std::tuple(std::optional(4.6), std::optional<int64_t>(1234), std::optional<size_t>(7)))
            << each;
        ASSERT_EQ(section.review_sample.size(), 2u) << each;
        EXPECT_EQ(std::pair(section.review_sample[0].stars, section.review_sample[1].stars),
                  std::pair(std::optional(5.0), std::optional(1.0)))
            << each;
    }
}

TEST_F(ProfileReading, TellsWhichBusinessThePageOfAnotherBranchShows) {
    // The stand-in reads the page on its own threads, which may still be answering the first visit's late
    // requests when the second page takes its place.
    std::mutex page_lock;
    std::string html = fixture("fixtures/maps/place-other-branch.html");
    const HttpStandIn maps([&](const auto&) {
        const std::lock_guard lock(page_lock);
        return StandInReply::html(html);
    });
    const std::string asked = "ChIJ9uXUw7KlMioRkO94Vs2rNBI";
    const PlacePanel panel = must(collect_gbp(page, canonical_panel_url(maps.url(), asked), "then", clock));
    EXPECT_EQ(std::pair(panel.name, panel.place_id),
              Identity("Perth Plumbing Osborne Park", "ChIJX049KxyvMioREDJKW2x9jp8"));
    EXPECT_EQ(panel.profile.rating, 3.9);
    EXPECT_EQ(panel.profile.phone, "(08) 9444 0000");
    EXPECT_EQ(panel.profile.website_url, "http://osbornepark.perthplumbing.example/");
    EXPECT_THAT(other_business(panel, {asked, "Perth Plumbing"}).value_or(""),
                testing::StartsWith("The place page showed “Perth Plumbing Osborne Park” (place ChIJX049"));
    EXPECT_EQ(other_business(panel, {"ChIJX049KxyvMioREDJKW2x9jp8", "Perth Plumbing O.P."}), std::nullopt);

    // Names in another script, on a page whose address ends at no place.
    std::string other_script = replace_all(
        replace_all(html.substr(0, html.find("<script>")), "Perth Plumbing Osborne Park", "すし源 渋谷店"),
        "Perth Plumbing", "すし源 新宿店");
    {
        const std::lock_guard lock(page_lock);
        html = std::move(other_script);
    }
    const PlacePanel shown = must(collect_gbp(page, canonical_panel_url(maps.url(), asked), "then", clock));
    EXPECT_EQ(std::pair(shown.name, shown.place_id), Identity("すし源 渋谷店", std::nullopt));
    EXPECT_TRUE(other_business(shown, {asked, "すし源 新宿店"}));
    EXPECT_FALSE(other_business(shown, {asked, "すし源　渋谷店"}));
}

TEST_F(ProfileReading, SaysHowFarItCame) {
    const HttpStandIn maps([](const StandInRequest& request) { return StandInReply::html(request.target); });
    const auto error_at = [&](const std::string& url) {
        return collect_gbp(page, url, "", clock, 0s).error().detail;
    };
    EXPECT_THAT(error_at(maps.url("/nothing")), testing::StartsWith("place panel did not render within 0s"));
    EXPECT_THAT(error_at(maps.url("/ceNzKf")), testing::StartsWith("panel rendered but the business name"));
    EXPECT_EQ(error_at("http://127.0.0.1:2000"),
              "navigation to http://127.0.0.1:2000 failed: net::ERR_CONNECTION_REFUSED");
}

}  // namespace
}  // namespace korvalune::test
