/*
 * Builds and runs the strip along the top of the screen, in an office form and a minigame form,
 * from values read out of the player's profile. init creates the buttons and a header, icon and
 * label per counter slot, and layout places them by their widths. An animated bump swells a label,
 * throws its counter away, builds it again with the profile's present value and lays the row out
 * anew; a queue runs such bumps one after another. The static methods act on the bar initialised
 * last, and without one they do nothing or return zero or false.
 */
#include "game/ui/TopBar.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "engine/core/CCActionInstant.h"
#include "engine/core/CCActionInterval.h"
#include "engine/core/CCActionProperty.h"
#include "engine/core/CCArray.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCMenu.h"
#include "engine/core/CCMenuItem.h"
#include "engine/core/CCProgressTimer.h"
#include "engine/render/CCParticleSystemQuad.h"
#include "engine/render/CCSpriteBatchNode.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/Case.h"
#include "game/foundation/FontNames.h"
#include "game/foundation/MinigameEvent.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/ProfileManager.h"
#include "game/office/NewspaperManager.h"
#include "game/office/OfficeFurnitureSlot.h"
#include "game/office/StarsOnTopBarCounter.h"
#include "game/ui/DetSprite.h"
#include "game/ui/GUIHeader.h"
#include "game/ui/MinigameScene.h"
#include "game/ui/OfficeScene.h"
#include "game/ui/OptionsPopup.h"
#include "game/ui/RVKLabelTTF.h"

using namespace engine;

namespace {

const int kTapSound = 63;
// Bump sounds of money, candy, solved cases and newspapers.
const int kBumpSounds[4] = {64, 92, 93, 108};
// A bumped label grows to this scale and its replacement starts from it, so the swap between the
// two shows no jump in size.
const float kSwellScale = 1.9f;
const float kSwellSeconds = 0.2f;
// Both the pause between two star steps and the length of one step's fill, so one fill ends as the
// next begins. The two 0.06 second halves of the pulse in experienceStep add up to it as well.
const float kExperienceStep = 0.12f;
const CCColorRGB8 kCounterColour{58, 46, 38};
const int kOfficePlaceOfSolvedCases = 16;
const int kCaseFileHiddenCase = 2;
const int kNewspaperCaseType = 2;

// Returns a reference to the pointer so that init and the destructor can set it, while other code
// reads it through TopBar::current().
TopBar*& currentBar()
{
    static TopBar* bar = nullptr;
    return bar;
}

PlayerProfile* profile()
{
    return ProfileManager::getInstance()->getCurrentProfile();
}

// Office place 16 holds the item that shows the solved cases and the level; absent or empty hides them.
bool officePlaceSixteenFilled()
{
    OfficeFurnitureSlot* place = ProfileManager::getInstance()->getOfficeCategory(kOfficePlaceOfSolvedCases);
    return place && place->currentItem();
}

// Null without a profile as well as without a current case, so callers test the result before
// using it.
Case* currentCase()
{
    PlayerProfile* p = profile();
    return p ? p->getCurrentCase() : nullptr;
}

CCMenuItem* imageButton(const char* normal, const char* pressed, CCObject* target, CCMenuCallback callback)
{
    return CCMenuItemSprite::create(DetSprite::createFromFrameName(normal), DetSprite::createFromFrameName(pressed),
                                    target, callback);
}

// A missing node counts as zero wide, which lets layout add up a row without checks. The scale is
// multiplied in because the content size leaves it out.
float scaledWidth(CCNode* node)
{
    return node ? node->getContentSize().width * node->getScaleX() : 0.0f;
}

// The action callback carries one void pointer, so the slot number itself travels as the pointer's
// value. It is never dereferenced and there is nothing to free; slotFromData turns it back.
void *slotData(int slot)
{
    return reinterpret_cast<void*>(static_cast<intptr_t>(slot));
}

int slotFromData(void* data)
{
    return static_cast<int>(reinterpret_cast<intptr_t>(data));
}

} // namespace

TopBar* TopBar::create(int kind, OfficeScene* owner)
{
    auto* bar = new TopBar();
    return finishCreate(bar, bar->init(kind, owner));
}

TopBar::~TopBar()
{
    bumpQueue_.clear();
    MinigameEventBus::unsubscribeAll(this);
    // A newer bar may already have taken the place, and an older one dying later must not clear
    // it.
    if (currentBar() == this)
        currentBar() = nullptr;
}

TopBar* TopBar::current()
{
    return currentBar();
}

// Maps a counter number to its index in counters_. Experience and level share one slot because
// they are drawn in one header, so rebuilding the level also replaces the experience bar. Other
// numbers, such as those of the back and pause buttons, give -1, which getHeader and getLabel turn
// into null.
int TopBar::slotOf(int counter)
{
    switch (counter) {
    case TopBarMoney:
    case TopBarCandy:
    case TopBarSolvedCases:
    case TopBarNewspapers:
        return counter;
    case TopBarExperience:
    case TopBarLevel:
        return kLevelSlot;
    default:
        return -1;
    }
}

GUIHeader* TopBar::getHeader(int counter) const
{
    const int slot = slotOf(counter);
    return slot < 0 ? nullptr : counters_[slot].header;
}

RVKLabelTTF* TopBar::getLabel(int counter) const
{
    const int slot = slotOf(counter);
    return slot < 0 ? nullptr : counters_[slot].label;
}

