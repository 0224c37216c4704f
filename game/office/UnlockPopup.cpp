/*
 * Looks up an unlocked object by kind and id, lays out a frame of text and pictures for it, and
 * hands control back to the screen once the frame is tapped. create() proves that the id exists
 * before build() runs, which lets the builders fetch the same object again without a null test.
 * build() needs a fixed order: height, frame, content for the kind, tap label, then touches. The
 * height is a static value shared by all these popups, so one popup can change the size of the
 * next. Missing pictures or labels shorten the content but do not make build() fail.
 */
#include "game/office/UnlockPopup.h"

#include <algorithm>

#include "engine/core/CCActionInterval.h"
#include "engine/core/CCActionProperty.h"
#include "engine/core/CCDirector.h"
#include "engine/render/CCSprite.h"
#include "engine/render/CCTexture2D.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/Case.h"
#include "game/foundation/DetLocalizedLabelTTF.h"
#include "game/foundation/FontNames.h"
#include "game/foundation/GameResources.h"
#include "game/foundation/ProfileManager.h"
#include "game/office/OfficePieceIcon.h"
#include "game/office/SingleFurnitureItemDescription.h"
#include "game/rules/Ability.h"
#include "game/ui/OfficeScene.h"
#include "game/ui/PopupBackgroundNode.h"
#include "game/ui/TopBar.h"

using namespace engine;

namespace {

const CCColorRGB8 kInk{83, 61, 30};
constexpr int kTextTag = 1;

// Returned by reference because build() and resetFrameSize() write through it, while frameSize()
// reads it.
float& frameHeight()
{
    static float height = UnlockPopup::kHeight;
    return height;
}

// Only the width is fixed. The height of 0 leaves it to the wrapped text, and callers read the
// resulting content height to stack the next label below. The result can be null, so callers test
// it.
DetLocalizedLabelTTF* text(const char* key, const char* font, float size, float width, int alignment)
{
    DetLocalizedLabelTTF* label =
        DetLocalizedLabelTTF::createWithDimensions(key, font, CCSize2D(width, 0), alignment, size);
    if (label)
        label->setColor(kInk);
    return label;
}

// The top and bottom edges of a frame piece, in the frame's space.
float pieceTop(CCSprite* piece, float fallback)
{
    // Adds half the height to the middle: a piece at y 20 that is 40 high has its top at 40.
    return piece ? piece->getPositionY() + piece->getContentSize().height / 2 : fallback;
}

// The picture slot of the bonus case and the poster: its left edge a margin in, its middle at height y.
constexpr float kSlotMargin = 0.075f;
CCSprite* addSlot(PopupBackgroundNode* frame, float y)
{
    CCSprite* slot = CCSprite::createFromFrameName("shop_slot_popup.png");
    if (!slot)
        return nullptr;
    // With the anchor at the middle of the left side, x is the slot's left edge: 448 * 0.075 =
    // 33.6 in a frame 448 wide.
    slot->setAnchorPoint(CCPoint2D(0, 0.5f));
    slot->setPosition(CCPoint2D(frame->getContentSize().width * kSlotMargin, y));
    frame->addChild(slot, 1, kTextTag);
    return slot;
}

} // namespace

UnlockPopup::UnlockPopup(OfficeScene* screen, int kind, int id) : StandardOfficePopup(screen), kind_(kind), id_(id)
{
}

CCSize2D UnlockPopup::frameSize()
{
    return CCSize2D(kWidth, frameHeight());
}

void UnlockPopup::resetFrameSize()
{
    frameHeight() = kHeight;
}

UnlockPopup* UnlockPopup::create(OfficeScene* screen, int kind, int id)
{
    // An unknown kind fails all three tests. After this check, "neither tool nor bonus case" can
    // only mean poster, which the else branches in build() rely on.
    const bool known = (kind == kTool && Ability::findById(id)) || (kind == kBonusCase && Case::getCase(id)) ||
                       (kind == kPoster && ProfileManager::getInstance()->getOfficeItem(id));
    if (!known) {
        gameLog("Unlock popup: kind %i has nothing of id %i", kind, id);
        return nullptr;
    }
    auto* popup = new UnlockPopup(screen, kind, id);
    return finishCreate(popup, popup->build());
}

