/*
 * Builds a page that slides over the office, and hands the player from it into the case it shows.
 * init finds the case of the top newspaper, lays the sheet, picture, texts and reward out on one
 * page node, and parks that node below the window. open and close move the node and fade the
 * dimmer, and the callbacks at the end of those moves clear the flags that guard against repeated
 * calls. A touch that ends on the article leads to startCase, which takes the newspaper off the
 * stack and replaces the scene.
 */
#include "game/caseflow/NewspaperScreen.h"

#include <cstdio>

#include "engine/core/CCActionEase.h"
#include "engine/core/CCActionInstant.h"
#include "engine/core/CCActionInterval.h"
#include "engine/core/CCActionProperty.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCLayer.h"
#include "engine/core/CCMenu.h"
#include "engine/core/CCMenuItem.h"
#include "engine/core/CCTouch.h"
#include "game/caseflow/CaseStart.h"
#include "game/caseflow/DetectiveTransition.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/Case.h"
#include "game/foundation/DetLocalizedLabelTTF.h"
#include "game/foundation/FontNames.h"
#include "game/foundation/GameResources.h"
#include "game/frontend/TutorialManager.h"
#include "game/office/NewspaperManager.h"
#include "game/ui/DetSprite.h"
#include "game/ui/OfficeScene.h"
#include "game/ui/RVKLabelTTF.h"

using namespace engine;

namespace {

constexpr float kSlideTime = 0.25f;
constexpr uint8_t kDimmerOpacity = 125;
constexpr float kPictureScale = 1.51f;
// The patch sprite is stretched by these factors. getContentSize ignores scale, so code that needs
// the drawn size, here init and touchEnded, multiplies by them itself.
constexpr float kPatchScaleX = 20.0f;
constexpr float kPatchScaleY = 17.5f;
constexpr int kNewspaperTutorialStep = 34;
const CCColorRGB8 kInk{0, 0, 0};

// Windows of 1024 or 2048 points on a side show the page a little smaller and lower.
bool isTabletWindow(const CCSize2D& win)
{
    // Both sides are tested so that orientation does not matter: 1024 by 768 and 768 by 1024 both
    // match, while 1136 by 640 does not.
    for (float side : {win.width, win.height})
        if (side == 1024.0f || side == 2048.0f)
            return true;
    return false;
}

// Null means the page goes without a picture; that covers unlisted types and the -1 that init
// passes for a case without steps.
const char* pictureOf(int minigameType)
{
    switch (minigameType) {
    case 3: return "game_flow_newspaper_searching.png";
    case 2: return "game_flow_newspaper_peoples.png";
    case 1: return "game_flow_newspaper_city.png";
    default: return nullptr;
    }
}

// Touches the tutorial only while it stands at this step, so newspaper cases started at other
// times leave its progress alone.
void markNewspaperTutorialStep()
{
    TutorialManager* tutorial = TutorialManager::sharedManager();
    if (tutorial->currentStep == kNewspaperTutorialStep)
        tutorial->setStepStatus(kNewspaperTutorialStep, 2);
}

} // namespace

NewspaperScreen* NewspaperScreen::create(OfficeScene* owner)
{
    auto* screen = new NewspaperScreen(owner);
    return finishCreate(screen, screen->init());
}