// rebuildCurrent runs this a second time on the same object, so the old children and the pointers
// to them have to be gone by then. An unknown kind fails before anything is built.
bool TopBar::init(int kind, OfficeScene* owner)
{
    if (kind != kOfficeKind && kind != kMinigameKind)
        return false;
    if (!CCLayer::init())
        return false;
    const CCSize2D win = CCDirector::instance()->getWinSize();
    batch_ = createGuiBatch();
    if (batch_)
        addChild(batch_);
    currentBar() = this;
    isMinigameKind_ = kind == kMinigameKind;
    kind_ = kind;
    owner_ = owner;
    registerEvents();

    // Both dimensions are compared, so the wide picture is chosen whichever way round the window
    // reports its size.
    const bool wide = win.width == 1136 || win.height == 1136 || win.width == 2272 || win.height == 2272;
    background_ = DetSprite::createFromFrameName(wide ? "top_bar_02.png" : "top_bar.png");
    addToBatchOrOwner(batch_, this, background_, -1);
    background_->setAnchorPoint(CCPoint2D(0, 0.5f));
    // The middle line of the bar. The added 1 puts the picture's upper edge one unit above the
    // window's top.
    const float barY = win.height - background_->getContentSize().height / 2 + 1;
    background_->setPosition(CCPoint2D(2, barY));

    // The menu has to exist before the counters, because buildCounter puts the plus buttons into
    // it.
    menu_ = CCMenu::create();
    menu_->setTouchPriority(kMenuTouchPriority);

    if (kind == kOfficeKind) {
        buildOfficeStrip(win);
        backButton_ = imageButton("back_button_01.png", "back_button_02.png", this,
                                  static_cast<CCMenuCallback>(&TopBar::onBack));
        backButton_->setAnchorPoint(CCPoint2D(0, 0.5f));
        backButton_->setPosition(CCPoint2D(0.01f * win.width, 0));
        pauseButton_ = imageButton("office_pause_button.png", "office_pause_button.png", this,
                                   static_cast<CCMenuCallback>(&TopBar::onPause));
        pauseButton_->setAnchorPoint(CCPoint2D(1, 0.5f));
        pauseButton_->setPosition(CCPoint2D(0.99f * win.width, 0));
        menu_->addChild(backButton_);
        menu_->addChild(pauseButton_);
        menu_->setAnchorPoint(CCPoint2D(0, 0.5f));
        // The menu stands on the bar's middle line, so its buttons at y 0 are centred on the bar.
        // layout subtracts this position again when it places the plus buttons.
        menu_->setPosition(background_->getPosition());
        addChild(menu_, 2);

        for (int slot : {TopBarMoney, TopBarCandy, TopBarSolvedCases, TopBarNewspapers})
            buildCounter(slot);
        PlayerProfile* p = profile();
        // These are what the bar shows, not what the profile holds; they can lag behind it until
        // an experience bump or showLevel catches up. buildLevelGroup draws from them, so they are
        // set first.
        shownLevel_ = p ? p->level : 0;
        levelProgress_ = p ? p->levelProgress : 0.0f;
        shownStars_ = getTotalStars();
        buildLevelGroup();
        for (int slot : {kLevelSlot, static_cast<int>(TopBarNewspapers), static_cast<int>(TopBarSolvedCases),
                         static_cast<int>(TopBarMoney), static_cast<int>(TopBarCandy)}) {
            addHeader(slot);
            applyVisibilityRules(slot);
        }
    } else {
        minigamePauseButton_ = imageButton("office_pause_button.png", "office_pause_button.png", this,
                                           static_cast<CCMenuCallback>(&TopBar::onPause));
        background_->setAnchorPoint(CCPoint2D(1, 0.5f));
        // The strip's right end is also the width its items share: a window 1136 wide leaves 1136
        // - 596 = 540.
        background_->setPosition(CCPoint2D(win.width - 596, barY));
        Case* c = currentCase();
        const bool newspaperCase = c && c->getCaseType().id == kNewspaperCaseType;
        if (!newspaperCase) {
            caseFileButton_ = imageButton("th_file_button_01.png", "th_file_button_02.png", this,
                                          static_cast<CCMenuCallback>(&TopBar::onCaseFile));
            menu_->addChild(caseFileButton_);
            // The button is hidden and disabled but still created, so it keeps its share of the
            // row in layout.
            if (c && c->id == kCaseFileHiddenCase) {
                caseFileButton_->setVisible(false);
                caseFileButton_->setEnabled(false);
            }
        }
        menu_->addChild(minigamePauseButton_);
        minigameBarSize_ = CCSize2D(background_->getPositionX(), background_->getContentSize().height);
        minigameBarCentre_ = CCPoint2D(minigameBarSize_.width / 2, background_->getPositionY());
        menu_->setAnchorPoint(CCPoint2D(0.5f, 0.5f));
        // With the menu at the origin, its buttons and the headers use the same coordinates, and
        // layout can place both kinds in one loop.
        menu_->setPosition(CCPoint2D(0, 0));
        addChild(menu_, 2);
        // In a newspaper case this counter stands first in the row, where the case file button
        // would be.
        if (newspaperCase) {
            buildCounter(kNewspaperCaseSlot);
            addHeader(kNewspaperCaseSlot);
        }
        for (int slot : {TopBarMoney, TopBarCandy}) {
            buildCounter(slot);
            addHeader(slot);
        }
    }
    // Runs after all counters are built, since each place depends on the widths of its neighbours.
    layout();
    setContentSize(background_->getContentSize());
    return true;
}

