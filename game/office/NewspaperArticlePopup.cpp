/*
 * Builds a newspaper front page from the registry's next article and plays its entrance and exit.
 * init() prepares the pictures and a hidden column; show() then starts a chain in which unfold(),
 * flash(), showButton() and makeReadable() follow one another, mostly through action callbacks.
 * The page and its blocks hang under root, which the exit slides away as a whole, while the dimmer
 * and the window flash hang on the popup itself. Blocks are placed relative to the front page, so
 * its position and the page size must be set before the first block is built.
 */
#include "game/office/NewspaperArticlePopup.h"

#include "engine/core/CCActionEase.h"
#include "engine/core/CCActionInstant.h"
#include "engine/core/CCActionInterval.h"
#include "engine/core/CCActionProperty.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCLayer.h"
#include "engine/core/CCMenu.h"
#include "engine/core/CCMenuItem.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/DetLocalizedLabelTTF.h"
#include "game/foundation/FontNames.h"
#include "game/foundation/ProfileManager.h"
#include "game/foundation/StringDatabase.h"
#include "game/office/NewspaperArticle.h"
#include "game/office/NewspaperArticleRegistry.h"
#include "game/ui/DetSprite.h"
#include "game/ui/OfficeScene.h"
#include "game/ui/RVKLabelTTF.h"

using namespace engine;

namespace {

// One picture serves as the ground of each text block; addArea() scales it to the block's size.
const char* const kPatch = "game_flow_newspaper_zaslepka.png";
const CCColorRGB8 kInk{0, 0, 0};

// Either side may match, so portrait and landscape windows are treated alike.
bool hasSide(const CCSize2D& win, float side)
{
    return win.width == side || win.height == side;
}

} // namespace

NewspaperArticlePopup* NewspaperArticlePopup::create(OfficeScene* owner)
{
    auto* popup = new NewspaperArticlePopup(owner);
    return finishCreate(popup, popup->init());
}

// Turns an offset from the front page's position, which is its centre, into root's coordinates.
// With the page at (512, 384), an offset of (-100, 50) gives (412, 434).
CCPoint2D NewspaperArticlePopup::fromPage(float x, float y) const
{
    return CCPoint2D(frontPage->getPositionX() + x, frontPage->getPositionY() + y);
}

bool NewspaperArticlePopup::init()
{
    if (!CCLayer::init())
        return false;
    // Borrowed: the registry owns the article. makeReadable() later clears the registry's choice
    // but frees nothing, so this pointer stays usable until the popup closes.
    article = NewspaperArticleRegistry::sharedRegistry()->getNextArticle();
    if (!article)
        return false;
    const CCSize2D win = CCDirector::instance()->getWinSize();
    root = CCNode::create();
    root->setAnchorPoint(CCPoint2D(0, 0));
    addChild(root);
    // Optional, unlike the front page: without this picture show() goes straight to unfold().
    if ((smallNewspaper = DetSprite::createFromFrameName("game_flow_newspaper_blurr.png"))) {
        smallNewspaper->setPosition(CCPoint2D(win.width / 2, win.height / 2 - 60));
        smallNewspaper->setScale(0.25f);
        root->addChild(smallNewspaper);
    }
    frontPage = DetSprite::createFromFrameName("game_flow_newspaper.png");
    if (!frontPage)
        return false;
    page = frontPage->getContentSize();
    // Half its own height up, so the page stands on the window's lower edge.
    frontPage->setPosition(CCPoint2D(win.width / 2, page.height / 2));
    frontPage->setVisible(false);
    // Order inside root, from the back: page -6, photo and its background -4, photo flash -3, text
    // grounds and photo frame -2, text -1, small newspaper 0, close button 1. A new part has to
    // fit into this order.
    root->addChild(frontPage, -6);
    // The column is laid out now and kept hidden; the headline and the side story are made only in
    // unfold().
    if (!article->columnTitleKey.empty())
        buildColumn();
    // A 1024 x 768 window keeps the full size. A 960 x 640 one is scaled to 0.9 with root moved 96
    // to the right, and 2048 x 1536 is scaled as well.
    if (!hasSide(win, 1024) || hasSide(win, 2048)) {
        setScale(0.9f);
        root->setPositionX(root->getPositionX() + win.width / 10);
    }
    setTouchMode(kCCTouchesOneByOne);
    setTouchPriority(kTouchPriority);
    setTouchEnabled(true);
    return true;
}

