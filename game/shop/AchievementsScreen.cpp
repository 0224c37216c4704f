/*
 * Shows the achievements as a scrolling table under a header with the detective, the player's name
 * and two Game Center icons. AchievementsScreen loads the sprite sheet and then builds
 * AchievementList, which fills row 0 with the header and each further row with up to two
 * AchievementCell cards. A touch goes from cellTouched to the card's hitTest, which pays a
 * finished achievement's reward itself and returns what was hit; the list then starts the candy
 * flight or opens Game Center. Cards are built afresh from their definitions whenever a row is
 * filled, so progress and claimed rewards live in the definitions and not in the cards.
 */
#include "game/shop/AchievementsScreen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/CCActionInterval.h"
#include "engine/core/CCActionProperty.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCProgressTimer.h"
#include "engine/core/CCRandom.h"
#include "engine/extensions/CCModTableView.h"
#include "engine/render/CCLabelTTF.h"
#include "engine/render/CCSprite.h"
#include "engine/render/CCSpriteFrameCache.h"
#include "engine/render/CCTextureCache.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/FontNames.h"
#include "game/foundation/GameTrace.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/ProfileManager.h"
#include "game/foundation/StringDatabase.h"
#include "game/office/DetectiveBody.h"
#include "game/office/Office.h"
#include "game/shop/AchievementDefinition.h"
#include "game/shop/AchievementManager.h"
#include "game/shop/RewardCandyFlight.h"
#include "game/ui/DetectiveTableCell.h"
#include "game/ui/OfficePopup.h"
#include "platform/IOSWrapper.h"

using namespace engine;
using namespace engine::extension;

namespace {

const char* const kSheet = "ipad/gfx_achievements.plist";

float random01()
{
    // Scales by 2 to the power 31: a draw of 1073741824 gives 0.5.
    return static_cast<float>(ccRandom()) / 2147483648.0f;
}

// The point must be in the coordinates of the node's parent, and the node's position must be the
// middle of its picture. Edges count as inside and rotation is ignored. A node 100 wide at scale
// 0.5 and x 20 takes touches from -5 to 45.
bool inside(const CCNode* node, const CCPoint2D& point)
{
    if (!node || !node->isVisible())
        return false;
    const CCSize2D size = node->getContentSize();
    // The absolute value keeps the width positive for a node mirrored by a negative scale.
    const float w = size.width * std::fabs(node->getScaleX());
    const float h = size.height * std::fabs(node->getScaleY());
    const CCPoint2D c = node->getPosition();
    return point.x >= c.x - w / 2 && point.x <= c.x + w / 2 && point.y >= c.y - h / 2 && point.y <= c.y + h / 2;
}

// The header's figure keeps clear of the name under it.
constexpr float kNameGap = 6.0f;

// Moves the figure up or down so that its feet stand at `floor`, its head no higher than `ceiling` (the head
// wins when the figure is too tall for both).
void standAbove(DetectiveBody* body, float floor, float ceiling)
{
    // The parts' pictures sit inside one layer per category; their boxes, in the figure's own space.
    bool any = false;
    // These have no meaning until any is true; the first edge found sets both, so the starting
    // zeros do not widen the range.
    float bottom = 0, top = 0;
    for (const auto& entry : body->getLayers()) {
        CCSprite* layer = entry.second;
        // Hidden layers and hidden parts are left out, since they would move the feet or the head
        // to something that is not drawn.
        CCArray* parts = layer && layer->isVisible() ? layer->getChildren() : nullptr;
        for (unsigned i = 0; parts && i < parts->count(); ++i) {
            auto* part = dynamic_cast<CCNode*>(parts->objectAtIndex(i));
            if (!part || !part->isVisible())
                continue;
            const CCRect2D box = part->getBoundingBox();
            for (float y : {box.origin.y, box.origin.y + box.size.height}) {
                // Going through world space and back into the body's own space takes in the
                // layer's offset and scale but leaves out the body's. The results are therefore
                // unscaled and are multiplied by the scale below.
                const float at = body->worldToLocal(layer->localToWorld(CCPoint2D(box.origin.x, y))).y;
                bottom = any ? std::min(bottom, at) : at;
                top = any ? std::max(top, at) : at;
                any = true;
            }
        }
    }
    // A figure without a visible part has no feet to place and stays where it is.
    if (!any)
        return;
    const float scale = body->getScaleY();
    // With floor -60, bottom -100 and scale 0.8, y becomes 20. If top is 150, the head would be at
    // 140; under a ceiling of 100 the next step lowers y to -20, and the feet then go below the
    // floor.
    float y = floor - bottom * scale;
    if (y + top * scale > ceiling)
        y = ceiling - top * scale;
    body->setPositionY(y);
}

// Returns null when the label cannot be made, so callers test the result before they place it.
CCLabelTTF* label(const std::string& text, const char* font, float size, const CCColorRGB8& colour)
{
    CCLabelTTF* made = CCLabelTTF::create(text.c_str(), font, size);
    if (made)
        made->setColor(colour);
    return made;
}

} // namespace

