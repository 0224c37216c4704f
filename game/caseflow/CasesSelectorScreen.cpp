/*
 * Runs the case selector: switching categories behind a rising cover, opening and closing a case
 * file, and paying for and starting a case. A category change, by arrow or swipe, raises the front
 * file, replaces the list behind it, then lowers it again; each step is started by the callback of
 * the one before, and state tells which step is running. An empty category keeps its cover up, and
 * a newly unlocked one first plays the tape animation. Separate flags guard the open file while it
 * slides, and a popup takes precedence over both the file and leaving the screen. Tutorial steps
 * are tried on entry and again once a file has slid in.
 */
#include "game/caseflow/CasesSelectorScreen.h"

#include <algorithm>

#include "engine/animation/AnimationDefinition.h"
#include "engine/animation/ImageSprite.h"
#include "engine/animation/SamAnimNode.h"
#include "engine/core/CCActionEase.h"
#include "engine/core/CCActionInstant.h"
#include "engine/core/CCActionInterval.h"
#include "engine/core/CCActionProperty.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCLayer.h"
#include "engine/core/CCLog.h"
#include "engine/core/CCTouch.h"
#include "engine/render/CCFileUtils.h"
#include "engine/render/CCLabelTTF.h"
#include "engine/render/CCSprite.h"
#include "game/caseflow/CaseChapterPhotos.h"
#include "game/caseflow/CaseFile.h"
#include "game/caseflow/CaseReplayPrice.h"
#include "game/caseflow/CaseSelectorFrontFile.h"
#include "game/caseflow/CaseStart.h"
#include "game/caseflow/CaseTypeChanger.h"
#include "game/caseflow/CasesList.h"
#include "game/caseflow/DrawerCaseFileContent.h"
#include "game/caseflow/ResourceShortagePopup.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/Case.h"
#include "game/foundation/DetLocalizedLabelTTF.h"
#include "game/foundation/FontNames.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/ProfileManager.h"
#include "game/frontend/TutorialManager.h"
#include "game/ui/OfficePopup.h"
#include "game/ui/TopBar.h"

using namespace engine;

namespace {
constexpr float kSlide = 0.2f;
constexpr float kCoverMove = 0.08f;
constexpr float kCoverHold = 0.35f;

using OfficeSceneMaker = std::function<CCScene*(int, Case*, bool)>;

// The office's entry modes the selector leads to.
constexpr int kOfficePlain = 0;
constexpr int kOfficeCaseStart = 1;
// The top bar's newspapers counter.
constexpr int kNewspapersCounter = 3;

// A function-local static is built on first use, so the maker can be set at any point of startup.
// It is empty until setOfficeSceneMaker runs, which is why goBack and startCase test it before
// calling.
OfficeSceneMaker& officeSceneMaker()
{
    static OfficeSceneMaker maker;
    return maker;
}

CCSize2D winSize() { return CCDirector::instance()->getWinSize(); }

bool hasUnlockedCase(int category)
{
    int state = -1;
    return !getUnlockedCasesOfType(category, &state).empty();
}

// Without a current profile nothing counts as newly unlocked, so the cover carries tapes only for
// an empty category.
bool recentlyUnlocked(int category)
{
    PlayerProfile* profile = ProfileManager::getInstance()->getCurrentProfile();
    return profile && profile->isCaseCategoryRecentlyUnlocked(category);
}

CCFiniteTimeAction* after(float delay, CCFiniteTimeAction* action)
{
    return CCSequence::createFromPair(CCDelayTime::create(delay), action);
}

CCFiniteTimeAction* expOut(CCActionInterval* action) { return CCEaseExponentialOut::create(action); }

// Waits 0.4 s, then runs both steps one after the other. With the 0.16 s and 0.93 s steps used by
// the unlock animation, this ends 1.49 s after the start.
CCFiniteTimeAction* twoSteps(CCActionInterval* first, CCActionInterval* second)
{
    return after(0.4f, CCSequence::createFromPair(expOut(first), expOut(second)));
}
} // namespace

void CasesSelectorScreen::setOfficeSceneMaker(OfficeSceneMaker maker) { officeSceneMaker() = std::move(maker); }

