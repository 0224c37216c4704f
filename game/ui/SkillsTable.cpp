/*
 * Lists a minigame's tools or skills as rows and turns taps into ability events. cellTouched posts
 * a selection on the event bus; handleEvent passes it to checkSelection, which refuses it, buys a
 * missing tool, cancels, or starts the ability through postGo. The resulting waiting, activated or
 * cancelled event comes back through handleEvent and sets which rows can be touched, so that
 * subscribed tables stay in step. Rows are drawn from scratch, reading waitingRow_ and boughtRow_,
 * so those must be set before a reload.
 */
#include "game/ui/SkillsTable.h"

#include <algorithm>
#include <string>

#include "engine/core/CCActionInterval.h"
#include "engine/core/CCActionProperty.h"
#include "engine/core/CCLayer.h"
#include "engine/extensions/CCTableViewCell.h"
#include "engine/render/CCSprite.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/Case.h"
#include "game/foundation/DetLocalizedLabelTTF.h"
#include "game/foundation/EventData.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/ProfileManager.h"
#include "game/foundation/StringDatabase.h"
#include "game/foundation/TunableValues.h"
#include "game/minigames/board/PuzzleDefinition.h"
#include "game/rules/Ability.h"
#include "game/ui/DetSprite.h"
#include "game/ui/DetectiveTableCell.h"
#include "game/ui/MinigameScene.h"
#include "game/ui/RVKLabelTTF.h"
#include "game/ui/TabbedGUI.h"
#include "game/ui/TableSwipeEvents.h"
#include "game/ui/TopBar.h"
#include "platform/AnalyticsEvent.h"
#include "platform/IOSWrapper.h"

using namespace engine;
using namespace engine::extension;

namespace {
constexpr int kFirstFinalAbility = 33, kLastFinalAbility = 35;
constexpr uint8_t kDimmed = 100;
const CCColorRGB8 kTextColor{40, 40, 40};
const CCColorRGB8 kBonusColor{38, 127, 0};
const CCColorRGB8 kPriceColor{83, 61, 30};
const char* const kBoldFont = "HelveticaNeue-Bold";
const char* const kFont = "HelveticaNeue";

int stockOf(const Ability* ability)
{
    return ability->isTool() ? ability->getQuantity() + ability->bonusUses : 0;
}

std::string withSmall(const std::string& picture)
{
    std::string name = picture;
    const std::string::size_type dot = name.rfind('.');
    if (dot != std::string::npos)
        name.insert(dot, "_small");
    return name;
}

std::string localized(const std::string& key)
{
    StringDatabase* strings = StringDatabase::getInstance();
    return strings && strings->hasText(key) ? strings->getText(key) : key;
}

// The table whose row is being touched: an ability listed in both tables answers in that one only.
SkillsTable* touchingTable = nullptr;

void setOpacityOf(CCNode* node, uint8_t opacity)
{
    if (auto* rgba = dynamic_cast<CCNodeRGBA*>(node))
        rgba->setOpacity(opacity);
}
} // namespace

SkillsTable::SkillsTable(float width, float height, TabbedGUI* owner, int minigameType, Case* caseRecord, int kind)
    : DetectiveTableNode(false), owner_(owner), minigameType_(minigameType), case_(caseRecord), kind_(kind),
      width_(width), height_(height)
{
}

SkillsTable* SkillsTable::create(float width, float height, TabbedGUI* owner, int minigameType, Case* caseRecord,
                                 int kind)
{
    auto* table = new SkillsTable(width, height, owner, minigameType, caseRecord, kind);
    return finishCreate(table, table->initTable());
}

bool SkillsTable::initTable()
{
    if (!DetectiveTableNode::init())
        return false;
    installTableSwipeEvents();
    // The list and one touchable, unmarked flag per row come before buildTable, since the table's
    // callbacks read the list to count and draw rows.
    abilities_ = listAbilities();
    for (size_t i = 0; i < abilities_.size(); ++i)
        appendCellFlags(true, false);
    buildTable(CCSize2D(width_, height_));
    registerEvents();
    return true;
}