// ---- cells ----

AchievementCell* AchievementCell::create(AchievementDefinition* definition)
{
    auto* cell = new AchievementCell();
    return finishCreate(cell, cell->initWithAchievement(definition));
}

AchievementCell* AchievementCell::createHeader()
{
    auto* cell = new AchievementCell();
    return finishCreate(cell, cell->initHeader());
}

bool AchievementCell::initWithAchievement(AchievementDefinition* definition)
{
    if (!definition || !CCNode::init())
        return false;
    const char* piece = nullptr;
    // The tier picks the frame, and a tier outside 0 to 5 gives no card at all. Tiers 3 to 5 share
    // the frame of tier 0 but have no trophy picture, so their cards go without one.
    switch (definition->tier) {
    case 1: piece = "Achiev_frame_03a.png"; break;
    case 2: piece = "Achiev_frame_02a.png"; break;
    case 0:
    case 3:
    case 4:
    case 5: piece = "Achiev_frame_04a.png"; break;
    default: return false;
    }
    // Borrowed: the manager owns the definition, which has to outlive the card.
    definition_ = definition;
    StringDatabase* strings = StringDatabase::getInstance();
    // The frame: the piece and its mirror image side by side.
    CCSprite* left = CCSprite::createFromFrameName(piece);
    CCSprite* right = CCSprite::createFromFrameName(piece);
    const CCSize2D p = left ? left->getContentSize() : CCSize2D(0, 0);
    // The card's origin is its centre. A piece 200 wide makes a frame 400 wide, with the halves
    // centred at -100 and 100.
    frame_ = CCNode::create();
    frame_->setContentSize(CCSize2D(2 * p.width, p.height));
    if (left && right) {
        left->setPosition(CCPoint2D(-p.width / 2, 0));
        right->setFlipX(true);
        right->setPosition(CCPoint2D(p.width / 2, 0));
        frame_->addChild(left);
        frame_->addChild(right);
    }
    addChild(frame_);
    if (CCSprite* light = CCSprite::createFromFrameName("Achiev_frame_light.png"))
        addChild(light);
    // The depths matter, as the frame at 0 covers what lies behind it: lower frame -6, trophy and
    // progress -5, percentage -4, texts -1. The reward badge at 1 stands in front.
    lowerFrame_ = CCSprite::createFromFrameName("Achiev_frame_02b.png");
    if (lowerFrame_)
        addChild(lowerFrame_, -6);
    const CCSize2D frameSize = frame_->getContentSize();
    // Text and badge are placed by the lower frame; the upper one stands in when that sprite is
    // missing.
    const CCSize2D lower = lowerFrame_ ? lowerFrame_->getContentSize() : frameSize;
    setContentSize(frameSize);

    AchievementManager* manager = AchievementManager::sharedManager();
    // A locked card ends after its notice and shade. It gets no title, trophy or badge, so it
    // shows nothing of the achievement and has no reward to touch.
    if (!manager->isAvailable(definition)) {
        CCLabelTTF* text = CCLabelTTF::create(strings->getText("ACHI_UNLOCK").c_str(), getTypewriterFontName(),
                                              CCSize2D(frameSize.width - 60, 0), CCLabelTTF::kAlignCenter,
                                              CCLabelTTF::kAlignTop, 25);
        if (text) {
            text->setColor(CCColorRGB8(0, 0, 0));
            text->setRotation(-3.0f);
            text->setPosition(CCPoint2D(0, 5));
            addChild(text, -1);
            locked_ = text;
        }
        if (CCSprite* shade = CCSprite::createFromFrameName("Achiev_frame_02b.png")) {
            shade->setOpacity(100);
            addChild(shade, -1);
        }
        return true;
    }
    const bool completed = definition->isCompleted();
    // A secret achievement hides its texts until it is complete; after that it is drawn like the
    // others.
    if (definition->secret && !completed) {
        secret_ = CCSprite::createFromFrameName("achiev_frame_secret.png");
        if (secret_)
            addChild(secret_);
        return true;
    }
    // Measured from the frame's upper left corner, 90 to the right and 87 down. A frame of 400 by
    // 200 puts the trophy at (-110, 13).
    const CCPoint2D trophyAt(90 - frameSize.width / 2, frameSize.height / 2 - 87);
    const std::string trophyImage = definition->getTrophyImage();
    CCSprite* trophy = trophyImage.empty() ? nullptr : CCSprite::createFromFrameName(trophyImage.c_str());
    if (trophy) {
        trophy->setPosition(trophyAt);
        addChild(trophy, -5);
        trophy_ = trophy;
    }
    CCLabelTTF* title = label(strings->getText(definition->nameKey), getTypewriterCondensedFontName(), 28,
                              CCColorRGB8(0, 0, 0));
    const float textX = -lower.width / 8;
    float titleHeight = 0.0f;
    if (title) {
        // Anchored at its upper left corner, so the text grows downwards and its height tells
        // where the description may begin.
        title->setAnchorPoint(CCPoint2D(0, 1));
        title->setPosition(CCPoint2D(textX, lower.height / 3.7f));
        addChild(title, -1);
        title_ = title;
        titleHeight = title->getContentSize().height;
    }
    CCLabelTTF* description = CCLabelTTF::create(strings->getText(definition->descriptionKey).c_str(),
                                                 getTypewriterFontName(), CCSize2D(221, 0), CCLabelTTF::kAlignLeft,
                                                 CCLabelTTF::kAlignTop, 19);
    if (description) {
        description->setColor(CCColorRGB8(0, 0, 0));
        description->setAnchorPoint(CCPoint2D(0, 1));
        // Follows the title with a small gap. With a lower frame 185 high and a title 30 high, the
        // title starts at 50 and the description at 50 - 30 - 3.7 = 16.3.
        description->setPosition(CCPoint2D(textX, lower.height / 3.7f - titleHeight - lower.height / 50));
        addChild(description, -1);
        description_ = description;
    }
    // A target of 0 is kept out because the share below divides by it; such a card shows its plain
    // trophy while incomplete.
    if (!completed && definition->target != 0) {
        if (CCSprite* dim = CCSprite::createFromFrameName("achiev_trophy_04.png")) {
            // A faint copy of the whole trophy shows the part still to be earned; the bar is added
            // after it at the same depth and so is drawn over it.
            dim->setOpacity(102);
            dim->setPosition(trophyAt);
            addChild(dim, -5);
        }
        CCProgressTimer* bar = CCProgressTimer::create(CCSprite::createFromFrameName("achiev_trophy_04.png"));
        // Limited to 1 here and to 0 in the next line, so negative progress shows an empty bar.
        const float share = std::min(static_cast<float>(definition->progress) / static_cast<float>(definition->target), 1.0f);
        // Rounded down so that the card does not claim too much: 7 of 9 shows 77%, and 999 of 1000
        // shows 99%.
        const int percent = static_cast<int>(std::floor(std::max(share, 0.0f) * 100.0f));
        if (bar) {
            bar->setType(kCCProgressTimerBar);
            // The midpoint at the bottom and a change rate along y alone make the trophy fill from
            // the bottom up.
            bar->setMidpoint(CCPoint2D(0.5f, 0));
            bar->setBarChangeRate(CCPoint2D(0, 1));
            bar->setPercentage(static_cast<float>(percent));
            bar->setPosition(trophyAt);
            addChild(bar, -5);
            progress_ = bar;
        }
        if (percent > 0) {
            char text[16];
            std::snprintf(text, sizeof text, "%i%%", percent);
            if (CCLabelTTF* value = label(text, getRegularFontName(), 19, CCColorRGB8(255, 255, 255))) {
                value->setPosition(CCPoint2D(trophyAt.x, trophyAt.y + 10));
                addChild(value, -4);
            }
        }
        // The coloured trophy would otherwise show through and look already won.
        if (trophy)
            trophy->setVisible(false);
    }
    // An unfinished achievement gets a badge too, as a preview of its reward; hitTest pays for
    // completed ones only. Once the reward is taken, a rebuilt card has no badge.
    if (!definition->rewardTaken) {
        reward_ = createRewardButton();
        if (reward_) {
            const CCSize2D b = reward_->getContentSize();
            reward_->setRotation(ccRandomMinus1To1() * 5.0f);
            // The badge sticks out 20 past the lower frame's left edge, level with its top. For a
            // lower frame of 400 by 180 and a badge of 80 by 60, the centre is (-180, 60).
            reward_->setPosition(CCPoint2D(-20 - lower.width / 2 + b.width / 2, lower.height / 2 - b.height / 2));
            addChild(reward_, 1);
        }
    }
    return true;
}

