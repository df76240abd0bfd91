/*
 * Runs audit_page over small pages and compares single checks with expected values, then feeds it
 * pages that crash, exhaust or slow down the HTML parser, and ends with the robots.txt rules for
 * crawlers. Most tests are tables of cases: checks_of audits the page and merges the sections of
 * the result into one JSON object, so a case can name its check by key. Where a page may be
 * refused, error_of turns the outcome into text instead. The hostile pages often allow more than
 * one outcome, since time and memory limits decide which comes first.
 */
#include "reports/collectors/website/page_audit.h"

#include <random>

#include "reports/collectors/outcomes.h"
#include "reports/collectors/website/fetch.h"
#include "reports/collectors/website/robots.h"
#include "support/sanitizers.h"

namespace korvalune::test {
namespace {

using testing::StartsWith;

// Shared by most tests, and the phone and address cases below depend on its exact values. The
// umlaut makes the address comparison fold case beyond ASCII: "12 ÄPFEL" on a page has to match.
const GoogleProfileSection profile{.phone = "+1 (512) 555-0142", .address = "12 Äpfel St, Austin"};

/// The audit's four sections as one object.
Json checks_of(const std::string& html) {
    // must allows no refusal here, so this helper suits only pages that are expected to be read.
    const WebsiteAudit audit = must(audit_page(html, profile));
    Json::Members checks;
    for (const Json& section : {Json(audit.content_seo), Json(audit.conversion_tracking),
                                Json(audit.trust_security), Json(audit.ai_readiness)}) {
        std::ranges::copy(section.members(), std::back_inserter(checks));
    }
    return Json::object(checks);
}

std::string json_ld(const std::string& data) {
    return "<script type='application/ld+json'>" + data + "</script>";
}

// A missing title is null and a blank one is "", and a blank first title or description is not
// replaced by the second. An empty h1 counts, one inside a template does not. For the viewport,
// maximum-scale=1.5 passes, while 1.0 or User-Scalable=0 fails. The word count of 4 is one, two,
// three, four: inline tags do not split "two", but list items, a line break and a no-break space
// do separate words, and title and style text is left out.
TEST(PageAudit, ReadsEachCheckOffThePage) {
    // nap_consistent needs both the phone and the address. House number and street name suffice,
    // so "12 Äpfel" matches, while "120 Äpfel" does not. A broken JSON-LD block does not hide the
    // next one, and 100,000 open brackets must give false, not exhaust the stack. "IMG-RESPONSIVE"
    // contains "G-RESPONSIVE" but is no analytics id. Only what the page loads over plain http,
    // such as an image or a stylesheet, spoils https; a link to such an address does not.
    const std::tuple<std::string, Json, std::string> cases[] = {
        {"title", nullptr, "<p>Hi"},
        {"title", "", "<title> </title><title>Second</title>"},
        {"h1_count", 2, "<h1></h1><template><h1>No</h1></template><h1>Two</h1>"},
        {"meta_description", "", "<meta name=description><meta name=description content=Second>"},
        {"meta_description", "Pipes", "<META NAME=Description CONTENT=' Pipes '>"},
        {"has_canonical", false, "<link rel=canonical href='  '>"},
        {"viewport_ok", false, "<p>Hi"},
        {"viewport_ok", true, "<meta name=viewport content='maximum-scale=1.5'>"},
        {"viewport_ok", false, "<meta name=viewport content='maximum-scale = 1.0'>"},
        {"viewport_ok", false, "<meta name=viewport content='maximum-scale=5, User-Scalable=0'>"},
        {"word_count", 4,
         "\uFEFF<title>No</title><li>one</li><li>t<b>w</b>o&nbsp;three<br>four<style>p { }</style>"},
        {"has_localbusiness_schema", true, json_ld("{") + json_ld(R"({"@type": ["Thing", "Restaurant"]})")},
        {"has_localbusiness_schema", true, json_ld(R"([{}, {"@graph": [{"@type": "AutomotiveBusiness"}]}])")},
        {"has_localbusiness_schema", false, json_ld(repeated("[", 100'000))},
        {"nap_consistent", true, "<h3>Visit</h3><p>12 ÄPFEL Street</p><p>512.555.0142"},
        {"nap_consistent", true, "<a href='tel:5125550142'>Call</a> 12 Äpfel"},
        {"nap_consistent", false, "512 555 0142, 120 Äpfel Street"},
        {"phone_on_page", true, "512 555 0142, 120 Äpfel Street"},
        {"address_on_page", false, "512 555 0142, 120 Äpfel Street"},
        {"nap_consistent", false, "512 555 0143, 12 Äpfel Street"},
        {"phone_on_page", false, "512 555 0143, 12 Äpfel Street"},
        {"address_on_page", true, "<address>12 <b>Äpfel</b> St</address> Call 512 555 0143"},
        {"has_analytics", false, "<img class='img-responsive IMG-RESPONSIVE g-recaptcha'>"},
        {"has_analytics", true, "<p data-id='G-AB12CD34EF'>"},
        {"has_pixel", true, "<script src='//connect.facebook.net/de_DE/fbevents.js'></script>"},
        {"has_pixel", true,
         "<script async src='https://www.googletagmanager.com/gtag/js?id=AW-123456789'></script>"
         "<script>gtag('config', 'AW-123456789');</script>"},
        {"has_pixel", true,
         "<script>!function (w, d, t) { w.TiktokAnalyticsObject=t; var ttq=w[t]=w[t]||[];"
         " ttq.load('C4ABCDEF'); ttq.page(); }(window, document, 'ttq');</script>"},
        {"has_pixel", false, "<p>Drawn by hand: see aw-2019 archive</p>"},
        {"has_booking_or_contact", false, "<a href='https://facebook.com/us'>"},
        {"has_booking_or_contact", true, "<FORM>"},
        {"https", true, "<a href='http://a.test'></a><link rel=profile href='http://a.test'>"},
        {"https", false, "<img src=HTTP://a.test/a.png>"},
        {"https", false, "<link rel='Stylesheet' href='http://a.test/a.css'>"},
    };
    for (const auto& [check, expected, html] : cases) {
        // The page is cut to 200 bytes in the message because one case is over 100,000 long.
        EXPECT_EQ(checks_of(html)[check], expected) << check << " of " << html.substr(0, 200);
    }
}

TEST(PageAudit, FindsLocalBusinessDataWhereverAPageStatesIt) {
    // What SEO plugins, themes and site builders write: a graph of the site's nodes, a business nested in a
    // page, microdata on a theme's wrappers, RDFa, and types written as addresses.
    const std::tuple<std::string, bool, bool, std::string> cases[] = {
        {"a dentist, as a plugin writes it", true, true, json_ld(R"({
            "@context": "https://schema.org",
            "@graph": [
                {"@type": "WebSite", "@id": "https://smile.test/#website", "name": "Smile Dental"},
                {"@type": "WebPage", "isPartOf": {"@id": "https://smile.test/#website"}},
                {"@type": ["Dentist", "Organization"], "@id": "https://smile.test/#business",
                 "address": {"@type": "PostalAddress", "streetAddress": "12 Hay St"}}
            ]})")},
        {"a plain Dentist", true, true, json_ld(R"({"@context": "http://schema.org", "@type": "Dentist"})")},
        {"a plumber nested in a page", true, true, json_ld(R"({"@context": "https://schema.org",
            "@type": "WebPage", "mainEntity": {"@type": "Organization",
            "subOrganization": [{"@type": "Plumber", "name": "Nord Rohr"}]}})")},
        {"a type written as its address", true, true,
         json_ld(R"([{"@type": "https://schema.org/AutoRepair"}, {"@type": "schema:HairSalon"}])")},
        {"microdata in a theme's wrappers", true, true, R"(
            <body itemscope itemtype="https://schema.org/WebPage">
            <div class="elementor-widget-wrap"><div itemprop="about" itemscope
                 itemtype="http://schema.org/LegalService"><span itemprop="name">Kanzlei Weber</span>
            </div></div>)"},
        {"RDFa in the schema.org vocabulary", true, true,
         R"(<div vocab="https://schema.org/" typeof="Restaurant"><span property="name">Trattoria</span></div>)"},
        {"an organisation and a site only", false, true,
         json_ld(R"({"@context": "https://schema.org", "@graph": [{"@type": "Organization"},
                    {"@type": "WebSite", "potentialAction": {"@type": "SearchAction"}}]})")},
        {"an online business", false, true,
         json_ld(R"({"@context": "https://schema.org", "@type": "OnlineStore"})")},
        {"another vocabulary's RDFa", false, false,
         R"(<article about="/node/1" typeof="sioc:Item foaf:Document"><h2>News</h2></article>)"},
        {"no structured data at all", false, false,
         R"(<div class="hero" itemprop="x"><h1>Welcome</h1></div>)"},
    };
    for (const auto& [name, local_business, any, html] : cases) {
        const Json checks = checks_of(html);
        EXPECT_EQ(checks["has_localbusiness_schema"], local_business) << name;
        EXPECT_EQ(checks["structured_data"], any) << name;
    }
}

// A type that the vocabulary lacks is no business to a search engine, and the nearest business type is named.
TEST(PageAudit, NamesATypeThatTheVocabularyLacksAndTheNearestBusinessType) {
    // The last two values are the unknown type and the nearest business type. "Resturant" leads to
    // "Restaurant", whereas "Organisation" is reported with null beside it, as no business type
    // comes close. Known types are passed over however deep they sit, such as the Number inside an
    // Offer. When a real Dentist stands beside the DentalClinic, both values are null, because the
    // page already states a business.
    const std::tuple<std::string, std::string, Json, Json> cases[] = {
        {"a clinic in a plugin's graph", json_ld(R"({"@context": "https://schema.org", "@graph": [
            {"@type": "WebSite", "potentialAction": {"@type": "SearchAction"}},
            {"@type": "WebPage", "breadcrumb": {"@type": "BreadcrumbList"}},
            {"@type": "DentalClinic", "name": "Clínica Dental Sonrisa",
             "address": {"@type": "PostalAddress", "addressLocality": "València"},
             "openingHoursSpecification": [{"@type": "OpeningHoursSpecification", "dayOfWeek": "Monday"}]}]})"),
         "DentalClinic", "Dentist"},
        {"a misspelt type in microdata", R"(<div itemscope itemtype="https://schema.org/Resturant">
            <span itemprop="name">Trattoria</span></div>)",
         "Resturant", "Restaurant"},
        {"a type like no business", json_ld(R"({"@context": "https://schema.org", "@type": "Organisation"})"),
         "Organisation", nullptr},
        {"the vocabulary's own types", json_ld(R"({"@context": "https://schema.org", "@graph": [
            {"@type": "Organization"}, {"@type": "WebSite"}, {"@type": "Product",
             "offers": {"@type": "Offer", "price": {"@type": "Number"}}}]})"),
         nullptr, nullptr},
        {"a clinic beside a dentist", json_ld(R"([{"@type": "DentalClinic"}, {"@type": "Dentist"}])"),
         nullptr, nullptr},
    };
    for (const auto& [name, html, unknown, nearest] : cases) {
        const Json checks = checks_of(html);
        EXPECT_EQ(checks["unknown_schema_type"], unknown) << name;
        EXPECT_EQ(checks["nearest_business_type"], nearest) << name;
    }
}

TEST(PageAudit, FindsAContactPathInFormsPhoneAndMailLinksAndWhatLinksSay) {
    // A phone or mail link, a form or a button can be enough, and a link may qualify by its words
    // alone while its address says nothing, as with /p/3. An aria-label or an image's alt text
    // stands in for missing words. The refused pages hold near misses: "Bookkeeping", "Books" and
    // "Facebook" contain "book", "terminal" contains "termin", and "contact-form-7" occurs only in
    // a stylesheet's address.
    const std::pair<std::string, bool> cases[] = {
        {R"(<header><a href="tel:+15125550142">(512) 555-0142</a></header><main>
            <a class="btn" href="https://order.tastyhub.test/r/luigis" target="_blank">Order</a>
            <a href="tel:+15125550142">Call us</a></main><footer><a href="tel:5125550142">Call</a></footer>)",
         true},
        {R"(<a href="https://ordering.test/luigis-pizza">Order Online</a>)", true},
        {R"(<a href="mailto:hello@smile.test">hello@smile.test</a>)", true},
        {R"(<nav><a href="/praxis/ablauf">Termin vereinbaren</a></nav>)", true},
        {R"(<a class="btn" href="https://agenda.test/cabinet-martin">Prendre rendez-vous</a>)", true},
        {R"(<a href="/es/clinica">Pedir cita</a>)", true},
        {R"(<a href="/kontakt/">Schreiben Sie uns</a>)", true},
        {R"(<li class="menu-item"><a href="/page-12/"><span>お問い合わせ</span></a></li>)", true},
        {R"(<a class="btn-reserve" href="https://r.test/s/81">ご予約はこちら</a>)", true},
        {R"(<a href="/zh/about">联系我们</a>)", true},
        {R"(<a href="/p/3">立即預約</a>)", true},
        {R"(<a href="/ko/q"><b>문의하기</b></a>)", true},
        {R"(<a href="/ja/menu">メニュー</a><a href="/zh/news">最新消息</a><a href="/ko/map">오시는 길</a>)",
         false},
        {R"(<a href="/p/42" aria-label="Contact us"><svg viewBox="0 0 24 24"></svg></a>)", true},
        {R"(<a href="/p/7"><img src="/cta.png" alt="Book now"></a>)", true},
        {R"(<button type="button" class="widget-open">Reserve a table</button>)", true},
        {R"(<form role="search" action="/"><input type="search" name="s"></form>)", true},
        {R"(<link rel="stylesheet" href="/wp-content/plugins/contact-form-7/includes/css/styles.css">
            <a href="/services/bookkeeping">Bookkeeping</a><a href="/shop/books">Books</a>
            <a href="/terminal">Ferry terminal</a><a href="https://facebook.com/us">Facebook</a>)",
         false},
    };
    for (const auto& [html, expected] : cases) {
        EXPECT_EQ(checks_of(html)["has_booking_or_contact"], expected) << html;
    }
}

// The two flags are never both true. A UA id alone, through any of the three loaders, sets only
// the retired one, but a GA4 id beside it makes the analytics current. Tag Manager and other tools
// count as current, and an ads id sets neither, nor do class names such as "ua-banner".
TEST(PageAudit, TellsCurrentAnalyticsFromTheRetiredUniversalAnalytics) {
    // Ends inside the src attribute, so that a case can append its id. gtag_setup then closes that
    // attribute and opens an inline script that it leaves open, which is why each case using the
    // pair ends with its own "</script>".
    const std::string gtag_loader = R"(<script async src="https://www.googletagmanager.com/gtag/js?id=)";
    const std::string gtag_setup = R"("></script>
        <script>window.dataLayer = window.dataLayer || [];
          function gtag(){dataLayer.push(arguments);}
          gtag('js', new Date());)";
    const std::tuple<std::string, bool, bool, std::string> cases[] = {
        {"analytics.js", false, true, R"(<script>
          (function(i,s,o,g,r,a,m){i['GoogleAnalyticsObject']=r;i[r]=i[r]||function(){
          (i[r].q=i[r].q||[]).push(arguments)},i[r].l=1*new Date();a=s.createElement(o),
          m=s.getElementsByTagName(o)[0];a.async=1;a.src=g;m.parentNode.insertBefore(a,m)
          })(window,document,'script','https://www.google-analytics.com/analytics.js','ga');
          ga('create', 'UA-1234567-1', 'auto'); ga('send', 'pageview');</script>)"},
        {"ga.js", false, true, R"(<script type="text/javascript">
          var _gaq = _gaq || []; _gaq.push(['_setAccount', 'UA-7654321-2']); _gaq.push(['_trackPageview']);
          (function() { var ga = document.createElement('script'); ga.src = ('https:' == document.location.protocol
          ? 'https://ssl' : 'http://www') + '.google-analytics.com/ga.js'; })();</script>)"},
        {"gtag with a UA id only", false, true,
         gtag_loader + "UA-1234567-1" + gtag_setup + "gtag('config', 'UA-1234567-1');</script>"},
        {"gtag with UA and GA4 ids", true, false,
         gtag_loader + "UA-1234567-1" + gtag_setup +
             "gtag('config', 'UA-1234567-1'); gtag('config', 'G-7XK2M9PQ4R');</script>"},
        {"GA4", true, false,
         gtag_loader + "G-7XK2M9PQ4R" + gtag_setup + "gtag('config', 'G-7XK2M9PQ4R');</script>"},
        {"Tag Manager", true, false, R"(<script>(function(w,d,s,l,i){w[l]=w[l]||[];w[l].push({'gtm.start':
          new Date().getTime(),event:'gtm.js'});var f=d.getElementsByTagName(s)[0],j=d.createElement(s);
          j.async=true;j.src='https://www.googletagmanager.com/gtm.js?id='+i;f.parentNode.insertBefore(j,f);
          })(window,document,'script','dataLayer','GTM-5KXQ7BD');</script>)"},
        {"Google's ads tag only", false, false,
         gtag_loader + "AW-987654321" + gtag_setup + "gtag('config', 'AW-987654321');</script>"},
        {"another tool", true, false, R"(<script>var _paq = window._paq = window._paq || [];
          _paq.push(['trackPageView']); (function() { var u="//stats.tiles.test/";
          _paq.push(['setSiteId', '3']); var g=document.createElement('script'); g.src=u+'matomo.js'; })();
          </script><script defer data-domain="tiles.test" src="https://plausible.io/js/script.js"></script>)"},
        {"none", false, false, R"(<div class="gtm-wrapper ua-banner">Hello</div>)"},
    };
    for (const auto& [name, current, retired, html] : cases) {
        const Json checks = checks_of(html);
        EXPECT_EQ(checks["has_analytics"], current) << name;
        EXPECT_EQ(checks["retired_analytics_only"], retired) << name;
    }
}

// The leading 0 of the national form disappears behind the country code: "(08) 9387 0000" gives 08
// 9387 0000, and "+61 8 9387 0000" gives the same digits with 61 in place of the 0. The last page
// differs in one final digit and must not match.
TEST(PageAudit, KnowsANationalNumberInItsInternationalForm) {
    const GoogleProfileSection perth{.phone = "(08) 9387 0000",
                                     .address = "12 Herdsman Pde, Wembley WA 6014"};
    // The flag is optional, so an audit that made no comparison would fail both the true and the
    // false expectation.
    const auto consistent = [&](const std::string& html) {
        return must(audit_page(html, perth)).content_seo.nap_consistent;
    };
    EXPECT_EQ(consistent(R"(<a href="tel:+61893870000">Call us</a><p>12 Herdsman Pde</p>)"), true);
    EXPECT_EQ(consistent(R"(<p>Ring +61 8 9387 0000, 12 Herdsman Pde</p>)"), true);
    EXPECT_EQ(consistent(R"(<a href="tel:+61893870001">Call us</a><p>12 Herdsman Pde</p>)"), false);
}

// One profile has a phone without an area code, the other an address without a house number. The
// page contains both as written, so the empty result means that nothing was compared, not that a
// comparison failed.
TEST(PageAudit, ComparesNoAddressWithAProfileThatSaysTooLittle) {
    for (const GoogleProfileSection& thin :
         {GoogleProfileSection{.phone = "555 0142", .address = "12 Hay St"},
          GoogleProfileSection{.phone = "512 555 0142", .address = "Austin,"}}) {
        EXPECT_EQ(must(audit_page("512 555 0142, 12 Hay St, Austin", thin)).content_seo.nap_consistent,
                  std::nullopt);
    }
}

TEST(PageAudit, RefusesAShortErrorPageButNotALongPageThatQuotesOne) {
    // Builds a page with exactly that many visible characters: "Access Denied" has 13, and the
    // rest are "é". Each "é" takes two bytes, so page_of(599) shows 599 characters in 13 + 2 * 586
    // = 1185 bytes, and counting bytes would take it for a long page. The 900 characters of script
    // would mislead a count that includes them. The argument must be at least 13, or the unsigned
    // subtraction wraps around.
    const auto page_of = [](size_t characters) {
        return "<p>Access Denied" + repeated("é", characters - 13) + "<script>" + repeated("x", 900) +
               "</script>";
    };
    // 599 characters are still short enough to be refused; 600, below, are not.
    EXPECT_EQ(error_of(audit_page(page_of(599), profile)),
              "blocked by the site: the page is an error or verification page (\"access denied\")");
    EXPECT_EQ(error_of(audit_page(page_of(600), profile)), "(no error)");
}

// The parser's abort has to come back as an error value and must not end the test process.
TEST(HostilePages, OneThatAbortsTheParserIsAnError) {
    EXPECT_THAT(error_of(audit_page("<table><svg><select><title><select><tr>", profile)),
                StartsWith("invalid input: the page's HTML could not be read"));
}

// About 1 MiB of input asks for roughly 4000 copies of a 1 MiB attribute, close to 4 GiB. Whether
// memory or time runs out first depends on the machine, so both endings are accepted.
TEST(HostilePages, OneThatMultipliesItselfRunsOutOfMemory) {
    // Each paragraph reopens the bold text, and so copies its attribute.
    const std::string html = "<p><b title='" + repeated("a", 1 << 20) + "'></p>" + repeated("<p>a</p>", 4000);
    EXPECT_THAT(error_of(audit_page(html, profile)),
                testing::AnyOf(testing::HasSubstr("ended with status 1)"), StartsWith("timed out")));
}

TEST(HostilePages, DeepNestingIsReadAsWhenShallow) {
    // The paragraph, phone link and form sit at the innermost level, so a reader that gave up on
    // deep nesting would lose them. An empty close leaves the elements open to the end of the
    // page.
    const auto page = [](std::string_view open, std::string_view close, size_t depth) {
        return "<!doctype html><html lang=de><title>Bäckerei Müller</title><body>" + repeated(open, depth) +
               "<p>Frische Brötchen ab 6 Uhr. Rufen Sie an: <a href='tel:+15125550142'>512 555 0142</a></p>"
               "<form action=/bestellen><input name=menge></form>" +
               repeated(close, depth);
    };
    // What page builders, menus and pasted text nest; the first is half a megabyte, read well within the
    // parser's ten seconds, but for a fifth of it under the thread sanitizer, which is too slow for that.
    const std::tuple<std::string_view, std::string_view, size_t> cases[] = {
        {"<div>", "", thread_sanitized ? 20'000 : 100'000},
        {"<div class=elementor-widget-wrap>", "</div>", 5'000},
        {"<ul class=sub-menu><li class=menu-item>", "</li></ul>", 5'000},
        {"<b>", "</b>", 5'000},
        {"<section><div><span>", "", 5'000},
        {"<svg><g>", "", 5'000},
    };
    for (const auto& [open, close, depth] : cases) {
        // The same page at depth 1 supplies the expected values, so all checks are compared and
        // none has to be spelt out.
        EXPECT_EQ(checks_of(page(open, close, depth)), checks_of(page(open, close, 1))) << open << depth;
    }
}

TEST(HostilePages, NestingUpToTheSizeCapIsReadOrRunsOutOfTime) {
    for (const std::string tag : {"<div>", "<span>"}) {
        // Dropping one tag makes room for the four letters of "deep", as a tag is longer than
        // that, so the page stays below the cap. With a cap of 100 and "<div>" it would be 19 * 5
        // + 4 = 99 bytes.
        const auto audit = audit_page(repeated(tag, home_page_cap / tag.size() - 1) + "deep", profile);
        if (audit) {
            EXPECT_EQ(audit->content_seo.word_count, 1u);
        } else {
            // The full text is compared, so a crash or a memory failure does not pass for a
            // timeout.
            EXPECT_EQ(audit.error().text(), "timed out: the page's HTML took more than 10 seconds to read");
        }
    }
}

// Strings random pieces together, at least 2000 bytes a round: tables, foreign content, templates,
// unclosed tags, a surrogate reference and a zero byte. A page may be read or end the parser with
// the one status named below, but no other error is accepted.
TEST(HostilePages, TagSoupIsReadOrRefused) {
    const std::vector<std::string> pieces{"<table>",
                                          "<tr>",
                                          "<td>",
                                          "</table>",
                                          "<svg>",
                                          "<math>",
                                          "<b>",
                                          "</b>",
                                          "<h1>",
                                          "<template>",
                                          "</template>",
                                          "<a href=tel:1>",
                                          "<frameset>",
                                          "<select>",
                                          "<![CDATA[",
                                          "-->",
                                          "&#xD800;",
                                          "word ",
                                          std::string(1, '\0')};
    // The seed is fixed and the standard defines this generator's output, so a failing round can
    // be repeated. Taking the remainder avoids the library's distributions, whose results may
    // differ between implementations.
    std::mt19937 random(7);
    int read = 0;
    for (int round = 0; round < 40; ++round) {
        std::string soup;
        while (soup.size() < 2000) {
            soup += pieces[random() % pieces.size()];
        }
        const auto audit = audit_page(soup, profile);
        read += audit.has_value();
        EXPECT_THAT(error_of(audit),
                    testing::AnyOf("(no error)", testing::HasSubstr("ended with status 134")))
            << soup;
    }
    // Without this the test would also pass if the parser failed on all 40 pages.
    EXPECT_GT(read, 0);
}

TEST(Robots, DecidesForEachCrawlerByItsOwnGroup) {
    // The answer is false as soon as one of the AI crawlers is shut out of the whole site:
    // allowing GPTBot alone does not help when "*" is disallowed, and blocking CCBot alone is
    // enough. BadBot is not among them, and a rule for /private or /admin shuts nobody out. A
    // comment line leaves a group open, but a blank line ends it, so the Disallow after one
    // applies to no crawler. In the last case six crawlers have a group of their own with an empty
    // Disallow, which overrides the block for "*".
    const std::pair<std::string, bool> cases[] = {
        {"", true},
        {"\uFEFFUser-Agent: *\r\nDisallow: / # all\r\n", false},
        {"User-agent: *\nDisallow: /private", true},
        {"User-agent: *\nDisallow: /\nUser-agent: GPTBot\nAllow: /", false},
        {"User-agent: CCBot\nUser-agent: BadBot\nDisallow: /", false},
        {"User-agent: *\nDisallow: /admin\nUser-agent: BadBot\nDisallow: /", true},
        {"User-agent: *\nAllow: /\nUser-agent: BadBot\nDisallow: /", true},
        {"User-agent: *\n# closed for now\nDisallow: /", false},
        {"User-agent: *\n\nDisallow: /", true},
        {"User-agent: *\nDisallow: /\n\nUser-agent: GPTBot\nUser-agent: ClaudeBot\nUser-agent: Claude-Web\n"
         "User-agent: Google-Extended\nUser-agent: PerplexityBot\nUser-agent: CCBot\nDisallow:",
         true},
    };
    for (const auto& [robots, allowed] : cases) {
        EXPECT_EQ(parse_robots_ai_allowed(robots), allowed) << robots;
    }
}

}  // namespace
}  // namespace korvalune::test
