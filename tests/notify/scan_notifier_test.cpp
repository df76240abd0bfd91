#include "notify/scan_notifier.h"

#include "support/fake_desktop.h"
#include "support/results.h"
#include "support/samples.h"
#include "support/skipping_clock.h"

namespace korvalune::test {
namespace {

TEST(ScanNotifier, WaitsForTheQueueToDrainButNotWithAFailure) {
    const auto db = open_database();
    RecordingNotifications notifications;
    SkippingClock clock;
    ScanNotifier notifier(*db, notifications, clock);

    notifier.set_scans_active(true);
    notifier.scan_ended({"Perth", "plumber"});
    notifier.scan_ended({"Perth", "drains", "no Chrome"});
    ASSERT_TRUE(eventually([&] { return notifications.shown.all().size() == 1; }));
    for (const char* project : {"Perth", "Albany", "Perth"}) {
        notifier.scan_ended({project, "plumber"});
    }
    notifier.set_scans_active(false);
    ASSERT_TRUE(eventually([&] { return notifications.shown.all().size() == 2; }));

    EXPECT_THAT(
        notifications.shown.all(),
        testing::ElementsAre(testing::Pair("1 of 2 scans failed", "“drains” for Perth: no Chrome"),
                             testing::Pair("3 scans complete", "Results are ready for Perth, Albany")));
}

}  // namespace
}  // namespace korvalune::test