void SkillsTable::registerEvents()
{
    for (MinigameEventId id : {kEventAbilityActivated, kEventAbilityCancelled, kEventAbilitySelected,
                               kEventAbilityWaiting})
        MinigameEventBus::subscribe(this, id);
}

// Tools come from the ability registry, filtered by minigame and visibility; a type of -1 gives
// none. Skills come from the running scene, and without a scene the list is empty.
std::vector<Ability*> SkillsTable::listAbilities() const
{
    std::vector<Ability*> list;
    if (kind_ == kTools) {
        if (minigameType_ == -1)
            return list;
        for (const auto& entry : Ability::getRegistry()) {
            Ability* ability = entry.second;
            if (ability->getMinigameType() == minigameType_ && ability->isTool() && ability->isVisible())
                list.push_back(ability);
        }
    } else if (MinigameScene* scene = MinigameScene::current()) {
        list = scene->getActiveAbilities();
    }
    // Abilities with equal sort order keep the order they were collected in, where a plain sort
    // could swap their rows between rebuilds.
    std::stable_sort(list.begin(), list.end(),
                     [](const Ability* a, const Ability* b) { return a->getSortOrder() < b->getSortOrder(); });
    return list;
}

void SkillsTable::rebuildList()
{
    const size_t before = abilities_.size();
    abilities_ = listAbilities();
    if (abilities_.size() == before) {
        reloadTable();
        return;
    }
    while (touchableFlagCount() < abilities_.size())
        appendCellFlags(true, false);
    reloadTable();
    scrollToTop();
}

int SkillsTable::indexOf(const Ability* ability) const
{
    const auto it = std::find(abilities_.begin(), abilities_.end(), ability);
    return it == abilities_.end() ? -1 : static_cast<int>(it - abilities_.begin());
}

CCTableViewCell* SkillsTable::findRow(const Ability* ability) const
{
    const int row = indexOf(ability);
    return row < 0 || !table_ ? nullptr : table_->findCell(static_cast<uint32_t>(row));
}

void SkillsTable::resetRows()
{
    waitingRow_ = -1;
    for (size_t i = 0; i < abilities_.size(); ++i) {
        setCellTouchable(static_cast<int32_t>(i), true);
        setCellMarked(static_cast<int32_t>(i), false);
    }
    reloadTable();
}

// Only the waiting row stays touchable, so that a second tap can cancel it. A table that does not
// list the ability gets -1 and locks all its rows until an activated or cancelled event resets
// them.
void SkillsTable::setWaiting(Ability* ability)
{
    waitingRow_ = indexOf(ability);
    for (size_t i = 0; i < abilities_.size(); ++i) {
        const bool waiting = static_cast<int>(i) == waitingRow_;
        setCellTouchable(static_cast<int32_t>(i), waiting);
        setCellMarked(static_cast<int32_t>(i), waiting);
    }
    reloadTable();
}

bool SkillsTable::handleEvent(MinigameEvent* event)
{
    const MinigameEventId id = event->getId();
    auto* data = event->payloadAs<EventData<Ability*>>();
    Ability* ability = data ? data->getValue() : nullptr;
    switch (id) {
    case kEventAbilityCancelled:
    case kEventAbilityActivated:
        resetRows();
        break;
    // During a row tap only the touched table answers. With no table set, the selection came from
    // elsewhere and each table checks it.
    case kEventAbilitySelected:
        if (!touchingTable || touchingTable == this)
            checkSelection(ability);
        break;
    case kEventAbilityWaiting:
        setWaiting(ability);
        break;
    default:
        break;
    }
    return false;
}

// An interactive ability goes to waiting, which locks the other rows; any other goes straight to
// activated, which unlocks them all.
void SkillsTable::postGo(Ability* ability)
{
    if (ability->isInteractive())
        MinigameEventBus::post(new MinigameEventAbilityWaiting(new EventData<Ability*>(ability)));
    else
        MinigameEventBus::post(new MinigameEventAbilityActivated(new EventData<Ability*>(ability)));
}

// One short cost is enough: needing 3 with 2 in the case blocks the row. Without a case each cost
// is short, while an ability with no costs never is.
bool SkillsTable::hasShortResource(const Ability* ability)
{
    for (const auto& cost : ability->resourceCosts)
        if (!case_ || case_->getResource(cost.first) < cost.second)
            return true;
    return false;
}