bool NewspaperScreen::init()
{
    if (!CCLayer::init())
        return false;
    // This only looks at the top newspaper. It is consumed in startCase, so closing the page
    // without starting the case leaves it on the stack.
    const int caseId = NewspaperManager::sharedManager()->topNewspaperCase();
    caseRecord = Case::getCase(caseId);
    if (!caseRecord) {
        gameLog("newspaper page: the top newspaper leads to no case (%d); no page", caseId);
        return false;
    }
    const CCSize2D win = CCDirector::instance()->getWinSize();
    // Starts fully transparent and behind the page; open fades it in and close fades it out again.
    dimmer = CCLayerColor::create(CCColorRGBA8{0, 0, 0, 0}, win.width, win.height);
    if (dimmer)
        addChild(dimmer, -3);

    page = CCNode::create();
    page->setAnchorPoint(CCPoint2D(0, 0));
    page->setPosition(CCPoint2D(0, 0));
    addChild(page);
    pageSprite = DetSprite::createFromFrameName("game_flow_newspaper.png");
    if (!pageSprite)
        return false;
    const CCSize2D pageSize = pageSprite->getContentSize();
    // Half the sheet's height puts its bottom edge at y 0 of the page node, so moving the node by
    // the sheet's height hides or shows it exactly.
    pageSprite->setPosition(CCPoint2D(win.width / 2, pageSize.height / 2));
    page->addChild(pageSprite, -2);
    // The layer takes the sheet's size because open derives its resting height on tablet windows
    // from it.
    setContentSize(pageSize);
    const CCPoint2D pagePosition = pageSprite->getPosition();

    const std::deque<int>& steps = caseRecord->getMinigameSequence();
    if (const char* name = pictureOf(steps.empty() ? -1 : steps.front())) {
        if ((picture = DetSprite::createFromFrameName(name))) {
            picture->setScale(kPictureScale);
            const float width = picture->getContentSize().width;
            // Adding half the scaled width fixes the picture's left edge whatever its size. On a
            // sheet 868 wide, that edge lies 868 / 2.17 - 22 = 378 points left of the centre.
            picture->setPosition(CCPoint2D(pagePosition.x + width * kPictureScale / 2 - pageSize.width / 2.17f + 22,
                                           pagePosition.y + pageSize.height / 100 + 3));
            page->addChild(picture, 2);
        }
    }

    patch = DetSprite::createFromFrameName("game_flow_newspaper_zaslepka.png");
    page->setContentSize(pageSize);
    if (patch) {
        patch->setPosition(CCPoint2D(pagePosition.x + pageSize.width / 3.7f, pagePosition.y - pageSize.height / 2.8f));
        patch->setScaleX(kPatchScaleX);
        patch->setScaleY(kPatchScaleY);
        page->addChild(patch, -1);
        const CCSize2D size(patch->getContentSize().width * kPatchScaleX,
                            patch->getContentSize().height * kPatchScaleY);
        // Texts and reward are laid out against the patch's drawn rectangle, so without the patch
        // the page has neither.
        addTexts(size, patch->getPosition());
        addReward(size, patch->getPosition());
    }
    // Parks the page just below the window, ready for open. A sheet 600 high starts at y -600 and
    // slides up to 0.
    page->setPosition(CCPoint2D(page->getPositionX(), page->getPositionY() - page->getContentSize().height));

    CCNode* normal = DetSprite::createFromFrameName("x_button_01.png");
    CCNode* selected = DetSprite::createFromFrameName("x_button_02.png");
    CCNode* disabled = DetSprite::createFromFrameName("x_button_01.png");
    CCMenuItemSprite* closeItem = CCMenuItemSprite::create(normal, selected, disabled, this,
                                                           cc_menu_selector(NewspaperScreen::onCloseButton));
    closeMenu = closeItem ? CCMenu::create() : nullptr;
    if (closeMenu) {
        // With this anchor the button's top right corner sits at the menu's position, so the
        // offsets below place that corner.
        closeItem->setAnchorPoint(CCPoint2D(1, 1));
        closeItem->setPosition(CCPoint2D(0, 0));
        closeMenu->addChild(closeItem);
        const CCSize2D item = closeItem->getContentSize();
        closeMenu->setPosition(
            CCPoint2D(pageSize.width - item.width + 10, pageSize.height + 10 - item.height / 2));
        // The layer claims touches across the whole screen, so the menu needs a priority of its
        // own to receive presses on the button.
        closeMenu->setTouchPriority(StandardOfficePopup::kMenuTouchPriority);
        // As a child of the sheet, the button travels with the page.
        pageSprite->addChild(closeMenu);
    }

    setTouchMode(kCCTouchesOneByOne);
    setTouchPriority(StandardOfficePopup::kTouchPriority);
    setTouchEnabled(true);
    // The dimmer is a child and shrinks with the layer. Its own scale makes up for that: 0.9 * 1.2
    // = 1.08 of the window's size.
    if (isTabletWindow(win)) {
        setScale(0.9f);
        if (dimmer)
            dimmer->setScale(1.2f);
    }
    return true;
}

