// Furniture deliveries in the office over the demo content on the test's wall clock: an order's countdown ends,
// its popup announces it, a tap completes it (owned, delivered, unlocks) and the package brings it; deliveries
// that end while the office is busy wait and come in order; orders and the candy delivery survive a save.
#include <gtest/gtest.h>

#include "engine/core/CCDirector.h"
#include "engine/render/CCSpriteFrameCache.h"
#include "game/frontend/TutorialManager.h"
#include "game/foundation/ProfileManager.h"
#include "game/foundation/TunableValues.h"
#include "game/office/BoostDeliveryPopup.h"
#include "game/shop/InAppConfirmationPopup.h"
#include "game/shop/ShopScreen.h"
#include "host/notifications/LocalNotifications.h"
#include "platform/IOSWrapper.h"
#include "game/office/CandiesInOfficeManager.h"
#include "game/office/FurnitureDeliveryManager.h"
#include "game/office/GraphicalCountdownTimer.h"
#include "game/office/ItemDeliveredPopup.h"
#include "game/office/NewspaperArticlePopup.h"
#include "game/office/NewspaperArticleRegistry.h"
#include "game/office/NewspaperManager.h"
#include "game/office/Office.h"
#include "game/office/ShopItemCell.h"
#include "game/office/SingleFurnitureItemDescription.h"
#include "game/office/TimersPopup.h"
#include "engine/extensions/CCTableViewCell.h"
#include "game/rules/Ability.h"
#include "game/rules/ActionManager.h"
#include "game/rules/UnlockActions.h"
#include "game/ui/RVKLabelTTF.h"
#include "game/ui/TopBar.h"
#include "tests/game/ui/ScreenFixture.h"

using namespace engine;
using engine::extension::CCTableViewCell;

namespace {

// The tests build their clock steps on these delivery times. The drawer ends before the vase and
// the vase before the fan, so one jump of 15 s ends the first two together and leaves a fan order
// running.
constexpr int kDrawer = 57;       // 10 s; unlocks office item 58 and tool 108
constexpr int kVase = 30;         // a decoration, 15 s
constexpr int kFan = 71;          // 20 s

// Two kinds of time pass separately here: assigning `now` moves the profile clock that orders and
// countdowns read, while run() and frames() let the scene play its animations and notice the new
// time. An ended order therefore needs both, first the clock step and then some frames.
class OfficeDeliveries : public screen_test::ScreenTest {
protected:
    // The delivery, timer, newspaper and candy managers are shared singletons that outlive a test,
    // so each is purged or reset here. Otherwise orders or countdowns from an earlier test would
    // show up in the next office.
    void SetUp() override
    {
        ScreenTest::SetUp();
        // The office plays here without its tutorial script; tests of the script turn it back on.
        TutorialManager::sharedManager()->skip = true;
        for (const char* sheet : {"ipad/gfx_office_1.plist", "ipad/gfx_office_2.plist"})
            CCSpriteFrameCache::instance()->addFramesFromFile(sheet);
        // The lambda reads `now` on every call, so a test only has to assign the member to move
        // the time. It captures this fixture, which is why TearDown must take the clock away
        // again.
        setProfileClock([this] { return now; });
        FurnitureDeliveryManager::purge();
        CountdownTimerManager::purge();
        NewspaperManager::sharedManager()->reset();
        // With -1 no article is due, so an office opens without a popup. A test that wants the
        // article sets another number before it calls showOffice().
        NewspaperArticleRegistry::sharedRegistry()->setNextArticle(-1);
        CandiesInOfficeManager::sharedManager()->reset();
    }
    void TearDown() override
    {
        NewspaperArticleRegistry::sharedRegistry()->setNextArticle(-1);
        CandiesInOfficeManager::sharedManager()->reset();
        FurnitureDeliveryManager::purge();
        // The installed clock holds a pointer to this fixture and must not be called once the
        // fixture is gone.
        setProfileClock(nullptr);
        ScreenTest::TearDown();
        CountdownTimerManager::purge();
    }
    SingleFurnitureItemDescription* item(int id) { return ProfileManager::getInstance()->getOfficeItem(id); }
    SingleFurnitureItemDescription* order(int id)
    {
        // The id has to exist in the loaded content, because the item is used right after the
        // check. Unlocking comes before the start of the delivery, and the countdown then runs
        // from the current `now`.
        SingleFurnitureItemDescription* piece = item(id);
        EXPECT_NE(piece, nullptr);
        profile->unlockFurniture(piece);
        piece->startDelivery();
        return piece;
    }
    Office* showOffice()
    {
        // The one frame after show() lets the office open what is already due, such as a newspaper
        // article. Calling this again builds a new office, which is how a test makes it take up a
        // change in what the player owns or has ordered.
        Office* office = Office::create(Office::kModePlain, nullptr, false);
        EXPECT_NE(office, nullptr);
        show(office);
        frame();
        return office;
    }
    // Counts 30 frames to the second, drops the fraction and adds two frames to spare: 1.37 s
    // gives 41.1, so 41 + 2 = 43 frames. The profile clock is not touched here.
    void run(float seconds) { frames(static_cast<int>(seconds * 30) + 2); }
    int candies() const { return profile->getInt(ProfileValueSugar); }
    static bool notificationPending(int id)
    {
        // Furniture notifications are found under the item's id, the one of the candy delivery
        // under -1.
        return host::notifications::LocalNotifications::standard().find(id) != nullptr;
    }
    // A tap in the middle of the popup frame.
    void tapPopup()
    {
        const CCSize2D win = CCDirector::instance()->getWinSize();
        // The popup area is the window without the top bar, so the middle is taken from the height
        // that remains: a height of 768 with a bar of 68 would give y = 350.
        tap(win.width / 2, (win.height - TopBar::getCurrentSize().height) / 2);
        frame();
    }
    // An order with `left` seconds to go.
    SingleFurnitureItemDescription* orderWithLeft(int id, int left)
    {
        SingleFurnitureItemDescription* piece = order(id);
        // An order ends at its order time plus the item's delivery time, so the start is worked
        // back from the wanted end. More time than a full delivery is possible: 61 s left for the
        // 20 s fan gives now - 20 + 61, a start 41 s in the future.
        FurnitureDeliveryManager::sharedManager()->setOrderTime(piece, now - piece->deliverySeconds + left);
        return piece;
    }
    void candyWithLeft(int left)
    {
        // Writes the fields directly instead of calling requestCandyDelivery(), which would start
        // the countdown at the present moment and leave no way to choose the time left.
        CandiesInOfficeManager* candies = CandiesInOfficeManager::sharedManager();
        candies->enabled = true;
        candies->requestTime = now - candies->getDuration() + left;
    }
    TimersPopup* openTimers(Office* office)
    {
        // Place the orders and the candy delivery before calling this, as the tests expect the
        // rows to be there when it returns. The 0.3 s gives the popup time to open before a row is
        // touched.
        office->openTimersPopup();
        auto* popup = dynamic_cast<TimersPopup*>(office->getCurrentPopup());
        EXPECT_NE(popup, nullptr);
        run(0.3f);
        return popup;
    }
    void touchRow(TimersList* list, uint32_t index, const CCPoint2D& point)
    {
        // Hands the touch straight to the list's handler, so the row's place on the screen does
        // not matter. ASSERT_NE leaves only this helper when the row has no cell; the calling test
        // goes on and fails at its next checks.
        CCTableViewCell* cell = list->getTable()->findCell(index);
        ASSERT_NE(cell, nullptr);
        list->cellTouched(list->getTable(), cell, point);
    }
    ItemDeliveredPopup* announced(Office* office)
    {
        // The result is null both when no popup is open and when the open one is of another kind,
        // so tests assert it before they use the item.
        return dynamic_cast<ItemDeliveredPopup*>(office->getCurrentPopup());
    }
};

} // namespace

