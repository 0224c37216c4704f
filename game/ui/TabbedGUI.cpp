/*
 * Lays out the side panel next to the play area: a title strip with page buttons, a resource part
 * above it, a tabbed part below it and, except on the board, a final-ability button at the foot.
 * The layout runs from the top down, each piece placed from the measured sizes of the ones before
 * it, and later calls mostly forward to the top or bottom part if it exists. Selecting the final
 * ability posts an event and swaps the button's frames, and bus events refresh the parts or
 * rebuild the tabs. A cover slides over the tabs to hide a change of category or to shut them, and
 * tables and page buttons stay off until it has left. The page dots and the title are read back
 * from the bottom part, so that part must change first.
 */
#include "game/ui/TabbedGUI.h"

#include <cmath>
#include <cstdio>

#include "engine/core/CCActionEase.h"
#include "engine/core/CCActionInstant.h"
#include "engine/core/CCActionInterval.h"
#include "engine/core/CCActionProperty.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCMenu.h"
#include "engine/core/CCMenuItem.h"
#include "engine/core/CCTouch.h"
#include "engine/core/CCTouchDispatcher.h"
#include "engine/render/CCSpriteFrameCache.h"
#include "game/caseflow/DialogScript.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/Case.h"
#include "game/foundation/CaseTexts.h"
#include "game/foundation/DetLocalizedLabelTTF.h"
#include "game/foundation/EventData.h"
#include "game/foundation/MinigameEvent.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEventId.h"
#include "game/foundation/MinigameEvents.h"
#include "game/foundation/StringDatabase.h"
#include "game/rules/Ability.h"
#include "game/ui/DetSprite.h"
#include "game/ui/MinigameScene.h"
#include "game/ui/SkillsCover.h"
#include "game/ui/TabbedGUIBotPart.h"
#include "game/ui/TabbedGUITopPart.h"

using namespace engine;

namespace {
constexpr int kNewspaperCaseType = 2;
constexpr float kTopPartHeight = 162;
// Height of the button's tap area and of its highlight box, not of the drawn frames.
constexpr float kButtonHeight = 70;
// Added to the cover's height when closeCover is asked for the raised form.
constexpr float kRaisedCoverExtra = 42;
const CCColorRGB8 kLabelColor{242, 241, 232};
const CCColorRGB8 kTitleColor{54, 33, 43};
const char* const kBoldFont = "HelveticaNeue-Bold";
const char* const kFont = "HelveticaNeue";
const char* const kTitleFont = "AmericanTypewriter";
const char* const kIndicatorOn = "th_page_ico_02.png";
const char* const kIndicatorOff = "th_page_ico_01.png";
// The first row is the normal look, the second the selected one; setFinalAbilityFrames picks the
// row and the columns run left, middle, right.
const char* const kFinalFrames[2][3] = {
    {"th_final_ico_bg_L.png", "th_final_ico_bg_M.png", "th_final_ico_bg_R.png"},
    {"th_final_ico_02_bg_L.png", "th_final_ico_02_bg_M.png", "th_final_ico_02_bg_R.png"}};
const char* const kBombFrame = "th_final_ico_02_bg_L_bomb.png";

float widthOf(CCNode* node)
{
    return node->getContentSize().width;
}

float heightOf(CCNode* node)
{
    return node->getContentSize().height;
}

// A sprite of the frame at z in the panel.
DetSprite* piece(CCNode* parent, const char* frame, int z)
{
    // The parent keeps the sprite alive once it is added, so the returned pointer is only for
    // placing it.
    DetSprite* sprite = DetSprite::createFromFrameName(frame);
    parent->addChild(sprite, z);
    return sprite;
}

// A null sprite is ignored. A frame missing from the cache leaves the old picture in place, though
// a DetSprite still takes the new name.
void showFrame(CCSprite* sprite, const char* frame)
{
    if (!sprite)
        return;
    if (CCSpriteFrame* found = CCSpriteFrameCache::instance()->getFrame(frame))
        sprite->setDisplayFrame(found);
    if (auto* named = dynamic_cast<DetSprite*>(sprite))
        named->setName(frame);
}

// A frame of three pieces stretched between y - height/2 and y + height/2 (left, middle, right).
struct FramePieces {
    DetSprite* left;
    DetSprite* middle;
    DetSprite* right;
};

// All three pieces go to z -2, behind the title strip at -1, so the overlaps of 12 units in the
// layout are hidden by the strip.
FramePieces framePieces(CCNode* parent)
{
    return FramePieces{piece(parent, "th_bar_01.png", -2), piece(parent, "th_bar_02.png", -2),
                       piece(parent, "th_bar_03.png", -2)};
}

// A positive width gives a wrapped label whose height of 0 leaves it free to grow with its lines.
// With width 0 the label is a centred one and the alignment argument is not used.
DetLocalizedLabelTTF* panelLabel(const std::string& key, const char* font, float width, int alignment)
{
    DetLocalizedLabelTTF* label = width > 0
                                      ? DetLocalizedLabelTTF::create(key.c_str(), font, CCSize2D(width, 0), alignment,
                                                                     CCLabelTTF::kAlignTop, 20)
                                      : DetLocalizedLabelTTF::createCentered(key.c_str(), font, 20);
    if (label)
        label->setColor(kLabelColor);
    return label;
}
} // namespace