void NewspaperScreen::addTexts(const CCSize2D& patchSize, const CCPoint2D& centre)
{
    // Height 0 lets a label grow as tall as its wrapped text needs, and the article's position
    // relies on that measured height.
    const CCSize2D dimensions(patchSize.width * 1.05f, 0);
    DetLocalizedLabelTTF* headline = DetLocalizedLabelTTF::createWithDimensions(
        caseRecord->titleKey.c_str(), getTypewriterCondensedFontName(), dimensions, CCLabelTTF::kAlignLeft, 25);
    if (!headline)
        return;
    headline->setAnchorPoint(CCPoint2D(0, 1));
    headline->setColor(kInk);
    headline->setPosition(CCPoint2D(centre.x - patchSize.width / 2, centre.y + patchSize.height / 2));
    page->addChild(headline);
    DetLocalizedLabelTTF* article = DetLocalizedLabelTTF::createWithDimensions(
        caseRecord->text3.c_str(), getTypewriterFontName(), dimensions, CCLabelTTF::kAlignLeft, 16);
    if (!article)
        return;
    article->setAnchorPoint(CCPoint2D(0, 1));
    article->setColor(kInk);
    // The article hangs from the headline's measured bottom, so a title that wraps pushes it down.
    // With a patch 400 high and a headline of 60, it starts 10 + 60 = 70 points below the
    // headline's top.
    article->setPosition(CCPoint2D(headline->getPositionX(), headline->getPositionY() - patchSize.height / 40 -
                                                                 headline->getContentSize().height));
    page->addChild(article);
}

// Lays the row out from right to left: icon, amount, caption. Each position comes from the item
// before it, so a failed item ends the row there.
void NewspaperScreen::addReward(const CCSize2D& patchSize, const CCPoint2D& centre)
{
    DetSprite* icon = DetSprite::createFromFrameName("dolar_icon.png");
    if (!icon)
        return;
    const CCSize2D iconSize = icon->getContentSize();
    icon->setScale(0.7f);
    // The icon's size is multiplied by 0.7 because the content size leaves out the scale. On a
    // patch 360 wide, the icon's right edge lies 200 points from the centre, 20 beyond the patch.
    icon->setPosition(CCPoint2D(centre.x + patchSize.width / 1.8f - iconSize.width * 0.7f / 2,
                                centre.y - patchSize.height / 2 + iconSize.height * 0.7f / 2 + 3));
    page->addChild(icon);
    // Sixteen bytes hold the longest 32-bit number, eleven characters with its sign, and the
    // terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%i", caseRecord->baseReward);
    RVKLabelTTF* amount = RVKLabelTTF::createCentered(text, getTypewriterFontName(), 20);
    if (!amount)
        return;
    amount->setColor(kInk);
    const float amountWidth = amount->getContentSize().width;
    // Dividing by 1.9 rather than 2 leaves a small gap: an icon drawn 57 wide puts the amount's
    // right edge 30 points from its centre, 1.5 clear of it.
    amount->setPosition(
        CCPoint2D(icon->getPositionX() - iconSize.width * 0.7f / 1.9f - amountWidth / 2, icon->getPositionY()));
    page->addChild(amount);
    DetLocalizedLabelTTF* caption = DetLocalizedLabelTTF::createCentered("GF_REWARDS", getTypewriterFontName(), 20);
    if (!caption)
        return;
    caption->setColor(kInk);
    caption->setPosition(CCPoint2D(amount->getPositionX() - amountWidth / 2 - 0.07f * iconSize.width -
                                       caption->getContentSize().width / 2,
                                   amount->getPositionY()));
    page->addChild(caption);
}