// Needs definition_ to be set, since the look depends on completion: a finished achievement gets
// the bright candy and a pulse, an unfinished one a paler figure and no movement.
CCNode* AchievementCell::createRewardButton()
{
    CCSprite* back = CCSprite::createFromFrameName("achiev_icon_done.png");
    if (!back || !definition_)
        return nullptr;
    const bool completed = definition_->isCompleted();
    const CCSize2D b = back->getContentSize();
    CCNode* badge = CCNode::create();
    badge->setContentSize(b);
    badge->addChild(back);
    CCSprite* candy = CCSprite::createFromFrameName(completed ? "candy_ico.png" : "achiev_icon_done_candy_01.png");
    if (candy) {
        if (completed) {
            candy->setScale(0.6f);
            candy->setRotation(12.0f);
        }
        candy->setPosition(CCPoint2D(0, b.height / 8));
        // The tag is how getRewardCandy finds this sprite again for the flight.
        badge->addChild(candy, 0, kCandyTag);
    }
    char text[24];
    std::snprintf(text, sizeof text, "+%i", definition_->reward);
    if (CCLabelTTF* amount = label(text, getRegularFontName(), 17, CCColorRGB8(61, 45, 40))) {
        amount->setRotation(10.0f);
        amount->setPosition(CCPoint2D(0, -b.height / 4));
        if (!completed)
            amount->setOpacity(178);
        badge->addChild(amount);
    }
    if (completed) {
        // Half a pulse lasts from 0.4 to about 0.57 seconds. Length, size and direction are drawn
        // for each badge, so that badges side by side do not move in step.
        const float w = (random01() / 3.0f + 0.8f) * 0.5f;
        const bool shrinkFirst = random01() <= 0.5f;
        const float a = random01() / 5.5f, c = random01() / 5.5f;
        // Both steps go to an absolute scale, between about 0.82 and 1.18, so the endless
        // repetition cannot make the badge drift in size.
        badge->startAction(CCRepeatForever::create(static_cast<CCActionInterval*>(CCSequence::createFromPair(
            CCScaleTo::create(w, shrinkFirst ? 1 - a : 1 + a), CCScaleTo::create(w, shrinkFirst ? 1 + c : 1 - c)))));
    }
    return badge;
}