CasesSelectorScreen* CasesSelectorScreen::create(const CCColorRGB8& tint)
{
    auto* screen = new CasesSelectorScreen();
    if (!screen->initWithTint(tint)) {
        delete screen;
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

CasesSelectorScreen::~CasesSelectorScreen()
{
    // These caches are static and would outlive the screen, so what its animations loaded is
    // dropped here.
    SamAnim::purgeImageCache();
    SamAnim::purgeDefinitionCache();
}

// A category without an entry, such as 2, gets a cover with no photo collage; showChapterCover
// takes the null as "nothing to add".
const char* CasesSelectorScreen::coverFileOf(int category)
{
    switch (category) {
    case 1: return "case_chapter_secrets.xml";
    case 3: return "case_chapter_1.xml";
    case 4: return "case_chapter_2.xml";
    case 5: return "case_chapter_3.xml";
    case 6: return "case_chapter_4.xml";
    case 7: return "case_chapter_5.xml";
    case 8: return "case_chapter_coming.xml";
    default: return nullptr;
    }
}

// Category 3 has a collage but no text here, so if its cover is taped, the plate stays without a
// label.
const char* CasesSelectorScreen::lockedTextOf(int category)
{
    switch (category) {
    case 1: return "C_BONUS_CHAPTER_LOCKED";
    case 4: return "C_SECOND_CHAPTER_LOCKED";
    case 5: return "C_THIRD_CHAPTER_LOCKED";
    case 6: return "C_FOURTH_CHAPTER_LOCKED";
    case 7: return "C_FIFTH_CHAPTER_LOCKED";
    case 8: return "C_COMING_SOON_CHAPTER_LOCKED";
    default: return nullptr;
    }
}

bool CasesSelectorScreen::initWithTint(const CCColorRGB8& tint)
{
    CCSize2D win = winSize();
    background = CCSprite::createFromFrameName("Achiev_bg.png");
    if (background) {
        CCSize2D size = background->getContentSize();
        background->setPosition(CCPoint2D(win.width / 2.0f, win.height / 2.0f));
        // Width and height are scaled apart, so the image fills the screen whatever its
        // proportions. An image of zero size is left unscaled to avoid dividing by zero.
        if (size.width > 0.0f && size.height > 0.0f) {
            background->setScaleX(win.width / size.width);
            background->setScaleY(win.height / size.height);
        }
        background->setColor(tint);
        addChild(background, -5);
    }
    // Each shelf is one half image drawn twice, plain on the left and flipped on the right,
    // meeting at the middle: on a 1024 wide screen a 512 wide half is centred at 256 and 768. The
    // depths matter: top shelf -4, list -3, cover -2, bottom shelf -1, so the list and the cover
    // slide behind the bottom shelf.
    for (int mirrored = 0; mirrored < 2; ++mirrored) {
        CCSprite* top = CCSprite::createFromFrameName("cases_shelf_01.png");
        CCSprite* bottom = CCSprite::createFromFrameName("cases_shelf_02.png");
        float sign = mirrored ? 1.0f : -1.0f;
        if (top) {
            CCSize2D s = top->getContentSize();
            top->setFlipX(mirrored != 0);
            top->setPosition(CCPoint2D(win.width / 2.0f + sign * s.width / 2.0f, win.height - s.height / 2.0f));
            addChild(top, -4);
        }
        if (bottom) {
            CCSize2D s = bottom->getContentSize();
            bottom->setFlipX(mirrored != 0);
            bottom->setPosition(CCPoint2D(win.width / 2.0f + sign * s.width / 2.0f, s.height / 2.0f));
            addChild(bottom, -1);
            bottomShelfTop = s.height;  // the shelf's y (h / 2) plus half its height
        }
    }
    // The changer comes first because the list is built from its current category, and its
    // position needs bottomShelfTop from the loop above.
    changer = CaseTypeChanger::create();
    if (!changer) return false;
    changer->setPosition(CCPoint2D(win.width / 2.0f, bottomShelfTop - 120.0f));
    addChild(changer);
    casesList = CasesList::create(this, changer->getCurrentCategory());
    if (!casesList) return false;
    addChild(casesList, -3);
    frontFile = CaseSelectorFrontFile::create();
    if (frontFile) {
        frontFile->setPosition(frontFileAnchor());
        frontFile->setVisible(false);
        addChild(frontFile, -2);
    }
    categoryEmpty = !hasUnlockedCase(changer->getCurrentCategory());
    setTouchMode(kCCTouchesOneByOne);
    setTouchEnabled(true);
    MinigameEventBus::subscribe(this, kEventHorizontalSwipe);
    // Has to stay last: an instant cover runs onChapterCoverShown at once, which replaces the list
    // and may start the unlock animation on the front file.
    if (recentlyUnlocked(changer->getCurrentCategory()) || categoryEmpty) showChapterCover(true);
    return true;
}

// The resting place of the lowered cover, where it starts its rise and ends its fall. It is read
// from the current list's table, so it is asked for again on each move; without a table it falls
// back to the bottom middle of the screen.
CCPoint2D CasesSelectorScreen::frontFileAnchor() const
{
    if (!casesList || !casesList->getTable()) return CCPoint2D(winSize().width / 2.0f, 0.0f);
    return casesList->getTable()->getBackgroundAnchor();
}

// A list is bound to one category for life, so a change of category needs a new one. If creation
// fails casesList is null, which is why its other users test it.
void CasesSelectorScreen::replaceList(bool touch)
{
    if (casesList) casesList->removeFromParent(true);
    casesList = CasesList::create(this, changer->getCurrentCategory());
    if (!casesList) return;
    addChild(casesList, -3);
    casesList->setTableTouchEnabled(touch);
}

// Dresses the front file for the current category and raises it, or puts it straight in place when
// instant. Either way onChapterCoverShown follows. categoryEmpty must be up to date before the
// call, since it decides whether the tapes go on.
void CasesSelectorScreen::showChapterCover(bool instant)
{
    if (!frontFile) return;
    state = kCoverRising;
    int category = changer->getCurrentCategory();
    float frontHeight = frontFile->getContentSize().height;
    if (const char* file = coverFileOf(category)) {
        if (CaseChapterPhotos* collage = CaseChapterPhotos::create(file)) {
            collage->setPosition(CCPoint2D(0.0f, frontHeight / 2.0f - 188.0f));
            frontFile->addChild(collage, 0, kCollageTag);
        }
    }
    float h = winSize().height;
    // The newly unlocked mark is still set here; onChapterCoverShown clears it later, once the
    // tapes that the animation needs are on the cover.
    if (categoryEmpty || recentlyUnlocked(category)) {
        CCSprite* tape1 = CCSprite::createFromFrameName("case_locked_01.png");
        CCSprite* tape2 = CCSprite::createFromFrameName("case_locked_01.png");
        CCSprite* plate = CCSprite::createFromFrameName("case_locked_02.png");
        tape1->setRotation(6.4f);
        // The 0.38 * h taken off here cancels the 0.38 * h in the cover's target below, so the
        // tapes do not drift with the screen height: for the first one 155 + 319 = 474 remains.
        tape1->setPosition(CCPoint2D(-7.0f, 155.0f - 0.38f * h));
        frontFile->addChild(tape1, 0, kTapeTag1);
        tape2->setRotation(-8.46f);
        tape2->setPosition(CCPoint2D(0.0f, 114.0f - 0.38f * h));
        frontFile->addChild(tape2, 0, kTapeTag2);
        plate->setRotation(-24.3f);
        plate->setPosition(tape2->getPosition() + CCPoint2D(45.0f, -30.0f));
        frontFile->addChild(plate, 0, kPlateTag);
        if (const char* key = lockedTextOf(category)) {
            auto* text = DetLocalizedLabelTTF::create(key, getTypewriterFontName(), CCSize2D(216, 0),
                                                      CCLabelTTF::kAlignLeft, CCLabelTTF::kAlignTop, 24.0f);
            if (text) {
                text->setColor(CCColorRGB8(0, 0, 0));
                CCSize2D p = plate->getContentSize();
                text->setPosition(CCPoint2D(p.width / 2.0f - 10.0f, p.height / 2.0f));
                plate->addChild(text, 0, kPlateTextTag);
            }
        }
    }
    frontFile->setVisible(true);
    CCPoint2D target(winSize().width / 2.0f, 0.38f * h + 319.0f);
    if (instant) {
        frontFile->setPosition(target);
        onChapterCoverShown();
        return;
    }
    frontFile->setPosition(frontFileAnchor());
    frontFile->startAction(CCSequence::createFromPair(
        CCEaseSineIn::create(CCMoveTo::create(kCoverMove, target)),
        CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&CasesSelectorScreen::onChapterCoverShown))));
}