TabbedGUI::TabbedGUI()
{
    // Subscribing happens before init has built anything, so whatever handleEvent reaches must
    // cope with missing parts.
    registerEvents();
}

TabbedGUI* TabbedGUI::create(Case* caseRecord, int minigameType, float topBarHeight)
{
    auto* panel = new TabbedGUI();
    return finishCreate(panel, panel->init(caseRecord, minigameType, topBarHeight));
}

// The ids returned here are the ones objectiveText knows. A new type needs a key there as well, or
// its objective title stays empty outside newspaper cases. Types without a final ability give 0.
int TabbedGUI::finalAbilityId(int minigameType)
{
    switch (minigameType) {
    case MinigameTypeCity: return 33;
    case MinigameTypeSuspects: return 34;
    case MinigameTypeRoom: return 35;
    default: return 0;
    }
}

// Builds the panel once, from the top down. It fails without a case or without room beside the
// play area, and both failures come before any child is added or any touch is registered.
bool TabbedGUI::init(Case* caseRecord, int minigameType, float topBarHeight)
{
    if (!caseRecord || !CCNode::init())
        return false;
    minigameType_ = minigameType;
    case_ = caseRecord;
    const bool board = minigameType == MinigameTypeBoard;
    setAnchorPoint(CCPoint2D(0, 0));
    const CCSize2D win = CCDirector::instance()->getWinSize();
    const float d = win.width - kPlayAreaWidth;
    // A window no wider than the play area leaves no room for the panel.
    if (d <= 0)
        return false;
    setContentSize(CCSize2D(d, win.height - topBarHeight));

    // The title strip with the page buttons at its ends.
    DetSprite* s1 = piece(this, "th_bar_10.png", -1);
    DetSprite* s2 = piece(this, "th_bar_11.png", -1);
    DetSprite* s3 = piece(this, "th_bar_12.png", -1);
    // Centre line of the title strip, 220 units below the top bar. The frames, the tab row and the
    // cover height are all derived from it.
    const float yS = win.height - 197 - topBarHeight - 23;
    // The middle piece fills what the two ends leave. With d 300, ends 40 wide and a middle 20
    // wide the scale is 11, so it covers 40 to 260 with its centre at 150.
    s2->setScaleX((d - widthOf(s1) - widthOf(s3)) / widthOf(s2));
    s1->setPosition(CCPoint2D(widthOf(s1) / 2, yS));
    s2->setPosition(CCPoint2D(s1->getPositionX() + widthOf(s1) / 2 + s2->getScaleX() * widthOf(s2) / 2, yS));
    s3->setPosition(CCPoint2D(d - widthOf(s3) / 2, yS));

    previousItem_ = CCMenuItemSprite::create(DetSprite::createFromFrameName("th_bar_button.png"),
                                             DetSprite::createFromFrameName("th_bar_button_click.png"), this,
                                             static_cast<CCMenuCallback>(&TabbedGUI::showPreviousTab));
    DetSprite* nextNormal = DetSprite::createFromFrameName("th_bar_button.png");
    DetSprite* nextClicked = DetSprite::createFromFrameName("th_bar_button_click.png");
    // Only one arrow picture exists, pointing one way, so both states of the next button are
    // mirrored.
    nextNormal->setFlipX(true);
    nextClicked->setFlipX(true);
    nextItem_ = CCMenuItemSprite::create(nextNormal, nextClicked, this,
                                         static_cast<CCMenuCallback>(&TabbedGUI::showNextTab));
    pageMenu_ = CCMenu::create();
    addChild(pageMenu_);
    pageMenu_->setPosition(CCPoint2D(0, 0));
    pageMenu_->setTouchPriority(kPageMenuPriority);
    if (previousItem_) {
        previousItem_->setPosition(s1->getPosition());
        pageMenu_->addChild(previousItem_);
    }
    if (nextItem_) {
        nextItem_->setPosition(s3->getPosition());
        pageMenu_->addChild(nextItem_);
    }

    // The upper frame around the resource icons.
    const FramePieces upper = framePieces(this);
    const float f1w = widthOf(upper.left), f1h = heightOf(upper.left);
    const float f2w = widthOf(upper.middle), f2h = heightOf(upper.middle);
    const float f3w = widthOf(upper.right);
    // Distance from the window's top to the strip's upper edge: with no top bar and a strip 40
    // high it is 220 - 20 = 200. The frame is stretched to this height and then lowered by 12 to
    // tuck under the strip.
    const float u = win.height - yS - heightOf(s1) / 2;
    upper.left->setScaleY(u / f1h);
    upper.right->setScaleY(u / f1h);
    upper.left->setPosition(CCPoint2D(f1w / 2, win.height - u / 2 - 12));
    upper.right->setPosition(CCPoint2D(d - f3w / 2, upper.left->getPositionY()));
    // Only half of each end is subtracted, so the middle runs on beneath the right piece: with d
    // 300 and ends 40 wide it is 260 wide and reaches from 40 to 300.
    upper.middle->setScaleX((d - f3w / 2 - f1w / 2) / f2w);
    upper.middle->setScaleY(u / f2h);
    upper.middle->setPosition(CCPoint2D(upper.left->getPositionX() + f1w / 2 + upper.middle->getScaleX() * f2w / 2,
                                        yS + heightOf(s2) / 2 + upper.middle->getScaleY() * f2h / 2 - 12));

    topPart_ = TabbedGUITopPart::create(caseRecord, board, d - f3w / 2, kTopPartHeight);
    if (topPart_) {
        topPart_->setPosition(s2->getPosition() + CCPoint2D(0, 23));
        addChild(topPart_, 5);
    }

    // The tab row, lower on the board where no final-ability button sits below it.
    const float D = board ? yS + heightOf(s1) / 2 + 10 : yS + heightOf(s1) / 2 - 60;
    DetSprite* r1 = piece(this, board ? "th_bar_13.png" : "th_bar_04.png", 0);
    DetSprite* r2 = piece(this, board ? "th_bar_14.png" : "th_bar_05.png", 0);
    DetSprite* r3 = piece(this, board ? "th_bar_15.png" : "th_bar_06.png", 0);
    const float r1h = heightOf(r1);
    const FramePieces middle = framePieces(this);
    // Height of the frame between strip and tab row; the 24 allows for the overlap at the edges,
    // 12 of it under the strip.
    const float v = D - r1h - heightOf(s1) + 24;
    middle.left->setScaleY(v / f1h);
    middle.right->setScaleY(v / f1h);
    middle.left->setPosition(
        CCPoint2D(f1w / 2, yS - heightOf(s1) / 2 - middle.left->getScaleY() * f1h / 2 + 12));
    middle.right->setPosition(CCPoint2D(d - f3w / 2, middle.left->getPositionY()));
    middle.middle->setScaleY(v / f2h);
    middle.middle->setScaleX((d - f1w / 2 - f3w / 2) / f2w);
    middle.middle->setPosition(CCPoint2D(middle.left->getPositionX() + f1w / 2 + middle.middle->getScaleX() * f2w / 2,
                                         yS - heightOf(s1) / 2 - middle.middle->getScaleY() * f2h / 2 + 12));

    // If the left and middle frame pieces are equally tall, the sums cancel and the row's lower
    // edge lands at -9 on the board and at 61 elsewhere, whatever the window height.
    const float yR = middle.left->getPositionY() + 1 - middle.middle->getScaleY() * f1h / 2 - r1h / 2 + 12;
    r1->setPosition(CCPoint2D(widthOf(r1) / 2, yR));
    r3->setPosition(CCPoint2D(d - widthOf(r3) / 2, yR));
    r2->setScaleX((d - widthOf(r1) - widthOf(r3)) / widthOf(r2));
    r2->setPosition(CCPoint2D(r1->getPositionX() + widthOf(r1) / 2 + r2->getScaleX() * widthOf(r2) / 2, yR));
    // Kept for rebuildPageIndicators, which centres the dots on the tab row each time the number
    // of tabs changes.
    indicatorCentre_ = r2->getPosition();

    // Must exist before the title and the page dots below, which take their key and their count
    // from it.
    botPart_ = TabbedGUIBotPart::create(this, caseRecord, minigameType, d - f3w / 2,
                                        D - r1h / 2 - heightOf(s1) / 2 - 12 - 23);
    if (botPart_) {
        botPart_->setAnchorPoint(CCPoint2D(0, 0));
        botPart_->setPosition(CCPoint2D(r1->getPositionX() - widthOf(r1) / 4, yR));
        // At -1 the tab contents lie behind the row's pieces at 0 but in front of the frame at -2.
        addChild(botPart_, -1);
    }

    if (!board) {
        // The lower frame holds the final-ability button.
        const FramePieces lower = framePieces(this);
        // The row's lower edge plus 12. With that edge at 61 the frame is 73 high and, placed 12
        // up behind the row, spans exactly 0 to 73, down to the panel's bottom.
        const float vLow = yR + r1h / 2 - r1h + 12;
        lower.left->setScaleY(vLow / f1h);
        lower.right->setScaleY(vLow / f1h);
        lower.left->setPosition(CCPoint2D(f1w / 2, yR - r1h / 2 - lower.left->getScaleY() * f1h / 2 + 12));
        lower.right->setPosition(CCPoint2D(d - f3w / 2, lower.left->getPositionY()));
        lower.middle->setScaleX((d - f1w - f3w) / f2w);
        lower.middle->setScaleY(vLow / f2h);
        lower.middle->setPosition(CCPoint2D(lower.left->getPositionX() + f1w / 2 + lower.middle->getScaleX() * f2w / 2,
                                            yR - r1h / 2 - lower.middle->getScaleY() * f2h / 2 + 12));
        buildFinalAbilityButton(lower.left->getPositionX(), lower.right->getPositionX(), lower.left->getPositionY());
    }

    // The cover's measures are only stored here; makeCover builds the node when a flip or a
    // closing first needs it. The row's left piece serves as the reference for its height on
    // screen.
    coverWidth_ = d;
    coverHeight_ = D - 59;
    coverReference_ = r1;
    if (!tabTitle_) {
        tabTitle_ = DetLocalizedLabelTTF::createCentered(botPart_ ? botPart_->getTitleKey().c_str() : "", kTitleFont,
                                                         22);
        if (tabTitle_) {
            tabTitle_->setColor(kTitleColor);
            tabTitle_->setPosition(CCPoint2D(std::fabs(s3->getPositionX() - s1->getPositionX()) / 2 +
                                                 s1->getPositionX(),
                                             s1->getPositionY() - 8));
            addChild(tabTitle_, 1);
        }
    }
    // Has to be set before the next call, since rebuildPageIndicators returns at once on a panel
    // that is not built.
    built_ = true;
    rebuildPageIndicators();
    // With a single tab there is nowhere to page to, so the arrows go. The same test is repeated
    // wherever the number of tabs can change.
    pageMenu_->setVisible(pageIndicators_.size() > 1);
    // Registered last, so a failed init leaves nothing in the dispatcher; the flag tells
    // releaseTouch that there is a delegate to remove.
    CCDirector::instance()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
    touchRegistered_ = true;
    return true;
}