// The offset counts from the page's centre and gives the patch's top left corner. Null when the
// picture is missing.
CCSprite* NewspaperArticlePopup::addArea(float scaleX, float scaleY, const CCPoint2D& offset)
{
    DetSprite* area = DetSprite::createFromFrameName(kPatch);
    if (!area)
        return nullptr;
    area->setAnchorPoint(CCPoint2D(0, 1));
    area->setScaleX(scaleX);
    area->setScaleY(scaleY);
    area->setPosition(fromPage(offset.x, offset.y));
    root->addChild(area, -2);
    return area;
}

// Takes the text itself rather than a key, so that spillColumn() can pass the rest of a cut text.
// The position is in root's coordinates, not an offset from the page as in addArea().
CCLabelTTF* NewspaperArticlePopup::addText(const std::string& text, const char* font, float size, float width,
                                           const CCPoint2D& topLeft)
{
    RVKLabelTTF* label =
        RVKLabelTTF::createWithDimensions(text.c_str(), font, CCSize2D(width, 0), CCLabelTTF::kAlignLeft, size);
    if (!label)
        return nullptr;
    label->setAnchorPoint(CCPoint2D(0, 1));
    label->setColor(kInk);
    label->setPosition(topLeft);
    root->addChild(label, -1);
    return label;
}

namespace {

// A title made from its key (the key itself when the table lacks it), black, left aligned, top left anchored.
CCLabelTTF* addTitle(CCNode* parent, const std::string& key, const char* font, float size, float width,
                     const CCPoint2D& topLeft)
{
    DetLocalizedLabelTTF* label = DetLocalizedLabelTTF::createWithDimensions(key.c_str(), font, CCSize2D(width, 0),
                                                                             CCLabelTTF::kAlignLeft, size);
    if (!label)
        return nullptr;
    label->setAnchorPoint(CCPoint2D(0, 1));
    label->setColor(CCColorRGB8{0, 0, 0});
    label->setPosition(topLeft);
    parent->addChild(label, -1);
    return label;
}

float areaWidth(CCSprite* area)
{
    return area->getContentSize().width * area->getScaleX();
}

} // namespace

void NewspaperArticlePopup::buildColumn()
{
    // For a page of 1024 x 768 the corner lies about 273 left of and 100 below the page's centre.
    CCSprite* area = addArea(20.3f, 20.0f, CCPoint2D(page.width / 4.28f - 512, page.height / 3.46f - 322));
    if (!area)
        return;
    const float width = areaWidth(area);
    const CCPoint2D at = area->getPosition();
    CCLabelTTF* title = addTitle(root, article->columnTitleKey, getTypewriterCondensedFontName(), 25, width,
                                 CCPoint2D(at.x, at.y - page.height / 80));
    if (!title)
        return;
    const std::string text = StringDatabase::getInstance()->getText(article->columnTextKey);
    // Starts below the title's measured height plus a gap, so a title that wraps to two lines
    // pushes the text down. The width is 10 less than the patch to keep the text off its right
    // edge.
    columnText = addText(text, getTypewriterFontName(), 15, width - 10,
                         CCPoint2D(at.x, title->getPositionY() - page.height / 80 - title->getContentSize().height));
    // Collects the nodes that unfold() makes visible together.
    columnBlock = {area, title};
    if (columnText)
        columnBlock.push_back(columnText);
    // Must run before the loop below, because it may add a second patch and text that have to be
    // hidden too.
    spillColumn(area, title->getPositionY());
    for (CCNode* node : columnBlock)
        node->setVisible(false);
}

