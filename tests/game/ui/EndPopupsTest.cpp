// The popups that end a minigame's play: the buy-more-moves offer and the final solution's verdict.
#include "engine/render/CCSprite.h"
#include "game/foundation/Case.h"
#include "game/foundation/TunableValues.h"
#include "game/ui/BuyMoreMovesPopup.h"
#include "game/ui/FinalSolutionPopup.h"
#include "game/ui/MinigameScene.h"
#include "platform/IOSWrapper.h"
#include "tests/game/ui/ScreenFixture.h"

#include <gtest/gtest.h>

using namespace screen_test;
using engine::CCPoint2D;

namespace {

// The unnamed namespace keeps this list and keepRecord apart from those of the same name in
// ChallengesSummaryPopupTest.cpp, should both end up in one program.
std::vector<SentAnalyticsRecord> sentRecords;

void keepRecord(const SentAnalyticsRecord& record)
{
    sentRecords.push_back(record);
}

// A minigame scene that counts what the end popups tell it.
class ProbeMinigame : public MinigameScene {
public:
    // init runs on the finished object, not inside a constructor, so virtual calls made from it
    // reach the overrides below.
    static ProbeMinigame* create(int type, Case* caseRecord)
    {
        auto* scene = new ProbeMinigame(type, caseRecord);
        return finishCreate(scene, scene->init());
    }
    // The overrides only take notes and do not call the base class, so nothing MinigameScene does
    // on these calls runs here, and the tests see the popup's side alone.
    void onExtraMovesBought(engine::CCNode*, int amount) override { bought.push_back(amount); }
    void onBuyMoreMovesClosed() override { ++movesClosed; }
    void onSolved() override { ++solved; }

    // A list rather than a counter: one comparison then checks both the amount and that it was
    // reported exactly once.
    std::vector<int> bought;
    int movesClosed = 0;
    int solved = 0;

private:
    ProbeMinigame(int type, Case* caseRecord) : MinigameScene(type, caseRecord) {}
};

class EndPopupsTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        sentRecords.clear();
        IOSWrapper::resetAnalyticsSession();
        IOSWrapper::beginAnalyticsSession();
        IOSWrapper::setAnalyticsObserver(keepRecord);
        // The line-up's sheet (the photo cards) stays loaded with the menus'.
        engine::CCSpriteFrameCache::instance()->addFramesFromFile("ipad/gfx_suspects.plist");
    }
    void TearDown() override
    {
        IOSWrapper::setAnalyticsObserver(nullptr);
        IOSWrapper::resetAnalyticsSession();
        ScreenTest::TearDown();
    }
    ProbeMinigame* start(int type) { return show(ProbeMinigame::create(type, Case::getCase(6))); }
    // Shown as the owners show it: current popup over the top bar, the scene's touch off.
    template <class Popup>
    Popup* present(MinigameScene* scene, Popup* popup)
    {
        scene->showPopup(popup);
        // The offer has had six frames on screen before a test acts on it. The verdict tests call
        // showPopup themselves, since they start reveal at once and count their frames from there.
        frames(6);
        return popup;
    }
};

} // namespace

TEST_F(EndPopupsTest, TheMovesOfferExistsOnlyForTheBoardAndTheRoomSearchAndPricesItsOffers)
{
    // With a factor of 0 every offer would cost 0, and the price check below could not tell the
    // offers apart.
    ASSERT_GT(TunableValues::movesCandyFactor(), 0);
    for (int type : {MinigameTypeCity, MinigameTypeSuspects}) {
        ProbeMinigame* scene = start(type);
        EXPECT_EQ(BuyMoreMovesPopup::create(scene, 1), nullptr) << type;
    }
    ProbeMinigame* board = start(MinigameTypeBoard);
    for (int offer : {1, 2, 3}) {
        BuyMoreMovesPopup* popup = BuyMoreMovesPopup::create(board, offer);
        ASSERT_NE(popup, nullptr);
        // On the board the price grows with the offer number, so the third offer costs three times
        // the first, while the number of moves stays the same.
        EXPECT_EQ(popup->getPrice(), TunableValues::movesCandyFactor() * offer);
        EXPECT_EQ(popup->getAmount(), TunableValues::boughtMoves());
    }
    ProbeMinigame* room = start(MinigameTypeRoom);
    for (int offer : {1, 2}) {
        BuyMoreMovesPopup* popup = BuyMoreMovesPopup::create(room, offer);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->getPrice(), TunableValues::searchTimeCandyPrice()) << "the search's price does not rise";
        EXPECT_EQ(popup->getAmount(), TunableValues::boughtSearchTime());
    }
}