// Draws the button from three background pieces and lays an invisible menu item over them. The x
// values are the centres of the lower frame's ends and y is its centre line.
void TabbedGUI::buildFinalAbilityButton(float x1, float x3, float y)
{
    for (int i = 0; i < 3; ++i) {
        finalBackground_[i] = piece(this, kFinalFrames[0][i], 0);
        finalFrames_[i] = kFinalFrames[0][i];
    }
    CCSprite* left = finalBackground_[0];
    CCSprite* mid = finalBackground_[1];
    CCSprite* right = finalBackground_[2];
    // The vertical shift is 4 percent of the piece's height down and 3 up: a piece 50 high ends 1
    // unit above y.
    left->setPosition(CCPoint2D(x1 + widthOf(left) / 2.2f, y - 0.8f * heightOf(left) / 20 + 3));
    right->setPosition(CCPoint2D(x3 - widthOf(right) / 2.2f, left->getPositionY()));
    // Stretches the middle over the gap between the inner edges of the two ends, so both ends must
    // be placed first.
    mid->setScaleX((right->getPositionX() - widthOf(right) / 2 - left->getPositionX() - widthOf(left) / 2) /
                   widthOf(mid));
    mid->setPosition(CCPoint2D(left->getPositionX() + widthOf(left) / 2 + mid->getScaleX() * widthOf(mid) / 2,
                               left->getPositionY()));

    const float d = getContentSize().width;
    // The item has empty sprites because the background pieces carry the look. It needs the
    // explicit content size below, as empty pictures would give it no area to tap.
    finalAbilityItem_ = CCMenuItemSprite::create(CCSprite::create(), CCSprite::create(), this,
                                                 static_cast<CCMenuCallback>(&TabbedGUI::onFinalAbilityButton));
    CCMenu* menu = CCMenu::create();
    addChild(menu, 4);
    menu->setPosition(CCPoint2D(d / 2, left->getPositionY()));
    if (finalAbilityItem_) {
        finalAbilityItem_->setContentSize(CCSize2D(d, kButtonHeight));
        menu->addChild(finalAbilityItem_);
    }
    // Draws nothing; it only marks the button's area for getFinalAbilityRect.
    highlightNode_ = CCNode::create();
    highlightNode_->setContentSize(CCSize2D(d, kButtonHeight));
    highlightNode_->setPosition(menu->getPosition());
    addChild(highlightNode_);

    // Top left corner of the objective text. It is stored because the labels are thrown away and
    // rebuilt by each later change of text.
    objectiveAt_ = CCPoint2D(65.55f + buttonSize_.width / 1.5f, 39.52f + buttonSize_.height / 2 - 4);
    // The whole button's width less 100. With end centres at 30 and 270 and ends 40 wide that is
    // 240 + 20 + 20 - 100 = 180.
    const float wrap = std::fabs(right->getPositionX() - left->getPositionX()) + widthOf(left) / 2 +
                       widthOf(right) / 2 - 100;
    buildObjectiveLabels(finalAbilityId(minigameType_), wrap);
}