bool UnlockPopup::build()
{
    if (!CCLayer::init())
        return false;
    // Must come before frameSize() is read below, or the first bonus case would get the 350 high
    // frame.
    if (kind_ == kBonusCase)
        frameHeight() = kBonusCaseHeight;
    const char* header = kind_ == kTool ? "P_NEWTOOL_H" : kind_ == kBonusCase ? "CASE_UNLOCKED_H" : "P_NEWPOSTER_H";
    const CCSize2D win = CCDirector::instance()->getWinSize();
    const CCSize2D size = frameSize();
    // Centres the frame in the area under the top bar: a window 640 high with a bar of 60 gives y
    // = 290.
    buildFrame(header, CCPoint2D(win.width / 2, (win.height - TopBar::getCurrentSize().height) / 2), size.width,
               size.height);
    // The builders and the tap label use frame_ without testing it.
    if (!frame_)
        return false;
    if (kind_ == kTool)
        buildTool();
    else if (kind_ == kBonusCase)
        buildBonusCase();
    else
        buildPoster();
    // The 17 is the gap between the top of piece 8 and the label; half the label's height is added
    // to reach its middle. With the piece's top at 40 and a label 20 high, y is 67. Without the
    // piece the gap counts from 0.
    if (CCNode* tap = createTapToContinueLabel()) {
        CCSprite* bottom = frame_->getPiece(8);
        const float bottomTop = pieceTop(bottom, 0.0f);
        tap->setPosition(CCPoint2D(frame_->getContentSize().width / 2,
                                   bottomTop + 17 + tap->getContentSize().height / 2));
        frame_->addChild(tap, 1);
    }
    setTouchMode(kCCTouchesOneByOne);
    setTouchPriority(kTouchPriority);
    setTouchEnabled(true);
    return true;
}

void UnlockPopup::buildTool()
{
    Ability* tool = Ability::findById(id_);
    const CCSize2D size = frame_->getContentSize();
    const float W = size.width;
    const float H = size.height;
    if (DetLocalizedLabelTTF* intro =
            text("P_NEWTOOL_T", getTypewriterFontName(), 20, W * 0.8f, CCLabelTTF::kAlignCenter)) {
        intro->setAnchorPoint(CCPoint2D(0.5f, 1));
        // Anchored at its top, the text grows downward from 82 below the top of piece 2. Without
        // that piece H stands in, so a 350 high frame puts it at 268.
        intro->setPosition(CCPoint2D(W / 2, pieceTop(frame_->getPiece(2), H) - 82));
        frame_->addChild(intro, 1);
    }
    CCSprite* card = CCSprite::createFromFrameName("kartka_duza_001.png");
    // The icon and both texts take their positions from the card, so without it only the intro is
    // shown.
    if (!card)
        return;
    card->setPosition(CCPoint2D(W / 2 - W / 4, H / 2));
    frame_->addChild(card, 1);
    // Card and icon are both children of the frame, so the position can be copied; the higher z
    // order draws the icon over the card.
    if ((icon_ = tool->createIcon())) {
        icon_->setPosition(card->getPosition());
        frame_->addChild(icon_, 2);
    }
    // Starts the texts 15 right of the card: a card 120 wide centred at 112 gives 112 + 60 + 15 =
    // 187.
    const float x = card->getPositionX() + card->getContentSize().width / 2 + 15;
    DetLocalizedLabelTTF* name = text(tool->getName().c_str(), getTypewriterCondensedFontName(), 22, W * 0.48f,
                                      CCLabelTTF::kAlignLeft);
    // Begins at the name's top edge, so a missing name lets the description move up into its
    // place. With the card at y 175 and a name 26 high, it goes from 220 to 194.
    float nameBottom = card->getPositionY() + 45;
    if (name) {
        name->setAnchorPoint(CCPoint2D(0, 1));
        name->setPosition(CCPoint2D(x, card->getPositionY() + 45));
        frame_->addChild(name, 1);
        nameBottom -= name->getContentSize().height;
    }
    if (DetLocalizedLabelTTF* description = text(tool->getDescription().c_str(), getTypewriterFontName(), 18,
                                                 W * 0.48f, CCLabelTTF::kAlignLeft)) {
        description->setAnchorPoint(CCPoint2D(0, 1));
        description->setPosition(CCPoint2D(x, nameBottom - H / 30));
        frame_->addChild(description, 1);
    }
}