TEST_F(OfficeDeliveries, AnEndedOrderIsAnnouncedCompletedAndBroughtByThePackage)
{
    SingleFurnitureItemDescription* drawer = order(kDrawer);
    Office* office = showOffice();
    ASSERT_EQ(office->getCountdownTickers().size(), 1u) << "one hidden ticker drives the order";
    EXPECT_EQ(office->getCurrentPopup(), nullptr);

    // Exactly the drawer's 10 s, so the time left is 0 and not below it: an order counts as ended
    // at zero.
    now += 10;
    frames(2);
    ItemDeliveredPopup* popup = announced(office);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getItem(), drawer);
    EXPECT_EQ(office->getOfficeState(), 4);
    EXPECT_EQ(countSound(Office::kDeliveredSound), 1);
    EXPECT_FALSE(drawer->isOwned());
    EXPECT_TRUE(FurnitureDeliveryManager::sharedManager()->hasOrder(drawer)) << "still ordered until the tap";

    // Created before the tap so that it counts from the start of the placement. Event 39 is
    // expected once for each placed item, and only after the last card has landed.
    screen_test::EventCounter events{39};
    tapPopup();
    EXPECT_TRUE(popup->isClosed());
    EXPECT_TRUE(drawer->isOwned());
    EXPECT_TRUE(drawer->delivered);
    EXPECT_FALSE(FurnitureDeliveryManager::sharedManager()->hasOrder(drawer));
    EXPECT_TRUE(item(58)->unlocked) << "the drawer unlocks the next one";
    ASSERT_NE(Ability::findById(108), nullptr);
    EXPECT_TRUE(Ability::findById(108)->isVisible()) << "and a tool";
    EXPECT_TRUE(office->isPlacingItem());
    // The tap only queues the item. The package appears some frames later, which is why the queue
    // holds one entry here and is empty after the next half second.
    EXPECT_EQ(office->getPlacementQueue().size(), 1u);

    run(0.5f);
    EXPECT_TRUE(office->getPlacementQueue().empty());
    EXPECT_NE(office->getPackage(), nullptr) << "the van drives in";
    EXPECT_EQ(countSound(Office::kPackageSound), 1);
    EXPECT_EQ(countSound(Office::kPackageLandedSound), 0);
    // The wait is split from the half second before it so that the check for no landed card falls
    // between the package's arrival and the landing.
    run(0.67f + 0.7f);
    EXPECT_EQ(countSound(Office::kPackageLandedSound), 1) << "the card lands after its two curves";
    EXPECT_EQ(events.counts[39], 0);
    EXPECT_TRUE(office->isPlacingItem());
    run(0.9f);
    EXPECT_EQ(events.counts[39], 1) << "0.897 s after the last card";
    EXPECT_EQ(office->getPackage(), nullptr) << "the van has left";
    run(0.1f);
    EXPECT_FALSE(office->isPlacingItem());
    EXPECT_EQ(office->getOfficeState(), 10) << "at rest the drawer's new tool is announced";
    // The end of a placement queues the save action.
    ActionManager* actions = ActionManager::getInstance();
    // The length is taken just before the direct call and compared with itself plus one, so
    // actions that the delivery has already queued do not disturb the result.
    const int queued = actions->getQueueLength();
    office->onItemPlaced();
    EXPECT_EQ(actions->getQueueLength(), queued + 1);
}

