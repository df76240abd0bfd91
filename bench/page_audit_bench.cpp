/*
 * Builds HTML pages of a chosen size and times their audit, once against Gumbo's parse alone and
 * twice against the audit of a page a quarter as large. One kind of page repeats a section full of
 * words and links, the other nests open elements ever deeper. Dividing a time ratio by 4, the
 * ratio of the sizes, gives the growth per byte: work in proportion to the size comes out near 1,
 * quadratic work near 4.
 */
#include <gumbo.h>

#include "bench/support/figures.h"
#include "reports/collectors/website/page_audit.h"
#include "support/results.h"

namespace korvalune {
namespace {

/// The audit's worst case among honest pages: the phone matches, so that every word is compared with the
/// address, and no tracking mark ends a search early.
std::string page_of(size_t bytes) {
    constexpr std::string_view section = R"(
        <section class="service card">
          <h2>Blocked drains in <a href="/areas/subiaco">Subiaco</a></h2>
          <img class="img-responsive" src="/images/van.jpg" alt="Our van">
          <p>We clear drains, mend taps &amp; fit hot water systems for homes and cafés, day and night.</p>
          <ul><li>Fixed prices</li><li><a href="tel:5125550142">512 555 0142</a></li></ul>
        </section>)";
    std::string page = "<!doctype html><title>Perth Plumbing</title><h1>Plumbers</h1>";
    // Only whole sections are added, so the page ends less than one section short of the size
    // asked for.
    while (page.size() + section.size() <= bytes) {
        page += section;
    }
    return page;
}

/// A page builder's wrappers, each inside the one before, with nothing closed.
std::string nested_page_of(size_t bytes) {
    // At 16 bytes each, 2 MiB holds about 131,000 levels.
    constexpr std::string_view wrapper = "<div class=wrap>";
    std::string page = "<!doctype html><title>Perth Plumbing</title>";
    while (page.size() + wrapper.size() <= bytes) {
        page += wrapper;
    }
    // The only text of the body lies at the deepest level.
    return page + "Plumbers";
}

void audit(const std::string& page) {
    test::must(audit_page(page, {.phone = "512 555 0142", .address = "12 Hay St"}));
}

void parse(const std::string& page) {
    GumboOptions options = kGumboDefaultOptions;
    // With 0 Gumbo records no parse errors, which leaves the building and release of the tree to
    // be timed.
    options.max_errors = 0;
    // The output has to be released with the options it was parsed with, as they carry the
    // allocator.
    gumbo_destroy_output(&options, gumbo_parse_with_options(&options, page.data(), page.size()));
}

}  // namespace
}  // namespace korvalune

int main() {
    using namespace korvalune;
    const std::string small = page_of(512 << 10);
    const std::string medium = page_of(1 << 20);
    const std::string largest = page_of(2 << 20);
    bench::report_at_most("audit of a 1 MiB page / its parse alone",
                          bench::time_ratio([&] { audit(medium); }, [&] { parse(medium); }), 3);
    bench::report_at_most("audit time per byte, 2 MiB / 0.5 MiB",
                          bench::time_ratio([&] { audit(largest); }, [&] { audit(small); }) / 4, 1.3);
    const std::string shallow = nested_page_of(512 << 10);
    const std::string deep = nested_page_of(2 << 20);
    bench::report_at_most("audit time per byte of nesting, 2 MiB / 0.5 MiB",
                          bench::time_ratio([&] { audit(deep); }, [&] { audit(shallow); }) / 4, 1.3);
}