// Shortens the column text until it fits its patch and puts what was cut into a second patch to
// the right.
void NewspaperArticlePopup::spillColumn(CCSprite* area, float titleY)
{
    if (!columnText)
        return;
    // The patch hangs down from its top edge, so its lower edge is y minus the scaled height; 20
    // are kept free above it. A patch at y 300 and 200 high gives a limit of 120.
    const float limit = area->getPositionY() - area->getContentSize().height * area->getScaleY() + 20;
    // Measured anew on each call, since the label's height changes whenever its string is
    // shortened.
    auto lowerEdge = [this] { return columnText->getPositionY() - columnText->getContentSize().height; };
    if (lowerEdge() >= limit)
        return;
    const std::string full = columnText->getString();
    std::string kept = full;
    // One word at a time from the end; a text with no space left to cut at stays as it is.
    while (lowerEdge() < limit) {
        // The space goes together with the word after it: "one two three" becomes "one two", then
        // "one".
        const size_t space = kept.rfind(' ');
        if (space == std::string::npos)
            break;
        kept.erase(space);
        columnText->setString(kept.c_str());
    }
    // Nothing could be cut, so there is no rest to place.
    if (kept.size() >= full.size())
        return;
    CCSprite* second = addArea(area->getScaleX(), area->getScaleY(), CCPoint2D(0, 0));
    if (!second)
        return;
    // The patch was made at a provisional place; its real one follows from the first patch. With
    // that at x 240 and 203 wide on a page 1024 wide, the second starts at 455.8.
    second->setPosition(
        CCPoint2D(area->getPositionX() + areaWidth(area) + page.width / 80, area->getPositionY()));
    columnBlock.push_back(second);
    // The + 1 skips the space at the cut: with "one" kept of "one two three" the rest starts at
    // index 4, "two three". Having no title of its own, this text starts level with the first
    // column's title.
    secondColumnText = addText(full.substr(kept.size() + 1), getTypewriterFontName(), 15, areaWidth(area) - 10,
                               CCPoint2D(second->getPositionX() + page.width / 80, titleY));
    if (secondColumnText)
        columnBlock.push_back(secondColumnText);
}

void NewspaperArticlePopup::buildHeadline()
{
    // On a 1024 x 768 page the corner is about 102 left of and 128 above the centre. The headline
    // itself starts a little above this patch.
    CCSprite* area = addArea(39.0f, 21.0f, CCPoint2D(page.width / -10, page.height / 6));
    if (!area)
        return;
    const float width = areaWidth(area);
    const CCPoint2D at = area->getPosition();
    headline = addTitle(root, article->headlineKey, getTypewriterCondensedFontName(), 40, width,
                        CCPoint2D(at.x, at.y + page.height / 40));
    // The subheadline is placed by the headline's height, so it is left out when the headline
    // could not be made.
    if (headline)
        addTitle(root, article->subheadlineKey, getTypewriterFontName(), 20, width - 10,
                 CCPoint2D(at.x, headline->getPositionY() - page.height / 160 - headline->getContentSize().height));
}

void NewspaperArticlePopup::buildSide()
{
    // On a 1024 x 768 page the corner is about 307 right of and 109 below the centre.
    CCSprite* area = addArea(20.3f, 19.0f, CCPoint2D(page.width / 1.25f - 512, page.height / 3.6f - 322));
    if (!area)
        return;
    const float width = areaWidth(area);
    const CCPoint2D at = area->getPosition();
    sideTitle = addTitle(root, article->sideTitleKey, getTypewriterCondensedFontName(), 25, width,
                         CCPoint2D(at.x + page.width / 100, at.y - page.height / 160));
    if (sideTitle)
        addText(StringDatabase::getInstance()->getText(article->sideTextKey), getTypewriterFontName(), 15, width - 10,
                CCPoint2D(at.x, sideTitle->getPositionY() - page.height / 80 - sideTitle->getContentSize().height));
}

