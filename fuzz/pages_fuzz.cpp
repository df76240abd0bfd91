/*
 * Feeds damaged map results, business panels, robots.txt files and web pages to the code that
 * reads them. Each target hands realistic seeds to fuzz_json or fuzz_bytes, with a function that
 * reads one input. Input that a reader refuses is passed over, while a throw or a failed
 * expectation is a finding. Records that were read go through expect_storable, and the robots
 * target compares two readings instead.
 */
#include <gtest/gtest.h>

#include "base/text.h"
#include "fuzzer.h"
#include "reports/collectors/gbp/extraction.h"
#include "reports/collectors/html_tool/page_reading.h"
#include "reports/collectors/website/page_audit.h"
#include "reports/collectors/website/robots.h"
#include "scanner/maps/results_page.h"
#include "support/paths.h"
#include "support/results.h"
#include "support/sample_render_input.h"

namespace korvalune::test {
namespace {

/// What is read from a page is stored as JSON, and must come back from there as it was.
template <class T>
void expect_storable(const T& record) {
    // Both sides are compared as Json, so a record type needs no comparison of its own.
    const std::string text = to_json_text(record);
    EXPECT_EQ(Json(must(from_json_text<T>(text))), Json(record)) << text;
}

TEST(Fuzz, MapSearch) {
    const ResultCard card{
        .name = "Perth Plumbing",
        .link =
            "https://www.google.com/maps/place/P/data=!1s0x2a32a5:0x504f0b5!3d-31.9!4d115.8!19sChIJPerth?hl=en",
        .rating = "4.7",
        .reviews = "(1,284)",
        .details = "Plumber · 12 Herdsman Pde",
        .website = "https://www.google.com/url?q=https://www.perthplumbing.example/",
    };
    // The same fields in other forms: a relative link, a decimal comma and a shortened count, with
    // the details and the website left out.
    const ResultCard terse{.name = "Pipes", .link = "/data=!1s0x1:0x2", .rating = "4,5", .reviews = "1.2K"};
    fuzz_json({ResultsPage{PageState::List, {card, terse}}}, [](const std::string& text) {
        const Result<ResultsPage> page = from_json_text<ResultsPage>(text);
        if (!page) return;
        for (const BusinessResult& business : parse_list(*page, true).businesses) {
            expect_storable(business);
        }
    });
}

TEST(Fuzz, Profile) {
    // The seed holds forms that are easy to misread: a decimal comma, a dot between thousands, an
    // unclosed paragraph, and a digit written as an entity, so that the telephone number reads
    // +618.
    const std::string panel = R"html(<h1 class="DUwDvf">Joe&#39;s <span>Pizza</span></h1>
        <i class="ceNzKf" aria-label="4,6 stars"></i><i aria-label="1.234 reviews"></i>
        <button jsaction="pane.x1.category">Pizzeria</button><a href="tel:+61&#56;"></a>
        <button data-item-id="address"><div class="Io6YTe fontBodyMedium">12 Herdsman Pde</div></button>
        <a data-item-id="authority" href="https://pizza.example/"></a><a>Own this business?</a>
        <div class="jftiEf" aria-label="B"><p class="CDe7pd"></div><div class="PYvSYb">Wood-fired</div>)html";
    // If the undamaged panel gave no section, the damaged ones could all be refused and the check
    // on storing never reached.
    ASSERT_TRUE(extract_section(panel));
    fuzz_bytes({panel}, [](const std::string& bytes) {
        const std::string html = repair_utf8(bytes);
        // The answers of these two do not matter, only that they come without a throw or a crash.
        has_panel(html);
        has_about_tab(html);
        EXPECT_TRUE(is_valid_utf8(extract_description(html).value_or("")));
        if (const auto section = extract_section(html)) expect_storable(*section);
    });
}

TEST(Fuzz, Robots) {
    const Seeds seeds = {
        "User-agent: *\nDisallow: /private\nAllow: /$\n\nUser-agent: GPTBot # why\r\nDisallow: /*\n"};
    fuzz_bytes(seeds, [](const std::string& robots) {
        const bool is_allowed = parse_robots_ai_allowed(robots);
        // A comment must not change the answer. The line break before it keeps it off an
        // unfinished last line, where it would be part of that line and not one of its own.
        EXPECT_EQ(parse_robots_ai_allowed(robots + "\n# Disallow: /\n"), is_allowed);
    });
}

/// Memory for the parser from the heap, where the sanitizers watch over each piece, all let go at the end.
class HeapMemory {
public:
    HeapMemory() = default;
    // A copy would free the same pieces a second time.
    HeapMemory(const HeapMemory&) = delete;
    HeapMemory& operator=(const HeapMemory&) = delete;
    ~HeapMemory() {
        for (void* piece : pieces_)
            std::free(piece);
    }

    // The parser gets a plain function and this object's address, so the object must stay in place
    // for as long as the parser asks for memory.
    ParserMemory for_parser() {
        return {[](void* owner, size_t size) { return static_cast<HeapMemory*>(owner)->take(size); }, this};
    }

private:
    // A failed allocation is handed on as null and also listed, which does no harm, as free()
    // ignores null.
    void* take(size_t size) { return pieces_.emplace_back(std::malloc(size)); }

    std::vector<void*> pieces_;
};

TEST(Fuzz, PageAudit) {
    const GoogleProfileSection profile = measured_render_input().sections.google_profile;
    const Seeds seeds = {fixture("reports/collectors/fixtures/good.html"),
                         fixture("reports/collectors/fixtures/bad.html")};
    fuzz_bytes(seeds, [&](const std::string& bytes) {
        const std::string html = repair_utf8(bytes);
        // The program reads a page in a child, where a crash is only a refused page: here it is seen.
        HeapMemory memory;
        expect_storable(read_page(html, memory.for_parser()));

        const auto audit = audit_page(html, profile);
        if (!audit) return;
        expect_storable(audit->content_seo);
        expect_storable(audit->conversion_tracking);
        expect_storable(audit->trust_security);
        expect_storable(audit->ai_readiness);
    });
}

}  // namespace
}  // namespace korvalune::test