void CasesSelectorScreen::onChapterCoverShown()
{
    state = kCoverUp;
    // The list is swapped now because the raised cover hides the change.
    replaceList(true);
    if (categoryEmpty) {
        // A category without cases shows only its cover.
        categoryEmpty = false;
        return;
    }
    int category = changer->getCurrentCategory();
    if (recentlyUnlocked(category)) {
        // Clearing the mark makes the tape animation play once per unlock; the next visit to the
        // category takes the plain hold below. An empty category has already returned above, so
        // its mark is kept.
        if (PlayerProfile* profile = ProfileManager::getInstance()->getCurrentProfile())
            profile->removeRecentlyUnlockedCaseCategory(category);
        if (!unlockAnimationRunning && state == kCoverUp) playChapterUnlock();
        return;
    }
    // The plain case: hold the cover for kCoverHold, then lower it. The timer runs on the screen
    // itself, so stopAllActions on the screen cancels it.
    pendingHideCount = 0;
    startAction(after(kCoverHold, CCCallFunc::create(this, static_cast<CCCallFuncCallback>(
                                                               &CasesSelectorScreen::onChapterUnlockDone))));
}

// Tears the tapes and the plate away, then lowers the cover. The flag blocks category changes
// until onChapterUnlockDone. The fades end at 0.7 + 0.63 = 1.33 s, before the moves end at 1.49 s,
// so the cover starts down when the pieces can no longer be seen.
void CasesSelectorScreen::playChapterUnlock()
{
    unlockAnimationRunning = true;
    // 0.4 s is also the wait inside twoSteps, so the particles and the sound start together with
    // the first movement.
    startAction(after(0.4f, CCCallFunc::create(this, static_cast<CCCallFuncCallback>(
                                                         &CasesSelectorScreen::showUnlockParticles))));
    CCNode* tape1 = frontFile->findChildByTag(kTapeTag1);
    CCNode* tape2 = frontFile->findChildByTag(kTapeTag2);
    CCNode* plate = frontFile->findChildByTag(kPlateTag);
    if (tape1) {
        tape1->startAction(twoSteps(CCScaleTo::create(0.16f, 1.92f, 1.24f), CCScaleTo::create(0.93f, 1.97f, 1.25f)));
        tape1->startAction(twoSteps(CCMoveBy::create(0.16f, CCPoint2D(0, -60)), CCMoveBy::create(0.93f, CCPoint2D(0, -10))));
    }
    if (tape2) {
        tape2->startAction(twoSteps(CCScaleTo::create(0.16f, 1.79f, 1.17f), CCScaleTo::create(0.93f, 1.83f, 1.18f)));
        tape2->startAction(twoSteps(CCMoveBy::create(0.16f, CCPoint2D(0, 60)), CCMoveBy::create(0.93f, CCPoint2D(0, 10))));
        tape2->startAction(after(0.7f, CCFadeOut::create(0.63f)));
    }
    if (plate) {
        plate->startAction(twoSteps(CCRotateBy::create(0.16f, -125.0f), CCRotateBy::create(0.93f, -14.0f)));
        plate->startAction(twoSteps(CCMoveBy::create(0.16f, CCPoint2D(0, -40)), CCMoveBy::create(0.93f, CCPoint2D(0, -10))));
        plate->startAction(after(0.7f, CCFadeOut::create(0.63f)));
        // The text is a node of its own on the plate and gets its own fade, timed like the
        // plate's.
        if (CCNode* text = plate->findChildByTag(kPlateTextTag)) text->startAction(after(0.7f, CCFadeOut::create(0.63f)));
    }
    // The first tape's fade ends the animation; without tapes it ends at the same time.
    CCNode* clock = tape1 ? tape1 : static_cast<CCNode*>(this);
    clock->startAction(after(0.7f, CCSequence::createFromPair(
                                       tape1 ? static_cast<CCFiniteTimeAction*>(CCFadeOut::create(0.63f))
                                             : CCDelayTime::create(0.63f),
                                       CCCallFunc::create(this, static_cast<CCCallFuncCallback>(
                                                                    &CasesSelectorScreen::onChapterUnlockDone)))));
}

