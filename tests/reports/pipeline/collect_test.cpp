#include <mutex>

#include "base/product.h"
#include "base/text.h"
#include "reports/model/scoring.h"
#include "reports/pipeline/assets.h"
#include "reports/pipeline/collection.h"
#include "reports/pipeline/stored.h"
#include "reports/pipeline/working_state.h"
#include "reports/render/blocker_note.h"
#include "support/browser_leftovers.h"
#include "support/dns_server.h"
#include "support/http_stand_in.h"
#include "support/own_network.h"
#include "support/paths.h"
#include "support/results.h"
#include "support/samples.h"
#include "support/skipping_clock.h"

namespace korvalune::test {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

const StandInReply home_page = StandInReply::html(R"(<title>Perth Plumbing</title><h1>Plumbers in Perth</h1>
    <p>Blocked drains, burst pipes and hot water, day and night, in every suburb north of the river.</p>)");

/// A job in real Chrome, with this fixture in the page's place.
class ReportJobs : public testing::Test, public Events {
protected:
    /// Collects a report on a business whose listing has that link. By default it has no place page.
    Result<ReportSections> collect(std::optional<std::string> link) {
        const BusinessResult own{
            .name = project.business_name, .rating = 4.5, .place_id = "own", .place_url = link};
        const BusinessResult rival{.name = "Rival", .rating = 5.0, .review_count = 40, .place_id = "rival"};
        const Scan scan = store_scan(*db, project, {{rival, own}, {own}});
        store_turned_away_points(*db, scan, turned_away_points);
        return collect_on(scan, own.name);
    }

    Result<ReportSections> collect_on(const Scan& scan, const std::string& name) {
        id = must(db->insert_report_row({project.id, scan.id, "own", name})).id;
        before_job(scan);
        TRY(run_collection({*db, *this, clock, broker, urls, home(), 1ms}, {id, project.id, scan.id, "own"},
                           quitting.get_token()));
        return sections_of(TRY(require_report(*db, id)));
    }

    static std::vector<std::string> blockers_of(const ReportSections& sections) {
        std::vector<std::string> found;
        for (const CollectionBlocker& blocker : sections.blockers) {
            found.push_back(blocker.asset_slot.value_or(blocker.section) + ": " + blocker.reason);
        }
        return found;
    }

    void deliver(std::string_view name, std::string payload) override {
        const Json event = json(payload);
        if (name == "report-progress") return stages.push_back(std::string(*event["stage"].as_text()));
        if (const auto tiles = pictures.find(std::string(*event["place_id"].as_text()));
            tiles != pictures.end()) {
            broker.resolve_with_tiles(
                std::string(*event["request_id"].as_text()),
                {event["point_ranks"].dump(), drawn_with.first, drawn_with.second, tiles->second});
        }
    }

    std::unique_ptr<Database> db = open_database();
    Project project = store_project(*db);
    SkippingClock clock;
    ReportAssetBroker broker{*this};
    ServiceUrls urls{.maps = "http://127.0.0.1:9"};
    DnsServer dns{{"host-record=shop.test,203.0.113.10", "txt-record=shop.test,\"v=spf1 -all\""}};
    std::stop_source quitting;

