/*
 * Builds a board piece from its definition and runs its picture, chain look, enemy timer and exit.
 * The image, overlay and glows are child nodes held by raw pointers, so a pointer is cleared when
 * its child is left to remove itself. init and changeKind store the kind's data first and then
 * redo the reward, timer and glow, which depend on it. leave moves the piece to the board's parent
 * and starts an exit animation, and removeSelf ends that by reporting to the current board and its
 * link.
 */
#include "game/minigames/board/Puzzle.h"

#include <algorithm>
#include <string>

#include "engine/animation/SamAnimNode.h"
#include "engine/core/CCActionEase.h"
#include "engine/core/CCActionInstant.h"
#include "engine/core/CCActionInterval.h"
#include "engine/core/CCActionProperty.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCLog.h"
#include "engine/core/CCRandom.h"
#include "engine/render/CCFileUtils.h"
#include "engine/render/CCSpriteFrameCache.h"
#include "engine/render/CCTexture2D.h"
#include "engine/render/CCTextureCache.h"
#include "game/foundation/Case.h"
#include "game/minigames/board/PrototypeBoard.h"
#include "game/minigames/board/PrototypeBoardLink.h"

using namespace engine;

namespace {

// Separate tags let setArmed stop the shake and the pulse without touching other actions on the
// image, such as the squash of changeKindAfter.
constexpr int kShakeTag = 123;
constexpr int kPulseTag = 124;
constexpr const char* kBombAnimation = "Animations_Export/sweet_bomb.sam";

// A 31-bit draw divided by 2^31 falls between 0 and 1. The division is done in double, but
// narrowing to float can round the very highest draws up to 1.0.
float uniform01() { return static_cast<float>(static_cast<double>(ccRandom()) / 2147483648.0); }

// The cast is unchecked, so the caller must pass an action that really is an interval action, such
// as a rotation or a sequence.
CCActionInterval* forever(CCFiniteTimeAction* action)
{
    return CCRepeatForever::create(static_cast<CCActionInterval*>(action));
}

CCActionInterval* turning(float secondsPerTurn)
{
    return forever(CCRotateBy::create(secondsPerTurn, 360.0f));
}

struct ToolGlow {
    int kind;
    const char* frame;
    CCColorRGB8 colour;
};

const ToolGlow kToolGlows[] = {
    {7, "puzzle_ico_gui_018_glow.png", CCColorRGB8(161, 195, 231)},
    {8, "puzzle_ico_gui_017_glow.png", CCColorRGB8(180, 168, 153)},
    {9, "puzzle_ico_gui_012_glow.png", CCColorRGB8(239, 201, 69)},
    {10, "puzzle_ico_gui_019_glow.png", CCColorRGB8(195, 198, 200)},
    {13, "puzzle_ico_gui_016_glow.png", CCColorRGB8(183, 172, 0)},
};

} // namespace

// The definition is kept as a plain pointer and read again by canConnectTo and getNeed, so it must
// live as long as the piece uses it.
Puzzle* Puzzle::create(PuzzleDefinition* definition)
{
    if (!definition)
        return nullptr;
    auto* piece = new Puzzle();
    piece->definition_ = definition;
    return finishCreate(piece, piece->init(definition->imageName, definition->kind, definition->pieceName,
                                           definition->level, definition->pieceInfo, definition->freeMove));
}