void CasesSelectorScreen::showUnlockParticles()
{
    // The burst is placed from the plate's current position and drawn over it at depth 1. Without
    // a plate there are no particles, but the sound still plays.
    if (CCNode* plate = frontFile ? frontFile->findChildByTag(kPlateTag) : nullptr) {
        std::string path = CCFileUtils::instance()->resolvePath("Animations_Export/unlock_cases_particl.sam");
        if (SamAnim::SamAnimNode* particles = SamAnim::SamAnimNode::create(path, kUnlockAnimationTag, nullptr)) {
            particles->setPosition(plate->getPosition() + CCPoint2D(100.0f, 50.0f));
            frontFile->addChild(particles, 1, kUnlockAnimationTag);
            particles->playSection("01", false);
        }
    }
    AudioManager::getInstance()->playEffect(kSoundUnlock);
}

// Ends the unlock animation and also the plain hold, where the flag was already false. A count of
// 0 means that no further cover follows.
void CasesSelectorScreen::onChapterUnlockDone()
{
    unlockAnimationRunning = false;
    hideChapterCover(0);
}

// Lowers the cover; count tells onChapterCoverHidden what comes next: below 1 the list is freed
// for touches, from 1 up a new cover rises for the current category. A cover left behind by
// onCategoryChanged goes down alongside and is removed at the end.
void CasesSelectorScreen::hideChapterCover(int count)
{
    state = kCoverFalling;
    pendingHideCount = count;
    CCPoint2D anchor = frontFileAnchor();
    frontFile->startAction(CCSequence::createFromPair(
        CCEaseSineIn::create(CCMoveTo::create(kCoverMove, anchor)),
        CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&CasesSelectorScreen::onChapterCoverHidden))));
    if (CCNode* leaving = findChildByTag(kLeavingFrontFileTag))
        leaving->startAction(CCSequence::createFromPair(CCEaseSineIn::create(CCMoveTo::create(kCoverMove, anchor)),
                                                        CCRemoveSelf::create(true)));
}