// Covers the window's width with a left end, repeated middle pieces and a right end. With 250 free
// and middles 100 wide, n is 2: the first middle stands at x, the loop adds one at x + 100, and
// the right end moves to x + 200, which closes the remaining 50.
void TopBar::buildOfficeStrip(const CCSize2D& win)
{
    const float y = background_->getPositionY();
    CCSprite* left = DetSprite::createFromFrameName("top_bar_L.png");
    CCSprite* right = DetSprite::createFromFrameName("top_bar_R.png");
    CCSprite* middle = DetSprite::createFromFrameName("top_bar_M.png");
    for (CCSprite* piece : {left, right, middle}) {
        piece->setAnchorPoint(CCPoint2D(0, 0.5f));
        addToBatchOrOwner(batch_, this, piece, -1);
    }
    left->setPosition(CCPoint2D(1, y));
    right->setPosition(CCPoint2D(win.width - 1 - right->getContentSize().width, y));
    float x = left->getPositionX() + left->getContentSize().width;
    middle->setPosition(CCPoint2D(x, y));
    const float middleWidth = middle->getContentSize().width;
    const int n = middleWidth > 0 ? static_cast<int>(std::floor((right->getPositionX() - x) / middleWidth)) : 0;
    for (int i = 1; i < n; ++i) {
        x += middleWidth;
        CCSprite* piece = DetSprite::createFromFrameName("top_bar_M.png");
        piece->setAnchorPoint(CCPoint2D(0, 0.5f));
        addToBatchOrOwner(batch_, this, piece, -1);
        piece->setPosition(CCPoint2D(x, y));
    }
    if (n > 1)
        right->setPositionX(x + middleWidth);
    // The single picture is hidden but still needed: its position and height set the middle line,
    // the menu's place and the bar's content size.
    background_->setVisible(false);
}

// Zero without a profile. Both newspaper slots, the office one and the one of the newspaper case,
// fall to the default branch and show the same number.
int TopBar::profileValue(int slot) const
{
    PlayerProfile* p = profile();
    if (!p)
        return 0;
    switch (slot) {
    case TopBarMoney:
        return p->getInt(ProfileValueMoney);
    case TopBarCandy:
        return p->getInt(ProfileValueSugar);
    case TopBarSolvedCases:
        return p->solvedCases;
    default:
        return p->newspapers;
    }
}

// Creates the parts from the profile's present value and stores them in the slot. The caller still
// has to add the header and run layout. The slot must be one of the five with an icon name; the
// level slot goes through buildLevelGroup instead.
void TopBar::buildCounter(int slot)
{
    static const char* const kIcons[5] = {"dolar_icon.png", "candy_ico_medium.png", "top_bar_solved.png",
                                          "newspaper_ico_medium.png", "newspaper_ico_medium.png"};
    CounterParts& parts = counters_[slot];
    parts.icon = DetSprite::createFromFrameName(kIcons[slot]);
    if (slot == TopBarMoney || slot == kNewspaperCaseSlot)
        parts.icon->setScale(0.7f);
    // Sixteen bytes hold any 32-bit number: at most ten digits, a minus sign and the closing zero.
    char text[16];
    std::snprintf(text, sizeof text, "%i", profileValue(slot));
    parts.label = RVKLabelTTF::createCentered(text, getRegularFontName(), 22);
    const float iconWidth = parts.icon->getContentSize().width;
    const float scale = parts.icon->getScale();
    const float labelWidth = parts.label ? parts.label->getContentSize().width : 0.0f;
    // The 30 is three margins of 10: before the icon, between icon and label, and after the label.
    // An icon 100 wide at scale 0.7 with a label 50 wide asks for 150; at that width the icon's
    // centre is 35 - 75 + 10 = -30 and the label's is -30 + 35 + 25 + 10 = 40.
    parts.header = GUIHeader::create(iconWidth * scale + labelWidth + 30);
    const float headerWidth = parts.header->getContentSize().width;
    parts.icon->setAnchorPoint(CCPoint2D(0.5f, 0.5f));
    parts.icon->setPositionX(iconWidth * scale / 2 - headerWidth / 2 + 10);
    parts.header->addChild(parts.icon, 1);
    if (parts.label) {
        parts.label->setColor(kCounterColour);
        parts.label->setPositionX(parts.icon->getPositionX() + iconWidth * scale / 2 + labelWidth / 2 + 10);
        parts.header->addChild(parts.label, 1);
    }
    if ((slot == TopBarMoney || slot == TopBarCandy) && isCaseSixSolved()) {
        CCSprite* plus = DetSprite::createFromFrameName("plus.png");
        const float headerHeight = parts.header->getContentSize().height;
        // The plus sits near the icon's right edge, with its lower edge 5 above the header's.
        plus->setPosition(CCPoint2D(parts.icon->getPositionX() + iconWidth / 2.4f * scale,
                                    plus->getContentSize().height / 2 - headerHeight / 2 + 5));
        parts.header->addChild(plus, 1);
        const CCSize2D size = parts.header->getContentSize();
        // A fully transparent layer of the header's size makes the whole counter react to a tap,
        // not just the plus. The button is a child of the menu, not of the header, so it has to be
        // placed and removed separately.
        CCMenuItem* button = CCMenuItemSprite::create(CCLayerColor::create(CCColorRGBA8{0, 0, 0, 0}, size.width, size.height),
                                                      CCLayerColor::create(CCColorRGBA8{0, 0, 0, 0}, size.width, size.height),
                                                      this, static_cast<CCMenuCallback>(&TopBar::onPlus));
        if (button) {
            button->setAnchorPoint(CCPoint2D(0.5f, 0.5f));
            menu_->addChild(button);
            (slot == TopBarMoney ? moneyPlusButton_ : candyPlusButton_) = button;
        }
    }
}