// The tests run from plain refusals to side effects: listed, touchable, waiting, usable, then
// exactly one of resource costs, tool stock or uses left. A listed ability has to pass them to
// reach postGo. Resources and uses are not deducted here.
void SkillsTable::checkSelection(Ability* ability)
{
    // The final-ability button posts nothing without an ability; any other null is ignored too.
    if (!ability)
        return;
    const int row = indexOf(ability);
    if (row < 0) {
        // The final abilities are toggled by one table only, or two would answer each tap.
        const int id = ability->getId();
        if (kind_ != kTools || id < kFirstFinalAbility || id > kLastFinalAbility)
            return;
        // Each tap flips the state: turning it on shows the ability's text and starts it, turning
        // it off brings back the objective and cancels.
        finalToggle_ = !finalToggle_;
        if (!finalToggle_) {
            if (owner_)
                owner_->showObjective(id);
            MinigameEventBus::post(new MinigameEventAbilityCancelled(new EventData<Ability*>(ability)));
        } else {
            if (owner_)
                owner_->showFinalAbilityText(id);
            postGo(ability);
        }
        return;
    }
    if (!isCellTouchable(row))
        return;
    // Comes before the canUse test, so a waiting ability can be cancelled even when it could not
    // be started now.
    if (row == waitingRow_) {
        AudioManager::getInstance()->playEffect(kCancelSound);
        MinigameEventBus::post(new MinigameEventAbilityCancelled(new EventData<Ability*>(ability)));
        return;
    }
    // An unusable ability stops here with one exception: outside the skills table, a tool with no
    // stock goes on, because a unit may still be bought.
    if (!ability->canUse() && (kind_ == kSkills || !ability->isTool() || stockOf(ability) >= 1))
        return;
    if (!ability->resourceCosts.empty()) {
        if (hasShortResource(ability))
            return;
    } else if (ability->isTool()) {
        if (stockOf(ability) < 1) {
            // The button test must stay first, since buyTool spends the currency: a tap elsewhere
            // on an empty row then costs nothing.
            if (!touchedBuyButton() || !buyTool(ability))
                return;
            // A bought unit of a tool that cannot act now stays in stock for later.
            if (!ability->canUse()) {
                reloadTable();
                return;
            }
        }
    } else if (ability->usesPerMinigame == -1 || ability->useCount >= ability->usesPerMinigame) {
        return;
    }
    postGo(ability);
    AudioManager::getInstance()->playEffect(kCancelSound);
}

// The money price is scaled and cut to a whole number: 25 at a factor of 0.5 gives 12. The candy
// price is taken as it is. Button and purchase both call this, so the price shown is the price
// charged.
int SkillsTable::toolPrice(const Ability* tool)
{
    if (tool->getCurrency() == kCurrencyMoney)
        return static_cast<int>(static_cast<float>(tool->getPrice()) * TunableValues::skillPriceFactor());
    return tool->getPrice();
}

// touchedCell_ is set only while cellTouched posts its event, so at other times this is false. It
// is false too for rows drawn without a button.
bool SkillsTable::touchedBuyButton() const
{
    if (!touchedCell_)
        return false;
    CCNode* button = touchedCell_->findChildByTag(kBuyButtonTag);
    if (!button)
        return false;
    // The button is centred on its position; the touch is in the cell's space.
    const CCSize2D size = button->getContentSize();
    const float w = size.width * button->getScaleX(), h = size.height * button->getScaleY();
    const CCPoint2D at = button->getPosition();
    const float x = lastTouch_.x - touchedCell_->getPosition().x;
    return x >= at.x - w / 2 && x <= at.x + w / 2 && lastTouch_.y >= at.y - h / 2 && lastTouch_.y <= at.y + h / 2;
}