void CasesSelectorScreen::onChapterCoverHidden()
{
    state = kIdle;
    // The front file is reused, so the old collage, tapes and plate must go before it is dressed
    // again. The loop covers the tags from kCollageTag to kPlateTag; a decoration tagged outside
    // that range would stay on the next cover.
    for (int tag = kCollageTag; tag <= kPlateTag; ++tag)
        if (CCNode* child = frontFile->findChildByTag(tag)) child->removeFromParent(true);
    if (pendingHideCount < 1) {
        if (casesList) casesList->setTableTouchEnabled(true);
        frontFile->setVisible(false);
        return;
    }
    showChapterCover(false);
}

void CasesSelectorScreen::tryCategoryChange(bool left, bool byArrow, CCTouch* touch)
{
    // A change is taken only at rest or with the cover fully up. While it rises or falls a
    // callback is still due, and a second change would start another move on top of it.
    if (unlockAnimationRunning || (state != kIdle && state != kCoverUp)) return;
    bool moved = byArrow ? changer->hitArrow(left, touch) : changer->moveCategory(left);
    if (moved) onCategoryChanged();
}

// Takes one of three ways. From idle the cover simply rises. With a cover up and an empty category
// ahead, the same front file goes down and comes back up redressed. With a cover up and cases
// ahead, a second front file rises over the first.
void CasesSelectorScreen::onCategoryChanged()
{
    categoryEmpty = !hasUnlockedCase(changer->getCurrentCategory());
    if (casesList) casesList->setTableTouchEnabled(false);
    if (state == kIdle) {
        showChapterCover(false);
        return;
    }
    if (state != kCoverUp) return;
    if (fakeCases) {
        fakeCases->removeFromParent(true);
        fakeCases = nullptr;
    }
    if (categoryEmpty) {
        // The empty list and the fake files are in place before the cover drops, so they are what
        // shows until it is up again. The fake files share depth -3 with the list and are added
        // later, so they are drawn over it.
        replaceList(false);
        showFakeCases();
        // Cancels a hold timer still running from the last cover. If it fired, it would call
        // hideChapterCover(0), set the pending count back to 0, and the new cover would not rise.
        stopAllActions();
        hideChapterCover(1);
        return;
    }
    // The old cover stays up under this tag while the new one rises; hideChapterCover finds it by
    // the tag and takes it down.
    frontFile->setTag(kLeavingFrontFileTag);
    frontFile = CaseSelectorFrontFile::create();
    if (!frontFile) return;
    frontFile->setPosition(frontFileAnchor());
    addChild(frontFile, -2);
    showChapterCover(false);
}