// Builds the header shared by level number and experience bar from shownLevel_ and levelProgress_,
// so both must be set before the call. As with buildCounter, adding the header and laying out are
// left to the caller.
void TopBar::buildLevelGroup()
{
    CounterParts& parts = counters_[kLevelSlot];
    levelIcon_ = DetSprite::createFromFrameName("office_lvl_icon.png");
    parts.icon = levelIcon_;
    char text[16];
    std::snprintf(text, sizeof text, "%i", shownLevel_);
    parts.label = RVKLabelTTF::createCentered(text, getRegularFontName(), 22);
    experienceBackground_ = DetSprite::createFromFrameName("office_exp_bg.png");
    experienceBar_ = DetSprite::createFromFrameName("office_exp_bar.png");
    experienceProgress_ = CCProgressTimer::create(experienceBar_);
    // A negative threshold for the next level means there is none; the bar is then drawn full
    // whatever the progress.
    const bool lastLevel = ProfileManager::getInstance()->getLevelThreshold(shownLevel_ + 1) < 0;
    const float fill = lastLevel ? 1.0f : levelProgress_;
    if (experienceProgress_) {
        experienceProgress_->setType(kCCProgressTimerBar);
        // The midpoint at the left edge and a change rate along x alone make the bar grow from
        // left to right at full height. The percentage runs from 0 to 100, hence the factor on the
        // fraction.
        experienceProgress_->setMidpoint(CCPoint2D(0, 0.5f));
        experienceProgress_->setBarChangeRate(CCPoint2D(1, 0));
        experienceProgress_->setPercentage(fill * 100);
    }
    PlayerProfile* p = profile();
    starsCounter_ = StarsOnTopBarCounter::create(p ? p->level : 0, fill);

    const float iconWidth = levelIcon_->getContentSize().width;
    const float labelWidth = parts.label ? parts.label->getContentSize().width : 0.0f;
    const float backgroundWidth = experienceBackground_->getContentSize().width;
    // The 35 is the sum of the margins: 10 before the icon, 5 before the label, 10 before the bar
    // and 10 after it.
    parts.header = GUIHeader::create(iconWidth + labelWidth + backgroundWidth + 35);
    const float headerWidth = parts.header->getContentSize().width;
    levelIcon_->setPositionX(iconWidth / 2 - headerWidth / 2 + 10);
    parts.header->addChild(levelIcon_, 1);
    const float labelX = levelIcon_->getPositionX() + iconWidth / 2 + 5 + labelWidth / 2;
    if (parts.label) {
        parts.label->setColor(kCounterColour);
        parts.label->setPositionX(labelX);
        parts.header->addChild(parts.label, 1);
    }
    experienceBackground_->setPositionX(labelX + labelWidth / 2 + 10 + backgroundWidth / 2);
    parts.header->addChild(experienceBackground_, 1);
    if (experienceProgress_) {
        experienceProgress_->setPosition(experienceBackground_->getPosition());
        parts.header->addChild(experienceProgress_, 1);
    }
    if (starsCounter_) {
        starsCounter_->setPosition(experienceBackground_->getPosition());
        parts.header->addChild(starsCounter_, 2);
    }
}

void TopBar::addHeader(int slot)
{
    if (counters_[slot].header)
        addChild(counters_[slot].header, 0);
}

// These rules can hide a header but never show one, so they are meant for a freshly built header.
// The minigame bar has no such rules.
void TopBar::applyVisibilityRules(int slot)
{
    GUIHeader* header = counters_[slot].header;
    if (!header || isMinigameKind_)
        return;
    if (slot == TopBarNewspapers && !NewspaperManager::sharedManager()->hasUnlockedTier())
        header->setVisible(false);
    if ((slot == TopBarSolvedCases || slot == kLevelSlot) && !officePlaceSixteenFilled())
        header->setVisible(false);
}