TEST_F(OfficeDeliveries, DeliveriesEndingWhileBusyWaitAndComeFurnitureFirstThenThePackages)
{
    // The decoration is ordered first on purpose: the drawer must still be announced first, which
    // shows that the kind of item decides and not the sequence of the orders.
    SingleFurnitureItemDescription* vase = order(kVase);
    SingleFurnitureItemDescription* drawer = order(kDrawer);
    NewspaperArticleRegistry::sharedRegistry()->setNextArticle(1);
    Office* office = showOffice();
    auto* article = dynamic_cast<NewspaperArticlePopup*>(office->getCurrentPopup());
    ASSERT_NE(article, nullptr);
    // One step ends both orders, the drawer 5 s past its time and the vase exactly at zero, so
    // both reach the waiting queue while the article is open.
    now += 15;
    run(1.3f);
    EXPECT_EQ(office->getDeliveredQueue().size(), 2u) << "both wait while the article shows";
    EXPECT_EQ(countSound(Office::kDeliveredSound), 0);
    // The article cannot be closed right away. The 1.3 s above bring it to the point where close()
    // may be called.
    ASSERT_TRUE(article->isClosable());
    screen_test::EventCounter events{39};
    article->close();
    run(0.3f);
    ItemDeliveredPopup* first = announced(office);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getItem(), drawer) << "furniture before decorations";
    tapPopup();
    run(0.3f);
    ItemDeliveredPopup* second = announced(office);
    ASSERT_NE(second, nullptr) << "the next announcement before any package";
    EXPECT_EQ(second->getItem(), vase);
    EXPECT_EQ(countSound(Office::kPackageSound), 0);
    tapPopup();
    // The package starts only after the second tap, since an announcement that still waits goes
    // first. This wait reaches the landing of the first card, and the event count must still be
    // zero then.
    run(0.5f + 0.67f + 0.7f);
    EXPECT_EQ(countSound(Office::kPackageSound), 1) << "one van for both";
    EXPECT_EQ(countSound(Office::kPackageLandedSound), 1);
    EXPECT_EQ(events.counts[39], 0);
    // The second card comes from the same van, so the package sound stays at one while the landing
    // sound goes to two.
    run(0.84f + 0.7f);
    EXPECT_EQ(countSound(Office::kPackageLandedSound), 2);
    run(1.0f);
    EXPECT_EQ(events.counts[39], 2) << "both posted after the last card";
    EXPECT_FALSE(office->isPlacingItem());
    EXPECT_TRUE(vase->isOwned() && vase->delivered && drawer->isOwned() && drawer->delivered);
}

TEST_F(OfficeDeliveries, DeliveriesEndingUnderTheShopComeNewspaperFirstThenFurnitureThenDecorations)
{
    NewspaperManager* news = NewspaperManager::sharedManager();
    news->setTierUnlocked(1, true);
    // A known starting stack makes the finished newspaper delivery visible as a step from 2 to 3.
    news->stackSize = 2;
    SingleFurnitureItemDescription* vase = order(kVase);
    SingleFurnitureItemDescription* drawer = order(kDrawer);
    Office* office = showOffice();
    ShopScreen* shop = ShopScreen::create(office, false, 1, true);
    office->showPopup(shop);
    run(0.3f);
    // Far more than the 10 s and 15 s of the furniture, and enough to end the newspaper's
    // countdown as well. That makes three waiting deliveries, and the open shop keeps all of them
    // back.
    now += 600;
    frames(2);
    EXPECT_EQ(office->getDeliveredQueue().size(), 3u);
    EXPECT_EQ(countSound(Office::kDeliveredSound), 0);
    shop->close();
    run(0.3f);
    // The newspaper opens no announcement to tap, so its effect is read from the stack; the
    // furniture follows after a further wait.
    EXPECT_EQ(news->stackSize, 3) << "the newspaper first, booked without a tap";
    run(0.5f);
    ItemDeliveredPopup* first = announced(office);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getItem(), drawer);
    tapPopup();
    run(0.3f);
    ItemDeliveredPopup* second = announced(office);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getItem(), vase);
    EXPECT_EQ(office->getPackage(), nullptr) << "no package before the last announcement";
    tapPopup();
    run(0.6f);
    EXPECT_NE(office->getPackage(), nullptr);
    // TearDown does not reset the newspaper manager, so the test clears its own tier and stack. If
    // an assertion leaves early, the next SetUp does it.
    news->reset();
}

