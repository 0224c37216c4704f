/*
 * Lays out two rows of resource icons under their headings and, on the board, shows a reward popup
 * while a finger rests on an icon. The rows are paired by column: the profile's chain state for
 * the upper icon's id decides whether the lower one is greyed and whether the popup appears. init
 * fills icons_ column by column, and the touch code relies on that order to find the pair. The
 * popup hangs in the scene, not under this part, so the part keeps its own reference until the
 * touch ends or the part is destroyed.
 */
#include "game/ui/TabbedGUITopPart.h"

#include <algorithm>
#include <climits>

#include "engine/core/CCDirector.h"
#include "engine/core/CCScene.h"
#include "engine/core/CCTouch.h"
#include "engine/core/CCTouchDispatcher.h"
#include "game/foundation/DetLocalizedLabelTTF.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/ProfileManager.h"
#include "game/ui/MinigameScene.h"
#include "game/ui/ResourceGUINode.h"
#include "game/ui/TopBar.h"

using namespace engine;

namespace {
constexpr int kTouchPriority = 5;
// Has to match the length of both id lists, because the gaps are computed from it while the icons
// are placed by walking the first list.
constexpr int kColumns = 5;
constexpr int kCandyResource = 15;
constexpr int kMoneyResource = 17;
const char* const kHeadingFont = "AmericanTypewriter-CondensedBold";
constexpr float kHeadingSize = 24;

// Without a current profile each chain counts as locked.
bool chainUnlocked(int resourceId)
{
    PlayerProfile* profile = ProfileManager::getInstance()->getCurrentProfile();
    return profile && profile->isChainUnlocked(resourceId);
}
} // namespace

const std::vector<int>& TabbedGUITopPart::firstRowIds()
{
    static const std::vector<int> ids{3, 5, 2, 1, 4};
    return ids;
}

// Read with the same index as firstRowIds, so 3 pairs with 13 and 4 with 10. Reordering one list
// means reordering the other.
const std::vector<int>& TabbedGUITopPart::secondRowIds()
{
    static const std::vector<int> ids{13, 7, 8, 9, 10};
    return ids;
}

TabbedGUITopPart* TabbedGUITopPart::create(Case* caseRecord, bool board, float width, float height)
{
    auto* part = new TabbedGUITopPart();
    return finishCreate(part, part->init(caseRecord, board, width, height));
}

// Posts no removal event, unlike hideChainReward. The dispatcher is not told here either:
// releaseTouch has to come earlier.
TabbedGUITopPart::~TabbedGUITopPart()
{
    // The tooltip lives in the scene; one still shown goes with the part.
    if (popup_) {
        popup_->removeFromParent();
        popup_->release();
    }
}

bool TabbedGUITopPart::init(Case* caseRecord, bool board, float width, float height)
{
    if (!caseRecord || !CCNode::init())
        return false;
    case_ = caseRecord;
    // A probe icon, never shown, measures the columns.
    ResourceGUINode* probe = ResourceGUINode::createForCase(caseRecord, 5, false, true);
    const CCSize2D icon = probe ? probe->getContentSize() : CCSize2D(0, 0);
    // Equal gaps stand between the icons and at both edges, and x is measured from the middle of
    // the part. For a width of 400 and icons 50 wide the gap is 150 / 6 = 25, and the centres fall
    // at -150, -75, 0, 75 and 150.
    const float gap = (width - icon.width * kColumns) / (kColumns + 1);
    float x = gap - width / 2 + icon.width / 2;
    for (size_t i = 0; i < firstRowIds().size(); ++i, x += gap + icon.width) {
        ResourceGUINode* first = ResourceGUINode::createForCase(caseRecord, firstRowIds()[i], false, true);
        // The lower icon is greyed by the chain of the upper one's id, not its own. This is
        // settled once, when the part is built.
        ResourceGUINode* second =
            ResourceGUINode::createForCase(caseRecord, secondRowIds()[i], !chainUnlocked(firstRowIds()[i]), true);
        first->setPosition(CCPoint2D(x, height - icon.height / 3));
        second->setPosition(CCPoint2D(x, height - 1.8f * icon.height));
        addChild(first);
        addChild(second);
        icons_.push_back(first);
        icons_.push_back(second);
    }
    // Off the board no touches are taken, so the reward popup belongs to the board alone.
    if (board) {
        CCDirector::instance()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
        touchRegistered_ = true;
    }
    setContentSize(CCSize2D(width, height));
    const struct {
        const char* key;
        float y;
        int tag;
    } headings[] = {{"MM_CLUES", height * 1.15f, kCluesHeadingTag}, {"MM_EVIDENCE", height * 0.58f, kEvidenceHeadingTag}};
    for (const auto& h : headings) {
        DetLocalizedLabelTTF* label = DetLocalizedLabelTTF::createCentered(h.key, kHeadingFont, kHeadingSize);
        if (!label)
            continue;
        label->setColor(CCColorRGB8{0, 0, 0});
        label->setPosition(CCPoint2D(0.0f, h.y));
        addChild(label, 0, h.tag);
    }
    return true;
}