void CasesSelectorScreen::showFakeCases()
{
    CCSize2D win = winSize();
    fakeCases = CCNode::create();
    fakeCases->setPosition(CCPoint2D(win.width / 2.0f, bottomShelfTop + 100.0f));
    addChild(fakeCases, -3);
    const float widths[] = {789.0f, 816.0f};
    for (int i = 0; i < 2; ++i) {
        CCSprite* tab = CCSprite::createFromFrameName("case_file_01_top.png");
        CCSize2D size = tab->getContentSize();
        auto* label = DetLocalizedLabelTTF::createCentered("CASES_FAKE", getTypewriterCondensedFontName(), 32.0f);
        if (label) {
            label->setColor(CCColorRGB8(0, 0, 0));
            label->setPosition(CCPoint2D(100.0f + label->getContentSize().width / 2.0f, size.height - 42.0f));
            tab->addChild(label, 1);
        }
        if (CCSprite* shadow = CCSprite::createFromFrameName("case_file_shadow.png")) {
            shadow->setPosition(CCPoint2D(size.width / 2.0f, size.height / 2.0f - 30.0f));
            tab->addChild(shadow);
        }
        // Each tab is scaled to a set width, so one 400 wide would get 816 / 400 = 2.04 for the
        // second. The label and shadow are its children and scale along.
        if (size.width > 0.0f) tab->setScale(widths[i] / size.width);
        if (i == 1) tab->setPositionY(-30.0f);
        fakeCases->addChild(tab);
    }
    if (CCSprite* front = CCSprite::createFromFrameName("case_file_03_top.png")) {
        front->setPositionY(-72.0f);
        fakeCases->addChild(front);
    }
}

// Slides the file up from below the screen over a darkening layer. While a tutorial step locks the
// selector to one case, a file for another case, or one without a case, is refused before anything
// changes.
void CasesSelectorScreen::openCaseFile(CaseFile* file)
{
    if (!file || !file->getContent()) return;
    Case* c = file->getContent()->getCase();
    if (lockedToCase && (!c || c->id != lockedCaseId)) return;
    // These nodes are removed before the fileOpen test, so they go even when a file is already
    // open and this one is turned down.
    for (int tag : {7999, 8000, 4018, 80001})
        if (CCNode* child = findChildByTag(tag)) child->removeFromParent(true);
    if (fileOpen) return;
    fileOpen = true;
    openFile = file;
    CCSize2D win = winSize();
    float fileHeight = file->getContentSize().height;
    file->setPosition(CCPoint2D(win.width / 2.0f, -fileHeight));
    // The file stands at 10 and the dimmer at 9, so the dimmer darkens what lies below without
    // covering the file.
    int z = 10;
    addChild(file, z, kOpenFileTag);
    file->startAction(CCSequence::createFromPair(
        CCEaseSineIn::create(CCMoveTo::create(kSlide, file->getContent()->getShownPosition())),
        CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&CasesSelectorScreen::onCaseFileArrived))));
    if (casesList) casesList->setTableTouchEnabled(false);
    dimmer = CCLayerColor::create(CCColorRGBA8{0, 0, 0, 0});
    if (dimmer) {
        addChild(dimmer, z - 1);
        dimmer->startAction(CCEaseSineIn::create(CCFadeTo::create(kSlide, kDimmerOpacity)));
    }
    AudioManager::getInstance()->playEffect(kSoundOpenFile);
}

void CasesSelectorScreen::onCaseFileArrived() { triggerTutorialSteps(); }

void CasesSelectorScreen::onEnter()
{
    OfficeScene::onEnter();
    triggerTutorialSteps();
}

// Starts at most one step: they are tried in a fixed order, and the first whose trigger succeeds
// ends the run. Steps 45, 20 and 36 point at the list, 46 and 21 at the play button, so the call
// after a file has arrived is what lets the second kind find its button.
void CasesSelectorScreen::triggerTutorialSteps()
{
    TutorialManager* tutorial = TutorialManager::sharedManager();
    auto notShown = [tutorial](int step) { return tutorial->stepStatus(step) == 0; };
    if (notShown(45)) {
        tutorial->setStepStatus(47, 2);
        if (tutorial->trigger(45)) return;
    }
    if (notShown(46) && tutorial->trigger(46)) return;
    if (notShown(20)) {
        tutorial->setStepStatus(19, 2);
        if (tutorial->trigger(20)) return;
    }
    if (notShown(21) && tutorial->trigger(21)) return;
    // Step 36 depends on step 35 standing at status 1. Moving it to 2 first means this branch is
    // taken once, whether or not the trigger succeeds.
    if (tutorial->stepStatus(35) == 1) {
        tutorial->setStepStatus(35, 2);
        if (tutorial->trigger(36)) return;
    }
    if (notShown(37)) tutorial->trigger(37);
}