TEST_F(OfficeDeliveries, OrdersAndTheCandyDeliverySurviveASave)
{
    order(kFan);
    // Moves the start 5 s back so that the order time differs from the moment of ordering. A load
    // that simply restarted the delivery would then be noticed.
    FurnitureDeliveryManager::sharedManager()->setOrderTime(item(kFan), now - 5);
    CandiesInOfficeManager* candies = CandiesInOfficeManager::sharedManager();
    candies->enabled = true;
    candies->requestCandyDelivery();
    const int64_t requested = candies->requestTime;
    now += 100;
    candies->requestCandyDelivery();
    EXPECT_EQ(candies->requestTime, requested) << "a running delivery is not restarted";

    ProfileManager* profiles = ProfileManager::getInstance();
    profiles->saveCurrentProfile(false);
    // The orders and the candy state are wiped from memory between saving and loading, so whatever
    // is found afterwards must have come from the saved profile.
    FurnitureDeliveryManager::purge();
    candies->reset();
    profiles->switchProfile(0);
    FurnitureDeliveryManager* deliveries = FurnitureDeliveryManager::sharedManager();
    ASSERT_EQ(deliveries->getOrderCount(), 1);
    EXPECT_EQ(deliveries->getOrderedItem(0), item(kFan));
    EXPECT_EQ(deliveries->getOrderedItem(1), nullptr);
    // The 5 s set above plus the 100 s the clock moved since give 105. The order keeps its point
    // in time and does not start anew on loading.
    EXPECT_EQ(item(kFan)->getStartTime(), now - 105);
    EXPECT_TRUE(candies->enabled);
    EXPECT_EQ(candies->requestTime, requested);
}

TEST_F(OfficeDeliveries, APurgedManagerIsNoLongerToldOfItsOrdersCountdowns)
{
    SingleFurnitureItemDescription* fan = order(kFan);
    Office* office = showOffice();
    CountdownTimer* timer = CountdownTimerManager::sharedManager()->getTimer(fan);
    // Timers keep their listeners as ICountdownTimerListener pointers, so the manager is cast to
    // that base to compare the same address. After the purge the pointer serves only for the
    // comparison and is not followed.
    const auto* manager = static_cast<ICountdownTimerListener*>(FurnitureDeliveryManager::sharedManager());
    ASSERT_NE(std::find(timer->getListeners().begin(), timer->getListeners().end(), manager),
              timer->getListeners().end());
    FurnitureDeliveryManager::purge();
    EXPECT_EQ(std::find(timer->getListeners().begin(), timer->getListeners().end(), manager),
              timer->getListeners().end());
    EXPECT_EQ(office->getCurrentPopup(), nullptr);
}

TEST_F(OfficeDeliveries, RemovingAnOrderTakesEveryEntryOfTheItemAndOnlyThose)
{
    FurnitureDeliveryManager* deliveries = FurnitureDeliveryManager::sharedManager();
    // addOrder() does not merge repeated items: the fan is entered twice, with the vase between,
    // to show that removal takes both entries and leaves the one in the middle.
    deliveries->addOrder(item(kFan), 1);
    deliveries->addOrder(item(kVase), 2);
    deliveries->addOrder(item(kFan), 3);
    deliveries->setOrderTime(item(kFan), 7);
    // The third entry is the fan's second one, so a new time does not stop at the first match.
    EXPECT_EQ(deliveries->getOrders()[2].orderTime, 7);
    deliveries->removeOrder(item(kDrawer));
    EXPECT_EQ(deliveries->getOrderCount(), 3) << "an item that is not ordered changes nothing";
    EXPECT_FALSE(item(kDrawer)->isOwned());
    deliveries->removeOrder(item(kFan));
    ASSERT_EQ(deliveries->getOrderCount(), 1);
    EXPECT_EQ(deliveries->getOrderedItem(0), item(kVase));
    // Removing an existing order is also what makes the item owned. Its start time then reads -1
    // and it is no longer active, while the drawer above, which had no order, stayed unowned.
    EXPECT_TRUE(item(kFan)->isOwned());
    EXPECT_EQ(item(kFan)->getStartTime(), -1);
    EXPECT_FALSE(item(kFan)->isActive());
}

TEST_F(OfficeDeliveries, ABoostCostsACandyPerSixtySecondsLeftRoundedUp)
{
    ASSERT_EQ(TunableValues::secondsPerCandy(), 60);
    // With `whole` set the fraction of a second is dropped before dividing: 60.5 becomes 60 and
    // costs 1. Without it 60.5 / 60 is just over 1 and is rounded up to 2.
    struct Case {
        double remaining;
        bool whole;
        int price;
    } cases[] = {{61, true, 2}, {60, true, 1}, {1, true, 1}, {60.5, true, 1}, {60.5, false, 2}, {3600, true, 60}};
    for (const Case& c : cases)
        EXPECT_EQ(BoostDeliveryPopup::priceFor(c.remaining, c.whole), c.price) << c.remaining << " s";
}