// Works from the present header widths, so it has to run again whenever a counter is rebuilt with
// a longer or shorter number. Hidden headers keep their place in the row.
void TopBar::layout()
{
    const CCSize2D win = CCDirector::instance()->getWinSize();
    const float y = background_->getPositionY() + 4;
    auto width = [](GUIHeader* header) { return header ? header->getContentSize().width : 0.0f; };
    GUIHeader* money = counters_[TopBarMoney].header;
    GUIHeader* candy = counters_[TopBarCandy].header;
    if (!isMinigameKind_) {
        GUIHeader* newspapers = counters_[TopBarNewspapers].header;
        GUIHeader* solved = counters_[TopBarSolvedCases].header;
        GUIHeader* level = counters_[kLevelSlot].header;
        if (money)
            money->setPosition(CCPoint2D(0.1f * win.width + width(money) / 2, y));
        // In a window 1000 wide, a money header of 150 has its centre at 175 and ends at 250; a
        // candy header of 120 then has its centre at 250 + 5 + 60 = 315. Without money the row
        // starts at a tenth of the width.
        const float moneyRight = money ? money->getPositionX() + width(money) / 2 : 0.1f * win.width;
        if (candy)
            candy->setPosition(CCPoint2D(moneyRight + 5 + width(candy) / 2, y));
        if (newspapers && candy)
            newspapers->setPosition(CCPoint2D(candy->getPositionX() + width(candy) / 2 + 5 + width(newspapers) / 2, y));
        // The right-hand group is built leftwards from its fixed right edge at 0.915 of the width,
        // so a wider level header pushes the solved cases to the left.
        if (level)
            level->setPosition(CCPoint2D(0.915f * win.width - width(level) / 2, y));
        if (solved && level)
            solved->setPosition(CCPoint2D(level->getPositionX() - width(level) / 2 - 5 - width(solved) / 2, y));
    } else {
        // Four items share the row with five equal gaps.
        CCNode* first = caseFileButton_ ? static_cast<CCNode*>(caseFileButton_)
                                        : static_cast<CCNode*>(counters_[kNewspaperCaseSlot].header);
        CCNode* items[4] = {first, money, candy, minigamePauseButton_};
        float sum = 0;
        for (CCNode* item : items)
            sum += scaledWidth(item);
        // With 540 to share and items of 60, 150, 150 and 40, the gap is (540 - 400) / 5 = 28. The
        // first centre is then 28 + 30 = 58 and the second 116 + 75 = 191. A missing item has no
        // width but still uses up its gap.
        const float gap = (minigameBarSize_.width - sum) / 5;
        float x = gap;
        for (CCNode* item : items) {
            const float w = scaledWidth(item);
            if (item) {
                const bool button = item == caseFileButton_ || item == minigamePauseButton_;
                item->setPosition(CCPoint2D(x + w / 2, button ? minigameBarCentre_.y : y));
            }
            x += w + gap;
        }
    }
    // The plus buttons live in the menu and the headers in the bar, so the menu's own position is
    // taken off to bring the two together.
    const CCPoint2D menuPosition = menu_->getPosition();
    if (moneyPlusButton_ && money)
        moneyPlusButton_->setPosition(money->getPosition() - menuPosition);
    if (candyPlusButton_ && candy)
        candyPlusButton_->setPosition(candy->getPosition() - menuPosition);
}

// ---- buttons ----

void TopBar::onBack(CCObject*)
{
    // The check covers calls that do not come from a tap, which a disabled menu would ignore by
    // itself.
    if (!menu_->isEnabled())
        return;
    AudioManager::getInstance()->playEffect(kTapSound);
    MinigameEventBus::post(new EventGoBack());
}

void TopBar::onPause(CCObject*)
{
    openOptions();
}

void TopBar::openOptions()
{
    AudioManager::getInstance()->playEffect(kTapSound);
    // A second press while the popup is open stacks nothing.
    if (optionsPopup_)
        return;
    optionsPopup_ = OptionsPopup::create(this);
    if (!optionsPopup_)
        return;
    addChild(optionsPopup_, kOptionsZ);
    optionsPopup_->open(0.0f);
}

void TopBar::onCaseFile(CCObject*)
{
    AudioManager::getInstance()->playEffect(kTapSound);
    if (MinigameScene* scene = MinigameScene::current())
        scene->openCaseFile();
}

void TopBar::onPlus(CCObject* sender)
{
    AudioManager::getInstance()->playEffect(kTapSound);
    // The sender tells the two plus buttons apart: true asks for money, false for candy. Without
    // an owner, or while it is busy, the tap only makes its sound.
    if (owner_ && owner_->isIdle())
        owner_->requestPurchase(sender == moneyPlusButton_);
}

void TopBar::registerEvents()
{
    MinigameEventBus::subscribe(this, kEventGameResumed);
}

bool TopBar::handleEvent(MinigameEvent* event)
{
    // Resuming the game ends the options popup, so the pointer is dropped here; otherwise
    // openOptions would take it for still open and refuse a new one.
    if (event && event->getId() == kEventGameResumed)
        optionsPopup_ = nullptr;
    return false;
}

// ---- bumping ----

void TopBar::bumpCounter(bool animate, int counter, bool withSound)
{
    if (TopBar* bar = current())
        bar->bump(animate, counter, withSound);
}

// Bumps one counter. Experience goes its own way through star steps; the others swell, are rebuilt
// and shrink back, 0.2 seconds each way. Whichever path a shown counter takes, it ends in
// advanceQueue, which does nothing when no queue is running.
void TopBar::bump(bool animate, int counter, bool withSound)
{
    if (counter < 0 || counter > TopBarLevel)
        return;
    if (counter == TopBarExperience) {
        bumpExperience();
        return;
    }
    const int slot = slotOf(counter);
    CounterParts& parts = counters_[slot];
    // A counter this bar does not show still moves the queue on.
    if (!parts.header || !parts.label) {
        advanceQueue();
        return;
    }
    // Money sounds only with its swelling; the other counters whenever asked.
    if (withSound && counter <= TopBarNewspapers && (animate || counter != TopBarMoney))
        AudioManager::getInstance()->playEffect(kBumpSounds[counter]);
    // The particles are placed by the icon, so this comes before the rebuild that throws the icon
    // away.
    if (counter == TopBarMoney || counter == TopBarCandy)
        addParticles(counter == TopBarMoney ? "Particles/money_topbar_particle.plist"
                                            : "Particles/candy_topbar_particle.plist",
                     parts.icon);
    // The value is replaced at once, without the swelling; the new label still starts large and
    // shrinks.
    if (!animate) {
        rebuildCounter(slot);
        return;
    }
    // Stopping a swell still under way also drops its callback, so a second bump in quick
    // succession leads to one rebuild.
    parts.label->stopAllActions();
    parts.label->startAction(CCSequence::createFromPair(
        CCScaleTo::create(kSwellSeconds, kSwellScale),
        CCCallFuncND::create(this, static_cast<CCCallFuncNDCallback>(&TopBar::onSwelled), slotData(slot))));
}