// Sets neither definition_ nor reward_, which hitTest checks before it pays, so a touch on the
// header can reach just the two icons.
bool AchievementCell::initHeader()
{
    if (!CCNode::init())
        return false;
    CCSprite* frame = CCSprite::createFromFrameName("Achiev_frame_01a.png");
    if (!frame)
        return false;
    frame_ = frame;
    addChild(frame);
    const CCSize2D f = frame->getContentSize();
    setContentSize(f);
    if (CCSprite* under = CCSprite::createFromFrameName("Achiev_frame_01b.png"))
        addChild(under, -6);
    PlayerProfile* profile = ProfileManager::getInstance()->getCurrentProfile();
    const std::string name = profile ? profile->getString(ProfileValueName) : std::string();
    // Starts at the height of the name's centre and is raised by half the label's height. With a
    // frame 320 high and a label 30 high it goes from -100 to -85, and the figure's feet stand at
    // -79.
    float nameTop = -f.height / 3.2f;
    if (CCLabelTTF* plate = label(name, getTypewriterCondensedFontName(), 25, CCColorRGB8(115, 80, 19))) {
        plate->setPosition(CCPoint2D(0, -f.height / 3.2f));
        addChild(plate, 1);
        title_ = plate;
        nameTop += plate->getContentSize().height / 2;
    }
    if (DetectiveBody* body = DetectiveBody::create()) {
        // The scale has to be set before standAbove, which reads it to work out the position.
        body->setScale(0.8f);
        addChild(body, -3);
        standAbove(body, nameTop + kNameGap, f.height / 2 - kNameGap);
    }
    const char* const icons[2] = {"achiev_GC_icon_01.png", "achiev_GC_icon_02.png"};
    // The icons stand outside the frame, starting 10 to the right of its edge. If the first is 60
    // wide, the second starts 70 further on; a missing sprite leaves no gap.
    float leftEdge = f.width / 2 + 10;
    for (int i = 0; i < 2; ++i) {
        CCSprite* icon = CCSprite::createFromFrameName(icons[i]);
        if (!icon)
            continue;
        const CCSize2D s = icon->getContentSize();
        icon->setPosition(CCPoint2D(leftEdge + s.width / 2, -f.height / 2 + 10 + s.height / 2));
        addChild(icon, 1);
        gameCenter_[i] = icon;
        leftEdge += s.width + 10;
    }
    return true;
}