void CasesSelectorScreen::closeCaseFile()
{
    // A popup must be closed before the file, and a file already sliding out must not be given a
    // second slide and callback.
    if (currentPopup || !fileOpen || fileClosing || !openFile) return;
    CCSize2D win = winSize();
    fileClosing = true;
    openFile->startAction(CCSequence::createFromPair(
        CCEaseSineIn::create(CCMoveTo::create(kSlide, CCPoint2D(win.width / 2.0f, -openFile->getContentSize().height))),
        CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&CasesSelectorScreen::onCaseFileClosed))));
    // The list takes touches again while the file is still leaving, but fileOpen stays true until
    // onCaseFileClosed, so a tap in these 0.2 s opens nothing.
    if (casesList) casesList->setTableTouchEnabled(true);
    if (dimmer) dimmer->startAction(CCEaseSineIn::create(CCFadeTo::create(kSlide, 0)));
    AudioManager::getInstance()->playEffect(kSoundCloseFile);
}

void CasesSelectorScreen::onCaseFileClosed()
{
    if (openFile) openFile->removeFromParent(true);
    if (dimmer) dimmer->removeFromParent(true);
    openFile = nullptr;
    dimmer = nullptr;
    fileOpen = false;
    fileClosing = false;
    // Some tutorial steps turn the top bar menu off; closing the file turns it back on.
    TopBar::enableMenu();
}

// Returning true claims the touch, without which touchEnded would not be called for it. The arrows
// react only while no file covers them.
bool CasesSelectorScreen::touchBegan(CCTouch* touch, CCEvent*)
{
    if (currentPopup) return false;
    if (!fileOpen) {
        changer->pressArrow(true, touch);
        changer->pressArrow(false, touch);
    }
    return true;
}

void CasesSelectorScreen::touchEnded(CCTouch* touch, CCEvent*)
{
    if (fileClosing) return;
    if (!fileOpen) {
        // Both sides are tried with the same touch. If the left arrow changes the category, state
        // has moved on to a rising or falling cover, so the right one is turned away.
        tryCategoryChange(true, true, touch);
        tryCategoryChange(false, true, touch);
    } else if (openFile && openFile->getContent() && openFile->getContent()->isTouchOnPlayButton(touch)) {
        startCase(openFile->getContent()->getCase());
    }
    changer->releaseArrows();
}

void CasesSelectorScreen::offerMissingNewspapers(Case* caseRecord)
{
    ResourceShortagePopup* popup = ResourceShortagePopup::create(this, caseRecord);
    if (!popup)
        return;
    // Over the open case file, which stands above the top bar.
    addChild(popup, openFile ? std::max(popupZ(), openFile->getZOrder() + 1) : popupZ());
    currentPopup = popup;
    // The screen takes no touches of its own behind the popup, so the play button cannot be
    // pressed again.
    setTouchEnabled(false);
    popup->open(0.0f);
}

bool CasesSelectorScreen::handleEvent(MinigameEvent* event)
{
    if (!event) return false;
    if (event->getId() == kEventHorizontalSwipe) {
        auto* payload = event->payloadAs<EventHorizontalSwipe::Payload>();
        // switchingEnabled is tested for swipes only; the arrows are switched off inside the
        // changer. The arrows are released either way, since the touch that became a swipe may
        // have pressed one in touchBegan.
        if (payload && switchingEnabled && !fileOpen) tryCategoryChange(payload->getValue(), false, nullptr);
        changer->releaseArrows();
        return false;
    }
    if (event->getId() == kEventGoBack) {
        TopBar::disableMenu();
        goBack();
        TopBar::enableMenu();
        return true;
    }
    return OfficeScene::handleEvent(event);
}

// Goes back one layer per call: the popup first, then the open file, and only with neither of them
// the office.
void CasesSelectorScreen::goBack()
{
    if (currentPopup) {
        currentPopup->onBack();
        return;
    }
    if (fileOpen) {
        closeCaseFile();
        return;
    }
    if (!officeSceneMaker()) {
        engine::CCLog("CasesSelectorScreen: no office to go back to");
        return;
    }
    if (CCScene* office = officeSceneMaker()(kOfficePlain, nullptr, true)) CCDirector::instance()->replaceScene(office);
}