void NewspaperArticlePopup::show()
{
    if (!frontPage)
        return;
    AudioManager::getInstance()->playEffect(kEntranceSound);
    const CCSize2D win = CCDirector::instance()->getWinSize();
    // Starts fully transparent and fades to 125 of 255, about half. At -10 it lies behind root, so
    // the newspaper is not darkened. The scale of 1.4 makes up for the popup's own 0.9: 1.4 x 0.9
    // = 1.26 window sizes.
    if ((dimmer = CCLayerColor::create(CCColorRGBA8{0, 0, 0, 0}, win.width, win.height))) {
        dimmer->setScale(1.4f);
        addChild(dimmer, -10);
        dimmer->startAction(CCEaseSineInOut::create(CCFadeTo::create(0.1f, 125)));
    }
    // No flight to wait for, so the callback that would end it is replaced by a direct call.
    if (!smallNewspaper) {
        unfold();
        return;
    }
    // Move, growth and two full turns run side by side for 0.4 seconds. Only the turn carries the
    // callback, so unfold() is called once; a changed duration has to be changed in all three.
    smallNewspaper->startAction(CCMoveTo::create(0.4f, CCPoint2D(win.width / 2, win.height / 2 - 100)));
    smallNewspaper->startAction(CCScaleTo::create(0.4f, 3.62f));
    smallNewspaper->startAction(CCSequence::createFromPair(
        CCRotateBy::create(0.4f, -720.0f),
        CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&NewspaperArticlePopup::unfold))));
}

void NewspaperArticlePopup::unfold()
{
    if (smallNewspaper) {
        // Cleared along with the removal, so no pointer to the removed sprite remains.
        smallNewspaper->removeFromParent(true);
        smallNewspaper = nullptr;
    }
    frontPage->setVisible(true);
    if ((photoFrame = DetSprite::createFromFrameName("game_flow_newspaper_frame.png"))) {
        // The frame's own half width is added so that its left edge, not its centre, lies
        // page.width / 2.17 left of the page's centre, about 472 on a page 1024 wide.
        photoFrame->setPosition(fromPage(photoFrame->getContentSize().width / 2 - page.width / 2.17f, page.height / 100));
        root->addChild(photoFrame, -2);
        if ((photoBackground = DetSprite::createFromFrameName("game_flow_newspaper_frame_bg.png"))) {
            photoBackground->setPosition(photoFrame->getPosition());
            photoBackground->setScale(2.1f);
            // Made even without a photo, only hidden, because flash() takes the place and size of
            // the photo flash from it.
            photoBackground->setVisible(!article->photoFrame.empty());
            root->addChild(photoBackground, -4);
        }
    }
    if (!article->headlineKey.empty())
        buildHeadline();
    for (CCNode* node : columnBlock)
        node->setVisible(true);
    if (!article->sideTitleKey.empty())
        buildSide();
    startAction(CCSequence::createFromPair(
        CCDelayTime::create(0.025f), CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&NewspaperArticlePopup::flash))));
}

void NewspaperArticlePopup::flash()
{
    AudioManager::getInstance()->playEffect(kFlashSound);
    const CCSize2D win = CCDirector::instance()->getWinSize();
    // On the popup itself at 100, so it covers root with all its parts before fading out.
    if ((windowFlash = CCLayerColor::create(CCColorRGBA8{255, 255, 255, 255}, win.width, win.height))) {
        addChild(windowFlash, 100);
        windowFlash->startAction(CCEaseSineOut::create(CCFadeOut::create(0.3f)));
    }
    if (photoBackground) {
        const CCSize2D size = photoBackground->getContentSize();
        // The same 2.1 as the background's scale in unfold(), which its content size does not
        // include; the two must change together. A background of 100 x 80 gives a flash of 210 x
        // 168.
        const CCSize2D flashSize(size.width * 2.1f, size.height * 2.1f);
        if ((photoFlash = CCLayerColor::create(CCColorRGBA8{255, 255, 255, 255}, flashSize.width, flashSize.height))) {
            // The layer is placed by its lower left corner, the background by its centre, hence
            // half the size off: for a flash 210 wide around x 300, the layer goes to 195.
            photoFlash->setPosition(CCPoint2D(photoBackground->getPositionX() - flashSize.width / 2,
                                              photoBackground->getPositionY() - flashSize.height / 2));
            root->addChild(photoFlash, -3);
        }
        // The photo sits behind the flash at -3, so it comes into view as the flash fades.
        if (!article->photoFrame.empty() && (photo = DetSprite::createFromFrameName(article->photoFrame))) {
            photo->setPosition(photoBackground->getPosition());
            photo->setScale(1.51f);
            root->addChild(photo, -4);
        }
    }
    // Used by just one of the two branches below. Both reach showButton() after 0.4 seconds: 0.1
    // waiting plus 0.3 fading, or a plain delay when there is no photo flash to carry the
    // callback.
    CCFiniteTimeAction* next =
        CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&NewspaperArticlePopup::showButton));
    if (photoFlash)
        photoFlash->startAction(CCSequence::create(CCDelayTime::create(0.1f),
                                                   CCEaseSineOut::create(CCFadeOut::create(0.3f)), next, nullptr));
    else
        startAction(CCSequence::createFromPair(CCDelayTime::create(0.4f), next));
}

