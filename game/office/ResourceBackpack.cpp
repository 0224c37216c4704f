/*
 * Builds the evidence stock popup in one pass from the current profile; the counts are read at
 * creation and nothing here refreshes them later. The popup's init makes the frame first, since
 * the close button, grid and slots are all placed and parented in its coordinates. Each slot
 * decides for itself whether it is locked, and the popup gathers those answers to choose whether
 * the upgrade note fills the spare cell. Closing runs through one guarded method.
 */
#include "game/office/ResourceBackpack.h"

#include <cmath>
#include <cstdio>

#include "engine/core/CCDirector.h"
#include "engine/core/CCMenu.h"
#include "engine/core/CCMenuItem.h"
#include "engine/render/CCLabelTTF.h"
#include "engine/render/CCSprite.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/CaseDefinitions.h"
#include "game/foundation/DetLocalizedLabelTTF.h"
#include "game/foundation/FontNames.h"
#include "game/foundation/GameResources.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/ProfileManager.h"
#include "game/minigames/board/PuzzleDefinition.h"
#include "game/ui/PopupBackgroundNode.h"
#include "game/ui/TopBar.h"

using namespace engine;

namespace {
const CCColorRGB8 kInk{95, 86, 71};
constexpr uint8_t kLockedOpacity = 150;
} // namespace

// Before C++17 a static constexpr array that is indexed at run time needs this definition outside
// the class, or linking fails.
constexpr int ResourceBackpack::kKinds[5];

// ---- one slot ----

ResourceBackpackItem* ResourceBackpackItem::create(int kind)
{
    auto* item = new ResourceBackpackItem(kind);
    return finishCreate(item, item->build());
}

bool ResourceBackpackItem::build()
{
    if (!CCNode::init())
        return false;
    PlayerProfile* profile = ProfileManager::getInstance()->getCurrentProfile();
    // Without a profile the capacity falls back to -1, so the slot takes the locked path below
    // instead of showing a count.
    const int capacity = profile ? profile->getHigherResourceMax(kind_) : -1;
    const int count = profile ? profile->getHigherResource(kind_) : 0;
    locked_ = capacity <= 0;
    const PuzzleDefinition* definition = getPuzzleDefinition(kind_);
    // A missing definition is only logged: the slot is still built, with icon_ left null.
    if (!definition)
        gameLog("Backpack: no puzzle definition for kind %i", kind_);
    else
        icon_ = CCSprite::createFromFrameName(definition->imageName);
    CCSize2D size;
    if (icon_) {
        size = icon_->getContentSize();
        icon_->setPosition(CCPoint2D(size.width / 2, size.height / 2));
        // The icon lies at -2 so that the counter plate at -1 covers its lower edge.
        addChild(icon_, -2);
    }
    setContentSize(size);
    setAnchorPoint(CCPoint2D(0.5f, 0.5f));
    const CCPoint2D centre(size.width / 2, size.height / 2);
    if (locked_) {
        if (icon_)
            icon_->setOpacity(kLockedOpacity);
        if ((chain_ = CCSprite::createFromFrameName("lancuch_02.png"))) {
            chain_->setPosition(centre);
            addChild(chain_);
        }
        // A locked slot ends here, which is why its counter_ stays null.
        return true;
    }
    CCSprite* plate = CCSprite::createFromFrameName("th_counter_bg_03.png");
    if (plate) {
        // The half height cancels out: for an icon 80 high this is 40 - 40 + 5, so the plate's
        // middle sits 5 above the bottom edge.
        plate->setPosition(CCPoint2D(centre.x, centre.y - size.height / 2 + 5));
        addChild(plate, -1);
    }
    // Here the capacity is positive and a negative count prints as 0, so two 32-bit numbers, the
    // slash and the terminator need at most 22 bytes.
    char text[32];
    // A stock above the capacity is shown as it stands.
    std::snprintf(text, sizeof text, "%i/%i", count < 0 ? 0 : count, capacity);
    if ((counter_ = CCLabelTTF::create(text, getRegularFontName(), 20))) {
        counter_->setColor(kInk);
        // On the plate the label uses the plate's own coordinates; without one it takes the same
        // spot in the slot's coordinates.
        if (plate) {
            const CCSize2D plateSize = plate->getContentSize();
            counter_->setPosition(CCPoint2D(plateSize.width / 2, plateSize.height / 2));
            plate->addChild(counter_);
        } else {
            counter_->setPosition(CCPoint2D(centre.x, centre.y - size.height / 2 + 5));
            addChild(counter_);
        }
    }
    return true;
}

// ---- the popup ----

ResourceBackpack* ResourceBackpack::create(OfficeScene* owner)
{
    auto* popup = new ResourceBackpack(owner);
    return finishCreate(popup, popup->init());
}

