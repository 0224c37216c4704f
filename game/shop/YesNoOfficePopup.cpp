/*
 * Lays out a yes/no question on an office popup frame and lets one answer through. A subclass runs
 * buildQuestion while it is being created; the two notes then lead to its own accept or to decline
 * here. The answered_ flag behind answerOnce is what makes a second tap on No harmless.
 */
#include "game/shop/YesNoOfficePopup.h"

#include <climits>

#include "engine/core/CCMenu.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/DetLocalizedLabelTTF.h"
#include "game/foundation/FontNames.h"
#include "game/ui/NoteButton.h"
#include "game/ui/OfficeScene.h"
#include "game/ui/PopupBackgroundNode.h"

using namespace engine;

namespace {
constexpr int kTapSound = 63;
// Above everything, its menu first.
constexpr int kConfirmationPriority = INT_MIN + 1;
const CCColorRGB8 kTextColour{95, 86, 71};
} // namespace

bool YesNoOfficePopup::buildQuestion(const char* headerKey, const char* textKey, const CCColorRGB8& yesColour,
                                     const CCColorRGB8& noColour)
{
    if (!initWithCentredFrame(headerKey, 448, 300))
        return false;
    setTouchPriority(kConfirmationPriority);
    const CCSize2D size = frame_->getContentSize();
    CCSprite* top = frame_->getPiece(2);
    // Half the piece's height above its middle is the top edge; without the piece the frame's full
    // height stands in.
    const float topEdge = top ? top->getPositionY() + top->getContentSize().height / 2 : size.height;
    if (DetLocalizedLabelTTF* text = DetLocalizedLabelTTF::createWithDimensions(
            textKey, getTypewriterFontName(), CCSize2D(0.85f * size.width, 0), CCLabelTTF::kAlignCenter, 20)) {
        text->setColor(kTextColour);
        text->setAnchorPoint(CCPoint2D(0.5f, 1));
        text->setPosition(CCPoint2D(size.width / 2, topEdge - 72));
        frame_->addChild(text, 1);
    }
    menu_ = CCMenu::create();
    if (!menu_)
        return false;
    menu_->setPosition(CCPoint2D(0, 0));
    // The popup sits at INT_MIN + 1 so that this subtraction lands exactly on INT_MIN instead of
    // overflowing.
    menu_->setTouchPriority(kConfirmationPriority - 1);
    frame_->addChild(menu_, 2);
    NoteButton* yes = NoteButton::create(this, static_cast<CCMenuCallback>(&YesNoOfficePopup::onYes),
                                         "kartka_settings_001.png", "MM_YES", "", {});
    NoteButton* no = NoteButton::create(this, static_cast<CCMenuCallback>(&YesNoOfficePopup::onNo),
                                        "kartka_settings_001.png", "MM_NO", "", {});
    CCSprite* bottom = frame_->getPiece(8);
    const float bottomEdge = bottom ? bottom->getPositionY() - bottom->getContentSize().height / 2 : 0;
    if (yes) {
        yes->setCaptionColor(yesColour);
        yes->setCaptionFontSize(static_cast<float>(yes->getCaptionFontSize() + 2));
        const CCSize2D note = yes->getContentSize();
        // The note's top edge lands 126 above the bottom edge: a note 50 high is centred at 101,
        // and No, one note lower, at 51.
        yes->setPosition(CCPoint2D(0.85f * note.width, bottomEdge + 126 - note.height / 2));
        menu_->addChild(yes);
        // No takes its place from Yes, so it is added only when Yes exists.
        if (no) {
            no->setCaptionColor(noColour);
            no->setCaptionFontSize(static_cast<float>(no->getCaptionFontSize() + 2));
            no->setPosition(CCPoint2D(yes->getPositionX(), yes->getPositionY() - note.height));
            menu_->addChild(no);
        }
    }
    setTouchMode(kCCTouchesOneByOne);
    setTouchEnabled(true);
    return true;
}

void YesNoOfficePopup::setTouchEnabled(bool on)
{
    StandardOfficePopup::setTouchEnabled(on);
    // The menu is null until buildQuestion has made it; an earlier call reaches just the base
    // popup.
    if (menu_)
        menu_->setEnabled(on);
}

void YesNoOfficePopup::onClosed(CCNode*)
{
    // Input goes off before the owner is told, because the owner may drop the popup during that
    // call.
    setTouchEnabled(false);
    if (owner_)
        owner_->onPopupClosed(this);
}

bool YesNoOfficePopup::answerOnce()
{
    if (answered_)
        return false;
    answered_ = true;
    AudioManager::getInstance()->playEffect(kTapSound);
    return true;
}

void YesNoOfficePopup::decline()
{
    if (!answerOnce())
        return;
    if (owner_)
        owner_->onPopupClosed(this);
}