// Picks the text key and returns the line in the form getGenderText gives. A newspaper case is
// tested first, so its own entry wins over the ability: case 12 looks up "12_BUTTON" even for
// ability 33. Other cases go by the id, and an unknown id gives an empty text.
std::string TabbedGUI::objectiveText(int abilityId) const
{
    std::string key;
    if (case_ && case_->caseTypeId == kNewspaperCaseType) {
        // Room enough for any id: the longest int takes 11 characters, the suffix 7 and the
        // terminator 1.
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%i_BUTTON", case_->id);
        key = buffer;
    } else if (abilityId == 33) {
        key = "CityObjective";
    } else if (abilityId == 34) {
        key = "SuspectsObjective";
    } else if (abilityId == 35) {
        key = "SearchObjective";
    } else {
        return std::string();
    }
    // A missing entry or one without a line shows no objective.
    const DialogText* text = firstLineText(StringDatabase::getInstance()->findCaseText(key));
    return text ? getGenderText(*text) : std::string();
}

void TabbedGUI::removeObjectiveLabels()
{
    // Walks over the addresses of the members so that the members themselves become null; the
    // labels may be gone once they leave their parent.
    for (DetLocalizedLabelTTF** label : {&objectiveTitle_, &objectiveDescription_}) {
        if (*label)
            (*label)->removeFromParent(true);
        *label = nullptr;
    }
}