// Each refusal comes before the first change, so a false return means this method has touched
// neither the tool's quantity nor the player's balance.
bool SkillsTable::buyTool(Ability* tool)
{
    const int currency = tool->getCurrency();
    if (currency != kCurrencyMoney && currency != kCurrencyCandy)
        return false;
    // With no room for a unit the price would buy nothing.
    if (getMaxToolQuantity() < 1 || tool->getQuantity() >= getMaxToolQuantity())
        return false;
    PlayerProfile* profile = ProfileManager::getInstance()->getCurrentProfile();
    if (!profile)
        return false;
    const int key = currency == kCurrencyMoney ? ProfileValueMoney : ProfileValueSugar;
    const int price = toolPrice(tool);
    // A balance equal to the price is enough and leaves 0. Below it, the scene is asked for a
    // purchase in the missing currency and this tap buys nothing.
    if (profile->getInt(key) < price) {
        if (MinigameScene* scene = MinigameScene::current())
            scene->requestPurchase(currency == kCurrencyMoney);
        return false;
    }
    tool->setQuantity(tool->getQuantity() + 1);
    profile->setInt(key, profile->getInt(key) - price);
    TopBar::bumpCounter(true, currency == kCurrencyMoney ? TopBarMoney : TopBarCandy, true);
    const bool money = currency == kCurrencyMoney;
    IOSWrapper::logAnalyticsEvent(AnalyticsEvent::makeBuyTool(new AnalyticsEvent, tool->getAnalyticsName(),
                                                              money ? price : 0, money ? 0 : price, profile->level));
    boughtRow_ = indexOf(tool);
    return true;
}

void SkillsTable::cellTouched(CCModTableView*, CCTableViewCell* cell, const CCPoint2D& point)
{
    if (!cell || point.y < 0 || point.y > kRowHeight || cellTouchesLocked_)
        return;
    MinigameScene* scene = MinigameScene::current();
    if (scene && !scene->canSelectAbility())
        return;
    const uint32_t index = cell->getIndex();
    if (index >= abilities_.size())
        return;
    // The touched cell and table are set just for the post below, which has to deliver the event
    // before it returns: handleEvent reads the table and touchedBuyButton the cell.
    lastTouch_ = point;
    touchedCell_ = cell;
    touchingTable = this;
    MinigameEventBus::post(new MinigameEventAbilitySelected(new EventData<Ability*>(abilities_[index])));
    touchingTable = nullptr;
    touchedCell_ = nullptr;
    rebuildList();
    // Cleared after the rebuild, which needs it, so later reloads do not repeat the pop.
    boughtRow_ = -1;
}

CCSize2D SkillsTable::cellSize(CCModTableView*)
{
    return CCSize2D(width_, kRowHeight);
}

uint32_t SkillsTable::numberOfCells(CCModTableView*)
{
    return static_cast<uint32_t>(abilities_.size());
}

CCTableViewCell* SkillsTable::cellAtIndex(CCModTableView* table, uint32_t index)
{
    CCTableViewCell* cell = table->dequeueCell();
    if (!cell) {
        cell = new DetectiveTableCell(width_, kRowHeight);
        cell->autorelease();
    }
    // A reused cell still holds the row it showed before; without this the new row would be drawn
    // over it.
    cell->removeAllChildren();
    if (index < abilities_.size())
        drawRow(cell, index);
    return cell;
}

CCNode* SkillsTable::makeBuyButton(const Ability* tool)
{
    DetSprite* button = DetSprite::createFromFrameName("shop_button.png");
    const CCSize2D size = button->getContentSize();
    RVKLabelTTF* price = RVKLabelTTF::createCentered(std::to_string(toolPrice(tool)).c_str(), kFont, 33);
    DetSprite* icon = nullptr;
    float nudge = 0.0f;
    if (tool->getCurrency() == kCurrencyCandy) {
        icon = DetSprite::createFromFrameName("candy_icon.png");
        icon->setScale(1.2f);
        nudge = 4.0f;
    } else if (tool->getCurrency() == kCurrencyMoney) {
        icon = DetSprite::createFromFrameName("money_icon.png");
        icon->setScale(1.4f);
        nudge = 7.0f;
    }
    // With a button 120 wide, a price of 40 and an icon of 30, left is 25: the price covers 25 to
    // 65 and the icon's centre is at 80 plus the nudge, which the centring leaves out.
    const float priceWidth = price ? price->getContentSize().width : 0.0f;
    const float iconWidth = icon ? icon->getContentSize().width * icon->getScale() : 0.0f;
    // Price and icon centred together, the icon nudged outwards.
    const float left = (size.width - priceWidth - iconWidth) / 2;
    if (price) {
        price->setColor(kPriceColor);
        price->setAnchorPoint(CCPoint2D(0.0f, 0.5f));
        price->setPosition(CCPoint2D(left, size.height / 2));
        button->addChild(price);
    }
    if (icon) {
        icon->setPosition(CCPoint2D(left + priceWidth + iconWidth / 2 + nudge, size.height / 2));
        button->addChild(icon);
    }
    return button;
}