void NewspaperScreen::open()
{
    if (opening)
        return;
    opening = true;
    const CCSize2D win = CCDirector::instance()->getWinSize();
    // On tablet windows the page rests 6 percent of its height lower, so a sheet 600 high stops at
    // y -36.
    const float y = isTabletWindow(win) ? -0.06f * getContentSize().height : 0.0f;
    page->startAction(CCSequence::createFromPair(
        CCEaseSineInOut::create(CCMoveTo::create(kSlideTime, CCPoint2D(page->getPositionX(), y))),
        CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&NewspaperScreen::onOpened))));
    if (dimmer)
        dimmer->startAction(CCFadeTo::create(kSlideTime, kDimmerOpacity));
    AudioManager::getInstance()->playEffect(kOpenSound);
}

void NewspaperScreen::onOpened()
{
    opening = false;
}

void NewspaperScreen::close()
{
    if (closing)
        return;
    closing = true;
    // Stops a slide still under way, which would otherwise keep moving the page against this one.
    page->stopAllActions();
    // The target is the place where init parked the page. The callback comes after the move in the
    // sequence, so the owner hears of the closing once the page is out of sight.
    page->startAction(CCSequence::createFromPair(
        CCEaseSineInOut::create(
            CCMoveTo::create(kSlideTime, CCPoint2D(page->getPositionX(), -page->getContentSize().height))),
        CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&NewspaperScreen::onClosed))));
    if (dimmer) {
        dimmer->stopAllActions();
        dimmer->startAction(CCFadeTo::create(kSlideTime, 0));
    }
    AudioManager::getInstance()->playEffect(kCloseSound);
}

void NewspaperScreen::onClosed()
{
    closing = false;
    // This is the last step, since the owner may drop the popup in response; no member is touched
    // afterwards.
    if (owner_)
        owner_->onPopupClosed(this);
}

void NewspaperScreen::onCloseButton(CCObject*)
{
    close();
}

void NewspaperScreen::setCloseEnabled(bool enabled)
{
    if (closeMenu)
        closeMenu->setEnabled(enabled);
}

CCRect2D NewspaperScreen::getTutorialRect()
{
    if (!patch || !patch->getParent())
        return kRectZero;
    // The bounding box is in the page's coordinates, so the rectangle follows the page wherever it
    // currently stands.
    CCRect2D box = patch->getBoundingBox();
    box.origin = patch->getParent()->localToWorld(box.origin);
    return CCRect2D(box.origin.x - 10, box.origin.y, box.size.width * 1.15f, box.size.height + 5);
}

bool NewspaperScreen::touchBegan(CCTouch*, CCEvent*)
{
    // Claiming the touch is what gets touchEnded called for it.
    return true;
}

void NewspaperScreen::touchEnded(CCTouch* touch, CCEvent*)
{
    // The article is the patch's area, so without a patch no touch can start the case. The started
    // flag turns away touches that end after the first.
    if (!touch || !patch || started)
        return;
    const CCSize2D size(patch->getContentSize().width * kPatchScaleX, patch->getContentSize().height * kPatchScaleY);
    const CCPoint2D centre = patch->getPosition();
    const CCRect2D article(centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height);
    if (article.containsPoint(touchToLocal(touch)))
        startCase();
}

void NewspaperScreen::startCase()
{
    // Once: a second touch while the transition builds must not take another newspaper.
    started = true;
    setTouchEnabled(false);
    AudioManager::getInstance()->playEffect(kStartSound);
    // Taken off the stack here, at the point of no return. caseRecord was stored by init, so the
    // steps below do not need the stack.
    NewspaperManager::sharedManager()->consumeTopNewspaper();
    markNewspaperTutorialStep();
    // Runs before the transition is built, because the transition takes its minigame type from the
    // case's state after this call.
    beginCaseRun(caseRecord, false);
    // A case without steps reads as the office's own code and lands in the office with it.
    if (DetectiveTransition* transition =
            DetectiveTransition::create(caseRecord->getCurrentMinigameType(), true, caseRecord, 0, 2, false))
        CCDirector::instance()->replaceScene(transition);
}