// Takes the point relative to the card's centre. This is more than a query: a touch on a finished
// badge changes the definition and the profile and saves, so it must be called once per touch.
int AchievementCell::hitTest(const CCPoint2D& point)
{
    if (reward_ && definition_ && definition_->isCompleted() && inside(reward_, point)) {
        // Paid once: a badge left on screen after its claim pays nothing more.
        if (definition_->rewardTaken)
            return kHitNothing;
        // The flag and the sugar are both changed before the save below, so that the profile is
        // not saved with the claim half done.
        definition_->rewardTaken = true;
        if (PlayerProfile* profile = ProfileManager::getInstance()->getCurrentProfile())
            profile->setInt(ProfileValueSugar, profile->getInt(ProfileValueSugar) + definition_->reward);
        ProfileManager::getInstance()->saveCurrentProfile(false);
        writeGameTrace("achievement " + std::to_string(definition_->id) + " reward " +
                       std::to_string(definition_->reward));
        return kHitReward;
    }
    if (inside(gameCenter_[0], point))
        return kHitAchievementsView;
    if (inside(gameCenter_[1], point))
        return kHitLeaderboards;
    return kHitNothing;
}

CCNode* AchievementCell::getRewardCandy() const
{
    // Null when the card has no badge or the candy sprite could not be made.
    return reward_ ? reward_->findChildByTag(kCandyTag) : nullptr;
}

void AchievementCell::removeRewardButton()
{
    if (!reward_)
        return;
    reward_->removeFromParent(true);
    // Cleared because the node may be gone after its removal; hitTest and getRewardCandy then see
    // that there is no badge.
    reward_ = nullptr;
}

// ---- screen ----