bool Puzzle::init(const std::string& imageName, int kind, const std::string& pieceName, int level,
                  const std::string& pieceInfo, bool free)
{
    // A frame the sheets lack shows the error texture, as every sprite of the game does.
    bool ok = false;
    if (CCSpriteFrame* frame = CCSpriteFrameCache::instance()->getFrame(imageName)) {
        ok = initFromFrame(frame);
    } else {
        CCLog("Board: no sprite frame '%s' for piece kind %d; showing error_texture.png", imageName.c_str(), kind);
        if (CCTexture2D* fallback = CCTextureCache::instance()->loadTexture("error_texture.png")) {
            const CCSize2D size = fallback->sizeInPoints();
            ok = initFromTexture(fallback, CCRect2D(0.0f, 0.0f, size.width, size.height));
        }
        if (!ok)
            ok = CCSprite::init();
    }
    if (!ok)
        return false;
    kind_ = kind;
    // Must be set before makeImage, which reads it to choose between the animation and a still
    // sprite.
    animatedImage_ = kind == 21;
    if (kind == 6) {
        wildcardOverlay_ = CCSprite::createFromFrameName("puzzle_ico_gui_028.png");
        if (wildcardOverlay_) {
            addChild(wildcardOverlay_, 1);
            wildcardOverlay_->startAction(turning(18.0f));
        }
    }
    makeImage(imageName);
    pieceName_ = pieceName;
    pieceInfo_ = pieceInfo;
    level_ = level;
    free_ = free;
    const float cell = PrototypeBoard::cellSize();
    setContentSize(CCSize2D(cell, cell));
    const CCPoint2D middle(cell / 2.0f, cell / 2.0f);
    if (image_)
        image_->setPosition(middle);
    if (wildcardOverlay_)
        wildcardOverlay_->setPosition(middle);
    // These three come last because they read what was set above: the reward and timer need the
    // kind, resetTimer straightens the image, and addToolGlow takes its place from the image's
    // position.
    drawEnemyRewardKind();
    resetTimer();
    addKindGlow();
    return true;
}

// The new image is made before the old one is removed. If neither an animation nor a sprite can be
// made, image_ ends up null, which is why the other methods test it before use.
void Puzzle::makeImage(const std::string& imageName)
{
    CCNode* image = nullptr;
    if (animatedImage_) {
        // The piece passes itself as listener, and onSectionFinished then moves the bomb on to its
        // looping sections.
        auto* bomb = SamAnim::SamAnimNode::create(CCFileUtils::instance()->resolvePath(kBombAnimation), 0, this);
        if (bomb) {
            bomb->setAnchorPoint(CCPoint2D(0.5f, 0.5f));
            bomb->playSection("01", false);
            image = bomb;
        } else {
            CCLog("Board: cannot load %s; the bomb shows its still image", kBombAnimation);
            // With the flag off, a later changeKind treats the bomb as a still sprite and can
            // simply swap its frame.
            animatedImage_ = false;
        }
    }
    if (!image)
        image = CCSprite::createFromFrameName(imageName);
    if (image_)
        image_->removeFromParent(true);
    image_ = image;
    if (image_) {
        addChild(image_, 1);
        const float cell = PrototypeBoard::cellSize();
        image_->setPosition(CCPoint2D(cell / 2.0f, cell / 2.0f));
    }
}

// Kind 18 walks the running sum of the weights until it reaches the draw. A draw of 0.6 passes
// 0.25 and 0.5 and stops at 0.75, giving kind 13. The weights add up to 1, and kind 10 is preset
// in case no entry matches. Kind 19 gives 6 without a draw, and other kinds give 0.
void Puzzle::drawEnemyRewardKind()
{
    if (kind_ == 18) {
        static const std::pair<int, float> rewards[] = {{8, 0.25f}, {7, 0.25f}, {13, 0.25f}, {9, 0.125f}, {10, 0.125f}};
        const float u = uniform01();
        float sum = 0.0f;
        enemyRewardKind_ = 10;
        for (const auto& [kind, weight] : rewards) {
            sum += weight;
            if (sum >= u) {
                enemyRewardKind_ = kind;
                break;
            }
        }
    } else {
        enemyRewardKind_ = kind_ == 19 ? 6 : 0;
    }
}