// Adds a visible title and a hidden description. It does not remove earlier labels, so
// removeObjectiveLabels must run first wherever some may exist. An id missing from the registry
// adds nothing.
void TabbedGUI::buildObjectiveLabels(int abilityId, float wrapWidth)
{
    Ability* ability = Ability::findById(abilityId);
    if (!ability)
        return;
    objectiveTitle_ = panelLabel(objectiveText(abilityId), kBoldFont, wrapWidth, CCLabelTTF::kAlignLeft);
    objectiveDescription_ = panelLabel(ability->getDescription(), kFont, 0, CCLabelTTF::kAlignCenter);
    if (objectiveTitle_) {
        objectiveTitle_->setAnchorPoint(CCPoint2D(0, 1));
        objectiveTitle_->setPosition(objectiveAt_);
        addChild(objectiveTitle_, 1);
    }
    if (objectiveDescription_) {
        // Both labels hang from their top left corner, so the title's height is the offset: a
        // title of 48 puts the description 52 lower. Without a title only the gap of 4 remains.
        const float below = 4 + (objectiveTitle_ ? heightOf(objectiveTitle_) : 0);
        objectiveDescription_->setAnchorPoint(CCPoint2D(0, 1));
        objectiveDescription_->setPosition(objectiveAt_ - CCPoint2D(0, below));
        objectiveDescription_->setVisible(false);
        addChild(objectiveDescription_, 1);
    }
}

void TabbedGUI::registerEvents()
{
    MinigameEventBus::subscribe(this, kEventSuspectQuestionBought);
    MinigameEventBus::subscribe(this, kEventToolUnlocked);
}

// An unlocked tool can change the number of tabs, so the tabs are rebuilt; the other subscribed
// event only needs fresh contents.
bool TabbedGUI::handleEvent(MinigameEvent* event)
{
    if (event->getId() == kEventToolUnlocked) {
        // The categories come first, because the dots are counted from them.
        if (botPart_)
            botPart_->rebuildCategories();
        rebuildPageIndicators();
        if (pageMenu_)
            pageMenu_->setVisible(pageIndicators_.size() > 1);
    } else {
        refresh(true, true);
    }
    return false;
}

// Takes the panel and both parts off the touch handling. The flag makes a second call harmless to
// the dispatcher.
void TabbedGUI::releaseTouch()
{
    // Asks for an existing director first, so that a release during shutdown does not create a new
    // one.
    CCTouchDispatcher* dispatcher = CCDirector::hasInstance() ? CCDirector::instance()->getTouchDispatcher() : nullptr;
    if (touchRegistered_ && dispatcher)
        dispatcher->removeDelegate(this);
    touchRegistered_ = false;
    if (topPart_)
        topPart_->releaseTouch();
    if (botPart_)
        botPart_->releaseTouch();
}

// While the final ability is selected, a tap anywhere on the panel deselects it and is claimed.
// With nothing selected, outside the panel or with the button disabled, the touch is left to
// others.
bool TabbedGUI::touchBegan(CCTouch* touch, CCEvent*)
{
    if (!finalAbilitySelected_ || !touch)
        return false;
    const CCPoint2D at = worldToLocal(touch->getLocation());
    const CCSize2D size = getContentSize();
    const bool inside = at.x >= 0 && at.y >= 0 && at.x <= size.width && at.y <= size.height;
    if (!inside || !finalAbilityItem_ || !finalAbilityItem_->isEnabled())
        return false;
    toggleFinalAbility();
    return true;
}

void TabbedGUI::refresh(bool top, bool bottom)
{
    if (top && topPart_)
        topPart_->refresh();
    if (bottom && botPart_)
        botPart_->refresh();
}

void TabbedGUI::addTask(Task* task)
{
    if (topPart_)
        topPart_->addTask(task);
}

