#include <gmock/gmock.h>

#include "base/text.h"
#include "commands/geocode/maps_link.h"
#include "exports/file_names.h"
#include "exports/path_gate.h"
#include "fuzzer.h"
#include "net/guard.h"
#include "reports/pipeline/assets.h"
#include "scanner/maps/place_link.h"
#include "support/fake_desktop.h"
#include "support/paths.h"
#include "support/results.h"

namespace korvalune::test {
namespace {

TEST(Fuzz, Urls) {
    const Seeds seeds = {
        "https://user:word@Bücher.example:8443/a/../b%2Fc?x=1&y=%C3%A9+z#top",
        "http://0x7f.1:80\\@example.com/",
        "http://[::ffff:192.168.0.1]/",
        "//2130706433/./robots.txt",
        "https://www.google.com/maps/place/Perth+Plumbing/@-31.92,115.8,17z/data=!1s0x2a32a5:0x504f0b5!3d-31.9!4d115.8",
        "https://consent.google.com/m?continue=https%3A%2F%2Fmaps.google.com%2F%3Fq%3D-31.9%2C115.8",
    };
    const Url base = must(Url::parse("https://example.com/a/b?c"));
    fuzz_bytes(seeds, [&](const std::string& text) {
        EXPECT_TRUE(is_valid_utf8(parse_place_link(text).place_id.value_or("")));
        looks_like_maps_url(text);
        if (const auto listing = parse_maps_url_bounded(text)) {
            EXPECT_LE(std::abs(listing->latitude), 90);
            EXPECT_LE(std::abs(listing->longitude), 180);
        }

        const Result<Url> url = base.join(text);
        if (!url || !url->is_http()) return;
        url->query_pairs();
        maps_target_rejected(*url);
        // What was checked must be what is requested.
        EXPECT_EQ(must(Url::parse(url->text())).origin(), url->origin());
        if (const auto address = url->ip_address(); address && ip_private_or_reserved(*address)) {
            EXPECT_TRUE(std::holds_alternative<host_verdict::Refused>(final_url_host_verdict(url->text())));
        }
    });
}

TEST(Fuzz, Paths) {
    const Folders folders = test_folders();
    fs::create_directory_symlink(temporary(), home() / "out");
    fs::create_directory_symlink("Downloads", home() / "in");
    fs::create_symlink(temporary() / "secret.csv", home() / "link.csv");
    must(write_file(temporary() / "secret.csv", "secret"));
    must(write_asset(folders.data, "report", "grid.png", "picture"));

    const Seeds seeds = {"Downloads/a.csv", "in/a.csv",          "out/a.csv", "link.csv",
                         "grid.png",        "../tmp/secret.csv", "report",    "in/../out/./secret.csv"};
    fuzz_bytes(seeds, [&](const std::string& text) {
        if (const auto path = validate_export_path(folders, home().string() + "/" + text, "csv")) {
            EXPECT_TRUE(is_inside(home(), path->parent_path())) << *path;
            EXPECT_TRUE(refuse_nul(*path));
            EXPECT_EQ(to_ascii_lower(path->extension().string()), ".csv");
        }
        for (const auto& path :
             {asset_path(folders.data, text, "grid.png"), asset_path(folders.data, "report", text)}) {
            EXPECT_TRUE(!path || is_inside(folders.data / "reports/report", *path));
        }

        const std::string name = repair_utf8(text);
        for (const std::string& file : {safe_component(name), report_file_name(name, "pdf", {}),
                                        scan_image_file_name(name, name, {})}) {
            EXPECT_THAT(file.size(), testing::AllOf(testing::Gt(0), testing::Le(max_file_name_bytes)));
            EXPECT_TRUE(is_valid_utf8(file) && refuse_nul(file) && !contains(file, "/") && file != "..");
        }
    });
}

}  // namespace
}  // namespace korvalune::test