TEST_F(OfficeDeliveries, NoSecondsPerCandyCountsAsOneInsteadOfDividingByZero)
{
    // After the reset the tunable is 0, which the popup replaces by 1, so each second costs a
    // candy and 61 s cost 61.
    TunableValues::reset();
    ASSERT_EQ(TunableValues::secondsPerCandy(), 0);
    EXPECT_EQ(BoostDeliveryPopup::secondsPerCandy(), 1);
    EXPECT_EQ(BoostDeliveryPopup::priceFor(61, true), 61);
}

TEST_F(OfficeDeliveries, ThePriceLabelChangesOnlyWithThePrice)
{
    SingleFurnitureItemDescription* fan = order(kFan);
    FurnitureDeliveryManager::sharedManager()->setOrderTime(fan, now - 20 + 61);  // 61 s left
    Office* office = showOffice();
    BoostDeliveryPopup* boost = BoostDeliveryPopup::create(office, fan);
    ASSERT_NE(boost, nullptr);
    // Added as a plain child and not through showPopup(), so the office does not manage it. It can
    // still be read after the countdown has ended, and the test removes it itself.
    office->addChild(boost, 5);
    EXPECT_EQ(boost->getPrice(), 2);
    EXPECT_STREQ(boost->getPriceLabel()->getString(), "2");
    // From 61 s to 60 s the price falls from 2 to 1. The 59 s step that follows stays within the
    // same candy, so the price holds until the countdown reaches zero.
    now += 1;
    frames(2);
    EXPECT_EQ(boost->getPrice(), 1) << "60 s left";
    EXPECT_STREQ(boost->getPriceLabel()->getString(), "1");
    now += 59;
    frames(2);
    EXPECT_EQ(boost->getPrice(), 1) << "1 s left";
    EXPECT_FALSE(boost->isFinished());
    now += 1;
    frames(2);
    EXPECT_TRUE(boost->isFinished());
    EXPECT_FALSE(boost->getPriceLabel()->isVisible());
    boost->removeFromParent(true);
}

TEST_F(OfficeDeliveries, APaidBoostOverTheShopFinishesTheDeliveryAndBringsTheShopBack)
{
    IOSWrapper::setUserDefaultBool("NOTIFICATION_TYPE_ORDER", true);
    SingleFurnitureItemDescription* fan = order(kFan);
    IOSWrapper::addNotification(kFan, 20, "NOTIFY_DELIVERY_TEXT", "NOTIFY_DELIVERY_BUTTON");
    // The fan's 20 s are less than one candy's 60 s, so the boost costs 1 and this is just enough.
    profile->setInt(ProfileValueSugar, 1);
    Office* office = showOffice();
    ShopScreen* shop = ShopScreen::create(office, false, 1, true);
    ASSERT_NE(shop, nullptr);
    office->showPopup(shop);
    EXPECT_EQ(office->getOfficeState(), 2);
    run(0.3f);

    BoostDeliveryPopup* boost = BoostDeliveryPopup::create(office, fan);
    ASSERT_NE(boost, nullptr);
    boost->retain();  // to see it gone
    office->showPopup(boost);
    EXPECT_EQ(office->getOfficeState(), 5);
    EXPECT_EQ(office->getCurrentPopup(), boost);
    EXPECT_EQ(office->getSuspendedPopup(), shop);
    run(0.3f);
    EXPECT_FALSE(shop->isVisible()) << "the shop is suspended";
    // Closing without paying must bring the suspended shop back too, so this is tried before the
    // paid boost.
    boost->close();
    EXPECT_EQ(office->getOfficeState(), 2);
    EXPECT_EQ(office->getCurrentPopup(), shop);
    EXPECT_TRUE(shop->isVisible());
    run(0.3f);
    EXPECT_EQ(boost->getParent(), nullptr);
    boost->release();

    // The first popup has left the scene, so the payment needs a new one.
    boost = BoostDeliveryPopup::create(office, fan);
    office->showPopup(boost);
    run(0.3f);
    ASSERT_EQ(boost->getPrice(), 1);
    boost->buy();
    EXPECT_EQ(candies(), 0) << "every candy may be spent";
    EXPECT_EQ(office->getOfficeState(), 2) << "the paid boost brings the shop back";
    EXPECT_EQ(office->getCurrentPopup(), shop);
    EXPECT_TRUE(shop->isVisible());
    EXPECT_FALSE(notificationPending(kFan));
    EXPECT_LE(CountdownTimerManager::sharedManager()->getTimer(fan)->getRemaining(), 0.0);
    run(0.3f);
    // Paying only ends the countdown. The delivery then takes the usual way: it waits while the
    // shop is open, and the item is not owned until its announcement is tapped.
    EXPECT_EQ(office->getDeliveredQueue().size(), 1u) << "announced once the shop closes";
    EXPECT_FALSE(fan->isOwned());
    shop->close();
    run(0.5f);
    ItemDeliveredPopup* popup = announced(office);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getItem(), fan);
}