void Puzzle::addKindGlow()
{
    const char* frame = nullptr;
    float scale = 1.0f;
    float secondsPerTurn = 11.3f;
    if (kind_ == 6) {
        frame = "bonus_glow.png";
        scale = 4.0f;
        secondsPerTurn = 5.0f;
    } else if (kind_ == 15) {
        frame = "story_candy_glow.png";
        scale = 3.5f;
    } else if (kind_ == 17) {
        frame = "fever_coin_glow.png";
        scale = 3.0f;
    }
    // The tool glow is only considered when the kind has no glow of its own, and then only at
    // level 2.
    if (!frame) {
        if (level_ == 2)
            addToolGlow();
        return;
    }
    if (glow_)
        glow_->removeFromParent(true);
    glow_ = CCSprite::createFromFrameName(frame);
    if (!glow_)
        return;
    glow_->setScale(scale);
    const float cell = PrototypeBoard::cellSize();
    glow_->setPosition(CCPoint2D(cell / 2.0f, cell / 2.0f));
    // A z order of -1 puts the glow behind the image, which is added at 1.
    addChild(glow_, -1);
    glow_->startAction(turning(secondsPerTurn));
}

void Puzzle::addToolGlow()
{
    const ToolGlow* entry = nullptr;
    for (const ToolGlow& glow : kToolGlows)
        if (glow.kind == kind_)
            entry = &glow;
    // A level 2 piece whose kind is not in the table gets no tool glow.
    if (!entry)
        return;
    if (toolGlow_)
        toolGlow_->removeFromParent(true);
    toolGlow_ = CCSprite::createFromFrameName(entry->frame);
    if (!toolGlow_)
        return;
    toolGlow_->setColor(entry->colour);
    toolGlow_->setScale(2.0f);
    const CCPoint2D at = image_ ? image_->getPosition() : CCPoint2D(getContentSize().width / 2.0f, getContentSize().height / 2.0f);
    toolGlow_->setPosition(CCPoint2D(at.x + 1.0f, at.y));
    addChild(toolGlow_, -1);
}

// The kind is looked up in the running board's case before anything is altered, so a missing
// board, case or definition leaves the piece wholly unchanged.
void Puzzle::changeKind(int kind)
{
    if (kind == kind_)
        return;
    PrototypeBoard* board = PrototypeBoard::getCurrent();
    Case* caseRecord = board ? board->getCase() : nullptr;
    PuzzleDefinition* definition = caseRecord ? caseRecord->findPuzzleDefinition(kind) : nullptr;
    if (!definition)
        return;
    definition_ = definition;
    const bool wasAnimated = animatedImage_;
    kind_ = kind;
    animatedImage_ = kind == 21;
    // The node is replaced only when an animation is involved on either side. Otherwise just the
    // frame is swapped, so the image node and the actions running on it survive, including the
    // sequence that may have called this through applyPendingKind.
    if (animatedImage_ || wasAnimated) {
        makeImage(definition->imageName);
    } else if (auto* sprite = dynamic_cast<CCSprite*>(image_)) {
        if (CCSpriteFrame* frame = CCSpriteFrameCache::instance()->getFrame(definition->imageName))
            sprite->setDisplayFrame(frame);
    }
    pieceName_ = definition->pieceName;
    pieceInfo_ = definition->pieceInfo;
    level_ = definition->level;
    free_ = definition->freeMove;
    drawEnemyRewardKind();
    resetTimer();
    // The coin's glow no longer pulses with the tools'.
    if (kind == 17)
        toolGlow_ = nullptr;
    if (kind == 15 || kind == 17)
        addKindGlow();
    else if (level_ == 2)
        addToolGlow();
}

// The picture is squashed flat before the kind is swapped, which hides the change. With a delay of
// 1 second the swap comes at 1.13 and the sequence ends at 1.43. There is one pendingKind_, so a
// second call before the swap replaces the kind the first one asked for.
void Puzzle::changeKindAfter(int kind, float delay)
{
    pendingKind_ = kind;
    auto squash = [&](CCNode* node, bool withChange) {
        const float sx = node->getScaleX();
        const float sy = node->getScaleY();
        node->startAction(CCSequence::create(
            CCDelayTime::create(delay), CCEaseSineOut::create(CCScaleTo::create(0.13f, sx, 0.0f)),
            withChange ? static_cast<CCFiniteTimeAction*>(CCCallFunc::create(this, cc_callfunc_selector(Puzzle::applyPendingKind)))
                       : static_cast<CCFiniteTimeAction*>(CCDelayTime::create(0.0f)),
            CCEaseSineOut::create(CCScaleTo::create(0.3f, sx, sy)), nullptr));
    };
    if (image_)
        squash(image_, true);
    else
        changeKind(kind);
    if (wildcardOverlay_)
        squash(wildcardOverlay_, false);
}

