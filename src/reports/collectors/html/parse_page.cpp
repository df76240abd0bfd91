#include "reports/collectors/html/parse_page.h"

#include "base/child_process.h"
#include "base/own_program.h"

namespace korvalune {
namespace {

constexpr size_t max_answer_bytes = 32 << 20;

Result<PageFacts> run_parser(std::string_view html, Deadline deadline, const std::stop_token& stop) {
    const fs::path parser = TRY(own_program()).replace_filename("korvalune-html");
    return from_json_text<PageFacts>(
        TRY(run_filter({.program = parser}, html, max_answer_bytes, deadline, stop)));
}

}  // namespace

Collected<PageFacts> parse_page(std::string_view html, const std::stop_token& stop) {
    using enum CollectorError::Kind;
    const Deadline deadline = deadline_in(parser_time_limit);
    Result<PageFacts> facts = run_parser(html, deadline, stop);
    if (facts) return std::move(*facts);
    if (has_passed(deadline)) {
        return fail_as(TimedOut, "the page's HTML took more than {} seconds to read",
                       parser_time_limit.count());
    }
    return fail_as(InvalidInput, "the page's HTML could not be read (parser: {})", facts.error());
}

}  // namespace korvalune