void TabbedGUI::addChallenge(Task* task)
{
    if (topPart_)
        topPart_->addTask(task);
}

void TabbedGUI::onFinalAbilityButton(CCObject*)
{
    toggleFinalAbility();
}

// Shared by the button, the panel tap and deselectFinalAbility. A disabled button or an
// unregistered ability stops it before anything changes, so event, flag and frames stay in step.
void TabbedGUI::toggleFinalAbility()
{
    if (!finalAbilityItem_ || !finalAbilityItem_->isEnabled())
        return;
    // Without the ability in the registry the button has nothing to select.
    Ability* ability = Ability::findById(finalAbilityId(minigameType_));
    if (!ability)
        return;
    // Posted for selecting and deselecting alike, with the same ability and before the flag flips,
    // so the event itself does not say which of the two happened.
    MinigameEventBus::post(new MinigameEventAbilitySelected(new EventData<Ability*>(ability)));
    const bool wasSelected = finalAbilitySelected_;
    finalAbilitySelected_ = !wasSelected;
    setFinalAbilityFrames(!wasSelected);
    // Only selecting is heard; deselecting is silent.
    if (!wasSelected)
        AudioManager::getInstance()->playEffect(kFinalAbilitySound);
}

void TabbedGUI::setFinalAbilityFrames(bool selected)
{
    for (int i = 0; i < 3; ++i) {
        showFrame(finalBackground_[i], kFinalFrames[selected ? 1 : 0][i]);
        // The names are recorded beside the sprites for getFinalAbilityFrames; on the board there
        // are no pieces and nothing is recorded.
        if (finalBackground_[i])
            finalFrames_[i] = kFinalFrames[selected ? 1 : 0][i];
    }
}

std::vector<std::string> TabbedGUI::getFinalAbilityFrames() const
{
    // Testing one piece is enough, since all three are made in the same loop. The early return
    // also keeps null names from being turned into strings.
    if (!finalBackground_[0])
        return {};
    return {finalFrames_[0], finalFrames_[1], finalFrames_[2]};
}

// Goes through the toggle, so the event is posted here too, and a disabled button keeps its
// selection.
void TabbedGUI::deselectFinalAbility()
{
    if (finalAbilitySelected_)
        toggleFinalAbility();
}

// Replaces the objective with the ability's name and a visible description, directly below each
// other. The id is recorded even if the panel is not built or the ability is unknown.
void TabbedGUI::showFinalAbilityText(int abilityId)
{
    finalAbilityShown_ = abilityId;
    if (!built_)
        return;
    removeObjectiveLabels();
    Ability* ability = Ability::findById(abilityId);
    if (!ability)
        return;
    objectiveTitle_ = panelLabel(ability->getNameKey(), kBoldFont, 0, CCLabelTTF::kAlignCenter);
    objectiveDescription_ = panelLabel(ability->getDescription(), kFont, 0, CCLabelTTF::kAlignCenter);
    if (objectiveTitle_) {
        objectiveTitle_->setAnchorPoint(CCPoint2D(0, 1));
        objectiveTitle_->setPosition(objectiveAt_);
        addChild(objectiveTitle_, 1);
    }
    if (objectiveDescription_) {
        objectiveDescription_->setAnchorPoint(CCPoint2D(0, 1));
        objectiveDescription_->setPosition(objectiveAt_ -
                                           CCPoint2D(0, objectiveTitle_ ? heightOf(objectiveTitle_) : 0));
        addChild(objectiveDescription_, 1);
    }
}

void TabbedGUI::showObjective(int abilityId)
{
    // -1 marks that the objective is shown and not an ability's text.
    finalAbilityShown_ = -1;
    if (!built_)
        return;
    removeObjectiveLabels();
    buildObjectiveLabels(abilityId, 0.7f * getContentSize().width);
}

// Puts a centred notice on the button, swaps the left piece for the bomb frame and disables the
// button. Being disabled also keeps the toggle from drawing its own frame over the bomb.
void TabbedGUI::showBombNotice()
{
    if (!built_)
        return;
    removeObjectiveLabels();
    objectiveTitle_ = panelLabel("A_FINALSPEECH_BOMB", kBoldFont, 0, CCLabelTTF::kAlignCenter);
    if (objectiveTitle_) {
        objectiveTitle_->setAnchorPoint(CCPoint2D(0.5f, 0.5f));
        if (finalBackground_[1])
            objectiveTitle_->setPosition(finalBackground_[1]->getPosition());
        addChild(objectiveTitle_, 1);
    }
    if (finalBackground_[0]) {
        showFrame(finalBackground_[0], kBombFrame);
        finalFrames_[0] = kBombFrame;
    }
    setFinalAbilityEnabled(false);
}

void TabbedGUI::setFinalAbilityEnabled(bool enabled)
{
    if (finalAbilityItem_)
        finalAbilityItem_->setEnabled(enabled);
}