void Puzzle::applyPendingKind()
{
    changeKind(pendingKind_);
    // A re-roll may draw an enemy kind; the board must know it like any placed enemy.
    if (PrototypeBoard* board = PrototypeBoard::getCurrent(); board && isEnemy() && getParent() == board)
        board->registerSpecialPiece(this);
}

void Puzzle::settleZ()
{
    if (CCNode* parent = getParent())
        parent->reorderChild(this, 1);
}

// kPuzzleOlderInChain has no case, so it is recorded without altering scale or z order. In the
// chain the glow shrinks with the image: 0.8 of its normal 3.0 is 2.4.
void Puzzle::setChainState(int state)
{
    CCNode* parent = getParent();
    auto reorder = [&](int z) {
        if (parent && getZOrder() != z)
            parent->reorderChild(this, z);
    };
    switch (state) {
    case kPuzzleInChain:
        if (image_) image_->setScale(0.8f);
        if (glow_) glow_->setScale(2.4f);
        if (wildcardOverlay_) wildcardOverlay_->setScale(0.8f);
        break;
    case kPuzzleLastInChain:
        CCLog("Engine: Set to LAST_IN_CHAIN: %i, %i, id:%i", column_, row_, kind_);
        reorder(2);
        if (image_) image_->startAction(CCScaleTo::create(0.1f, 0.8f));
        if (wildcardOverlay_) wildcardOverlay_->startAction(CCScaleTo::create(0.1f, 0.8f));
        if (glow_) glow_->startAction(CCScaleTo::create(0.1f, 2.4f));
        break;
    case kPuzzleDimmed:
        reorder(0);
        break;
    case kPuzzleNormal:
        // A piece that was last in the chain eases back over 0.1 seconds and needs no reorder,
        // having been raised to 2 already. From other states the scale is set at once.
        if (chainState_ == kPuzzleLastInChain) {
            if (image_) {
                image_->startAction(CCScaleTo::create(0.1f, 1.0f));
                image_->setVisible(true);
            }
            if (wildcardOverlay_) wildcardOverlay_->startAction(CCScaleTo::create(0.1f, 1.0f));
            if (glow_) glow_->startAction(CCScaleTo::create(0.1f, 3.0f));
        } else {
            reorder(2);
            if (image_) image_->setScale(1.0f);
            if (wildcardOverlay_) wildcardOverlay_->setScale(1.0f);
            if (glow_) glow_->setScale(3.0f);
        }
        break;
    default:
        break;
    }
    // Stored last, because the normal case above must still see the previous state.
    chainState_ = state;
}

// With the base of 50 and a scale of 1, a normal piece answers within 42.5, a chained one within
// 30 and a dimmed one not at all. An older chain piece takes the default branch and gets 42.5 too.
float Puzzle::touchRadius() const
{
    const float base = touchRadiusBase_ * getScale();
    switch (chainState_) {
    case kPuzzleInChain:
    case kPuzzleLastInChain:
        return base * 0.6f;
    case kPuzzleDimmed:
        return 0.0f;
    default:
        return base * 0.85f;
    }
}

// Half the height is added to y only, so the position is taken as the middle of the piece's bottom
// edge.
CCPoint2D Puzzle::centre() const
{
    const CCPoint2D at = getPosition();
    return CCPoint2D(at.x, at.y + getContentSize().height / 2.0f);
}