bool ResourceBackpack::init()
{
    if (!CCLayer::init())
        return false;
    const CCSize2D win = CCDirector::instance()->getWinSize();
    // The frame is centred in the height left under the top bar: a 640 high window with a 40 high
    // bar gives y = 300.
    buildFrame("BACKPACK_NAME", CCPoint2D(win.width / 2, (win.height - TopBar::getCurrentSize().height) / 2), 446,
               458);
    if (!frame_)
        return false;
    const CCSize2D size = frame_->getContentSize();

    menu_ = addFrameMenu(kMenuTouchPriority);
    if (menu_) {
        CCMenuItemSprite* closeButton =
            CCMenuItemSprite::create(CCSprite::createFromFrameName("x_button_01.png"),
                                     CCSprite::createFromFrameName("x_button_02.png"), this,
                                     static_cast<CCMenuCallback>(&ResourceBackpack::onClose));
        if (closeButton) {
            // The frame's content corner serves only when piece 3 is absent.
            CCPoint2D corner(size.width, size.height);
            if (CCSprite* piece = frame_->getPiece(3))
                corner = piece->getPosition();
            closeButton->setPosition(CCPoint2D(corner.x - 5, corner.y + 12));
            menu_->addChild(closeButton);
        }
    }

    const float cellWidth = size.width / 2;
    const float cellHeight = size.height / 3;
    CCPoint2D centre(size.width / 2, size.height / 2);
    if (CCSprite* middle = frame_->getPiece(5))
        centre = middle->getPosition();
    const float left = centre.x - cellWidth;
    // Three rows are centred on the middle piece. With a 400 by 450 frame centred at (200, 225),
    // cells are 200 by 150, and left and bottom both come to 0.
    const float bottom = centre.y - 1.5f * cellHeight;

    // The dotted grid: one line down the middle, two across.
    if (CCSprite* probe = CCSprite::createFromFrameName("przerywana_001.png")) {
        // The probe only supplies the length of one piece. A zero height would divide by zero
        // below, hence the check.
        const float step = probe->getContentSize().height;
        if (step > 0) {
            // Rounding down keeps the line inside the grid: 450 / 40 gives 11 pieces and leaves 10
            // uncovered at the top.
            const int down = static_cast<int>(std::floor(3 * cellHeight / step));
            for (int i = 0; i < down; ++i)
                if (CCSprite* dot = CCSprite::createFromFrameName("przerywana_001.png")) {
                    dot->setPosition(CCPoint2D(centre.x, bottom + step * (i + 0.5f)));
                    frame_->addChild(dot, 1);
                    ++dottedPieces_;
                }
            const int across = static_cast<int>(std::floor(2 * cellWidth / step));
            for (float y : {centre.y - cellHeight / 2, centre.y + cellHeight / 2})
                for (int i = 0; i < across; ++i)
                    if (CCSprite* dot = CCSprite::createFromFrameName("przerywana_001.png")) {
                        // Turned on its side, the piece's height runs along x, so the same step
                        // spaces the horizontal lines.
                        dot->setRotation(90.0f);
                        dot->setPosition(CCPoint2D(left + step * (i + 0.5f), y));
                        frame_->addChild(dot, 1);
                        ++dottedPieces_;
                    }
        }
    }

    bool anyLocked = false;
    for (int j = 0; j < 5; ++j) {
        ResourceBackpackItem* item = ResourceBackpackItem::create(kKinds[j]);
        if (!item)
            continue;
        items_[j] = item;
        anyLocked = anyLocked || item->isLocked();
        // Slots fill left to right, top to bottom: j = 3 lands in the right column of the middle
        // row, and j = 4 at the bottom left, leaving the bottom right cell for the note.
        const float y = j < 2 ? centre.y + cellHeight : j < 4 ? centre.y : centre.y - cellHeight;
        item->setPosition(CCPoint2D(centre.x - cellWidth / 2 + (j % 2) * cellWidth, y));
        frame_->addChild(item, 2);
    }
    if (anyLocked)
        if ((upgradeNote_ = DetLocalizedLabelTTF::createWithDimensions("MM_EVIDENCEBOX_UPGRADE", getRegularFontName(),
                                                                       CCSize2D(0.9f * cellWidth, 0),
                                                                       CCLabelTTF::kAlignCenter, 20))) {
            upgradeNote_->setColor(kInk);
            upgradeNote_->setPosition(CCPoint2D(centre.x + cellWidth / 2, centre.y - cellHeight));
            frame_->addChild(upgradeNote_, 2);
        }

    // The top row reaches into the title band: the title stays readable over it.
    if (DetLocalizedLabelTTF* title = frame_->getTitle())
        frame_->reorderChild(title, 3);
    setTouchMode(kCCTouchesOneByOne);
    setTouchPriority(kTouchPriority);
    // This calls the override below, so it must come after menu_ is set for the menu to be enabled
    // too.
    setTouchEnabled(true);
    return true;
}

void ResourceBackpack::setTouchEnabled(bool on)
{
    // The menu takes touches at its own priority, so switching the layer alone would leave the
    // close button live.
    StandardOfficePopup::setTouchEnabled(on);
    if (menu_)
        menu_->setEnabled(on);
}

void ResourceBackpack::close()
{
    // A second call while closing must neither replay the sound nor run the base close again.
    if (closing_)
        return;
    closing_ = true;
    if (menu_)
        menu_->setEnabled(false);
    AudioManager::getInstance()->playEffect(kCloseSound);
    StandardOfficePopup::close();
}