    std::map<std::string, TileStatus> pictures = {{"own", TileStatus::Ok}, {"rival", TileStatus::Ok}};
    /// The theme and the zoom that the page says it drew each picture with.
    std::pair<std::string, std::string> drawn_with = {"dark", "close"};
    std::function<void(const Scan&)> before_job = [](const Scan&) {};
    /// Points of the scan, after its others, that the map service turned away.
    int turned_away_points = 0;
    std::string id;
    std::vector<std::string> stages;
};

TEST_F(ReportJobs, CollectEverySectionAndPictureStageByStage) {
    const HttpStandIn site([](const StandInRequest&) { return home_page; }, public_address, 80);
    const ReportSections sections = must(collect("http://shop.test/"));

    EXPECT_THAT(stages, ElementsAre("starting", "grid", "grid", "gbp", "website", "performance", "assets",
                                    "scoring", "complete"));
    EXPECT_THAT(blockers_of(sections), IsEmpty());
    EXPECT_EQ(sections.google_profile.source, "scan data (panel unavailable)");
    EXPECT_EQ(sections.content_seo.title, "Perth Plumbing");
    EXPECT_EQ(std::pair(sections.trust_security.spf, sections.trust_security.dmarc),
              std::pair(std::optional(true), std::optional(false)));
    EXPECT_TRUE(asset_path(home(), id, sections.website_speed.desktop_screenshot.value()));
    EXPECT_EQ(must(read_file(must(asset_path(home(), id, sections.map_visibility.grid_asset.value())))),
              R"([{"point_index":0,"rank":2},{"point_index":1,"rank":1}])");
    // The project's grid has nine points, so it cannot be the one that this scan had.
    EXPECT_EQ(sections.map_visibility.grid_size, std::nullopt);
    EXPECT_TRUE(chrome_left_nothing());
}

TEST_F(ReportJobs, PointsThatWereNeverSearchedAreLeftOutOfTheMap) {
    turned_away_points = 2;
    const MapVisibilitySection map = must(collect(std::nullopt)).map_visibility;

    EXPECT_EQ(std::tuple(map.found_points, map.total_points, map.top3_count), std::tuple(2, 2, 2));
    EXPECT_EQ(map.top3_pct, 100);
    EXPECT_THAT(map.point_ranks, ElementsAre(2, 1, std::nullopt, std::nullopt));
    EXPECT_EQ(map.competitor_table.at(0).presence_pct, 50);
    EXPECT_TRUE(map.grid_asset);
}

TEST_F(ReportJobs, AScanTurnedAwayAtEveryPointLeavesTheMapNotAssessed) {
    const Scan scan = store_scan(*db, project, {});
    store_turned_away_points(*db, scan, 9);
    const ReportSections sections = must(collect_on(scan, project.business_name));

    EXPECT_THAT(blockers_of(sections), ElementsAre("map_visibility: not_searched"));
    EXPECT_EQ(sections.blockers[0].detail, "None of the scan's 9 grid points could be searched.");
    EXPECT_EQ(std::pair(sections.map_visibility.total_points, sections.map_visibility.grid_asset),
              std::pair(0u, std::optional<std::string>()));
    const ReportScore score = compute_score(sections);
    EXPECT_EQ(score.categories[0].score, std::nullopt);
    EXPECT_EQ(blocker_note(ReportCategory::MapVisibility, sections, false),
              "Not reviewed in this scan: the map search could not be run at any point of the scan's grid. "
              "This area is left out of the score rather than marked as a problem.");
}

TEST_F(ReportJobs, APlacePageAndTheSiteThatItNamesAnswerEveryCheck) {
    const std::string place =
        replace_all(fixture("fixtures/maps/place.html"), "perthplumbing.example", "shop.test");
    const HttpStandIn maps([&](const StandInRequest&) { return StandInReply::html(place); });
    const HttpStandIn site([](const StandInRequest&) { return home_page; }, public_address, 80);
    urls.maps = maps.url();

    const ReportSections sections = must(collect(std::nullopt));

    // A place page shows the primary category alone, so it cannot tell whether there are others.
    for (const Finding& finding : findings_for(sections)) {
        EXPECT_EQ(finding.status == FindingStatus::NotAssessed, finding.id == "gbp_single_category")
            << finding.id;
    }
    // The page's rating, not the scan's older 4.5, keeps up with the rival's.
    EXPECT_EQ(sections.google_profile.rating, 4.8);
    EXPECT_EQ(compute_score(sections).categories[1].score, 100u);
}

TEST_F(ReportJobs, ThePlacePageOfAnotherBranchIsNoProfileOfTheBusiness) {
    const std::string branch = fixture("fixtures/maps/place-other-branch.html");
    const HttpStandIn maps([&](const StandInRequest&) { return StandInReply::html(branch); });
    urls.maps = maps.url();
    const ReportSections sections = must(collect(std::nullopt));

    const std::string why =
        "The place page showed “Perth Plumbing Osborne Park” (place "
        "ChIJX049KxyvMioREDJKW2x9jp8), not “Perth Plumbing” (place own), so its profile "
        "was not used.";
    EXPECT_THAT(blockers_of(sections), ElementsAre("google_profile: other_business"));
    EXPECT_EQ(sections.blockers[0].detail, why);
    EXPECT_EQ(must(report_get_impl(*db, id))["blockers"][0]["detail"], why);
    // Neither that branch's figures nor the scan's are taken for a profile, and its website is not audited.
    EXPECT_EQ(std::pair(sections.google_profile.source, sections.google_profile.rating),
              std::pair(std::string("not_assessed"), std::optional<double>()));
    for (const Finding& finding : findings_for_category(sections, ReportCategory::GoogleProfile)) {
        EXPECT_EQ(finding.status, FindingStatus::NotAssessed) << finding.id;
    }
    EXPECT_EQ(sections.content_seo.website_url, std::nullopt);
    EXPECT_EQ(blocker_note(ReportCategory::GoogleProfile, sections, false),
              "Not reviewed in this scan: the map's place page showed another business. This area is left "
              "out of the score rather than marked as a problem.");
}

TEST_F(ReportJobs, TheGridImageIsStoredWithTheThemeAndZoomItWasDrawnWith) {
    // What the page leaves out, it drew with its default theme, at the zoom that was asked for.
    const std::tuple<std::string, std::string, TileStatus, GridCaptureMeta> cases[] = {
        {"light", "close", TileStatus::Ok, {"light", "close"}},
        {"", "", TileStatus::Ok, {"dark", "close"}},
        {" grayscale ", "", TileStatus::Ok, {"grayscale", "close"}},
        {"", "", TileStatus::Unknown, {"dark", "close"}},
    };
    for (const auto& [theme, zoom, tiles, stored] : cases) {
        drawn_with = {theme, zoom};
        pictures = {{"own", tiles}};
        const ReportSections sections = must(collect(std::nullopt));
        const GridCaptureMeta kept = sections.grid_capture.value_or(GridCaptureMeta{"none", "none"});
        EXPECT_EQ(std::pair(kept.theme, kept.zoom), std::pair(stored.theme, stored.zoom))
            << theme << "/" << zoom;
        EXPECT_EQ(sections.map_visibility.grid_asset, "grid.png");
    }
}

TEST_F(ReportJobs, APlacePageWhoseHeadingOnlyAddsToTheNameIsTheBusinesss) {
    // The page's address ends at no place, so its heading alone tells whose page it is.
    const struct {
        const char* name;
        const char* heading;
        bool is_taken;
    } cases[] = {
        {"Acme Dental", "Acme Dental LLC", true},
        {"Joe's Pizza", "Joe's Pizza - Downtown", true},
        {"Agence Web Genève", "Agence Web Genève ⭐ Création de site web, SEO & marketing digital", true},
        {"Black & Blue", "Black and Blue", true},
        {"Smile Dental Subiaco", "Smile Dental Leederville", false},
    };
    // The stand-in's thread reads the page while the test's thread changes it.
    std::mutex place_lock;
    std::string place;
    const HttpStandIn maps([&](const StandInRequest&) {
        const std::lock_guard lock(place_lock);
        return StandInReply::html(place);
    });
    urls.maps = maps.url();
    for (const auto& [name, heading, is_taken] : cases) {
        {
            const std::lock_guard lock(place_lock);
            place = replace_all(fixture("fixtures/maps/place.html"), "Perth Plumbing", heading);
        }
        project = sample_project();
        project.business_name = name;
        store_project(*db, project);
        const ReportSections sections = must(collect(std::nullopt));
        EXPECT_EQ(sections.google_profile.rating, is_taken ? std::optional(4.8) : std::nullopt) << heading;
        const bool is_refused =
            std::ranges::count(blockers_of(sections), "google_profile: other_business") > 0;
        EXPECT_EQ(is_refused, !is_taken) << heading;
    }
}

TEST_F(ReportJobs, WhatCannotBeReachedBecomesABlocker) {
    pictures = {{"rival", TileStatus::Missing}};
    const ReportSections sections = must(collect("http://shop.test/"));
    EXPECT_THAT(
        blockers_of(sections),
        ElementsAre("grid: grid_capture_failed", "competitor: basemap_missing", "content_seo: fetch_failed",
                    "conversion_tracking: fetch_failed", "trust_security: fetch_failed",
                    "ai_readiness: fetch_failed", "website_speed: fetch_failed"));
    EXPECT_EQ(sections.trust_security.spf, std::nullopt);
    EXPECT_FALSE(fs::exists(home() / "reports"));
}

TEST_F(ReportJobs, ASiteThatTurnsTheBrowserAwayIsProbedPlainly) {
    const auto no_browsers = [](const StandInRequest& request) {
        return request.header("Upgrade-Insecure-Requests").empty() ? home_page
                                                                   : StandInReply{403, "<h1>No</h1>"};
    };
    const HttpStandIn site(no_browsers, public_address, 80);
    const ReportSections sections = must(collect("http://shop.test/"));
    EXPECT_THAT(sections.website_speed.source, HasSubstr("HTTP-level check"));
    EXPECT_THAT(sections.blockers.at(0).detail, HasSubstr("speed numbers come from a plain HTTP check"));
    EXPECT_EQ(sections.website_speed.desktop_screenshot, std::nullopt);
}

TEST_F(ReportJobs, ASiteThatTurnsPlainRequestsAwayIsReadAsTheBrowserLoadedIt) {
    const auto without_user_agent = [](const StandInRequest& request) {
        return request.header("User-Agent").empty() ? StandInReply{403, "<h1>Forbidden</h1>"} : home_page;
    };
    const auto browsers_only = [](const StandInRequest& request) {
        return request.header("Upgrade-Insecure-Requests").empty() ? StandInReply{403, "<h1>Forbidden</h1>"}
                                                                   : home_page;
    };
    // Every address answers with the home page, which is no robots.txt, unless the site turns the request
    // away.
    const std::tuple<const char*, StandInReply (*)(const StandInRequest&), std::optional<bool>> sites[] = {
        {"refuses requests without a User-Agent", without_user_agent, true},
        {"refuses every plain request", browsers_only, std::nullopt},
    };
    for (const auto& [name, handler, crawlers_allowed] : sites) {
        stages.clear();
        const HttpStandIn site(handler, public_address, 80);
        const ReportSections sections = must(collect("http://shop.test/"));
        EXPECT_THAT(blockers_of(sections), IsEmpty()) << name;
        EXPECT_EQ(sections.content_seo.title, "Perth Plumbing") << name;
        EXPECT_EQ(sections.conversion_tracking.website_url, "http://shop.test/") << name;
        EXPECT_EQ(sections.trust_security.spf, true) << name;
        EXPECT_EQ(sections.ai_readiness.ai_crawlers_allowed, crawlers_allowed) << name;
        EXPECT_THAT(sections.website_speed.source, testing::StartsWith("measured locally in Chrome")) << name;
        for (const ReportCategory category : {ReportCategory::ContentSeo, ReportCategory::ConversionTracking,
                                              ReportCategory::TrustSecurity, ReportCategory::AiReadiness}) {
            EXPECT_THAT(blocker_note(category, sections, true), IsEmpty()) << name;
        }
        EXPECT_EQ(site.requests().front().header("User-Agent"), "Korvalune/" + std::string(product_version))
            << name;
    }
}

TEST_F(ReportJobs, APageThatSaysLittleIsMeasuredAndFoundThin) {
    const std::string parked = replace_all(fixture("fixtures/websites/parked.html"), "WORDS", "Próximamente");
    const HttpStandIn site([&](const StandInRequest&) { return StandInReply::html(parked); }, public_address,
                           80);
    const ReportSections sections = must(collect("http://shop.test/"));

    EXPECT_THAT(blockers_of(sections), IsEmpty());
    EXPECT_THAT(sections.website_speed.source, testing::StartsWith("measured locally in Chrome"));
    EXPECT_TRUE(asset_path(home(), id, "screenshot-mobile.jpg"));
    const std::vector<Finding> findings = findings_for(sections);
    const auto thin = std::ranges::find(findings, "seo_thin_content", &Finding::id);
    EXPECT_EQ(thin->status, FindingStatus::Fail);
}

TEST_F(ReportJobs, ARedirectIntoThisMachineIsRefusedBeforeItIsSent) {
    const HttpStandIn router([](const StandInRequest&) { return home_page; });
    const HttpStandIn site(
        [&](const StandInRequest&) { return StandInReply::redirect(router.url("/admin")); }, public_address,
        80);
    const ReportSections sections = must(collect("http://shop.test/"));
    EXPECT_EQ(router.connections(), 0u);
    EXPECT_THAT(blockers_of(sections), testing::Each(testing::EndsWith(": ssrf_guard")));
    EXPECT_EQ(sections.blockers.size(), 5u);
    EXPECT_EQ(
        sections.blockers.back().detail,
        "The website could not be measured: target blocked: navigation to http://shop.test/ was refused "
        "by the SSRF guard at " +
            router.url("/admin") + ": refusing private/reserved IP literal 127.0.0.1");
    EXPECT_EQ(sections.website_speed.source, "not_assessed");
    EXPECT_FALSE(asset_path(home(), id, "screenshot-desktop.jpg"));
}

TEST_F(ReportJobs, ASiteThatLeadsToThisMachinesAddressSpeltAsIpv6IsNeitherAuditedNorMeasured) {
    add_own_network();
    const HttpStandIn everywhere([](const StandInRequest&) { return home_page; }, "0.0.0.0");
    const std::string own = fmt::format("http://[::ffff:c633:6407]:{}/", everywhere.port());
    const HttpStandIn site([&](const StandInRequest&) { return StandInReply::redirect(own); }, public_address,
                           80);
    const ReportSections sections = must(collect("http://shop.test/"));
    EXPECT_EQ(everywhere.connections(), 0u);
    EXPECT_THAT(blockers_of(sections), testing::Each(testing::EndsWith(": ssrf_guard")));
    EXPECT_EQ(sections.blockers.size(), 5u);
    EXPECT_THAT(sections.blockers.back().detail,
                HasSubstr("refusing this machine's own address ::ffff:198.51.100.7"));
    EXPECT_EQ(sections.content_seo.website_url, std::nullopt);
}

TEST_F(ReportJobs, APageThatMovesOnIntoThisMachineIsNotMeasuredAndTheBlockerSaysWhere) {
    const HttpStandIn router([](const StandInRequest&) { return home_page; });
    const std::string setup = router.url("/setup.cgi");
    const std::string with_login = replace_all(setup, "http://", "http://admin:hunter2@");
    StandInReply refreshed = home_page;
    refreshed.headers.emplace_back("Refresh", "0; url=" + setup);
    const std::map<std::string, std::pair<StandInReply, std::string>> cases = {
        {"/moved",
         {StandInReply::html(fmt::format(R"(<!doctype html><html lang="es"><head><meta charset="utf-8">
            <meta http-equiv="refresh" content="0; URL='{}'"><title>Nos mudamos</title></head><body>
            <div class="notice"><p>Nuestra web se ha mudado. Si no pasa nada, <a href="{}">pulse aquí</a>.</p>
            </div></body></html>)",
                                         with_login, with_login)),
          replace_all(setup, "http://", "http://admin@")}},
        {"/script",
         {StandInReply::html(home_page.body + fmt::format(R"(<div id="consent-root"></div><script>
            if (!sessionStorage.getItem("seen")) {{ location.href = "{}"; }}</script>)",
                                                          setup)),
          setup}},
        {"/header", {refreshed, setup}},
    };
    const HttpStandIn site(
        [&](const StandInRequest& request) {
            return cases.contains(request.path()) ? cases.at(request.path()).first : StandInReply{404};
        },
        public_address, 80);
    const ReportJobContext context{*db, *this, clock, broker, urls, home(), 1ms};
    BrowserManager browser = must(launch_browser({}, {}));
    for (const auto& [path, reply_and_address] : cases) {
        Collection collection{context, {"report", project.id, "scan", "own"}, {}, "now"};
        measure_speed(collection, "http://shop.test" + path, &browser);
        EXPECT_EQ(collection.sections.website_speed.source, "not_assessed") << path;
        ASSERT_EQ(collection.sections.blockers.size(), 1u) << path;
        EXPECT_EQ(collection.sections.blockers[0].reason, "ssrf_guard");
        EXPECT_EQ(collection.sections.blockers[0].detail,
                  fmt::format("The website could not be measured: target blocked: the page at "
                              "http://shop.test{} moved on to {}, which the SSRF guard refused: refusing "
                              "private/reserved IP literal 127.0.0.1",
                              path, reply_and_address.second));
    }
    EXPECT_EQ(router.connections(), 0u);
}

