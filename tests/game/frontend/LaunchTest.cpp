// The launch routine's pieces: the design resolution chosen from the view's frame, and the daily reminders
// renewed from this launch when the player allows them.
#include "tests/game/frontend/FrontEndFixture.h"

#include "game/foundation/AppDelegate.h"
#include "platform/IOSWrapper.h"

using namespace frontend_test;
using host::notifications::LocalNotifications;

TEST(Launch, DesignResolutionIsTheTabletSizeForTabletFramesElseTheFrameItself)
{
    struct Case {
        float w, h, designW, designH;
    };
    const Case cases[] = {
        {2048, 1536, 1024, 768}, {1024, 768, 1024, 768}, {1366, 1024, 1024, 768}, {1536, 2048, 1024, 768},
        {1136, 640, 1136, 640},  {960, 640, 960, 640},   {1920, 1080, 1920, 1080},
    };
    for (const Case& c : cases) {
        const engine::CCSize2D d = AppDelegate::designResolutionFor(engine::CCSize2D(c.w, c.h));
        EXPECT_EQ(d.width, c.designW) << c.w << "x" << c.h;
        EXPECT_EQ(d.height, c.designH) << c.w << "x" << c.h;
    }
}

TEST_F(FrontEndTest, RemindersAreRenewedFromThisLaunchOnlyWhenAllowed)
{
    IOSWrapper::getInstance();
    host::defaults::UserDefaults::standard().setBool("NOTIFICATION_TYPE_DAY", true);
    LocalNotifications& center = LocalNotifications::standard();
    center.cancelAll();
    center.schedule({10240, now - 100, "old", "old", 1});
    center.schedule({777, now + 50, "other", "other", 1});

    AppDelegate::renewDayReminders();
    ASSERT_EQ(center.pending().size(), 4u);
    const int days[] = {1, 3, 5};
    for (int i = 0; i < 3; ++i) {
        const host::notifications::LocalNotification* n = center.find(10240 + i);
        ASSERT_NE(n, nullptr) << i;
        EXPECT_EQ(n->fireTime, now + days[i] * 86400);
        EXPECT_EQ(n->body, "Your detective office misses you. A new case is waiting!");
        EXPECT_EQ(n->button, "Play");
        EXPECT_EQ(n->badge, 1);
    }
    EXPECT_NE(center.find(777), nullptr);

    // The list survives in the data folder for the next run.
    LocalNotifications::useFile(documentsFile("notifications.xml"));
    EXPECT_EQ(LocalNotifications::standard().pending().size(), 4u);

    // Switched off: whatever is scheduled stays as it is.
    host::defaults::UserDefaults::standard().setBool("NOTIFICATION_TYPE_DAY", false);
    now += 86400 * 2;
    AppDelegate::renewDayReminders();
    EXPECT_EQ(LocalNotifications::standard().find(10240)->fireTime, now - 86400 * 2 + 86400);
}