TEST_F(OfficeDeliveries, ABoostWithoutEnoughCandyOnlyOffersThePurchaseAndADecorationKeepsItsNotification)
{
    SingleFurnitureItemDescription* vase = order(kVase);
    IOSWrapper::addNotification(kVase, 20, "NOTIFY_DELIVERY_TEXT", "NOTIFY_DELIVERY_BUTTON");
    profile->setInt(ProfileValueSugar, 0);
    Office* office = showOffice();
    BoostDeliveryPopup* boost = BoostDeliveryPopup::create(office, vase);
    ASSERT_NE(boost, nullptr);
    office->showPopup(boost);
    run(0.3f);
    boost->buy();
    EXPECT_EQ(candies(), 0);
    EXPECT_GT(CountdownTimerManager::sharedManager()->getTimer(vase)->getRemaining(), 0.0) << "nothing finished";
    EXPECT_NE(office->getCurrentPopup(), nullptr);
    EXPECT_NE(office->getCurrentPopup(), boost) << "the purchase path opens over it";

    profile->setInt(ProfileValueSugar, 5);
    BoostDeliveryPopup* second = BoostDeliveryPopup::create(office, vase);
    // Placed directly in the office because the purchase offer is still the current popup. The
    // vase has at most 15 s left, so 1 of the 5 candies is spent.
    office->addChild(second);
    second->buy();
    EXPECT_EQ(candies(), 4);
    EXPECT_TRUE(notificationPending(kVase)) << "decorations have no notification of their own to cancel";
}

TEST_F(OfficeDeliveries, AShopOverABoostClosesBoth)
{
    SingleFurnitureItemDescription* fan = order(kFan);
    Office* office = showOffice();
    ShopScreen* shop = ShopScreen::create(office, false, 1, true);
    office->showPopup(shop);
    run(0.3f);
    BoostDeliveryPopup* boost = BoostDeliveryPopup::create(office, fan);
    office->showPopup(boost);
    run(0.3f);
    // Both popups are kept alive past their removal so that their parents can be checked; the two
    // releases at the end balance this.
    shop->retain();
    boost->retain();
    ShopScreen* again = ShopScreen::create(office, false, 1, true);
    office->showPopup(again);
    EXPECT_EQ(office->getOfficeState(), 2);
    EXPECT_EQ(office->getCurrentPopup(), again);
    // Nothing stays suspended, so closing the new shop cannot bring back the old shop or the
    // boost.
    EXPECT_EQ(office->getSuspendedPopup(), nullptr);
    run(0.5f);
    EXPECT_EQ(shop->getParent(), nullptr);
    EXPECT_EQ(boost->getParent(), nullptr);
    shop->release();
    boost->release();
}

TEST_F(OfficeDeliveries, TheCandyDeliveryIsRequestedOnceWithItsNotification)
{
    IOSWrapper::setUserDefaultBool("NOTIFICATION_TYPE_SWEETS", true);
    CandiesInOfficeManager* candies = CandiesInOfficeManager::sharedManager();
    candies->enabled = true;
    // Being enabled is not enough: the delivery is active only once it has been requested, and
    // switching it off at the end makes it inactive again.
    EXPECT_FALSE(candies->isActive());
    candies->requestCandyDelivery();
    EXPECT_TRUE(candies->isActive());
    EXPECT_EQ(candies->getStartTime(), now);
    ASSERT_TRUE(notificationPending(-1));
    // The pending notification is taken away first. If the second request scheduled one again, it
    // would be found.
    host::notifications::LocalNotifications::standard().cancel(-1);
    candies->requestCandyDelivery();
    EXPECT_FALSE(notificationPending(-1)) << "a running delivery schedules nothing again";
    candies->enabled = false;
    EXPECT_FALSE(candies->isActive());
}

TEST_F(OfficeDeliveries, TheTimersListSortsByTimeLeftWithTheCandyRowBeforeTheFirstLongerItem)
{
    // The longer order is placed first, so the expected sequence can only come from sorting.
    SingleFurnitureItemDescription* vase = orderWithLeft(kVase, 3600);
    SingleFurnitureItemDescription* fan = orderWithLeft(kFan, 61);
    candyWithLeft(100);
    Office* office = showOffice();
    TimersPopup* popup = openTimers(office);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(office->getOfficeState(), 6);
    TimersList* list = popup->getList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->getItems().size(), 2u);
    EXPECT_EQ(list->getItems()[0], fan);
    EXPECT_EQ(list->getItems()[1], vase);
    // The fan's 61 s cost 2 and the vase's 3600 s cost 60. 62 x 0.8 is 49.6, and the fraction is
    // cut off, not rounded.
    EXPECT_EQ(TimersList::deliverAllPrice(list->getItems()), 49) << "(2 + 60) x 0.8";
    EXPECT_TRUE(list->getHasBoostAllRow());
    // The candy's 100 s lie between 61 and 3600, so it follows the fan. With the deliver-all row
    // on top the rows are 0 for all, 1 fan, 2 candy and 3 vase.
    EXPECT_EQ(list->getCandiesRowIndex(), 2);
    EXPECT_EQ(list->numberOfCells(list->getTable()), 4u);
    auto* all = dynamic_cast<BoostAllDeliveriesCell*>(list->rowAt(0));
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(all->getPrice(), 49);
    EXPECT_EQ(dynamic_cast<ShopItemCell*>(list->rowAt(1))->getItem(), fan);
    EXPECT_NE(dynamic_cast<CandiesDeliveryCell*>(list->rowAt(2)), nullptr);
    EXPECT_EQ(dynamic_cast<ShopItemCell*>(list->rowAt(3))->getItem(), vase);
}