void TabbedGUI::setPageButtonsTouchEnabled(bool enabled)
{
    if (pageMenu_)
        pageMenu_->setEnabled(enabled);
}

// Reaches only the tables of the bottom part; the page buttons have their own switch above.
void TabbedGUI::setTouchEnabled(bool enabled)
{
    if (botPart_)
        botPart_->setTableTouchEnabled(enabled);
}

void TabbedGUI::selectCategory(int category)
{
    if (botPart_)
        botPart_->selectCategory(category, true);
}

bool TabbedGUI::addQuestionsTab(DetectiveTableNode* questions, CCNode* remaining)
{
    if (!botPart_ || !botPart_->addQuestionsTab(questions, remaining))
        return false;
    // The new tab changes the count, so dots and arrows are brought up to date, but only if the
    // bottom part accepted it.
    rebuildPageIndicators();
    if (pageMenu_)
        pageMenu_->setVisible(pageIndicators_.size() > 1);
    return true;
}

void TabbedGUI::setBottomLocked(bool locked)
{
    if (botPart_)
        botPart_->setLocked(locked);
}

void TabbedGUI::highlightTool(int abilityId)
{
    if (botPart_)
        botPart_->highlightTool(abilityId);
}

void TabbedGUI::setSwipeAllowed(bool allowed)
{
    if (botPart_)
        botPart_->setSwipeAllowed(allowed);
}

void TabbedGUI::showPreviousTab(CCObject*)
{
    if (botPart_)
        botPart_->switchCategory(true);
}

void TabbedGUI::showNextTab(CCObject*)
{
    if (botPart_)
        botPart_->switchCategory(false);
}

// ---- cover ----

SkillsCover* TabbedGUI::makeCover(float height, float y)
{
    SkillsCover* cover = SkillsCover::create(coverWidth_, height);
    cover->setAnchorPoint(CCPoint2D(0, 0));
    // Starts just left of the panel, fully out of its width, so the first slide comes in from the
    // side.
    cover->setPosition(CCPoint2D(-coverWidth_, y));
    addChild(cover, kCoverZ);
    return cover;
}

void TabbedGUI::coverTablesOff()
{
    if (botPart_)
        botPart_->setTableTouchEnabled(false);
}

// Ends a flip or an opening by giving back both tables and page buttons; coverTablesOff takes only
// the tables, the callers disable the page menu themselves.
void TabbedGUI::coverTablesOn()
{
    if (botPart_)
        botPart_->setTableTouchEnabled(true);
    if (pageMenu_)
        pageMenu_->setEnabled(true);
}

void TabbedGUI::coverShowsTab()
{
    if (botPart_)
        botPart_->showCurrentCategory();
}

// Hides a change of tab behind the cover: it slides in, the new tab is shown while everything is
// covered, and it slides out again. Tables and page buttons are dead meanwhile, so no second
// change can start from them halfway.
void TabbedGUI::playCoverFlip(TabbedGUIBotPart* bottom)
{
    AudioManager::getInstance()->playEffect(kFlipSound);
    // A part of another panel, or a panel without pieces, shows the tab at once.
    if (!built_ || bottom != botPart_) {
        if (bottom)
            bottom->showCurrentCategory();
        return;
    }
    // A raised cover is taller and cannot serve for a flip, so it is dropped and an ordinary one
    // is made below.
    if (cover_ && coverRaised_) {
        cover_->removeFromParent(true);
        cover_ = nullptr;
    }
    const float y = coverReference_->getPositionY() - heightOf(coverReference_) / 4;
    if (!cover_) {
        cover_ = makeCover(coverHeight_, y);
        coverRaised_ = false;
    }
    if (pageMenu_)
        pageMenu_->setEnabled(false);
    // A flip begun during another one restarts from where the cover stands. The new sequence ends
    // with coverTablesOn itself, so the dropped steps do not leave the tables off.
    cover_->stopAllActions();
    cover_->startAction(CCSequence::create(
        CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&TabbedGUI::coverTablesOff)),
        CCEaseSineOut::create(CCMoveTo::create(kFlipSlideSeconds, CCPoint2D(0, y))),
        CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&TabbedGUI::coverShowsTab)),
        CCEaseSineIn::create(CCMoveTo::create(kFlipSlideSeconds, CCPoint2D(-coverWidth_, y))),
        CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&TabbedGUI::coverTablesOn)), nullptr));
}

// Shuts the cover and leaves it there, with tables, page buttons and dots off until openCover. A
// cover of the other height is replaced, one of the right height is reused wherever it stands.
void TabbedGUI::closeCover(bool animated, bool raised)
{
    if (!built_)
        return;
    if (cover_ && coverRaised_ != raised) {
        cover_->removeFromParent(true);
        cover_ = nullptr;
    }
    if (!cover_) {
        cover_ = makeCover(coverHeight_ + (raised ? kRaisedCoverExtra : 0),
                           coverReference_->getPositionY() - heightOf(coverReference_) / 4 + 7);
        coverRaised_ = raised;
    }
    if (pageMenu_)
        pageMenu_->setEnabled(false);
    const CCPoint2D shut(0, cover_->getPositionY());
    // Also cancels the rest of a running flip, whose last step would switch the tables on again
    // under the shut cover.
    cover_->stopAllActions();
    if (animated)
        cover_->startAction(CCEaseSineInOut::create(CCMoveTo::create(kCoverSlideSeconds, shut)));
    else
        cover_->setPosition(shut);
    coverTablesOff();
    for (CCSprite* indicator : pageIndicators_)
        indicator->setVisible(false);
}