CCPoint2D Puzzle::referencePoint() const
{
    const CCSize2D size = image_ ? image_->getContentSize() : CCSize2D();
    const CCPoint2D at = getPosition();
    return CCPoint2D(at.x - size.width / 2.0f, at.y - size.height / 2.0f);
}

// The test goes one way: it reads this piece's own list, so a.canConnectTo(b) may differ from
// b.canConnectTo(a). Equal kinds connect even without a definition.
bool Puzzle::canConnectTo(const Puzzle* other) const
{
    if (!other)
        return false;
    if (other->kind_ == kind_)
        return true;
    if (!definition_)
        return false;
    return containsInt(definition_->getConnectableKinds(), other->kind_);
}

std::vector<int> Puzzle::connectableKinds() const
{
    return definition_ ? definition_->getConnectableKinds() : std::vector<int>{};
}

// A value given through setNeed wins over the definition's minimum chain length. The result is -1
// when there is neither.
int Puzzle::getNeed() const
{
    if (need_ != kUnsetInt)
        return need_;
    return definition_ ? definition_->minChainLength : -1;
}

bool Puzzle::isNonEnemy() const { return !PuzzleDefinition::isEnemyKind(kind_); }

void Puzzle::leave(bool vanish, int storyDelta, bool first, float seconds)
{
    firstOfCollection_ = first;
    leaving_ = true;
    PrototypeBoard* board = dynamic_cast<PrototypeBoard*>(getParent());
    if (!board)
        return;
    if (glow_) {
        glow_->removeFromParent(true);
        glow_ = nullptr;
    }
    // The world position is taken while the piece is still on the board and converted for the new
    // parent, so it does not jump. The retain keeps the piece alive between the two parents, and
    // removing without cleanup leaves its actions in place.
    if (CCNode* holder = board->getParent()) {
        const CCPoint2D world = board->localToWorld(getPosition());
        retain();
        removeFromParent(false);
        holder->addChild(this, 10);
        setPosition(holder->worldToLocal(world));
        release();
    }
    // A scene with nowhere better to send it keeps the piece's own place as the target.
    CCPoint2D target = getPosition();
    // A vanishing piece skips the link altogether and fades where it is. The same happens when the
    // link returns false.
    if (!vanish && board->link()->getFlyTarget(this, storyDelta, &target)) {
        const float u = uniform01();
        const float v = uniform01();
        const float w = CCDirector::instance()->getWinSize().width;
        const float dx = w * 0.1f * (2.0f * u - 1.0f);
        const CCPoint2D at = getPosition();
        // Both control points sit halfway up the flight, shifted sideways by at most a tenth of
        // the window's width. For a start at y 100 and a target at y 500 the control is at y 300;
        // in a window 1000 wide, u of 0.75 shifts it by 50.
        const CCPoint2D control(at.x + dx, target.y - (target.y - at.y) * 0.5f);
        CCBezierControlPoints path;
        path.endPosition = target;
        path.controlPoint1 = control;
        path.controlPoint2 = control;
        const float t = v * 0.5f + 0.5f;
        startAction(CCEaseSineInOut::create(CCBezierTo::create(t, path)));
        // Uses the same t, between 0.5 and 1 second, as the flight, so the piece removes itself as
        // it reaches the target.
        startAction(CCSequence::create(CCScaleTo::create(t, 0.3f),
                                       CCCallFunc::create(this, cc_callfunc_selector(Puzzle::removeSelf)), nullptr));
        return;
    }
    vanished_ = vanish;
    disappear(seconds);
    // The extra 0.05 seconds lets the image finish fading before the piece itself goes.
    startAction(CCSequence::create(CCDelayTime::create(seconds + 0.05f),
                                   CCCallFunc::create(this, cc_callfunc_selector(Puzzle::removeSelf)), nullptr));
}

void Puzzle::disappear(float seconds)
{
    if (!image_)
        return;
    image_->startAction(CCFadeOut::create(seconds));
    image_->startAction(CCSequence::create(CCScaleTo::create(seconds, 0.0f), CCRemoveSelf::create(true), nullptr));
    // The image removes itself when its shrinking ends, so the pointer is dropped now and later
    // calls cannot touch a freed node.
    image_ = nullptr;
}