TEST_F(OfficeDeliveries, TheCandyRowIsNeverAboveTheDeliverAllRow)
{
    orderWithLeft(kVase, 3600);
    orderWithLeft(kFan, 61);
    // With 10 s left the candy comes before both items, yet its row is 1 because row 0 is taken by
    // the deliver-all row.
    candyWithLeft(10);
    Office* office = showOffice();
    TimersList* list = openTimers(office)->getList();
    EXPECT_EQ(list->getCandiesRowIndex(), 1);
    EXPECT_NE(dynamic_cast<BoostAllDeliveriesCell*>(list->rowAt(0)), nullptr);
}

TEST_F(OfficeDeliveries, NoDeliverAllRowForOneItemOrANothingPrice)
{
    orderWithLeft(kFan, 3600);
    Office* office = showOffice();
    TimersList* list = openTimers(office)->getList();
    EXPECT_FALSE(list->getHasBoostAllRow()) << "one item, whatever its price";
    EXPECT_EQ(list->numberOfCells(list->getTable()), 1u);
    EXPECT_FALSE(list->getHasCandiesRow());

    // Two deliveries of a candy each: 1.6, so 1; once they end it falls to 0 and the row goes.
    FurnitureDeliveryManager::purge();
    SingleFurnitureItemDescription* fan = orderWithLeft(kFan, 1);
    SingleFurnitureItemDescription* vase = orderWithLeft(kVase, 1);
    // The office has already made a timer for the fan's earlier order with 3600 s. Reloading makes
    // the timers follow the new order times before the price is worked out.
    CountdownTimerManager::sharedManager()->getReloadedTimer(fan);
    CountdownTimerManager::sharedManager()->getReloadedTimer(vase);
    std::vector<IBuyableObject*> two{fan, vase};
    EXPECT_EQ(TimersList::deliverAllPrice(two), 1);
}

TEST_F(OfficeDeliveries, ADeliverAllRowWhosePriceFallsToNothingIsRebuiltAwayOnTheNextFrame)
{
    orderWithLeft(kFan, 1);
    orderWithLeft(kVase, 1);
    NewspaperArticleRegistry::sharedRegistry()->setNextArticle(-1);
    Office* office = showOffice();
    TimersList* list = openTimers(office)->getList();
    ASSERT_TRUE(list->getHasBoostAllRow());
    // Both countdowns reach zero, so the price falls from 1 to 0 while the popup is open. The list
    // must rebuild itself without being opened again, and the two item rows move up by one.
    now += 1;
    frames(3);
    EXPECT_FALSE(list->getHasBoostAllRow());
    EXPECT_EQ(list->numberOfCells(list->getTable()), 2u);
    EXPECT_NE(dynamic_cast<ShopItemCell*>(list->rowAt(0)), nullptr);
}

TEST_F(OfficeDeliveries, AFurnitureRowOpensItsBoostOverTheListAndAPaymentBringsTheListBack)
{
    SingleFurnitureItemDescription* fan = orderWithLeft(kFan, 61);
    orderWithLeft(kVase, 3600);
    profile->setInt(ProfileValueSugar, 10);
    Office* office = showOffice();
    TimersPopup* popup = openTimers(office);
    TimersList* list = popup->getList();
    // Row 0 is the deliver-all row, and the fan has less time left than the vase, so it is in row
    // 1. Its 61 s cost 2 of the 10 candies.
    touchRow(list, 1, CCPoint2D(10, 10));
    auto* boost = dynamic_cast<BoostDeliveryPopup*>(office->getCurrentPopup());
    ASSERT_NE(boost, nullptr);
    EXPECT_EQ(boost->getItem(), fan);
    EXPECT_EQ(office->getOfficeState(), 5);
    EXPECT_EQ(office->getSuspendedPopup(), popup);
    run(0.3f);
    boost->buy();
    EXPECT_EQ(candies(), 8);
    EXPECT_EQ(office->getOfficeState(), 6);
    EXPECT_EQ(office->getCurrentPopup(), popup);
    EXPECT_TRUE(popup->isVisible());
}