// Slides the cover away but keeps the node for the next use. Without a cover only the dots are
// shown again.
void TabbedGUI::openCover(bool animated)
{
    if (cover_) {
        const CCPoint2D hidden(-coverWidth_, cover_->getPositionY());
        cover_->stopAllActions();
        if (animated) {
            // The tables come back only after the slide, so nothing can be tapped through the
            // moving cover.
            cover_->startAction(CCSequence::createFromPair(
                CCEaseSineInOut::create(CCMoveTo::create(kCoverSlideSeconds, hidden)),
                CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&TabbedGUI::coverTablesOn))));
        } else {
            cover_->setPosition(hidden);
            coverTablesOn();
        }
    }
    // A lone dot stays hidden, the same rule as in updatePageIndicators.
    if (pageIndicators_.size() > 1)
        for (CCSprite* indicator : pageIndicators_)
            indicator->setVisible(true);
}

// ---- page indicators ----

void TabbedGUI::rebuildPageIndicators()
{
    if (!built_)
        return;
    for (CCSprite* indicator : pageIndicators_)
        indicator->removeFromParent(true);
    pageIndicators_.clear();
    const int n = botPart_ ? botPart_->getCategoryCount() : 0;
    for (int i = 0; i < n; ++i) {
        DetSprite* indicator = piece(this, kIndicatorOn, 5);
        const float w = widthOf(indicator);
        // Dots are spaced by their own width, so n of them take 2n - 1 widths. Three dots 20 wide
        // take 100 and stand at -40, 0 and +40 from the centre.
        const float first = indicatorCentre_.x - (w * n + w * (n - 1)) / 2 + w / 2;
        indicator->setPosition(CCPoint2D(first + 2 * w * i, indicatorCentre_.y - 2));
        pageIndicators_.push_back(indicator);
    }
    updatePageIndicators();
}

// Takes title and current tab from the bottom part. The title comes before the early return
// because it is needed with a single tab too. Without a bottom part the index is -1 and no dot is
// lit.
void TabbedGUI::updatePageIndicators()
{
    if (tabTitle_ && botPart_)
        tabTitle_->setKey(botPart_->getTitleKey().c_str());
    if (pageIndicators_.size() == 1) {
        pageIndicators_[0]->setVisible(false);
        return;
    }
    const int current = botPart_ ? botPart_->getCurrentIndex() : -1;
    for (size_t i = 0; i < pageIndicators_.size(); ++i)
        showFrame(pageIndicators_[i], static_cast<int>(i) == current ? kIndicatorOn : kIndicatorOff);
}

// ---- where the pieces are ----

CCRect2D TabbedGUI::getFinalAbilityRect()
{
    if (!highlightNode_)
        return CCRect2D(0, 0, 0, 0);
    CCRect2D box = highlightNode_->getBoundingBox();
    // The height grows before the origin moves, so the shift uses the enlarged box: 70 becomes 105
    // and the origin drops by 52.5.
    box.size.height *= 1.5f;
    box.origin.x -= box.size.width / 2;
    box.origin.y -= box.size.height / 2;
    return box;
}

CCRect2D TabbedGUI::getTopPartRect()
{
    if (!topPart_)
        return CCRect2D(0, 0, 0, 0);
    CCRect2D box = topPart_->getLabelsRect();
    // Only the origin is converted to world coordinates; the size stays as the top part gave it,
    // apart from the extra quarter of height below.
    box.origin = localToWorld(box.origin);
    box.origin.x -= box.size.width / 2;
    box.size.height *= 1.25f;
    return box;
}

CCRect2D TabbedGUI::getBottomPartRect()
{
    return botPart_ ? botPart_->getBoundingBox() : CCRect2D(0, 0, 0, 0);
}

CCRect2D TabbedGUI::getToolCellRect(int abilityId)
{
    return botPart_ ? botPart_->getToolCellRect(abilityId) : CCRect2D(0, 0, 0, 0);
}

CCPoint2D TabbedGUI::getTitleAnchor()
{
    if (!tabTitle_ || !tabTitle_->getParent())
        return CCPoint2D(0, 0);
    // A point 100 units under the title's lower edge: a title at 600 and 30 high gives 485, which
    // is then converted from the parent's space to the world's.
    const CCPoint2D at = tabTitle_->getPosition() - CCPoint2D(0, heightOf(tabTitle_) / 2 + 100);
    return tabTitle_->getParent()->localToWorld(at);
}