// Without a preceding leave this is the base class's plain removal. Clearing leaving_ first means
// one departure is counted once. The retain is needed because leaving the parent may release the
// last reference while the link still has to receive the piece.
void Puzzle::removeSelf()
{
    if (!leaving_) {
        DetSprite::removeSelf();
        return;
    }
    leaving_ = false;
    retain();
    removeFromParent(true);
    removeAllChildren(true);
    // The current board is used because leave has already moved the piece under another parent.
    if (PrototypeBoard* board = PrototypeBoard::getCurrent()) {
        board->pieceLanded();
        board->link()->onPieceArrived(this, firstOfCollection_);
    }
    release();
}

void Puzzle::setImageFlipX(bool flip)
{
    if (auto* sprite = dynamic_cast<CCSprite*>(image_))
        sprite->setFlipX(flip);
    else if (auto* animation = dynamic_cast<SamAnim::SamAnimNode*>(image_))
        animation->setFlipX(flip);
}

void Puzzle::onSectionFinished(int, const std::string& sectionLabel)
{
    if (sectionLabel == "03")
        playBombSection("04", true);
    else if (sectionLabel == "05")
        playBombSection("06", true);
}

// Does nothing for a still image, so a bomb whose animation failed to load can still arm and count
// down.
void Puzzle::playBombSection(const std::string& label, bool loop)
{
    if (auto* animation = dynamic_cast<SamAnim::SamAnimNode*>(image_))
        animation->playSection(label, loop);
}

// Only kinds 20 and 21 get a chance to arm; for other kinds it stays 0 and tick never arms them.
void Puzzle::resetTimer()
{
    timerMax_ = 0;
    timerLeft_ = 0;
    armChance_ = 0.0f;
    ticks_ = 0;
    setArmed(false);
    if (kind_ == 21 || kind_ == 20) {
        timerMax_ = kind_ == 21 ? 3 : 1;
        armChance_ = 0.5f;
    }
}

// Both actions are stopped first, so arming twice does not stack them. Disarming also resets
// rotation and scale, since the actions may have been stopped in mid-swing. A full cycle is four
// steps: 0.24 seconds for the bomb, 0.12 for the other kind.
void Puzzle::setArmed(bool armed)
{
    armed_ = armed;
    if (!image_)
        return;
    image_->stopActionByTag(kShakeTag);
    image_->stopActionByTag(kPulseTag);
    if (!armed) {
        image_->setRotation(0.0f);
        image_->setScale(1.0f);
        return;
    }
    const bool bomb = kind_ == 21;
    if (bomb)
        playBombSection("02", true);
    const float degrees = bomb ? 1.5f : 3.0f;
    const float step = bomb ? 0.06f : 0.03f;
    const float swell = bomb ? 1.06f : 1.08f;
    CCAction* shake = image_->startAction(forever(CCSequence::create(
        CCRotateTo::create(step, -degrees), CCRotateTo::create(step, 0.0f), CCRotateTo::create(step, degrees),
        CCRotateTo::create(step, 0.0f), nullptr)));
    shake->setTag(kShakeTag);
    CCAction* pulse = image_->startAction(forever(CCSequence::create(
        CCScaleTo::create(step, swell), CCScaleTo::create(step, 1.0f), CCScaleTo::create(step, swell),
        CCScaleTo::create(step, 1.0f), nullptr)));
    pulse->setTag(kPulseTag);
}

