#include "mcp/tools/common_arguments.h"
#include "support/results.h"
#include "support/skipping_clock.h"

namespace korvalune::test {
namespace {

using namespace std::chrono_literals;

/// A client whose waits pass on a skipping clock, and which notes the progress that it hears.
class HeardCall final : public mcp::CallContext {
public:
    HeardCall(Clock& clock, bool wants_progress) : clock_(clock), wants_progress_(wants_progress) {}

    bool wants_progress() const override { return wants_progress_; }
    void report_progress(double done, double total) override { reports.emplace_back(done, total); }
    bool pause(std::chrono::milliseconds duration) override { return clock_.sleep_for(duration, {}); }
    std::stop_token stop_token() const override { return {}; }

    std::vector<std::pair<double, double>> reports;

private:
    Clock& clock_;
    const bool wants_progress_;
};

TEST(Wait, OutlastsFiftySecondsOnlyForAClientThatHearsHowItGoes) {
    const std::tuple<std::optional<uint32_t>, bool, double> cases[] = {
        {90, false, 50}, {90, true, 90}, {500, true, 120},
        {1, false, 1},   {0, true, 0},   {std::nullopt, true, 0},
    };
    for (const auto& [seconds, wants_progress, waited] : cases) {
        SkippingClock clock;
        HeardCall call(clock, wants_progress);
        mcp::Wait wait(clock, call, seconds);
        while (wait.keep_waiting()) {
        }
        const std::string label = fmt::format("{} s, progress {}", seconds.value_or(0), wants_progress);
        EXPECT_NEAR(std::chrono::duration<double>(clock.skipped()).count(), waited, 0.05) << label;
        for (const std::chrono::milliseconds pause : clock.pauses()) {
            EXPECT_LE(pause, 2s) << label;
        }
        ASSERT_EQ(call.reports.size(), clock.pauses().size()) << label;
        for (size_t index = 0; index < call.reports.size(); ++index) {
            const auto [done, total] = call.reports[index];
            EXPECT_NEAR(done, std::min<double>(2.0 * static_cast<double>(index + 1), waited), 0.05) << label;
            EXPECT_NEAR(total, waited, 0.05) << label;
        }
    }
}

TEST(Wait, EndsAsSoonAsItsCallIsToEnd) {
    SkippingClock clock;
    struct : mcp::CallContext {
        bool wants_progress() const override { return true; }
        void report_progress(double, double) override {}
        bool pause(std::chrono::milliseconds) override { return false; }
        std::stop_token stop_token() const override { return {}; }
    } ended;
    mcp::Wait wait(clock, ended, 120);
    EXPECT_FALSE(wait.keep_waiting());
}

}  // namespace
}  // namespace korvalune::test