void TabbedGUITopPart::releaseTouch()
{
    CCTouchDispatcher* dispatcher = CCDirector::hasInstance() ? CCDirector::instance()->getTouchDispatcher() : nullptr;
    if (touchRegistered_ && dispatcher)
        dispatcher->removeDelegate(this);
    touchRegistered_ = false;
}

void TabbedGUITopPart::refresh()
{
    // Greyed icons have no plate and no count to follow.
    for (ResourceGUINode* icon : icons_)
        if (icon->getCounter())
            icon->refreshFromCase();
}

ResourceGUINode* TabbedGUITopPart::findIcon(int resourceId) const
{
    for (ResourceGUINode* icon : icons_)
        if (icon->getResourceId() == resourceId)
            return icon;
    return nullptr;
}

// The result tells whether the resource has an icon here, not whether a count changed: a greyed
// icon also gives true.
bool TabbedGUITopPart::refreshResource(int resourceId)
{
    ResourceGUINode* icon = findIcon(resourceId);
    if (!icon)
        return false;
    if (icon->getCounter())
        icon->refreshFromCase();
    return true;
}

CCPoint2D TabbedGUITopPart::getResourceIconPosition(int resourceId)
{
    // Candy and money land on the top bar's counters.
    if (resourceId == kCandyResource)
        return TopBar::getCandyRect().origin;
    if (resourceId == kMoneyResource)
        return TopBar::getMoneyRect().origin;
    ResourceGUINode* icon = findIcon(resourceId);
    // Icon positions are relative to this part, hence the conversion. A resource without an icon
    // gives the zero point.
    return icon ? localToWorld(icon->getPosition()) : CCPoint2D(0, 0);
}

// The part's box narrowed to the wider heading plus 10: headings 120 and 90 wide give 130. If
// either heading is missing, the full width stays.
CCRect2D TabbedGUITopPart::getLabelsRect()
{
    CCRect2D box(getPosition(), getContentSize());
    CCNode* clues = findChildByTag(kCluesHeadingTag);
    CCNode* evidence = findChildByTag(kEvidenceHeadingTag);
    if (clues && evidence)
        box.size.width = std::max(clues->getContentSize().width, evidence->getContentSize().width) + 10;
    return box;
}

bool TabbedGUITopPart::touchBegan(CCTouch* touch, CCEvent*)
{
    showChainReward(touch);
    // The touch is claimed even when it hits no icon, so its end or cancellation comes back here
    // to hide the popup.
    return true;
}

void TabbedGUITopPart::touchEnded(CCTouch*, CCEvent*)
{
    hideChainReward();
}

void TabbedGUITopPart::touchCancelled(CCTouch*, CCEvent*)
{
    hideChainReward();
}

void TabbedGUITopPart::showChainReward(CCTouch* touch)
{
    // One popup at a time: a second finger does not replace the one shown.
    if (popup_ || !touch)
        return;
    for (size_t k = 0; k < icons_.size(); ++k) {
        if (!icons_[k]->containsTouch(touch))
            continue;
        // icons_ alternates upper and lower icons, so either one finds its column: index 7 gives
        // pair 3, the ids 1 and 9.
        const size_t pair = k / 2;
        if (!chainUnlocked(firstRowIds()[pair]))
            return;
        const CCPoint2D at = touch->getLocation();
        popup_ = ChainRewardPopup::create(firstRowIds()[pair], secondRowIds()[pair], at.x);
        if (!popup_)
            return;
        CCNode* host = MinigameScene::current();
        if (!host)
            host = CCDirector::instance()->getRunningScene();
        // The popup is not retained yet, so the pointer is just cleared. Left set, it would later
        // be released without a matching retain.
        if (!host) {
            popup_ = nullptr;
            return;
        }
        // Keeps the pointer valid even if the host drops its children first; hideChainReward or
        // the destructor gives the reference back.
        popup_->retain();
        host->addChild(popup_, INT_MAX);
        const CCSize2D window = CCDirector::instance()->getWinSize();
        // A window of 1024 by 768 puts the popup at the touch itself, one of 1136 by 640 puts it
        // 30 higher.
        const bool tablet = (window.width == 1024 || window.height == 1024) && window.width != 2048 &&
                            window.height != 2048;
        popup_->setPosition(host->worldToLocal(CCPoint2D(at.x, at.y + (tablet ? 0.0f : 30.0f))));
        return;
    }
}

// Posts the event only if a popup was up, and clears popup_ first, so a listener finds the part
// ready for the next one.
void TabbedGUITopPart::hideChainReward()
{
    if (!popup_)
        return;
    popup_->removeFromParent();
    popup_->release();
    popup_ = nullptr;
    MinigameEventBus::post(new MinigameEventChainRewardPopupRemoved());
}