void UnlockPopup::buildBonusCase()
{
    Case* bonus = Case::getCase(id_);
    const CCSize2D size = frame_->getContentSize();
    const float W = size.width;
    const float H = size.height;
    const float m = W * kSlotMargin;
    CCSprite* slot = addSlot(frame_, H * 0.6f);
    if (!slot)
        return;
    const CCSize2D slotSize = slot->getContentSize();
    // The two and a half margins are one left of the slot, a half between slot and text, and one
    // at the right. For W = 448 and a slot 100 wide, m is 33.6, the text is 264 wide and starts at
    // 150.4, so it ends at 414.4, one margin before the edge.
    const float textWidth = W - 2.5f * m - slotSize.width;
    const float textX = m + slotSize.width + m / 2;
    // Running top edge for the texts beside the slot, starting 3 above the slot; the first label
    // lowers it by its own height.
    float below = H * 0.6f + slotSize.height / 2 + 3;
    if (DetLocalizedLabelTTF* first =
            text("CASE_UNLOCKED_T1", getTypewriterFontName(), 20, textWidth, CCLabelTTF::kAlignLeft)) {
        first->setAnchorPoint(CCPoint2D(0, 1));
        first->setPosition(CCPoint2D(textX, below));
        frame_->addChild(first, 1, kTextTag);
        below -= first->getContentSize().height;
    }
    if (DetLocalizedLabelTTF* name =
            text(bonus->titleKey.c_str(), getTypewriterCondensedFontName(), 23, textWidth, CCLabelTTF::kAlignLeft)) {
        name->setAnchorPoint(CCPoint2D(0, 1));
        name->setPosition(CCPoint2D(textX, below));
        frame_->addChild(name, 1, kTextTag);
    }
    if (DetLocalizedLabelTTF* second =
            text("CASE_UNLOCKED_T2", getTypewriterFontName(), 20, W * 0.85f, CCLabelTTF::kAlignCenter)) {
        second->setAnchorPoint(CCPoint2D(0, 1));
        // 0.6 of the slot's height below its middle is a tenth below its lower edge: for H = 400
        // and a slot 100 high, the edge is at 190 and the text starts at 180.
        second->setPosition(CCPoint2D(m, H * 0.6f - slotSize.height * 0.6f));
        frame_->addChild(second, 1, kTextTag);
    }
    if (CCSprite* icon = CCSprite::createFromFrameName("bonus_case_icon.png")) {
        // The icon is a child of the slot, so this is the slot's own middle, not a point in the
        // frame.
        icon->setPosition(CCPoint2D(slotSize.width / 2, slotSize.height / 2));
        slot->addChild(icon);
    }
}

void UnlockPopup::buildPoster()
{
    SingleFurnitureItemDescription* poster = ProfileManager::getInstance()->getOfficeItem(id_);
    const CCSize2D size = frame_->getContentSize();
    const float W = size.width;
    const float H = size.height;
    const float m = W * kSlotMargin;
    CCSprite* slot = addSlot(frame_, H * 0.55f);
    if (!slot)
        return;
    const CCSize2D slotSize = slot->getContentSize();
    if (DetLocalizedLabelTTF* label = text("P_NEWPOSTER_T", getTypewriterFontName(), 24,
                                           W - 2.5f * m - slotSize.width, CCLabelTTF::kAlignLeft)) {
        label->setAnchorPoint(CCPoint2D(0, 1));
        label->setPosition(CCPoint2D(m + slotSize.width + m / 2, H * 0.55f + slotSize.height / 2 + 3));
        frame_->addChild(label, 1, kTextTag);
    }
    if (!(icon_ = poster->createIcon()))
        return;
    fitOfficePieceIcon(icon_, kPosterIconSide);
    // The icon arrives as a plain node, and only a sprite has a texture to set. The filter belongs
    // to the texture, so other sprites drawing from it are affected too.
    if (auto* sprite = dynamic_cast<CCSprite*>(icon_))
        if (CCTexture2D* texture = sprite->getTexture())
            texture->setSmoothFiltering();
    icon_->setPosition(CCPoint2D(slotSize.width / 2, slotSize.height / 2));
    slot->addChild(icon_);
}

void UnlockPopup::touchEnded(CCTouch* touch, CCEvent*)
{
    // touchBegan() accepts every touch, so releases outside the frame arrive here as well and are
    // dropped without closing.
    if (closing_ || !frame_ || !frame_->containsTouch(touch))
        return;
    AudioManager::getInstance()->playEffect(kTapSound);
    close();
}

void UnlockPopup::close()
{
    // Both a tap and onClosed() lead here. The flag is set before the screen is called, so a call
    // back into close() during that returns at once.
    if (closing_)
        return;
    closing_ = true;
    setTouchEnabled(false);
    // The screen may free this popup when told: only locals after that.
    OfficeScene* screen = owner_;
    if (!screen)
        return;
    screen->onPopupClosed(this);
    screen->showNextUnlockPopup();
}
