/*
 * Offers the player ways out when newspapers are too few for a case. init works out the shortfall
 * and its candy price, then builds a frame whose size depends on the options it holds. Solving a
 * newspaper, buying and dismissing share the answered flag, so the first accepted answer shuts out
 * the others. Solving and buying replace the scene with a new office, while dismissing goes
 * through close to the owner. A purchase the balance cannot cover does not count as an answer, and
 * the popup stays usable.
 */
#include "game/caseflow/ResourceShortagePopup.h"

#include <cstdio>

#include "engine/core/CCArray.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCMenu.h"
#include "engine/core/CCMenuItem.h"
#include "engine/render/CCLabelTTF.h"
#include "game/caseflow/CaseStart.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/Case.h"
#include "game/foundation/DetLocalizedLabelTTF.h"
#include "game/foundation/FontNames.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/ProfileManager.h"
#include "game/foundation/TunableValues.h"
#include "game/office/NewspaperManager.h"
#include "game/office/Office.h"
#include "game/ui/DetSprite.h"
#include "game/ui/PopupBackgroundNode.h"
#include "game/ui/PriceTag.h"
#include "game/ui/RVKLabelTTF.h"
#include "game/ui/TopBar.h"
#include "platform/AnalyticsEvent.h"
#include "platform/IOSWrapper.h"

using namespace engine;

namespace {

const CCColorRGB8 kTextColour{95, 86, 71};
const CCColorRGB8 kShortColour{255, 0, 0};
// Space between neighbours in the buy row, in points.
constexpr float kGap = 5.0f;
// The case whose popup has no buy row: the newspaper tutorial's.
constexpr int kTutorialCase = 4;
// The office's entry modes used here.
constexpr int kOfficeCaseStart = 1;
// Used by solveNewspaper, which passes no case along with it.
constexpr int kOfficeNewspapers = 5;

PlayerProfile* currentProfile()
{
    return ProfileManager::getInstance()->getCurrentProfile();
}

// A node of the card's size with the card and, tagged and centred on it, the content.
CCNode* cardWith(const char* cardFrame, CCNode* content)
{
    CCNode* image = CCNode::create();
    // If the card's frame is missing, the bare node is returned with neither size nor content.
    DetSprite* card = DetSprite::createFromFrameName(cardFrame);
    if (!image || !card)
        return image;
    const CCSize2D size = card->getContentSize();
    image->setContentSize(size);
    card->setPosition(CCPoint2D(size.width / 2, size.height / 2));
    image->addChild(card, -1);
    if (content) {
        content->setPosition(CCPoint2D(size.width / 2, size.height / 2));
        // The tag lets the content be found again on the card, next to the untagged card sprite.
        image->addChild(content, 0, ResourceShortagePopup::kContentTag);
    }
    return image;
}

void replaceWithOffice(int mode, Case* caseRecord, bool returnFlag)
{
    // If no office can be made, the current scene stays.
    if (Office* office = Office::create(mode, caseRecord, returnFlag))
        CCDirector::instance()->replaceScene(OfficeScene::sceneFor(office));
}

} // namespace

ResourceShortagePopup* ResourceShortagePopup::create(OfficeScene* owner, Case* caseRecord)
{
    // init and the button handlers read the case without testing it, so null is turned away here.
    if (!caseRecord)
        return nullptr;
    auto* popup = new ResourceShortagePopup(owner, caseRecord);
    return finishCreate(popup, popup->init());
}

