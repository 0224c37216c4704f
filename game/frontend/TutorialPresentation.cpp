/*
 * Puts a tutorial step on the running screen. presentStep finds the screen, clears the pieces of
 * the previous step and lets the screen fill a TutorialPieces with the helpers here; then it adds
 * the note, pointer and window layer under fixed tags, by which the next step finds and removes
 * them.
 */
#include "game/frontend/TutorialPresentation.h"

#include "engine/core/CCArray.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCScene.h"
#include "engine/core/CCTransitionScene.h"
#include "game/frontend/TutorialArrow.h"
#include "game/frontend/TutorialManager.h"
#include "game/frontend/TutorialNote.h"
#include "game/ui/LayerWithWindows.h"
#include "game/ui/OfficeScene.h"

using namespace engine;

namespace {

constexpr int kLastStep = 417;

// The steps whose window and pointer leave together with their note when it closes.
bool isLinked(int id)
{
    return id == 103 || id == 104 || id == 135;
}

// Takes the first child that is an office or a tutorial screen and falls back to the scene itself,
// so a note can stand on other scenes too.
CCNode* screenIn(CCScene* scene)
{
    if (!scene)
        return nullptr;
    if (CCArray* children = scene->getChildren())
        for (uint32_t i = 0; i < children->count(); ++i)
            if (auto* screen = dynamic_cast<CCNode*>(children->objectAtIndex(i)))
                if (dynamic_cast<OfficeScene*>(screen) || dynamic_cast<TutorialScreen*>(screen))
                    return screen;
    return scene;
}

} // namespace

void TutorialPieces::windowAndHand(const CCRect2D& rect, int side)
{
    window(rect);
    hand(rect, side);
}

void TutorialPieces::windowAndArrow(const CCRect2D& rect, int side)
{
    window(rect);
    pointer = TutorialArrow::createArrow(side, rect);
}

void TutorialPieces::window(const CCRect2D& rect)
{
    windows = LayerWithWindows::createWithWindow(rect);
}

void TutorialPieces::hand(const CCRect2D& rect, int side)
{
    pointer = TutorialArrow::createHand(rect, side);
}

void TutorialPieces::removeAllWithTag(CCNode* parent, int tag)
{
    if (!parent)
        return;
    while (parent->findChildByTag(tag))
        parent->removeChildByTag(tag, true);
}

CCNode* TutorialPieces::runningScreen()
{
    if (!CCDirector::hasInstance())
        return nullptr;
    CCScene* running = CCDirector::instance()->getRunningScene();
    // Pieces put on a transition vanish with it: they belong on the incoming screen.
    if (auto* transition = dynamic_cast<CCTransitionScene*>(running))
        running = transition->getIncomingScene();
    return screenIn(running);
}

void TutorialManager::presentStep(TutorialStep& step)
{
    // Set before anything else, so the step counts as shown even without a screen, and triggering
    // it again from its own preparation is refused.
    step.status = 1;
    CCNode* screen = TutorialPieces::runningScreen();
    if (!screen)
        return;
    // Cleared before the preparation, so that pieces the screen adds itself under these tags stay.
    for (int tag : {kNoteTag, kWindowsTag, kPointerTag, kHandsTag})
        TutorialPieces::removeAllWithTag(screen, tag);
    TutorialPieces pieces;
    // A screen that is no TutorialScreen still gets the note, but no window or pointer.
    if (step.id >= 1 && step.id <= kLastStep)
        if (auto* owner = dynamic_cast<TutorialScreen*>(screen))
            owner->prepareTutorialStep(step.id, pieces);
    TutorialNote* note = nullptr;
    if (step.hasNote && (note = TutorialNote::create(&step))) {
        TutorialNote::popIn(note);
        screen->addChild(note, kNoteZ, kNoteTag);
    }
    // The z orders decide the stacking, not the order of adding: window 29, pointer 30, note 31.
    if (pieces.pointer)
        screen->addChild(pieces.pointer, kPointerZ, kPointerTag);
    if (pieces.windows)
        screen->addChild(pieces.windows, kWindowsZ, kWindowsTag);
    if (note && isLinked(step.id))
        note->link(pieces.windows, pieces.pointer);
}