TEST_F(OfficeDeliveries, DeliverAllPaysTheDiscountedSumFinishesEveryItemAndCancelsTheirNotifications)
{
    SingleFurnitureItemDescription* fan = order(kFan);
    SingleFurnitureItemDescription* vase = order(kVase);
    IOSWrapper::addNotification(kFan, 20, "NOTIFY_DELIVERY_TEXT", "NOTIFY_DELIVERY_BUTTON");
    profile->setInt(ProfileValueSugar, 0);
    Office* office = showOffice();
    TimersPopup* popup = openTimers(office);
    TimersList* list = popup->getList();
    auto* all = dynamic_cast<BoostAllDeliveriesCell*>(list->rowAt(0));
    ASSERT_NE(all, nullptr);
    // The touch is given in the table's coordinates, so the button's place within the row is added
    // to the row's own position. The point is kept and used for both attempts.
    const CCPoint2D onButton = all->getPosition() + all->getButton()->getPosition();
    ASSERT_EQ(all->getPrice(), 1) << "(1 + 1) x 0.8";
    const int taps = countSound(63);
    touchRow(list, 0, onButton);
    EXPECT_EQ(candies(), 0) << "one short: nothing is paid";
    EXPECT_GT(CountdownTimerManager::sharedManager()->getTimer(fan)->getRemaining(), 0.0);

    EXPECT_EQ(countSound(63), taps + 1);
    OfficePopup* offer = office->getCurrentPopup();
    ASSERT_NE(offer, popup) << "the purchase offer";
    auto* confirm = dynamic_cast<InAppConfirmationPopup*>(offer);
    ASSERT_NE(confirm, nullptr);
    confirm->decline();  // only its buttons end it
    run(0.5f);
    ASSERT_EQ(office->getCurrentPopup(), popup);
    EXPECT_EQ(office->getOfficeState(), 6) << "the list is back and the office busy with it";
    // Exactly the price, so the same touch now goes through and leaves no candy.
    profile->setInt(ProfileValueSugar, 1);
    touchRow(list, 0, onButton);
    EXPECT_EQ(candies(), 0);
    EXPECT_LE(CountdownTimerManager::sharedManager()->getTimer(fan)->getRemaining(), 0.0);
    EXPECT_LE(CountdownTimerManager::sharedManager()->getTimer(vase)->getRemaining(), 0.0);
    EXPECT_FALSE(notificationPending(kFan));
    EXPECT_NE(office->getCurrentPopup(), popup) << "the list closes";
    run(1.0f);
    ItemDeliveredPopup* first = announced(office);
    ASSERT_NE(first, nullptr);
    // Both items finish at once, and again the furniture is announced before the decoration.
    EXPECT_EQ(first->getItem(), fan);
}

TEST_F(OfficeDeliveries, TheTimerButtonShowsOnceTheWindowIsOwnedAndDimsWhileNothingComes)
{
    Office* office = showOffice();
    ASSERT_NE(office->getTimerButton(), nullptr);
    EXPECT_FALSE(office->getTimerButton()->isVisible());

    // This item is the window that the button depends on. The office is built anew after each
    // change, and the button is fetched again because the old one belongs to the earlier office.
    item(45)->setOwned(true);
    office = showOffice();
    TimerButton* button = office->getTimerButton();
    EXPECT_TRUE(button->isVisible());
    EXPECT_FALSE(button->enabled);
    EXPECT_EQ(button->getIcon()->getOpacity(), 125);

    orderWithLeft(kFan, 100);
    office = showOffice();
    button = office->getTimerButton();
    EXPECT_TRUE(button->enabled);
    EXPECT_EQ(button->getIcon()->getOpacity(), 255);
    const CCPoint2D at = button->getPosition();
    tap(at.x, at.y);
    EXPECT_NE(dynamic_cast<TimersPopup*>(office->getCurrentPopup()), nullptr);
    EXPECT_EQ(office->getOfficeState(), 6);
    EXPECT_EQ(countSound(99), 1);
}

TEST_F(OfficeDeliveries, TheCandyDeliveryUnlockMakesItsFirstDeliveryDueAtOnce)
{
    Office* office = showOffice();
    // Taken before the unlock, so the extra ticker shows that the running office picks up the
    // candy delivery without being rebuilt.
    const size_t tickers = office->getCountdownTickers().size();
    UnlockOfficeCandiesDeliveryAction unlock;
    unlock.setNumericParam(1);
    unlock.execute();
    CandiesInOfficeManager* candies = CandiesInOfficeManager::sharedManager();
    EXPECT_TRUE(candies->isActive());
    frames(2);
    EXPECT_EQ(office->getCountdownTickers().size(), tickers + 1) << "the office ticks the candy's countdown";
    EXPECT_LE(CountdownTimerManager::sharedManager()->getTimer(candies)->getRemaining(), 0.0);
    EXPECT_EQ(office->getCurrentPopup(), nullptr) << "the candy is collected through its own button";
    const int64_t due = candies->requestTime;
    unlock.execute();
    // An equal or an earlier request time is accepted. What must not happen is a later one, which
    // would make the player wait again for a candy that is already due.
    EXPECT_LE(candies->requestTime, due) << "a second unlock does not restart the countdown";
}