TEST_F(EndPopupsTest, BuyingWithExactlyThePricePaysOnceTellsTheSceneAndClosesOnce)
{
    ProbeMinigame* scene = start(MinigameTypeBoard);
    BuyMoreMovesPopup* popup = present(scene, BuyMoreMovesPopup::create(scene, 2));
    EXPECT_EQ(popup->getTouchPriority(), BuyMoreMovesPopup::kTouchPriority);
    const int spentBefore = scene->getCase()->candiesSpentOnMoreMoves;
    // Exactly the price is the edge case: it has to be enough and leaves 0. A comparison that
    // asked for more than the price would fail here.
    profile->setInt(ProfileValueSugar, popup->getPrice());
    sounds.clear();
    // Needed because the popup is asked for its parent after it has left the scene.
    popup->retain();
    popup->onBuy(nullptr);
    // By now the balance is 0, so this call must not be taken for a player short of candy; it has
    // to be ignored because the popup is closing.
    popup->onBuy(nullptr);  // a second tap while it closes
    popup->close();
    EXPECT_EQ(profile->getInt(ProfileValueSugar), 0);
    EXPECT_EQ(scene->getCase()->candiesSpentOnMoreMoves, spentBefore + popup->getPrice());
    EXPECT_EQ(scene->bought, std::vector<int>{popup->getAmount()});
    EXPECT_EQ(countSound(BuyMoreMovesPopup::kBuySound), 1);
    // Fatal on a wrong count, since the next line reads the first record.
    ASSERT_EQ(sentRecords.size(), 1u);
    EXPECT_EQ(sentRecords[0].name, "Buy extra moves puzzles");
    frames(12);
    // Two onBuy calls and one close still make a single closing, reported only when the popup has
    // gone.
    EXPECT_EQ(scene->movesClosed, 1);
    EXPECT_EQ(popup->getParent(), nullptr);
    EXPECT_EQ(scene->getCurrentPopup(), nullptr);
    popup->release();
}

TEST_F(EndPopupsTest, ShortOfCandyTheShopCoversTheOfferWhichStaysAndDecliningJustCloses)
{
    ProbeMinigame* scene = start(MinigameTypeRoom);
    BuyMoreMovesPopup* popup = present(scene, BuyMoreMovesPopup::create(scene, 1));
    // The next line sets the balance to one less than the price, which would be negative if the
    // price were 0.
    ASSERT_GT(popup->getPrice(), 0);
    profile->setInt(ProfileValueSugar, popup->getPrice() - 1);
    popup->onBuy(nullptr);
    frames(6);
    EXPECT_EQ(profile->getInt(ProfileValueSugar), popup->getPrice() - 1) << "never below what the player has";
    EXPECT_TRUE(scene->bought.empty());
    // The shop has taken over as current popup, but the offer is only suspended: it is still a
    // child of the scene, so the player can come back to it.
    EXPECT_NE(scene->getCurrentPopup(), popup);
    EXPECT_EQ(scene->getSuspendedPopup(), popup);
    EXPECT_EQ(popup->getParent(), scene);

    // Declining is tried on a scene of its own, as the first one still has the suspended offer.
    ProbeMinigame* other = start(MinigameTypeBoard);
    BuyMoreMovesPopup* offer = present(other, BuyMoreMovesPopup::create(other, 1));
    sounds.clear();
    offer->onDecline(nullptr);
    offer->onDecline(nullptr);
    frames(12);
    EXPECT_EQ(countSound(BuyMoreMovesPopup::kDeclineSound), 1);
    EXPECT_TRUE(other->bought.empty());
    EXPECT_EQ(other->movesClosed, 1);
    // Covers both halves: neither the attempt that was one candy short nor the declined offer
    // counts as a purchase.
    EXPECT_TRUE(sentRecords.empty());
}

TEST_F(EndPopupsTest, NoTapPassesTheMovesOffer)
{
    ProbeMinigame* scene = start(MinigameTypeBoard);
    present(scene, BuyMoreMovesPopup::create(scene, 1));
    // The top bar's pause button is served before the screens' popups; not before this one.
    ASSERT_TRUE(TopBar::isMenuEnabled());
    // The menu was just checked to be enabled; with the button off, a tap without effect would
    // prove nothing about the popup.
    const CCPoint2D pause = TopBar::getPauseButtonPosition();
    tap(pause.x, pause.y);
    frames(6);
    EXPECT_FALSE(TopBar::isOptionsOpen());
    // The offer is still the current popup, so the tap did not close it either.
    EXPECT_EQ(scene->getCurrentPopup()->getPopupType(), OfficePopupBuyMoreMoves);
}