void TopBar::addParticles(const char* file, CCSprite* icon)
{
    if (!icon || !icon->getParent())
        return;
    CCParticleSystemQuad* particles = CCParticleSystemQuad::create(file);
    if (!particles)
        return;
    particles->setAutoRemoveOnFinish(true);
    // The icon's position is relative to its header, so it goes through world coordinates into the
    // bar's own. Held by the bar and not by the header, the particles outlive the rebuild.
    particles->setPosition(worldToLocal(icon->getParent()->localToWorld(icon->getPosition())));
    addChild(particles, 5);
}

void TopBar::onSwelled(CCNode*, void* slot)
{
    rebuildCounter(slotFromData(slot));
}

// Replaces a whole counter, not just its text, because the header's width and the places of its
// neighbours follow from the label's width. The order matters: remove, clear the slot, build, add,
// apply the rules, then lay out.
void TopBar::rebuildCounter(int slot)
{
    CounterParts& parts = counters_[slot];
    if (parts.header)
        parts.header->removeFromParent(true);
    parts = CounterParts();
    if (slot == TopBarMoney || slot == TopBarCandy) {
        CCMenuItem*& plus = slot == TopBarMoney ? moneyPlusButton_ : candyPlusButton_;
        // Removing the header leaves the plus button behind in the menu. It goes here, or a second
        // one would pile up on it with every rebuild.
        if (plus)
            plus->removeFromParent(true);
        plus = nullptr;
    }
    if (slot == kLevelSlot)
        buildLevelGroup();
    else
        buildCounter(slot);
    addHeader(slot);
    applyVisibilityRules(slot);
    layout();
    // Without a label there is no action whose end could move the queue on, so it is moved on
    // here.
    if (!parts.label) {
        advanceQueue();
        return;
    }
    parts.label->setScale(kSwellScale);
    parts.label->startAction(CCSequence::createFromPair(
        CCScaleTo::create(kSwellSeconds, 1.0f),
        CCCallFuncND::create(this, static_cast<CCCallFuncNDCallback>(&TopBar::onRebuiltCounter), slotData(slot))));
}

void TopBar::onRebuiltCounter(CCNode*, void*)
{
    advanceQueue();
}

// Runs the given counters one after another as animated bumps with sound. While a queue is
// running, a new call is ignored and its counters are not appended.
void TopBar::bumpCountersInTurn(const std::vector<int>& counters)
{
    TopBar* bar = current();
    if (!bar || bar->queueRunning_)
        return;
    bar->bumpQueue_.assign(counters.begin(), counters.end());
    if (bar->bumpQueue_.empty())
        return;
    // Set before the first bump, because a counter this bar does not show calls advanceQueue at
    // once, and that returns unless the queue is marked as running.
    bar->queueRunning_ = true;
    bar->bump(true, bar->bumpQueue_.front(), true);
}

// The counter being bumped stays at the front until it is finished and is taken off here. For
// money then candy, the first call removes money and bumps candy; the second finds the queue
// empty, ends the run and refreshes the owner.
void TopBar::advanceQueue()
{
    if (!queueRunning_)
        return;
    if (!bumpQueue_.empty())
        bumpQueue_.pop_front();
    if (bumpQueue_.empty()) {
        queueRunning_ = false;
        if (owner_)
            owner_->refresh();
        return;
    }
    bump(true, bumpQueue_.front(), true);
}

// Plays the gain as single stars, starting from the shown level's threshold. The steps are lined
// up as one sequence on the bar itself, ending in checkLevel, which moves the queue on.
void TopBar::bumpExperience()
{
    PlayerProfile* p = profile();
    const float progress = p ? p->levelProgress : 0.0f;
    // With no progress or no level header there is nothing to play, so the queue goes straight on.
    if (!(progress > 0) || !counters_[kLevelSlot].header) {
        advanceQueue();
        return;
    }
    ProfileManager* profiles = ProfileManager::getInstance();
    firstThreshold_ = profiles->getLevelThreshold(shownLevel_);
    nextThreshold_ = profiles->getLevelThreshold(shownLevel_ + 1);
    shownStars_ = firstThreshold_;
    // With thresholds 10 and 20 and a progress of 0.35, the product 3.5 gives 3 steps. At the last
    // level the next threshold is negative, the product falls below zero or to zero, and no step
    // is played.
    const int steps = static_cast<int>(std::floor(progress * static_cast<float>(nextThreshold_ - firstThreshold_)));
    experienceStepsLeft_ = steps > 0 ? steps : 0;
    CCArray* actions = CCArray::create();
    for (int i = 0; i < experienceStepsLeft_; ++i) {
        if (i > 0)
            actions->addObject(CCDelayTime::create(kExperienceStep));
        actions->addObject(CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&TopBar::experienceStep)));
    }
    // The last step's fill needs this pause to finish before checkLevel may reset the bar.
    actions->addObject(CCDelayTime::create(kExperienceStep));
    actions->addObject(CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&TopBar::checkLevel)));
    startAction(CCSequence::createFromArray(actions));
}

