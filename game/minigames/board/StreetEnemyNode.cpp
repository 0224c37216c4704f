/*
 * Builds a task's street figure and its balloon and takes them through idling, reacting and
 * leaving. Init picks a look and a section prefix from the street type, and later animation
 * requests append a suffix to that prefix. A random timer in the frame update starts the idles;
 * requests that must not be cut short switch the update off, and the section-finished callback
 * switches it on again. The balloon keeps the count last shown apart from the confirmed one, and
 * shares the previewed count with the rest of the game through the task's shownRemaining.
 */
#include "game/minigames/board/StreetEnemyNode.h"

#include <string>

#include "engine/animation/SamAnimNode.h"
#include "engine/core/CCActionEase.h"
#include "engine/core/CCActionInstant.h"
#include "engine/core/CCActionInterval.h"
#include "engine/core/CCActionProperty.h"
#include "engine/core/CCRandom.h"
#include "engine/render/CCFileUtils.h"
#include "engine/render/CCLabelTTF.h"
#include "engine/render/CCSpriteFrameCache.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/Case.h"
#include "game/foundation/CaseDefinitions.h"
#include "game/foundation/FontNames.h"
#include "game/foundation/PlayerProfile.h"
#include "game/minigames/board/PuzzleDefinition.h"
#include "game/minigames/board/StreetVisualNode.h"
#include "game/rules/Task.h"

using namespace engine;