// Takes the price, begins the run and moves to the office. A finished case costs money, and only
// if its replay is charged; an unfinished one costs newspapers. When the player has too little,
// nothing is taken and the purchase or shortage popup is offered instead.
void CasesSelectorScreen::startCase(Case* c)
{
    PlayerProfile* profile = ProfileManager::getInstance()->getCurrentProfile();
    if (!c || !profile) return;
    if (c->finished) {
        if (isReplayCharged(c)) {
            const int price = replayPriceOf(c);
            const int money = profile->getInt(ProfileValueMoney);
            // The exact price is enough: with 300 money and a price of 300 the replay starts and 0
            // is left, while 299 leads to the purchase.
            if (money < price) {
                requestPurchase(false);
                return;
            }
            profile->setInt(ProfileValueMoney, money - price);
        }
    } else {
        if (profile->newspapers < c->newspaperPrice) {
            offerMissingNewspapers(c);
            return;
        }
        profile->newspapers -= c->newspaperPrice;
        TopBar::bumpCounter(true, kNewspapersCounter, true);
    }
    beginCaseRun(c);
    if (!officeSceneMaker()) {
        engine::CCLog("CasesSelectorScreen: no office to start case %d in", c->id);
        return;
    }
    if (CCScene* office = officeSceneMaker()(kOfficeCaseStart, c, false)) CCDirector::instance()->replaceScene(office);
}

// Prepares the screen for a step and places its pointers. Steps 20, 36 and 45 want a card tapped,
// so switching and scrolling stop to keep that card under the hand; 20 and 36 also allow one case
// only, id 3 or 4. Steps 21, 37 and 46 concern the open file, which loses its close button.
void CasesSelectorScreen::prepareTutorialStep(int stepId, TutorialPieces& pieces)
{
    switch (stepId) {
    case 20:
    case 36:
    case 45:
        TopBar::disableMenu();
        setCategorySwitchingEnabled(false);
        if (stepId != 45) {
            lockToCase();
            setLockedCaseId(stepId == 20 ? 3 : 4);
            pieces.hand(getTutorialListRect(), 1);
        } else {
            pieces.windowAndHand(getTutorialListRect(), 1);
        }
        break;
    case 21:
    case 37:
    case 46:
        hideCaseFileCloseButton();
        if (stepId != 37)
            pieces.hand(getTutorialPlayButtonRect(), 1);
        break;
    default:
        break;
    }
}

void CasesSelectorScreen::setCategorySwitchingEnabled(bool on)
{
    if (casesList) casesList->setScrollEnabled(on);
    switchingEnabled = on;
    changer->setArrowsEnabled(on);
}

// Affects the arrows alone; swipes and list scrolling keep their setting, unlike with
// setCategorySwitchingEnabled.
void CasesSelectorScreen::setCategoryArrowsEnabled(bool on) { changer->setArrowsEnabled(on); }

CCRect2D CasesSelectorScreen::getTutorialListRect()
{
    CCSize2D cell = casesList ? casesList->cellSize(casesList->getTable()) : CCSize2D();
    CCRect2D r(0.074f * cell.width, 5.3f * cell.height, 0.85f * cell.width, cell.height);
    // Only the 1024 and 1136 point layouts keep the narrow highlight.
    CCSize2D win = winSize();
    auto fits = [](float side) { return side == 1024.0f || side == 1136.0f; };
    // One matching side is enough, so both orientations count. At width 1024 the result is x =
    // 75.8 + 80 = 155.8 and width 870.4 / 2 = 435.2. At 1000, with no matching height, it is x =
    // 74 - 50 + 80 = 104 and width (850 + 100) / 2 = 475.
    if (!fits(win.width) && !fits(win.height)) {
        r.origin.x -= 50.0f;
        r.size.width += 100.0f;
    }
    r.size.width /= 2.0f;
    r.origin.x += 80.0f;
    return r;
}

CCRect2D CasesSelectorScreen::getTutorialPlayButtonRect()
{
    if (!openFile) return CCRect2D();
    CCRect2D r = openFile->getPlayButtonPosition();
    // Grows the button's rectangle by an eighth on each side and keeps its centre: 80 x 40 at
    // (100, 50) becomes 100 x 50 at (90, 45). With no open file the rectangle is empty.
    return CCRect2D(r.origin.x - r.size.width / 8.0f, r.origin.y - r.size.height / 8.0f, r.size.width * 1.25f,
                    r.size.height * 1.25f);
}

void CasesSelectorScreen::hideCaseFileCloseButton()
{
    if (openFile) openFile->hideCloseButton();
}