bool ResourceShortagePopup::init()
{
    if (!CCLayer::init())
        return false;
    PlayerProfile* profile = currentProfile();
    // Without a profile the player counts as holding none. A case that needs 5 newspapers with 2
    // in hand lacks 3, and at 4 candies each the price is 12.
    missing = caseRecord->newspaperPrice - (profile ? profile->newspapers : 0);
    price = missing * TunableValues::candyPerNewspaper();

    const bool solvable = NewspaperManager::sharedManager()->stackSize > 0;
    const bool tutorialCase = caseRecord->id == kTutorialCase;
    const float width = 450.0f;
    // Room for the solve option adds 150 points and the absent buy row saves 90. That gives 420 or
    // 270 normally, and 330 or 180 for the tutorial case.
    const float height = (solvable ? 420.0f : 270.0f) - (tutorialCase ? 90.0f : 0.0f);
    const CCSize2D win = CCDirector::instance()->getWinSize();
    // Centres the frame in the space under the top bar: in a window 640 high with a bar of 40, the
    // centre lies at y 300.
    buildFrame("P_WARNING", CCPoint2D(win.width / 2, (win.height - TopBar::getCurrentSize().height) / 2), width,
               height);
    if (!frame_)
        return false;
    const CCSize2D size = frame_->getContentSize();
    if (DetLocalizedLabelTTF* text = DetLocalizedLabelTTF::createWithDimensions(
            "MM_RECO_POPUP", getRegularFontName(), CCSize2D(size.width * 0.7f, 0), CCLabelTTF::kAlignCenter, 20)) {
        text->setColor(kTextColour);
        // The label is placed by its centre, so half its height is subtracted to keep its top 69
        // points below the frame's top however many lines it wraps to.
        text->setPosition(CCPoint2D(size.width / 2, size.height - 69 - text->getContentSize().height / 2));
        frame_->addChild(text, 1);
    }
    menu = addFrameMenu(kMenuTouchPriority);
    if (!menu)
        return false;
    if (solvable)
        addSolveOption(size.width, size.height);
    addBuyRow(size.width);
    // The row is built as usual and then hidden. The button is disabled as well, and the solve
    // button stays without its caption.
    if (tutorialCase) {
        for (CCNode* node : buyRow)
            node->setVisible(false);
        if (buyButton)
            buyButton->setEnabled(false);
        if (solveText)
            solveText->setVisible(false);
    }

    CCMenuItemSprite* closeItem = CCMenuItemSprite::create(DetSprite::createFromFrameName("x_button_01.png"),
                                                           DetSprite::createFromFrameName("x_button_02.png"), this,
                                                           cc_menu_selector(ResourceShortagePopup::dismiss));
    if (closeItem) {
        closeItem->setPosition(CCPoint2D(size.width - 5, size.height + 12));
        menu->addChild(closeItem);
    }
    setTouchMode(kCCTouchesOneByOne);
    // The menu's priority is one lower, which puts it ahead of this layer, so the buttons see a
    // touch before the layer claims it.
    setTouchPriority(kTouchPriority);
    setTouchEnabled(true);
    return true;
}

void ResourceShortagePopup::addSolveOption(float width, float height)
{
    CCNode* images[2] = {};
    // The first image is the normal state and the second the pressed one, whose icon shrinks while
    // the card keeps its size.
    for (int i = 0; i < 2; ++i) {
        DetSprite* icon = DetSprite::createFromFrameName("newspapers_icon.png");
        if (icon)
            icon->setScale(i == 0 ? 1.0f : 0.8f);
        images[i] = cardWith("kartka_duza_001.png", icon);
    }
    solveButton = CCMenuItemSprite::create(images[0], images[1], this,
                                           cc_menu_selector(ResourceShortagePopup::solveNewspaper));
    if (!solveButton)
        return;
    solveButton->setPosition(CCPoint2D(width / 2, height - 220));
    menu->addChild(solveButton);
    DetLocalizedLabelTTF* text = DetLocalizedLabelTTF::createWithDimensions(
        "MM_SOLVE_NEWSPAPER", getRegularFontName(), CCSize2D(width * 0.7f, 0), CCLabelTTF::kAlignCenter, 20);
    if (!text)
        return;
    text->setColor(kTextColour);
    // The caption is placed from the button's bottom edge, 7 points below it, so it follows a card
    // of another size.
    const float buttonBottom = solveButton->getPositionY() - solveButton->getContentSize().height / 2;
    text->setPosition(CCPoint2D(width / 2, buttonBottom - 7 - text->getContentSize().height / 2));
    frame_->addChild(text, 1);
    solveText = text;
}

// Called once for the normal and once for the pressed image. The balance is read while building,
// so the colour shows what the player held when the popup was made.
CCNode* ResourceShortagePopup::createPriceImage(float fontSize, float scale) const
{
    CCNode* pair = PriceTag::create(price, "candy_ico_medium.png", fontSize);
    if (pair) {
        pair->setScale(scale);
        PlayerProfile* profile = currentProfile();
        // A missing profile counts as unable to pay. The cast checks that the tag's first child
        // really is a label before colouring it.
        if (!profile || profile->getInt(ProfileValueSugar) < price)
            if (auto* label = dynamic_cast<CCLabelTTF*>(static_cast<CCNode*>(pair->getChildren()->objectAtIndex(0))))
                label->setColor(kShortColour);
    }
    return cardWith("kartka_musicfx_001.png", pair);
}