// The caller has checked the index and emptied the cell. Icon and texts hang from the top left,
// the cost area from the lower right; texts collects the labels and cost pictures so that a dimmed
// row can fade them together.
void SkillsTable::drawRow(CCTableViewCell* cell, uint32_t index)
{
    Ability* ability = abilities_[index];
    const bool waiting = static_cast<int>(index) == waitingRow_;
    DetSprite* background = DetSprite::createFromFrameName("puzzle_list_gui_003.png");
    background->setAnchorPoint(CCPoint2D(0, 0));
    if (background->getContentSize().width > 0)
        background->setScaleX(width_ / background->getContentSize().width);
    cell->addChild(background);

    if (waiting) {
        CCLayerColor* tint = CCLayerColor::create(CCColorRGBA8{63, 21, 0, 39}, width_, kRowHeight);
        if (tint)
            cell->addChild(tint);
    }
    // A waiting row swaps its icon for the cancel picture, matching what a tap on it now does; its
    // description key gains _ALT below.
    DetSprite* icon = DetSprite::createFromFrameName(waiting ? "cancel_skill.png" : ability->getIconName());
    icon->setAnchorPoint(CCPoint2D(0, 1));
    icon->setPosition(CCPoint2D(6, kRowHeight - 6));
    cell->addChild(icon);
    const float textX = 6 + icon->getContentSize().width + 6;

    std::vector<CCNode*> texts;
    DetLocalizedLabelTTF* name = DetLocalizedLabelTTF::createCentered(ability->getNameKey().c_str(), kBoldFont, 20);
    if (name) {
        name->setColor(kTextColor);
        name->setAnchorPoint(CCPoint2D(0, 1));
        name->setPosition(CCPoint2D(textX, kRowHeight - 4));
        cell->addChild(name);
        texts.push_back(name);
    }
    const std::string descriptionKey = ability->getDescription() + (waiting ? "_ALT" : "");
    DetLocalizedLabelTTF* description = DetLocalizedLabelTTF::createWithDimensions(
        descriptionKey.c_str(), kFont, CCSize2D(std::max(0.0f, width_ - textX - 6), 2 * 22), 0, 18);
    if (description) {
        description->setColor(kTextColor);
        description->setAnchorPoint(CCPoint2D(0, 1));
        description->setPosition(CCPoint2D(textX, kRowHeight - 4 - 24));
        cell->addChild(description);
        texts.push_back(description);
    }

    // The cost area grows leftwards from 98 % of the row width, at 20 % of its height.
    CCNode* costs = CCNode::create();
    costs->setAnchorPoint(CCPoint2D(1, 0));
    costs->setPosition(CCPoint2D(width_ * 0.98f, kRowHeight * 0.2f));
    cell->addChild(costs);
    bool dimmed = false;
    float x = 0.0f;
    // The cost area's own labels get the row's dark ink: left white they vanish on the light paper.
    auto ink = [](CCNode* label) {
        if (auto* rgba = dynamic_cast<CCRGBAProtocol*>(label))
            rgba->setColor(kTextColor);
        return label;
    };
    // Puts a node at x and moves x past it: widths of 30 with gap 2 and 24 with gap 4 take x from
    // 0 to 32 and then 60. A null node, as from a failed label, takes no space.
    auto place = [&](CCNode* node, float gap) {
        if (!node)
            return;
        node->setAnchorPoint(CCPoint2D(0, 0));
        node->setPosition(CCPoint2D(x, 0));
        x += node->getContentSize().width * node->getScaleX() + gap;
        costs->addChild(node);
        texts.push_back(node);
    };
    if (ability->resourceCosts.empty()) {
        const int count = ability->isTool() ? ability->getQuantity() : ability->usesPerMinigame;
        const int bonus = ability->isTool() ? ability->bonusUses : 0;
        if (count == -1) {
            place(ink(DetLocalizedLabelTTF::createCentered("S_FREE", kFont, 18)), 0);
        } else {
            // A skill with 3 uses per minigame and 1 used has 2 left; a tool's quantity is itself
            // what is left.
            const int left = count - (ability->isTool() ? 0 : ability->useCount);
            // Bonus uses keep a tool from counting as empty: 0 owned and 1 bonus shows 0 and +1,
            // with no buy button.
            const bool none = ability->isTool() ? count + bonus < 1 : left < 1;
            if (!(kind_ == kTools && none)) {
                place(ink(RVKLabelTTF::createCentered(
                          (localized("SKILL_TIMES_LEFT") + " " + std::to_string(std::max(0, left))).c_str(), kFont, 18)),
                      4);
                if (bonus != 0) {
                    RVKLabelTTF* plus = RVKLabelTTF::createCentered(("+" + std::to_string(bonus)).c_str(), kFont, 18);
                    if (plus)
                        plus->setColor(kBonusColor);
                    place(plus, 0);
                }
            }
            if (none && ability->canUse()) {
                if (kind_ == kTools) {
                    place(ink(DetLocalizedLabelTTF::createCentered("TOOL_USE_NOW", kFont, 18)), 4);
                    CCNode* button = makeBuyButton(ability);
                    button->setScale(0.7f);
                    const CCSize2D size = button->getContentSize();
                    // Centred on its position so that the touch check and the pop agree.
                    button->setAnchorPoint(CCPoint2D(0.5f, 0.5f));
                    // At scale 0.7, 0.35 of the size is half the button. With width_ 400, x = 60
                    // and a button 100 wide, the centre is 392 - 35 - 60 = 297, so it ends at 332,
                    // where the cost area begins.
                    button->setPosition(CCPoint2D(width_ * 0.98f - size.width * 0.35f - x,
                                                  kRowHeight * 0.2f + size.height * 0.35f));
                    // Added to the cell, not to the cost area: touchedBuyButton looks there for
                    // the tag and compares positions in the cell.
                    cell->addChild(button, 1, kBuyButtonTag);
                    if (static_cast<int>(index) == boughtRow_)
                        button->startAction(CCSequence::createFromPair(CCScaleTo::create(0.1f, 0.8f),
                                                                       CCScaleTo::create(0.1f, 1.0f)));
                } else {
                    dimmed = true;
                }
            }
        }
    } else {
        dimmed = hasShortResource(ability);
        for (const auto& cost : ability->resourceCosts) {
            place(ink(RVKLabelTTF::createCentered(std::to_string(cost.second).c_str(), kFont, 18)), 2);
            PuzzleDefinition* definition = case_ ? case_->findPuzzleDefinition(cost.first) : nullptr;
            const std::string picture = definition ? definition->imageName : std::string();
            place(DetSprite::createFromFrameName(withSmall(picture)), 4);
        }
    }
    // Known only now: x has grown with each placed node, and the right anchor turns this width
    // into a shift to the left.
    costs->setContentSize(CCSize2D(x, 24));
    if (dimmed) {
        setOpacityOf(icon, kDimmed);
        for (CCNode* text : texts)
            setOpacityOf(text, kDimmed);
    } else if (!ability->canUse()) {
        // The icon hangs from its top left corner, so its centre is half a width right and half a
        // height down. Dimming comes first: a dimmed row gets no chain even when the ability
        // cannot be used.
        DetSprite* chain = DetSprite::createFromFrameName("lancuch_02.png");
        chain->setPosition(icon->getPosition() +
                           CCPoint2D(icon->getContentSize().width / 2, -icon->getContentSize().height / 2));
        cell->addChild(chain, 2);
    }
}