void TopBar::experienceStep()
{
    ++shownStars_;
    const int span = nextThreshold_ - firstThreshold_;
    // A span of zero or less would spoil the division below, and a count beyond the next threshold
    // would fill the bar past its end.
    if (firstThreshold_ < 0 || shownStars_ > nextThreshold_ || span <= 0)
        return;
    const float fraction = static_cast<float>(shownStars_ - firstThreshold_) / static_cast<float>(span);
    if (experienceProgress_) {
        // With thresholds 10 and 20, the first step brings the count to 11 and fills the bar to 10
        // percent, the second to 20. The fill and the pulse run side by side as separate actions.
        experienceProgress_->startAction(CCProgressTo::create(kExperienceStep, fraction * 100));
        experienceProgress_->startAction(CCSequence::createFromPair(CCScaleTo::create(0.06f, 1.1f),
                                                                    CCScaleTo::create(0.06f, 1.0f)));
    }
    if (starsCounter_)
        starsCounter_->update(fraction);
}

void TopBar::checkLevel()
{
    PlayerProfile* p = profile();
    // Compares the profile with the level on show. A gain of several levels is shown as one jump
    // to the profile's level.
    if (p && p->level > shownLevel_) {
        shownLevel_ = p->level;
        levelProgress_ = 0;
        if (experienceProgress_) {
            // A fill still running would overwrite the zero, so it is stopped first.
            experienceProgress_->stopAllActions();
            experienceProgress_->setPercentage(0);
        }
        leveledWithProgress_ = p->levelProgress > 0;
        // The level's own rebuild moves the queue on.
        bump(true, TopBarLevel, true);
        return;
    }
    advanceQueue();
}

// ---- the current bar's other static operations ----

void TopBar::setCounterVisible(int counter, bool visible)
{
    TopBar* bar = current();
    if (!bar || counter < 0 || counter > TopBarPauseButton)
        return;
    if (counter == TopBarBackButton || counter == TopBarPauseButton) {
        CCMenuItem* button = counter == TopBarBackButton ? bar->backButton_ : bar->pauseButton_;
        if (button)
            button->setVisible(visible);
        return;
    }
    // Experience and level both lead to the same header, so either number hides the pair. The
    // setting belongs to this header; a rebuild makes a new one that follows applyVisibilityRules
    // alone.
    if (GUIHeader* header = bar->getHeader(counter))
        header->setVisible(visible);
    // The plus button's tap area is in the menu and would stay active over a hidden header, so it
    // follows along.
    if (counter == TopBarMoney && bar->moneyPlusButton_)
        bar->moneyPlusButton_->setVisible(visible);
    if (counter == TopBarCandy && bar->candyPlusButton_)
        bar->candyPlusButton_->setVisible(visible);
}

// Starts the current bar afresh in place, keeping its kind and owner. A running queue is dropped
// without the owner's refresh that normally ends it.
void TopBar::rebuildCurrent()
{
    TopBar* bar = current();
    if (!bar)
        return;
    bar->removeAllChildren(true);
    // Everything the pointers named is gone with the children.
    bar->optionsPopup_ = nullptr;
    bar->counters_[0] = bar->counters_[1] = bar->counters_[2] = bar->counters_[3] = bar->counters_[4] =
        bar->counters_[5] = CounterParts();
    bar->backButton_ = bar->pauseButton_ = bar->minigamePauseButton_ = bar->caseFileButton_ = nullptr;
    bar->moneyPlusButton_ = bar->candyPlusButton_ = nullptr;
    bar->experienceProgress_ = nullptr;
    bar->starsCounter_ = nullptr;
    bar->bumpQueue_.clear();
    bar->queueRunning_ = false;
    // Experience steps waiting on the bar itself would otherwise go on and change the newly built
    // group.
    bar->stopAllActions();
    bar->init(bar->kind_, bar->owner_);
}

void TopBar::disableMenu()
{
    if (TopBar* bar = current())
        bar->menu_->setEnabled(false);
}

void TopBar::enableMenu()
{
    if (TopBar* bar = current())
        bar->menu_->setEnabled(true);
}

bool TopBar::isMenuEnabled()
{
    TopBar* bar = current();
    return bar && bar->menu_->isEnabled();
}

void TopBar::openCurrentOptions()
{
    if (TopBar* bar = current())
        bar->openOptions();
}

void TopBar::openOptionsIfMenuEnabled()
{
    // isMenuEnabled is false without a bar, so current() is not null here. openCurrentOptions
    // opens the popup without asking the menu.
    if (isMenuEnabled())
        current()->openOptions();
}

bool TopBar::isOptionsOpen()
{
    TopBar* bar = current();
    return bar && bar->optionsPopup_;
}

void TopBar::closeOptions()
{
    TopBar* bar = current();
    if (!bar || !bar->optionsPopup_)
        return;
    // Takes the popup away directly, without its onClosed; resumeFromOptions is the way that goes
    // through onClosed.
    bar->optionsPopup_->removeFromParent(true);
    bar->optionsPopup_ = nullptr;
}

