// The promotional offer over the demo content and the store stand-in's catalogue: the popup's seven modes, its
// saving and buy button, the purchase it starts, and the office's series of offers and what their close leaves.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/CCDirector.h"
#include "engine/core/CCTouch.h"
#include "engine/render/CCSprite.h"
#include "game/frontend/TutorialManager.h"
#include "game/foundation/ProfileManager.h"
#include "game/office/CountdownTimerManager.h"
#include "game/office/FurnitureDeliveryManager.h"
#include "game/office/InAppFrame.h"
#include "game/office/Office.h"
#include "game/shop/InAppPromoPopup.h"
#include "game/shop/InAppPurchaseObject.h"
#include "host/store/Store.h"
#include "platform/IOSWrapper.h"
#include "tests/game/ui/ScreenFixture.h"

using namespace engine;

namespace {

// Runs the popup two ways: created directly on a bare test screen to read its mode, offer and
// saving, and through the office's showPromo, which picks the mode and owns the flow until the
// offer closes. The office path needs the store's product list first, so tests call loadProducts
// before showPromo unless they check its absence. Progress is kept in the profile's lastSeenPromo
// and hasBoughtPromo, which tests set beforehand and read back after a close or a purchase.
// Analytics arrive through a plain function, so they collect in this namespace-scope vector, which
// outlives a test and is emptied in SetUp.
std::vector<SentAnalyticsRecord> g_records;
void keepRecord(const SentAnalyticsRecord& record) { g_records.push_back(record); }

class InAppPromoPopupTest : public screen_test::ScreenTest {
protected:
    // The base fixture comes first because the transactions file is placed under its data path.
    // The store is reset before it is pointed at its files, and the observer goes in after the
    // analytics session has begun, so only records sent from then on are collected.
    void SetUp() override
    {
        ScreenTest::SetUp();
        CCSpriteFrameCache::instance()->addFramesFromFile("ipad/gfx_animations.plist");
        // With the tutorial left on, its script would take over the office as soon as it is
        // entered.
        TutorialManager::sharedManager()->skip = true;
        IOSWrapper::resetStoreForTests();
        host::store::Store::useFiles(det::test::sourceDir() + "/content/host/store_catalogue.txt",
                                     data.path() + "/store_transactions.txt");
        g_records.clear();
        IOSWrapper::beginAnalyticsSession();
        IOSWrapper::setAnalyticsObserver(keepRecord);
    }
    // The observer is taken away first, so nothing sent while the screens are torn down lands in
    // g_records.
    void TearDown() override
    {
        IOSWrapper::setAnalyticsObserver(nullptr);
        IOSWrapper::resetStoreForTests();
        FurnitureDeliveryManager::purge();
        ScreenTest::TearDown();
        CountdownTimerManager::purge();
    }
    // The store's answer to the product list, at these prices for the offers of the kinds (others at 0.99).
    void loadProducts(std::initializer_list<std::pair<int, double>> prices = {})
    {
        std::vector<host::store::Product> products;
        // Starting from the ids the wrapper asks for gives every one of them an answer. A price
        // for an offer that does not exist, or whose id is not in that list, is passed over
        // silently.
        for (const std::string& id : IOSWrapper::storeProductIds()) {
            host::store::Product product{id, id, 0.99, true};
            for (const auto& [kind, price] : prices)
                if (InAppPurchaseObject* offer = ProfileManager::getInstance()->getInAppProduct(kind))
                    if (offer->productId == id)
                        product.price = price;
            products.push_back(product);
        }
        // The answer is handed straight to the wrapper, so prices are in place when this returns
        // and no frames have to run.
        IOSWrapper::onProductsLoaded(true, products);
    }
    Office* openOffice()
    {
        Office* office = Office::create(Office::kModePlain, nullptr, false);
        show(office);
        frames(5);
        return office;
    }
    // Takes a point in GL space, measured from the bottom, while a touch is measured from the top;
    // in a window 768 high, y 100 becomes 668. The touch is autoreleased, so make a new one for
    // each call instead of keeping it across frames.
    static CCTouch* touchAt(const CCPoint2D& p)
    {
        auto* touch = new CCTouch();
        touch->autorelease();
        touch->setTouchPoint(0, p.x, CCDirector::instance()->getWinSize().height - p.y);
        return touch;
    }
    // A touch on the centre of the buy button.
    static CCTouch* onBuyButton(InAppPromoPopup* popup)
    {
        // A node's position is in its parent's space, so the parent does the conversion; asking
        // the button itself would add its offset twice.
        CCSprite* button = popup->getBuyButton();
        return touchAt(button->getParent()->localToWorld(button->getPosition()));
    }
    // Counts over everything gathered since SetUp, not since the last call, which matters in tests
    // that loop.
    int recordsOfType(int type) const
    {
        int n = 0;
        for (const SentAnalyticsRecord& r : g_records)
            n += r.type == type;
        return n;
    }
};

// The popups are created but never shown: kind, offer and row count are settled by create alone.
// The kind is the mode plus 16, so mode 1 gives 17 and mode 7 gives 23, and only modes 4 and 5
// compare against two regular offers.
TEST_F(InAppPromoPopupTest, EachModeOffersItsKindAgainstItsRegularOffers)
{
    loadProducts();
    screen_test::TestScreen* screen = show(screen_test::TestScreen::create());
    struct Mode {
        int mode, kind, rows;
    };
    for (const Mode& m : {Mode{1, 17, 1}, Mode{2, 18, 1}, Mode{3, 19, 1}, Mode{4, 20, 2}, Mode{5, 21, 2},
                          Mode{6, 22, 1}, Mode{7, 23, 1}}) {
        InAppPromoPopup* popup = InAppPromoPopup::create(screen, m.mode);
        ASSERT_NE(popup, nullptr) << m.mode;
        EXPECT_EQ(popup->getPromoKind(), m.kind) << m.mode;
        EXPECT_EQ(popup->getPromoOffer()->kind, m.kind);
        EXPECT_EQ(popup->getRowCount(), m.rows) << m.mode;
        EXPECT_EQ(popup->getPopupType(), OfficePopupInAppPromo);
    }
    // 0 and 8 are the neighbours of the valid range 1 to 7; create answers null for them instead
    // of falling back to some mode.
    EXPECT_EQ(InAppPromoPopup::create(screen, 0), nullptr);
    EXPECT_EQ(InAppPromoPopup::create(screen, 8), nullptr);
}

TEST_F(InAppPromoPopupTest, TheLastOfferEndsTheSeriesAsSoonAsItIsBuilt)
{
    loadProducts();
    screen_test::TestScreen* screen = show(screen_test::TestScreen::create());
    // Starting from 4 shows that create itself writes the 8, the value that stands for a finished
    // series; no close or purchase is involved.
    profile->lastSeenPromo = 4;
    ASSERT_NE(InAppPromoPopup::create(screen, 4), nullptr);
    EXPECT_EQ(profile->lastSeenPromo, 8);
}

TEST_F(InAppPromoPopupTest, TheSavingIsWhatTheRegularOffersCostMoreInTheStoresCurrency)
{
    loadProducts({{4, 2.99}, {5, 1.99}, {21, 3.99}, {1, 0.99}, {20, 1.49}, {3, 4.99}, {17, 0.99}});
    screen_test::TestScreen* screen = show(screen_test::TestScreen::create());
    // Two regular offers against the bundle: 2.99 + 1.99 - 3.99 = 0.99.
    EXPECT_EQ(InAppPromoPopup::create(screen, 5)->getSavingText(), "Save $0.99");
    // Both regular offers cost 0.99 here, one by the list above and one by default: 1.98 - 1.49 =
    // 0.49.
    EXPECT_EQ(InAppPromoPopup::create(screen, 4)->getSavingText(), "Save $0.49");
    // One regular offer, kind 3: 4.99 - 0.99 = 4.00, written with both decimals.
    EXPECT_EQ(InAppPromoPopup::create(screen, 1)->getSavingText(), "Save $4.00");
}

TEST_F(InAppPromoPopupTest, BuyingStartsOnePurchaseAndTheHiddenPopupTakesNoSecondTap)
{
    loadProducts();
    Office* office = openOffice();
    ASSERT_TRUE(office->showPromo());
    InAppPromoPopup* popup = office->getPromoPopup();
    ASSERT_NE(popup, nullptr);
    frames(10);
    EXPECT_EQ(office->getOfficeState(), Office::kStatePromo);
    // The purchase starts on touchBegan; no touchEnded is needed.
    EXPECT_TRUE(popup->touchBegan(onBuyButton(popup), nullptr));
    InAppFrame* frame = IOSWrapper::getPendingFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(office->getCurrentPopup(), frame);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_FALSE(popup->isTouchEnabled());
    // Called directly, past the touch dispatcher, so being disabled there is not enough: the popup
    // itself has to refuse while a purchase is pending.
    popup->touchBegan(onBuyButton(popup), nullptr);
    EXPECT_EQ(IOSWrapper::getPendingFrame(), frame) << "no second purchase";
}

TEST_F(InAppPromoPopupTest, BackLeavesTheOfferOpenAndItsCloseItemKeepsTheSeriesMoving)
{
    loadProducts();
    Office* office = openOffice();
    // The next mode is one past the last seen, so 1 leads to mode 2, and closing that offer leaves
    // 2 in the profile.
    profile->lastSeenPromo = 1;
    ASSERT_TRUE(office->showPromo());
    InAppPromoPopup* popup = office->getPromoPopup();
    EXPECT_EQ(popup->getMode(), 2);
    frames(10);
    // Neither the back action nor a plain close may dismiss the offer; only its close item does.
    popup->onBack();
    popup->close();
    frames(10);
    EXPECT_EQ(office->getCurrentPopup(), popup);
    popup->onCloseItem(nullptr);
    frames(10);
    EXPECT_EQ(office->getOfficeState(), 0);
    EXPECT_EQ(office->getPromoPopup(), nullptr);
    EXPECT_EQ(office->getCurrentPopup(), nullptr);
    EXPECT_EQ(profile->lastSeenPromo, 2);
}

// Both outcomes run in one test with a fresh office each. A failed purchase leaves lastSeenPromo
// at 0, unlike the close item, which moves it on even though nothing was bought.
TEST_F(InAppPromoPopupTest, AnOfferBoughtIsRecordedAndOneNotBoughtLeavesTheSeriesWhereItWas)
{
    for (bool success : {true, false}) {
        loadProducts();
        Office* office = openOffice();
        profile->hasBoughtPromo = false;
        profile->lastSeenPromo = 0;
        ASSERT_TRUE(office->showPromo());
        frames(10);
        InAppPromoPopup* popup = office->getPromoPopup();
        popup->buy();
        InAppFrame* frame = IOSWrapper::getPendingFrame();
        ASSERT_NE(frame, nullptr);
        frames(5);
        // Stands in for the store's answer. The frame stays up showing the result until it is
        // touched, and that touch is what closes the offer.
        frame->setState(success ? InAppFrameSuccess : InAppFrameError, "", "");
        frame->touchBegan(touchAt(CCPoint2D(512, 384)), nullptr);
        frames(10);
        EXPECT_EQ(office->getOfficeState(), 0) << success;
        EXPECT_EQ(office->getPromoPopup(), nullptr);
        EXPECT_EQ(profile->hasBoughtPromo, success);
        EXPECT_EQ(profile->lastSeenPromo, success ? 1 : 0);
        // The records are not cleared between the passes: the success adds one and the failure
        // must add none, so the count is 1 both times.
        EXPECT_EQ(recordsOfType(37), 1) << "only the purchase is logged";
    }
}

TEST_F(InAppPromoPopupTest, TheSeriesRunsOneToFourThenAfterAPurchaseOffersWhatIsStillForSale)
{
    Office* office = openOffice();
    EXPECT_FALSE(office->showPromo()) << "not before the store's products are known";
    loadProducts();
    struct Step {
        bool bought;
        int lastSeen;
        bool truck, newspapers;
        int mode; // 0: none shown
        int lastSeenAfter;
    };
    // Without a purchase the last seen offer decides: 0 to 3 lead to modes 1 to 4, and mode 4
    // writes 8, not 4. After a purchase lastSeen is ignored and stock decides: both offers give 5,
    // only the truck 6, only the newspapers 7, neither none. Those last four rows all end at 8,
    // even the one that shows nothing.
    const Step steps[] = {
        {false, 0, true, true, 1, 1}, {false, 1, true, true, 2, 2}, {false, 2, true, true, 3, 3},
        {false, 3, true, true, 4, 8}, {true, 2, true, true, 5, 8}, {true, 2, true, false, 6, 8},
        {true, 2, false, true, 7, 8}, {true, 2, false, false, 0, 8},
    };
    ProfileManager* manager = ProfileManager::getInstance();
    for (const Step& s : steps) {
        profile->hasBoughtPromo = s.bought;
        profile->lastSeenPromo = s.lastSeen;
        manager->getInAppProduct(4)->available = s.truck;
        manager->getInAppProduct(5)->available = s.newspapers;
        EXPECT_EQ(office->showPromo(), s.mode != 0) << s.mode;
        if (s.mode != 0) {
            EXPECT_EQ(office->getPromoPopup()->getMode(), s.mode);
            // Each offer is closed before the next step, so every step finds the office idle.
            office->getPromoPopup()->onCloseItem(nullptr);
            frames(10);
        }
        EXPECT_EQ(profile->lastSeenPromo, s.lastSeenAfter) << s.mode;
    }
}

// isPromoDue is more than a question: the first call on an ended series rewinds lastSeenPromo,
// forgets the purchase and sets hadSecondPromo. That flag stops a second rewind, although the
// answer is false both times.
TEST_F(InAppPromoPopupTest, WithoutACaseNoOfferIsDueAndAnOldEndedSeriesStartsAgainOnce)
{
    Office* office = openOffice();
    profile->hadSecondPromo = false;
    profile->lastSeenPromo = 8;
    profile->hasBoughtPromo = true;
    EXPECT_FALSE(office->isPromoDue());
    EXPECT_TRUE(profile->hadSecondPromo);
    EXPECT_EQ(profile->lastSeenPromo, 0);
    EXPECT_FALSE(profile->hasBoughtPromo);
    profile->lastSeenPromo = 8;
    EXPECT_FALSE(office->isPromoDue());
    EXPECT_EQ(profile->lastSeenPromo, 8) << "only once";
}

// The bundle: the truck and the newspapers in two rows, the bundle line over the saving, the button below, all
// inside the taller frame (486 x 530 at the window's centre, rows of GL pixels from the bottom).
TEST_F(InAppPromoPopupTest, TheBundleShowsBothOffersInTwoRowsAboveItsButton)
{
    loadProducts({{4, 2.99}, {5, 1.99}, {21, 3.99}});
    screen_test::TestScreen* screen = show(screen_test::TestScreen::create());
    InAppPromoPopup* popup = InAppPromoPopup::create(screen, 5);
    ASSERT_NE(popup, nullptr);
    screen->showAsCurrentPopup(popup, screen->popupZ());
    frames(20);
    // Counts pixels within the tolerance of a colour. The upper bounds are exclusive and y counts
    // from the bottom, like the world positions used below.
    auto countNear = [](int x0, int x1, int y0, int y1, const det::test::Rgba& colour, int tolerance) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += det::test::near(s_gl->glPixelAt(x, y), colour, tolerance) ? 1 : 0;
        return n;
    };
    const CCSprite* button = popup->getBuyButton();
    const CCPoint2D b = button->getParent()->localToWorld(button->getPosition());
    // The window is 200 by 30, or 6000 pixels; a quarter of them in the button's green is enough,
    // which leaves room for its label.
    EXPECT_GT(countNear(static_cast<int>(b.x) - 100, static_cast<int>(b.x) + 100, static_cast<int>(b.y) - 15,
                        static_cast<int>(b.y) + 15, det::test::Rgba{46, 120, 44, 255}, 30),
              1500);
    // The frame is 530 high around y 384, so its lower edge is at 384 - 265 = 119.
    EXPECT_GT(b.y, 384 - 265) << "the button stays inside the frame";
    // The saving and the bundle line, red on the paper, above the button.
    EXPECT_GT(countNear(300, 724, static_cast<int>(b.y) + 30, static_cast<int>(b.y) + 110, det::test::Rgba{167, 23, 25, 255}, 40),
              150);
    EXPECT_EQ(popup->getSavingText(), "Save $0.99");
}

} // namespace