TEST_F(EndPopupsTest, TheVerdictTurnsAfterItsFlashAndOnlyThenATapClosesIt)
{
    struct Answer {
        bool correct;
        engine::CCColorRGB8 tint;
        bool mirrored;
        int sound;
    };
    // A right and a wrong answer differ in tint, orientation and sound. The wrong one is flipped
    // on both axes, which is the same as turning the picture by half a circle.
    for (const Answer& answer : {Answer{true, FinalSolutionPhotoNode::kRightTint, false, 26},
                                 Answer{false, FinalSolutionPhotoNode::kWrongTint, true, 98}}) {
        ProbeMinigame* scene = start(MinigameTypeCity);
        engine::CCSprite* photo = engine::CCSprite::createFromFrameName("photo_back.png");
        FinalSolutionPopup* popup =
            FinalSolutionPopup::create(scene, photo, answer.correct, CCPoint2D(512, 384), false, nullptr, {});
        ASSERT_NE(popup, nullptr);
        scene->showPopup(popup);
        popup->reveal();
        // Emptied after reveal, so the count further down covers only what plays from here on, the
        // verdict's sound among it.
        sounds.clear();
        FinalSolutionPhotoNode* card = popup->getCard();
        engine::CCSprite* verdict = card->getVerdict();
        ASSERT_NE(verdict, nullptr);
        EXPECT_EQ(verdict->getColor().r, answer.tint.r);
        EXPECT_EQ(verdict->getColor().g, answer.tint.g);
        EXPECT_EQ(verdict->getColor().b, answer.tint.b);
        EXPECT_EQ(verdict->isFlipX(), answer.mirrored);
        EXPECT_EQ(verdict->isFlipY(), answer.mirrored);
        // The verdict is already tinted and flipped but stays hidden until the card has turned.
        EXPECT_FALSE(verdict->isVisible());
        // Taps during the flash and the turn (1.7 s) are swallowed.
        for (int i = 0; i < 5; ++i) {
            // Five taps with nine frames after each make 45 frames, still short of the turn's end.
            // The 15 that follow bring it to 60, which is past it, so both sides of the 1.7 s are
            // checked.
            tap(512, 384);
            frames(9);
        }
        EXPECT_FALSE(popup->isTurned());
        EXPECT_EQ(scene->solved, 0);
        frames(15);
        ASSERT_TRUE(popup->isTurned()) << answer.correct;
        EXPECT_TRUE(verdict->isVisible());
        // Once the card has turned, photo and verdict have changed places: exactly one of them is
        // visible.
        EXPECT_FALSE(card->getPhoto()->isVisible());
        EXPECT_NE(popup->getTapLabel(), nullptr);
        EXPECT_EQ(countSound(answer.sound), 1);
        popup->retain();
        tap(512, 384);
        // The tap has already closed the popup, so this call must do nothing; a second report
        // would make solved 2.
        popup->close();
        frames(2);
        EXPECT_EQ(scene->solved, 1) << "closed once";
        EXPECT_EQ(popup->getParent(), nullptr);
        popup->release();
    }
}

TEST_F(EndPopupsTest, TheAccusedsCardGoesBackToItsPlaceShowingItsVerdict)
{
    ProbeMinigame* scene = start(MinigameTypeSuspects);
    // Stands in for the owner that gets the card back. It has to be in the scene, because the
    // popup moves the card there when it closes.
    engine::CCNode* lineUp = engine::CCNode::create();
    scene->addChild(lineUp);
    engine::CCSprite* portrait = engine::CCSprite::createFromFrameName("photo_back.png");
    portrait->setRotation(0);
    // Unlike the verdict test, this one passes true, a parent and a position: on closing, the card
    // goes to that parent at (100, 200) instead of going away with the popup.
    FinalSolutionPopup* popup =
        FinalSolutionPopup::create(scene, portrait, true, CCPoint2D(512, 384), true, lineUp, CCPoint2D(100, 200));
    scene->showPopup(popup);
    popup->reveal();
    frames(60);
    ASSERT_TRUE(popup->isTurned());
    // Fetched before the tap, because the popup leaves the scene then. The card needs no extra
    // reference: its new parent holds it.
    FinalSolutionPhotoNode* card = popup->getCard();
    tap(512, 384);
    frames(2);
    EXPECT_EQ(card->getParent(), lineUp);
    EXPECT_FLOAT_EQ(card->getPositionX(), 100.0f);
    EXPECT_FLOAT_EQ(card->getPositionY(), 200.0f);
    EXPECT_TRUE(card->getVerdict()->isVisible());
    // The photo is still the card's child, so it moved back together with the verdict and was not
    // left behind in the popup.
    EXPECT_EQ(card->getPhoto()->getParent(), card);
    EXPECT_EQ(scene->solved, 1);
}