// Shows a plain sprite that shrinks into place and cannot be pressed; makeReadable() then swaps it
// for the real button. Without the picture that step is taken at once, so the popup still becomes
// closable.
void NewspaperArticlePopup::showButton()
{
    AudioManager::getInstance()->playEffect(kButtonShownSound);
    if (!(provisionalButton = DetSprite::createFromFrameName("x_button_01.png"))) {
        makeReadable();
        return;
    }
    provisionalButton->setPosition(fromPage(page.width / 2.625f, page.height / 2.35f));
    provisionalButton->setScale(1.26f);
    root->addChild(provisionalButton, 1);
    provisionalButton->startAction(CCSequence::createFromPair(
        CCScaleTo::create(0.2f, 1.0f),
        CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&NewspaperArticlePopup::makeReadable))));
}

void NewspaperArticlePopup::makeReadable()
{
    // The same place as in showButton(), for the case that there was no sprite to take it from.
    CCPoint2D at = fromPage(page.width / 2.625f, page.height / 2.35f);
    if (provisionalButton) {
        at = provisionalButton->getPosition();
        provisionalButton->removeFromParent(true);
        provisionalButton = nullptr;
    }
    CCMenuItemSprite* item = CCMenuItemSprite::create(
        DetSprite::createFromFrameName("x_button_01.png"), DetSprite::createFromFrameName("x_button_02.png"),
        DetSprite::createFromFrameName("x_button_01.png"), this, cc_menu_selector(NewspaperArticlePopup::onCloseButton));
    if ((closeMenu = item ? CCMenu::create() : nullptr)) {
        closeMenu->setPosition(at);
        // The item sits at the menu's origin, so the menu's position is the button's.
        item->setPosition(CCPoint2D(0, 0));
        closeMenu->addChild(item);
        // Lower numbers are served first, so the button gets a touch before the popup, whose
        // touchBegan() accepts whatever reaches it.
        closeMenu->setTouchPriority(kMenuTouchPriority);
        root->addChild(closeMenu, 1);
    }
    // Set even if no menu could be made, so close() works from here on for other callers.
    closable = true;
    // Cleared before saving, so that the save already sees the article as read.
    NewspaperArticleRegistry::sharedRegistry()->setNextArticle(-1);
    ProfileManager::getInstance()->saveCurrentProfile(false);
}

void NewspaperArticlePopup::onCloseButton(CCObject*)
{
    AudioManager::getInstance()->playEffect(kButtonSound);
    close();
}

void NewspaperArticlePopup::close()
{
    // The closing flag keeps a second press during the slide from starting it again.
    if (!closable || closing)
        return;
    closing = true;
    if (dimmer)
        dimmer->startAction(CCEaseSineInOut::create(CCFadeTo::create(0.25f, 0)));
    // Down by one page height: the page stands on the window's lower edge, so it ends just below
    // it. The dimmer fades over the same 0.25 seconds, and the owner is told when the slide is
    // over.
    root->startAction(CCSequence::createFromPair(
        CCEaseSineInOut::create(CCMoveTo::create(
            0.25f, CCPoint2D(root->getPositionX(), root->getPositionY() - page.height))),
        CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&NewspaperArticlePopup::onClosed))));
}

void NewspaperArticlePopup::onClosed()
{
    closing = false;
    if (owner_)
        owner_->onPopupClosed(this);
}