namespace {

constexpr float kLeaveSeconds = 3.0f;
constexpr float kCandyLeaveSeconds = 1.2f;
constexpr int kCandySound = 141;
constexpr int kEnemyDoneSound = 145;
constexpr int kFeverCoinKind = 17;

// The file name and the section prefix are separate because they differ for most passers-by; the
// placeholder frame is where the node gets its content size.
struct Look {
    const char* file;
    const char* prefix;
    const char* placeholder;
    bool tinted;
};

// Passers-by by look, then street types 2-7.
const Look kPassers[] = {{"man_01", "gruby", "story_badass.png", false},
                         {"man_02", "kolo", "story_badass.png", false},
                         {"girl_01", "dziewczynka", "story_badass.png", false},
                         {"woman_01", "kobieta", "story_badass.png", false}};
// Indexed by street type minus 2, so the rows must keep the order of the type numbers: type 6
// reads entry 4, the paparazzo.
const Look kEnemies[] = {{"police", "police", "story_cop.png", true},     {"thief", "thief", "story_badass.png", true},
                         {"police_02", "police_02", "story_cop.png", true}, {"thief_02", "thief_02", "story_badass.png", true},
                         {"Paparazzo", "paparazzo", "story_badass.png", true}, {"bomber", "bomber", "story_badass.png", true}};

// The previous random passer-by's look, for the whole process.
int previousRandomLook = -1;

// Scales a draw by 2 to the power of 31, so 1073741824 gives 0.5.
float randomUnit() { return static_cast<float>(ccRandom()) / 2147483648.0f; }

// The current case's own copy wins over the global definition, so per-case values apply while a
// case is open. Without a profile, a case or an own entry the global lookup answers.
PuzzleDefinition* definitionFor(int kind)
{
    PlayerProfile* profile = currentPlayerProfile();
    Case* current = profile ? profile->getCurrentCase() : nullptr;
    if (PuzzleDefinition* own = current ? current->findPuzzleDefinition(kind) : nullptr)
        return own;
    return getPuzzleDefinition(kind);
}

bool endsWith(const std::string& text, const char* tail)
{
    // The length test has to come first: for a text shorter than the tail the unsigned subtraction
    // would wrap around.
    const std::string end(tail);
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

} // namespace

// ---- the character ----

StreetEnemyNode* StreetEnemyNode::create(int streetType, Task* task, StreetVisualNode* street)
{
    auto* node = new StreetEnemyNode();
    return finishCreate(node, node->init(streetType, task, street));
}

StreetEnemyNode::~StreetEnemyNode()
{
    // The animation was created with this node as its listener, so the link is cut before the node
    // is gone; an animation that lives longer would otherwise call into a destroyed object.
    if (animation)
        animation->setListener(nullptr);
}

int StreetEnemyNode::nextRandomLook(int previous)
{
    if (previous < 0)
        return ccRandom() % 4;
    // The distance of 1 to 3 is no multiple of 4, so the same look cannot come twice running. The
    // result may go below zero, which the added 4 and second modulo repair: from 0, direction -1
    // and distance 3 give -3, then 1.
    const int direction = ccRandom() % 2 ? -1 : 1;
    const int distance = ccRandom() % 3 + 1;
    return ((previous + direction * distance) % 4 + 4) % 4;
}

void StreetEnemyNode::resetLooks() { previousRandomLook = -1; }

bool StreetEnemyNode::init(int type, Task* owner, StreetVisualNode* owningStreet)
{
    if (!CCNode::init())
        return false;
    task = owner;
    street = owningStreet;
    streetType = type;
    look = -1;
    const Look* chosen = nullptr;
    if (type == 0) {
        // Tasks 1 to 3 have fixed looks and leave previousRandomLook untouched, so they do not
        // influence the next random passer-by. A missing task counts as id 0 and draws.
        const int id = owner ? owner->id : 0;
        if (id == 1)
            look = 3;
        else if (id == 2)
            look = 1;
        else if (id == 3)
            look = 2;
        else
            look = previousRandomLook = nextRandomLook(previousRandomLook);
        chosen = &kPassers[look];
    } else if (type >= 2 && type <= 7) {
        chosen = &kEnemies[type - 2];
    }
    // A candy gets no section prefix, so the animation and the idle timer further down are skipped
    // for it and its sprite is the picture.
    if (type == 1) {
        CCSprite* candy = CCSprite::createFromFrameName("story_candy.png");
        if (candy) {
            candy->setAnchorPoint(CCPoint2D(0.5f, 0.0f));
            candy->setPosition(CCPoint2D(0.0f, -2.0f));
            addChild(candy, 0);
            picture = candy;
            if (CCSprite* glow = CCSprite::createFromFrameName("story_candy_glow.png")) {
                glow->setScale(2.0f);
                glow->setPosition(CCPoint2D(0.0f, candy->getContentSize().height / 2.0f));
                glow->startAction(CCRepeatForever::create(CCRotateBy::create(5.0f, 360.0f)));
                // Drawn behind the candy, and tagged so that leaveIfDone can find and remove it.
                addChild(glow, -1, kGlowTag);
            }
        }
    } else if (chosen) {
        // The placeholder gives the size; the animation is what is drawn.
        CCSprite* placeholder = CCSprite::createFromFrameName(chosen->placeholder);
        if (placeholder) {
            if (chosen->tinted)
                placeholder->setColor(type == 2 || type == 4 ? CCColorRGB8{255, 17, 25} : CCColorRGB8{200, 17, 25});
            // The animation is centred by this size below, so it has to be set before the
            // animation is placed.
            setContentSize(placeholder->getContentSize());
        }
        sectionPrefix = chosen->prefix;
    }
    isBonusLevel = owner && (owner->level == 2 || owner->level == 3);
    if (!sectionPrefix.empty()) {
        const std::string path = CCFileUtils::instance()->resolvePath(std::string("Animations_Export/") + chosen->file + ".sam");
        animation = SamAnim::SamAnimNode::create(path, 0, this);
        if (animation) {
            const CCSize2D size = getContentSize();
            animation->setPosition(CCPoint2D(size.width / 2.0f, size.height / 2.0f));
            addChild(animation, 0);
            animation->playSection(sectionPrefix + "_idle_01", false);
            animation->pause();
            picture = animation;
        }
        // The timer needs a value before the update starts; left at 0 it would run out on the very
        // first frame.
        drawIdleTimer();
        setUpdateOn(true);
    }
    return true;
}

// Passers-by wait 5 to 10 seconds between idles, the others 5 to 15: a draw of 0.5 gives 7.5 or
// 10.
void StreetEnemyNode::drawIdleTimer() { idleTimer = (streetType == 0 ? 5.0f : 10.0f) * randomUnit() + 5.0f; }

void StreetEnemyNode::setUpdateOn(bool on)
{
    // updateOn_ mirrors the schedule, so asking twice for the same state does not schedule or
    // unschedule the node twice.
    if (on == updateOn_)
        return;
    updateOn_ = on;
    if (on)
        scheduleFrameUpdate();
    else
        unscheduleFrameUpdate();
}

void StreetEnemyNode::update(float dt)
{
    idleTimer -= dt;
    if (idleTimer > 0.0f)
        return;
    // An idle that falls due while another section plays is dropped, not postponed, because the
    // timer is drawn anew either way.
    if (animation && !animation->isPlaying())
        playAnimation(kIdle);
    drawIdleTimer();
}

void StreetEnemyNode::setCharacterOpacity(uint8_t value)
{
    // The cast decides: the candy is a plain sprite and takes the opacity, while a picture of
    // another node type stays as it is.
    if (auto* sprite = dynamic_cast<CCSprite*>(picture))
        sprite->setOpacity(value);
}

// An unknown kind, or an action from a type other than 6 and 7, returns from inside the switch, so
// the idling goes on undisturbed. The section name is recorded even when no animation was loaded,
// and stays unchanged for a figure without a prefix.
void StreetEnemyNode::playAnimation(int kind)
{
    std::string suffix;
    bool updateOff = false;
    switch (kind) {
    case kIdle:
        suffix = "_idle_01";
        if (streetType == 0 && ccRandom() % 2 == 0)
            suffix = "_idle_02";
        break;
    case kStop:
        suffix = streetType >= 2 && streetType <= 5 ? "_stop_02" : "_stop_01";
        break;
    case kDone:
    case kDone02: {
        suffix = kind == kDone ? "_done" : "_done_02";
        updateOff = true;
        AudioManager* audio = AudioManager::getInstance();
        // The six enemies share one sound and the others go by look; look 3 and the candy's -1
        // both end at 137.
        if (streetType >= 2 && streetType <= 7)
            audio->playEffect(kEnemyDoneSound);
        else
            audio->playEffect(look == 0 || look == 1 ? 136 : look == 2 ? 138 : 137);
        break;
    }
    // A push has two parts. This one stops the idling, and the end of its section does not restart
    // it; that waits until the section of kPushedEnd has finished.
    case kPushed:
        suffix = "_ro_01";
        updateOff = true;
        break;
    case kPushedEnd:
        suffix = "_ro_02";
        break;
    case kAppear:
        suffix = "_appear";
        updateOff = true;
        break;
    case kAction:
        if (streetType != 6 && streetType != 7)
            return;
        suffix = streetType == 7 ? "_throw" : "_photo";
        updateOff = true;
        break;
    default:
        return;
    }
    if (updateOff)
        setUpdateOn(false);
    if (sectionPrefix.empty())
        return;
    lastSection_ = sectionPrefix + suffix;
    if (animation)
        animation->playSection(lastSection_, false);
}

// The last two labels are compared whole, and they are built from the prefixes in kEnemies plus
// the suffixes of kAction. Changing a prefix there without changing it here would leave that
// figure without idles after its action.
void StreetEnemyNode::onSectionFinished(int, const std::string& label)
{
    // These end the sections that stopped the idling; a stop or a done keeps standing as it ended.
    if (endsWith(label, "_ro_02") || endsWith(label, "_appear") || label == "paparazzo_photo" || label == "bomber_throw")
        setUpdateOn(true);
}

bool StreetEnemyNode::leaveIfDone()
{
    // The count is refreshed even while the task is still open, so calling this on an unfinished
    // task is useful too.
    if (balloon)
        balloon->updateCount(false, false);
    if (!task || !task->done)
        return false;
    // The pointer is cleared after the street has been told, so a later call here no longer
    // reaches the dismissed balloon.
    if (street)
        street->dismissEnemyBalloon(this, true);
    balloon = nullptr;
    const float seconds = streetType == 1 ? kCandyLeaveSeconds : kLeaveSeconds;
    // The node removes itself after the delay. A fading figure uses the same time, so it is gone
    // from view just as it is removed; a candy sinks by its own height in 0.2 seconds and is
    // removed at 1.2.
    startAction(CCSequence::createFromPair(CCDelayTime::create(seconds), CCRemoveSelf::create(true)));
    if (auto* sprite = dynamic_cast<CCSprite*>(picture)) {
        if (streetType == 1) {
            sprite->startAction(CCEaseSineIn::create(CCMoveBy::create(0.2f, CCPoint2D(0.0f, -sprite->getContentSize().height))));
            AudioManager::getInstance()->playEffect(kCandySound);
        } else {
            sprite->startAction(CCFadeOut::create(seconds));
        }
    }
    removeChildByTag(kGlowTag, true);
    return true;
}

// ---- the balloon ----

StreetEnemyBalloon* StreetEnemyBalloon::create(Task* task)
{
    auto* balloon = new StreetEnemyBalloon();
    return finishCreate(balloon, balloon->init(task));
}

CCSprite* StreetEnemyBalloon::kindPicture(int kind, const char* suffix)
{
    PuzzleDefinition* definition = definitionFor(kind);
    if (!definition)
        return nullptr;
    const std::string name = pictureVariant(definition->imageName, suffix);
    // The frame cache is asked before a sprite is made, so a missing variant gives null; init then
    // goes without an icon and switchToFeverIcon keeps the old one.
    return CCSpriteFrameCache::instance()->getFrame(name) ? CCSprite::createFromFrameName(name) : nullptr;
}

bool StreetEnemyBalloon::init(Task* task)
{
    const bool bonus = task && (task->level == 2 || task->level == 3);
    const char* frameName = bonus ? "story_candy_cloud_01.png"
                            : task && task->type == 2 ? "story_task_bubble_02a.png"
                                                      : "story_task_bubble_01a.png";
    // A missing frame is no failure: the balloon then starts as an empty sprite and still carries
    // its label and icon.
    CCSpriteFrame* frame = CCSpriteFrameCache::instance()->getFrame(frameName);
    if (!(frame ? initFromFrame(frame) : CCSprite::init()))
        return false;
    task_ = task;
    setCascadeOpacityEnabled(true);
    const int target = task ? task->targetCount : 0;
    // Both counts start at the full target, whatever the task has already gathered. With a target
    // of 5 and 2 gathered, needsCommit is true from the start.
    confirmedRemaining_ = lastShownRemaining_ = target;
    // Enemy tasks get no number, which leaves the icon alone for layoutContent to centre.
    if (task && !task->isEnemyTask()) {
        label_ = CCLabelTTF::create(std::to_string(target).c_str(), getRegularFontName(), 18.0f);
        if (label_) {
            label_->setColor(CCColorRGB8{0, 0, 0});
            label_->setAnchorPoint(CCPoint2D(1.0f, 0.5f));
            addChild(label_, 1);
        }
    }
    icon_ = task ? kindPicture(task->getPuzzleKind(), "_story") : nullptr;
    if (icon_) {
        icon_->setAnchorPoint(CCPoint2D(0.0f, 0.5f));
        addChild(icon_, 1);
    }
    layoutContent();
    return true;
}

float StreetEnemyBalloon::contentCentreX() const { return getContentSize().width / 2.0f + 2.0f; }

float StreetEnemyBalloon::contentCentreY() const { return getContentSize().height / 2.0f + 5.0f; }

void StreetEnemyBalloon::switchToFeverIcon()
{
    // The new icon is made before the old one goes, so a missing picture changes nothing.
    // Visibility carries over because layoutContent ignores a hidden icon.
    CCSprite* fever = kindPicture(kFeverCoinKind, "_small");
    if (!fever)
        return;
    if (icon_) {
        fever->setVisible(icon_->isVisible());
        icon_->removeFromParent(true);
    }
    icon_ = fever;
    addChild(icon_, 1);
    layoutContent();
}

// An icon alone is centred; otherwise label and icon form one centred group. With centre 40, label
// 10, gap 3 and icon 21, the group of 34 starts at 23, the label's right edge lies at 33 and the
// icon's left edge at 36.
void StreetEnemyBalloon::layoutContent()
{
    const CCPoint2D centre(contentCentreX(), contentCentreY());
    const bool withLabel = label_ && label_->isVisible();
    const bool withIcon = icon_ && icon_->isVisible();
    if (withIcon && !withLabel) {
        icon_->setAnchorPoint(CCPoint2D(0.5f, 0.5f));
        icon_->setPosition(centre);
        return;
    }
    const float labelWidth = withLabel ? label_->getContentSize().width : 0.0f;
    const float iconWidth = withIcon ? icon_->getContentSize().width : 0.0f;
    const float gap = withLabel && withIcon ? 3.0f : 0.0f;
    const float left = centre.x - (labelWidth + gap + iconWidth) / 2.0f;
    // The label is anchored at its right edge since init, hence the added width.
    if (withLabel)
        label_->setPosition(CCPoint2D(left + labelWidth, centre.y));
    if (withIcon) {
        // Set again each time, because the icon-only branch moves the anchor to the middle.
        icon_->setAnchorPoint(CCPoint2D(0.0f, 0.5f));
        icon_->setPosition(CCPoint2D(left + labelWidth + gap, centre.y));
    }
}

void StreetEnemyBalloon::pop()
{
    if (label_)
        label_->startAction(CCSequence::createFromPair(CCEaseSineIn::create(CCScaleTo::create(0.1f, 1.4f)),
                                                       CCEaseSineOut::create(CCScaleTo::create(0.1f, 1.0f))));
}

void StreetEnemyBalloon::updateCount(bool noAnimation, bool force)
{
    if (!task_)
        return;
    const int shown = task_->shownRemaining;
    if (shown == lastShownRemaining_ && !force)
        return;
    if (!noAnimation) {
        // The balloon grows when the preview leaves the confirmed count and shrinks when it
        // returns. With 5 confirmed, going to 4 grows it, 4 to 3 leaves its scale alone, and 3 to
        // 5 shrinks it. This needs the old lastShownRemaining_, so that field is updated last.
        if (lastShownRemaining_ == confirmedRemaining_)
            startAction(CCEaseSineIn::create(CCScaleTo::create(0.1f, 1.2f)));
        else if (shown == confirmedRemaining_ && !task_->isEnemyTask())
            startAction(CCEaseSineOut::create(CCScaleTo::create(0.1f, 1.0f)));
    }
    if (label_) {
        label_->setString(std::to_string(shown).c_str());
        layoutContent();
        if (!noAnimation)
            pop();
    }
    lastShownRemaining_ = shown;
}

void StreetEnemyBalloon::confirmPreview()
{
    // The number last shown becomes the confirmed one; updateCount then picks up a newer
    // shownRemaining without animation.
    confirmedRemaining_ = lastShownRemaining_;
    startAction(CCEaseSineOut::create(CCScaleTo::create(0.1f, 1.0f)));
    updateCount(true, false);
}

void StreetEnemyBalloon::revertPreview()
{
    // The task has to be written first, because updateCount reads the number to show from there.
    if (task_)
        task_->shownRemaining = confirmedRemaining_;
    startAction(CCEaseSineOut::create(CCScaleTo::create(0.1f, 1.0f)));
    updateCount(true, false);
}

bool StreetEnemyBalloon::needsCommit() const
{
    // With target 5, gathered 2 and confirmed 3 the two agree; once a third piece is counted they
    // differ.
    return task_ && confirmedRemaining_ != task_->targetCount - task_->currentCount;
}

void StreetEnemyBalloon::commitCount(bool noAnimation)
{
    if (!task_)
        return;
    const int remaining = task_->targetCount - task_->currentCount;
    if (label_) {
        label_->setString(std::to_string(remaining).c_str());
        layoutContent();
        if (!noAnimation)
            pop();
    }
    // Task and balloon get the same number, so the next unforced updateCount finds nothing to do.
    task_->shownRemaining = remaining;
    lastShownRemaining_ = remaining;
}

void StreetEnemyBalloon::fadeIn(float seconds)
{
    // Label and icon fade along because init turned on cascading opacity.
    setOpacity(0);
    startAction(CCFadeIn::create(seconds));
}