int Puzzle::tick()
{
    if (isNonEnemy()) {
        ++ticks_;
        return kTickNothing;
    }
    if (!armed_) {
        ++ticks_;
        // An enemy never arms on its first tick after a reset.
        if (ticks_ == 1 || armChance_ <= 0.0f)
            return kTickNothing;
        if (armChance_ >= uniform01()) {
            setArmed(true);
            timerLeft_ = timerMax_;
            return kTickArmed;
        }
        // Each failed draw makes the bomb likelier to arm: 0.5 on the second tick, 0.75 on the
        // third and 1.0 on the fourth. Kind 20 stays at 0.5.
        if (kind_ == 21)
            armChance_ += 0.25f;
        return kTickNothing;
    }
    --timerLeft_;
    // The bomb starts from 3, so its three countdown ticks play "03", "05" and "07", and the last
    // one fires. Kind 20 starts from 1 and fires on the first tick after arming.
    if (kind_ == 21)
        playBombSection("0" + std::to_string((timerMax_ - timerLeft_) * 2 + 1), false);
    return timerLeft_ <= 0 ? kTickFires : kTickCounting;
}

void Puzzle::setImageVisible(bool visible)
{
    if (image_)
        image_->setVisible(visible);
}

void Puzzle::setGlowOpacity(float value)
{
    // The clamp comes before the cast because converting a float outside the byte's range is
    // undefined.
    if (toolGlow_)
        toolGlow_->setOpacity(static_cast<uint8_t>(std::clamp(value, 0.0f, 255.0f)));
}

// The same object becomes the coin, so its place on the board is kept while the old look bursts
// above it.
void Puzzle::burstIntoCoin()
{
    PrototypeBoard* board = PrototypeBoard::getCurrent();
    Case* caseRecord = board ? board->getCase() : nullptr;
    PuzzleDefinition* coin = caseRecord ? caseRecord->findPuzzleDefinition(17) : nullptr;
    if (!coin)
        return;
    definition_ = coin;
    auto burst = [&](CCNode* node, bool turn) {
        CCFiniteTimeAction* look = CCSpawn::create(CCScaleTo::create(0.3f, 2.0f), CCFadeOut::create(0.3f),
                                                   turn ? CCRotateBy::create(0.3f, 5.0f - 10.0f * uniform01()) : nullptr,
                                                   nullptr);
        node->startAction(look);
        // Removal comes 0.01 seconds after the burst ends, so the fade can finish.
        node->startAction(CCSequence::create(CCDelayTime::create(0.31f), CCRemoveSelf::create(true), nullptr));
    };
    if (image_) {
        reorderChild(image_, 2);
        burst(image_, true);
        // Cleared before init runs, because makeImage would otherwise remove the old image in the
        // middle of its burst.
        image_ = nullptr;
    }
    if (wildcardOverlay_) {
        burst(wildcardOverlay_, false);
        wildcardOverlay_ = nullptr;
    }
    toolGlow_ = nullptr;
    if (glow_) {
        glow_->removeFromParent(true);
        glow_ = nullptr;
    }
    const CCPoint2D anchor = getAnchorPoint();
    const CCPoint2D at = getPosition();
    init(coin->imageName, coin->kind, coin->pieceName, coin->level, coin->pieceInfo, coin->freeMove);
    // Anchor and position are put back so that running init again cannot shift the piece.
    setAnchorPoint(anchor);
    setPosition(at);
}

// Unscheduling first keeps repeated calls from adding a second timer, and the immediate check
// hides the piece without waiting for one. A piece that is already low enough is never scheduled.
void Puzzle::hideWhileAboveScreen()
{
    unscheduleCallback(static_cast<CCTimerCallback>(&Puzzle::checkHeight));
    checkHeight(0.0f);
    if (!isVisible())
        scheduleCallback(static_cast<CCTimerCallback>(&Puzzle::checkHeight));
}

void Puzzle::checkHeight(float)
{
    // In a window 1000 high, a piece at y 901 is hidden and one at exactly 900 is shown. Once
    // shown, the check stops, so moving up again later does not hide it.
    const bool above = getPosition().y > 0.9f * CCDirector::instance()->getWinSize().height;
    setVisible(!above);
    if (!above)
        unscheduleCallback(static_cast<CCTimerCallback>(&Puzzle::checkHeight));
}