void TopBar::resumeFromOptions()
{
    TopBar* bar = current();
    if (bar && bar->optionsPopup_)
        bar->optionsPopup_->onClosed(bar->optionsPopup_);
}

void TopBar::hidePauseButton()
{
    TopBar* bar = current();
    if (bar && bar->minigamePauseButton_)
        bar->minigamePauseButton_->setVisible(false);
}

void TopBar::enableCaseFileButton()
{
    TopBar* bar = current();
    if (!bar || !bar->caseFileButton_)
        return;
    bar->caseFileButton_->setEnabled(true);
    // A disabled menu ignores taps on all its items, so enabling the button alone would have no
    // effect. The menu's other buttons become active with it. The button's visibility is left as
    // it is.
    if (!bar->menu_->isEnabled())
        bar->menu_->setEnabled(true);
}

CCPoint2D TopBar::getMoneyPosition()
{
    TopBar* bar = current();
    GUIHeader* header = bar ? bar->counters_[TopBarMoney].header : nullptr;
    // Headers are direct children of the bar, so adding the two positions is enough. (0, 0) stands
    // for no bar or no such header.
    return header ? bar->getPosition() + header->getPosition() : CCPoint2D(0, 0);
}

CCPoint2D TopBar::getCandyPosition()
{
    TopBar* bar = current();
    GUIHeader* header = bar ? bar->counters_[TopBarCandy].header : nullptr;
    return header ? bar->getPosition() + header->getPosition() : CCPoint2D(0, 0);
}

CCPoint2D TopBar::getBackButtonPosition()
{
    TopBar* bar = current();
    if (!bar)
        return CCPoint2D(0, 0);
    CCPoint2D p = bar->getPosition() + bar->menu_->getPosition();
    if (bar->backButton_) {
        const CCSize2D size = bar->backButton_->getContentSize();
        p = p + CCPoint2D(size.width / 2, -size.height / 2);
    }
    return p;
}

CCPoint2D TopBar::getPauseButtonPosition()
{
    TopBar* bar = current();
    if (!bar)
        return CCPoint2D(0, 0);
    // Each kind of bar fills just one of the two pointers. If the button is null, the menu's own
    // position is returned.
    CCMenuItem* pause = bar->isMinigameKind_ ? bar->minigamePauseButton_ : bar->pauseButton_;
    CCPoint2D p = bar->getPosition() + bar->menu_->getPosition();
    return pause ? p + pause->getPosition() : p;
}

CCPoint2D TopBar::getExperienceBarPosition()
{
    TopBar* bar = current();
    if (!bar || !bar->experienceProgress_ || !bar->experienceProgress_->getParent())
        return CCPoint2D(0, 0);
    // The bar sits inside the level header, one node deeper than the counters, so its parent
    // converts the position to world coordinates.
    return bar->experienceProgress_->getParent()->localToWorld(bar->experienceProgress_->getPosition());
}

namespace {

// layout places headers by their centre, while the box is taken as starting at the position, so it
// is moved back by half its size. A header at x 200 and 150 wide gives a box from 125 to 275, in
// the bar's coordinates.
CCRect2D centredBox(CCNode* header)
{
    if (!header)
        return CCRect2D(0, 0, 0, 0);
    CCRect2D box = header->getBoundingBox();
    box.origin.x -= box.size.width / 2;
    box.origin.y -= box.size.height / 2;
    return box;
}

} // namespace

CCRect2D TopBar::getMoneyRect()
{
    TopBar* bar = current();
    return centredBox(bar ? bar->counters_[TopBarMoney].header : nullptr);
}

CCRect2D TopBar::getCandyRect()
{
    TopBar* bar = current();
    return centredBox(bar ? bar->counters_[TopBarCandy].header : nullptr);
}

CCSize2D TopBar::getCurrentSize()
{
    TopBar* bar = current();
    return bar ? bar->getContentSize() : CCSize2D(0, 0);
}

void TopBar::showLevel(int level)
{
    TopBar* bar = current();
    // The shown level can only rise here; an equal or lower one is ignored, as is a call to a bar
    // without a level header, such as the minigame's.
    if (!bar || level <= bar->shownLevel_ || !bar->counters_[kLevelSlot].header)
        return;
    PlayerProfile* p = profile();
    bar->shownLevel_ = level;
    // The profile's progress belongs to the profile's level. For a different level the bar is
    // drawn empty, unless that level is the last.
    bar->levelProgress_ = p && p->level == level ? p->levelProgress : 0.0f;
    // Rebuilt outside the bump queue: a queue still running the case's counters keeps its own steps.
    CounterParts& parts = bar->counters_[kLevelSlot];
    parts.header->removeFromParent(true);
    parts = CounterParts();
    bar->buildLevelGroup();
    bar->addHeader(kLevelSlot);
    bar->applyVisibilityRules(kLevelSlot);
    bar->layout();
    if (parts.label) {
        // This shrink has no callback, unlike the one in rebuildCounter, whose end would take an
        // entry off a running queue.
        parts.label->setScale(kSwellScale);
        parts.label->startAction(CCScaleTo::create(kSwellSeconds, 1.0f));
    }
}

int TopBar::getShownLevel()
{
    TopBar* bar = current();
    return bar ? bar->shownLevel_ : 0;
}