TEST_F(ReportJobs, WhatASitesPageAsksOfThisMachineFailsAndThePageIsStillMeasured) {
    const HttpStandIn router([](const StandInRequest&) { return home_page; });
    const StandInReply page = StandInReply::html(home_page.body + fmt::format(R"(<img src="{0}/logo.png">
        <script>fetch('{0}/api/settings').catch(() => {{}})</script>)",
                                                                              router.url()));
    const HttpStandIn site([&](const StandInRequest&) { return page; }, public_address, 80);
    const ReportSections sections = must(collect("http://shop.test/"));
    EXPECT_EQ(router.connections(), 0u);
    EXPECT_THAT(blockers_of(sections), IsEmpty());
    EXPECT_THAT(sections.website_speed.source, testing::StartsWith("measured locally in Chrome"));
    EXPECT_TRUE(asset_path(home(), id, "screenshot-mobile.jpg"));
}

TEST_F(ReportJobs, OnlyARefusedAddressIsTheGuardsBeforeTheSpeedIsMeasured) {
    const ReportJobContext context{*db, *this, clock, broker, urls, home(), 1ms};
    const ReportJob job{"report", project.id, "scan", "own"};
    BrowserManager browser = must(launch_browser({}, {}));
    const std::tuple<std::string, std::string, std::string> cases[] = {
        {"http://127.0.0.2:9/", "ssrf_guard",
         "target blocked: performance navigation target http://127.0.0.2:9/ rejected by the SSRF guard: "
         "refusing private/reserved IP literal 127.0.0.2"},
        {"http://missing.test/", "fetch_failed", "fetch failed: DNS lookup for missing.test failed: "},
        // Nothing listens there: neither the browser nor the plain fetch reaches the site.
        {"http://shop.test:81/", "fetch_failed",
         "browser error: navigation to http://shop.test:81/ failed: "},
        {"ftp://shop.test/", "collection_failed",
         R"(invalid input: scheme must be http or https, got "ftp")"},
        {"http://shop.test:99999/", "collection_failed",
         R"(invalid input: not a valid URL ("http://shop.test:99999/"): )"},
        // A stranger's login is not sent, and not shown.
        {"http://owner:hunter2@shop.test/", "collection_failed",
         "invalid input: userinfo in URL is not allowed"},
        {"http://owner:hunter2@shop.test:99999/", "collection_failed",
         R"(invalid input: not a valid URL ("http://owner@shop.test:99999/"): )"},
    };
    for (const auto& [url, reason, error] : cases) {
        Collection collection{context, job, {}, "now"};
        measure_speed(collection, url, &browser);
        ASSERT_EQ(collection.sections.blockers.size(), 1u) << url;
        EXPECT_EQ(collection.sections.blockers[0].reason, reason) << url;
        EXPECT_THAT(collection.sections.blockers[0].detail,
                    testing::StartsWith("The website could not be measured: " + error));
    }
    for (const LogEntry& entry : must(db->get_logs({}))) {
        EXPECT_THAT(Json(entry).dump(), testing::Not(HasSubstr("hunter2")));
    }
}

TEST_F(ReportJobs, WithoutAWebsiteOrAWritableFolderTheReportStillCompletes) {
    must(write_file(home() / "reports", "in the way"));
    const ReportSections sections = must(collect("https://www.google.com/maps/place/x"));
    EXPECT_THAT(blockers_of(sections), IsEmpty());
    EXPECT_EQ(sections.content_seo.source, "not_assessed");
    EXPECT_FALSE(sections.map_visibility.grid_asset || sections.grid_capture);
}

TEST_F(ReportJobs, AJobThatCannotGoOnStoresNothing) {
    before_job = [&](const Scan& scan) { must(db->delete_scan(scan.id)); };
    EXPECT_THAT(error_of(collect({})), HasSubstr("the scan data required by this report is missing"));

    before_job = [](const Scan&) {};
    const HttpStandIn site([&](const StandInRequest&) { return quitting.request_stop(), home_page; },
                           public_address, 80);
    EXPECT_EQ(error_of(collect("http://shop.test/")), "collection was interrupted");
    EXPECT_FALSE(must(require_report(*db, id)).sections_json);

    must(db->update_settings({.chrome_path = "/no/chrome"}));
    quitting = {};
    EXPECT_THAT(error_of(collect({})), HasSubstr("Chrome is required to collect"));
    EXPECT_TRUE(chrome_left_nothing());
}

TEST(WebsiteUrl, ComesFromTheProfileThenADomainThenALinkThatIsNoMap) {
    const BusinessResult listing{.place_url = "https://sites.google.com/mapsplumbing",
                                 .domain = " shop.test "};
    EXPECT_EQ(resolve_website_url({.website_url = "http://own.test"}, {listing}), "http://own.test");
    EXPECT_EQ(resolve_website_url({.website_url = " "}, {{}, listing}), "https://shop.test");
    EXPECT_EQ(resolve_website_url({}, {{.place_url = listing.place_url}}), listing.place_url);
    for (const char* link : {"https://GOOGLE.com/maps", "ftp://shop.test/"}) {
        EXPECT_EQ(resolve_website_url({}, {{.place_url = link}}), std::nullopt) << link;
    }
}

}  // namespace
}  // namespace korvalune::test