void ResourceShortagePopup::addBuyRow(float width)
{
    DetLocalizedLabelTTF* label = DetLocalizedLabelTTF::createCentered("MM_BUY_NEWSPAPER", getRegularFontName(), 20);
    char text[16];
    std::snprintf(text, sizeof text, "%i", missing);
    RVKLabelTTF* count = RVKLabelTTF::createCentered(text, getRegularFontName(), 24);
    DetSprite* icon = DetSprite::createFromFrameName("newspaper_ico_medium.png");
    buyButton = CCMenuItemSprite::create(createPriceImage(24, 1.0f), createPriceImage(20, 0.8f), this,
                                         cc_menu_selector(ResourceShortagePopup::buyNewspapers));
    // The row is all or nothing: if one part is missing, buyRow stays empty and nothing is added
    // to the frame or menu.
    if (!label || !count || !icon || !buyButton)
        return;
    label->setColor(kTextColour);
    count->setColor(kTextColour);
    buyRow = {label, count, icon, buyButton};
    // Starting one gap below zero cancels the extra gap the loop adds, so four nodes get three
    // gaps: -5 + 4 * 5 = 15 plus their widths.
    float total = -kGap;
    for (CCNode* node : buyRow)
        total += node->getContentSize().width + kGap;
    const PopupBackgroundNode* frame = frame_;
    const float y = frame->getInnerCentre().y - frame->getInnerSize().height / 2 + 47;
    // Centres the row. With a frame 450 wide and a row of 300, x starts at 75; a first node 100
    // wide is centred at 125 and the next begins at 180.
    float x = width / 2 - total / 2;
    for (CCNode* node : buyRow) {
        const float nodeWidth = node->getContentSize().width;
        node->setPosition(CCPoint2D(x + nodeWidth / 2, y));
        x += nodeWidth + kGap;
        // The button is left out here because it has to be a child of the menu to be pressed.
        if (node != buyButton)
            frame_->addChild(node, 1);
    }
    menu->addChild(buyButton);
}

bool ResourceShortagePopup::touchBegan(CCTouch*, CCEvent*)
{
    // Claims the touch, and the empty touchEnded then lets it pass without effect.
    return true;
}

void ResourceShortagePopup::close()
{
    if (owner_)
        owner_->onPopupClosed(this);
}

void ResourceShortagePopup::solveNewspaper(CCObject*)
{
    if (!takeFirstAnswer(answered, menu, kButtonSound))
        return;
    // The case this popup was opened for is not carried over; the office gets null.
    replaceWithOffice(kOfficeNewspapers, nullptr, true);
}

void ResourceShortagePopup::buyNewspapers(CCObject*)
{
    PlayerProfile* profile = currentProfile();
    if (answered || !profile)
        return;
    // Tested before the answer is taken, so a player who is short of candies can still use the
    // buttons after the purchase offer.
    if (profile->getInt(ProfileValueSugar) < price) {
        if (owner_)
            owner_->requestPurchase(false);
        return;
    }
    // Once: the case must not be paid for twice while the office builds.
    takeFirstAnswer(answered, menu, -1);
    profile->setInt(ProfileValueSugar, profile->getInt(ProfileValueSugar) - price);
    // The case uses up what the player held plus what was just bought. With 2 held and 3 bought
    // for a case that needs 5, nothing is left.
    profile->newspapers = 0;
    // Follows both changes to the profile, so the bar is rebuilt against the new amounts.
    TopBar::rebuildCurrent();
    caseRecord->unlockedWithCandies = true;
    // A case already finished is not marked as started again.
    caseRecord->started = !caseRecord->finished;
    beginCaseRun(caseRecord);
    IOSWrapper::logAnalyticsEvent(AnalyticsEvent::makeUnlockMajorCaseWithCandies(
        new AnalyticsEvent, profile->level, caseRecord->getDisplayNumber(), price));
    profile->clearHigherResources();
    replaceWithOffice(kOfficeCaseStart, caseRecord, false);
}

void ResourceShortagePopup::dismiss(CCObject*)
{
    if (!takeFirstAnswer(answered, menu, kButtonSound))
        return;
    // Reached once at most, so the owner is not told twice by repeated presses.
    close();
}