AchievementsScreen* AchievementsScreen::create(const CCColorRGB8& colour)
{
    auto* screen = new AchievementsScreen();
    if (!screen->build(colour)) {
        // The screen is not in the autorelease pool yet, so a failed one has to be deleted by
        // hand.
        delete screen;
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

AchievementsScreen::~AchievementsScreen()
{
    // Undoes the loading in build: the frames go first, then the texture they point into.
    CCSpriteFrameCache::instance()->removeFramesFromFile(kSheet);
    CCTextureCache::instance()->removeTexture("ipad/gfx_achievements.png");
}

bool AchievementsScreen::build(const CCColorRGB8& colour)
{
    // Checked before anything is loaded: the header and the rewards read the current profile.
    if (!ProfileManager::getInstance()->getCurrentProfile())
        return false;
    // Has to come before the first sprite, because the background and all the cards look up their
    // pictures by frame name.
    CCSpriteFrameCache::instance()->addFramesFromFile(kSheet);
    const CCSize2D win = CCDirector::instance()->getWinSize();
    background = CCSprite::createFromFrameName("Achiev_bg.png");
    if (background) {
        const CCSize2D s = background->getContentSize();
        background->setPosition(CCPoint2D(win.width / 2, win.height / 2));
        // Guards the divisions below. The two axes are scaled separately, so the picture fills the
        // window even if its proportions change.
        if (s.width > 0 && s.height > 0) {
            background->setScaleX(win.width / s.width);
            background->setScaleY(win.height / s.height);
        }
        background->setColor(colour);
        addChild(background, -2);
    }
    list = AchievementList::create(this);
    if (list)
        addChild(list, -1);
    writeGameTrace("achievements screen");
    return true;
}

void AchievementsScreen::goBack()
{
    // An open popup takes the back action for itself, and the screen stays.
    if (currentPopup) {
        currentPopup->onBack();
        return;
    }
    writeGameTrace("achievements screen left");
    // If the office cannot be made, the present scene stays in place.
    if (Office* office = Office::create(Office::kModePlain, nullptr, false))
        CCDirector::instance()->replaceScene(OfficeScene::sceneFor(office));
}

bool AchievementsScreen::handleEvent(MinigameEvent* event)
{
    return OfficeScene::handleEvent(event);
}

void AchievementsScreen::onPopupClosed(OfficePopup* popup)
{
    // Without a popup on record there is nothing to close, so a late or repeated notice is
    // ignored.
    if (!currentPopup)
        return;
    OfficeScene::onPopupClosed(popup);
}

void AchievementsScreen::playRewardFlight(AchievementCell* cell)
{
    // The sound comes before the checks, so a paid reward is heard even when there is no candy to
    // fly.
    AudioManager::getInstance()->playEffect(kClaimSound);
    CCNode* candy = cell ? cell->getRewardCandy() : nullptr;
    if (!candy || !candy->getParent())
        return;
    // Place, scale and rotation are read before the badge is removed, since the candy goes with
    // it. The world position lets the flying candy start exactly where the old one was, although
    // it belongs to the screen and not to the row.
    const CCPoint2D from = candy->getParent()->localToWorld(candy->getPosition());
    const float scale = candy->getScale();
    const float rotation = candy->getRotation();
    cell->removeRewardButton();
    RewardCandyFlight::fly(this, kFlightZ, "candy_ico.png", from, scale, rotation);
}

// ---- list ----

AchievementList* AchievementList::create(AchievementsScreen* owner)
{
    auto* list = new AchievementList();
    // A plain pointer back to the screen that holds this list as its child; cellTouched uses it to
    // start the flight.
    list->owner = owner;
    if (!list->DetectiveTableNode::init()) {
        delete list;
        return nullptr;
    }
    list->autorelease();
    // Built after init and autorelease, with the whole window as its area.
    list->buildTable(CCDirector::instance()->getWinSize());
    return list;
}

CCSize2D AchievementList::cellSize(CCModTableView*)
{
    return CCSize2D(CCDirector::instance()->getWinSize().width, kRowHeight);
}

CCSize2D AchievementList::cellSizeAt(CCModTableView*, uint32_t index)
{
    // The first row alone has the header's height; cellSize gives the ordinary one.
    return CCSize2D(CCDirector::instance()->getWinSize().width, index == 0 ? kHeaderHeight : kRowHeight);
}

uint32_t AchievementList::numberOfCells(CCModTableView*)
{
    const int count = AchievementManager::sharedManager()->countAchievements(true);
    // Two cards to a row, rounded up, plus the header: 5 achievements make 3 + 1 = 4 rows, and
    // none still leaves the header.
    return static_cast<uint32_t>((count + 1) / 2 + 1);
}

CCTableViewCell* AchievementList::cellAtIndex(CCModTableView* table, uint32_t index)
{
    const CCSize2D win = CCDirector::instance()->getWinSize();
    const float height = index == 0 ? kHeaderHeight : kRowHeight;
    // A reused cell may come from any row, so its size is set again and its old content removed
    // before it is filled. A card of the wrong row would otherwise stay visible under the new one.
    auto* cell = dynamic_cast<DetectiveTableCell*>(table ? table->dequeueCell() : nullptr);
    if (!cell) {
        cell = new DetectiveTableCell(win.width, height);
        cell->autorelease();
    }
    cell->setSize(win.width, height);
    cell->removeAllChildren();
    if (index == 0) {
        if (AchievementCell* header = AchievementCell::createHeader()) {
            // Half its own height up, so that the header rests on the lower edge of the row.
            header->setPosition(CCPoint2D(win.width / 2, header->getContentSize().height / 2));
            cell->addChild(header, 0, kHeaderTag);
        }
        return cell;
    }
    AchievementManager* manager = AchievementManager::sharedManager();
    // Row 1 shows entries 0 and 1, row 3 shows 4 and 5. Locked achievements keep their places, so
    // the full count is the limit.
    const int first = 2 * static_cast<int>(index) - 2;
    for (int side = 0; side < 2; ++side) {
        if (first + side >= manager->countAchievements(true))
            break;
        // A card that cannot be made leaves its half of the row empty, and touches there find no
        // card.
        AchievementCell* card = AchievementCell::create(manager->getAchievementAt(first + side));
        if (!card)
            continue;
        const CCSize2D s = card->getContentSize();
        // Leaves 60 between the two cards. In a window 1024 wide, cards 400 wide are centred at
        // 282 and 742.
        const float x = side == 0 ? win.width / 2 - 30 - s.width / 2 : win.width / 2 + 30 + s.width / 2;
        card->setPosition(CCPoint2D(x, s.height / 2));
        // cellTouched finds the card again by this tag, so both places must agree on which half is
        // which.
        cell->addChild(card, 0, side == 0 ? kLeftTag : kRightTag);
    }
    return cell;
}

void AchievementList::cellTouched(CCModTableView*, CCTableViewCell* cell, const CCPoint2D& point)
{
    if (!cell)
        return;
    const float half = CCDirector::instance()->getWinSize().width / 2;
    // The header is looked for first because it spans the row; in the other rows the middle of the
    // window divides left from right.
    const int tag = cell->findChildByTag(kHeaderTag) ? kHeaderTag : point.x < half ? kLeftTag : kRightTag;
    // A row without a right achievement takes no touch on its right half.
    auto* card = dynamic_cast<AchievementCell*>(cell->findChildByTag(tag));
    if (!card)
        return;
    // Moves the point from the row to the card, whose origin is its centre: with the card at (282,
    // 100), a touch at (102, 160) becomes (-180, 60).
    switch (card->hitTest(point - card->getPosition())) {
    case AchievementCell::kHitReward:
        if (owner)
            owner->playRewardFlight(card);
        break;
    case AchievementCell::kHitAchievementsView:
        // Without a login the touch starts the Game Center sign-in instead of opening the view;
        // the leaderboards below work the same way.
        if (IOSWrapper::isGameCenterLoggedIn())
            IOSWrapper::showAchievements();
        else
            IOSWrapper::initGameCenter();
        break;
    case AchievementCell::kHitLeaderboards:
        if (IOSWrapper::isGameCenterLoggedIn())
            IOSWrapper::showLeaderboards();
        else
            IOSWrapper::initGameCenter();
        break;
    default:
        break;
    }
}
