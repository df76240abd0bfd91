/*
 * Tests how a request for a map image waits for the page's reply. Each request runs on its own
 * thread and blocks in the broker until a reply with its id arrives, its deadline passes or a stop
 * is requested. The test plays the page: it reads the id from the emitted event and answers
 * through the command.
 */
#include <future>

#include "base/base64.h"
#include "reports/pipeline/capture.h"
#include "support/test_app.h"

namespace korvalune::test {
namespace {

using namespace std::chrono_literals;
using testing::StartsWith;

const std::string png = "\x89PNG\r\n\x1a\n";

class Captures : public testing::Test {
protected:
    /// Starts a request, and answers its id once the page has been asked.
    std::string ask() {
        // The async policy is needed because a deferred call would not run until its result was
        // fetched, and no event would appear. Ten minutes is long enough that only an answer or a
        // stop ends the wait.
        waiting.push_back(std::async(std::launch::async, [this] { return request(deadline_in(10min)); }));
        const auto asked = [&] { return app.desktop.events.payloads("report-asset-request"); };
        // Events accumulate, so as many events as waiters means the newest one belongs to the
        // request just started. This holds only while requests are started one at a time.
        EXPECT_TRUE(eventually([&] { return asked().size() == waiting.size(); }));
        return std::string(*asked().back()["request_id"].as_text());
    }

    std::optional<CapturedGrid> request(Deadline deadline) {
        return app.state().asset_broker.request_capture({.scan_id = "scan"}, deadline, stop.get_token());
    }

    Result<Json> answer(const std::string& id, const std::string& image, const Json& theme = {}) {
        return app.invoke("resolve_report_asset",
                          Json::object({{"requestId", id}, {"pngBase64", image}, {"theme", theme}}));
    }

    TestApp app;
    std::stop_source stop;
    // Declared last so that it is destroyed first: the destructor of such a future blocks until
    // its thread ends, and the thread still uses the app and the stop source.
    std::vector<std::future<std::optional<CapturedGrid>>> waiting;
};

TEST_F(Captures, EachAnswerReachesItsOwnWaiterAndABadOneCanBeCorrected) {
    const std::string first = ask();
    const std::string second = ask();
    EXPECT_EQ(error_of(answer(first, encode_base64("\xFF\xD8\xFF JPEG"))),
              "capture reply is not a PNG image");
    EXPECT_THAT(error_of(answer(first, "!!!!")), StartsWith("invalid base64 in capture reply: "));
    // The text is not base64 either, so this message shows that the length is checked before
    // decoding.
    EXPECT_THAT(error_of(answer(first, std::string(34'952'540, '!'))),
                StartsWith("capture reply is too large"));
    // An id nobody waits for is accepted and ignored.
    must(answer("nobody", encode_base64(png)));
    // The second request is answered before the first, so matching by order would swap the images.
    // Here a data URL is accepted as well as bare base64.
    must(answer(second, data_url("image/png", png + "2"), "dark"));
    must(answer(first, encode_base64(png + "1")));

    const CapturedGrid one = waiting[0].get().value();
    const CapturedGrid two = waiting[1].get().value();
    EXPECT_EQ(one.png + two.png, png + "1" + png + "2");
    // A reply without a theme has a basemap, one with the theme dark does not.
    EXPECT_TRUE(one.has_basemap());
    EXPECT_FALSE(two.has_basemap());
}

TEST_F(Captures, AWaitEndsAtItsDeadline) {
    EXPECT_FALSE(request(deadline_in(1ms)));
}

TEST_F(Captures, AWaitEndsOnAStopAndALateAnswerIsDropped) {
    const std::string id = ask();
    stop.request_stop();
    EXPECT_FALSE(waiting.back().get());
    // The waiter has gone, yet the late reply still succeeds.
    must(answer(id, encode_base64(png)));
}

}  // namespace
}  // namespace korvalune::test
