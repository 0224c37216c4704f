// The case selector: the player browses the cases of one category at a time in a drawer, opens a case file and
// asks to play it. A tinted background, two shelves, the category changer between them, the drawer and a large
// front file that rises over the drawer with the chapter cover whenever the category changes. The office opens
// it from its case drawer; Back closes an open file, else returns to the office.
#pragma once
#include <functional>

#include "engine/core/CCColor.h"
#include "engine/core/CCGeometry.h"
#include "game/frontend/TutorialPresentation.h"
#include "game/ui/OfficeScene.h"

namespace engine {
class CCLayerColor;
class CCNode;
class CCScene;
class CCSprite;
}
class Case;
class CaseFile;
class CaseSelectorFrontFile;
class CaseTypeChanger;
class CasesList;

class CasesSelectorScreen : public OfficeScene, public TutorialScreen {
public:
    enum SelectorState { kIdle = 0, kCoverUp = 1, kCoverRising = 2, kCoverFalling = 3 };

    static constexpr int kCollageTag = 123;
    static constexpr int kTapeTag1 = 124;
    static constexpr int kTapeTag2 = 125;
    static constexpr int kPlateTag = 126;
    static constexpr int kPlateTextTag = 127;
    static constexpr int kUnlockAnimationTag = 128;
    static constexpr int kLeavingFrontFileTag = 129;
    static constexpr int kOpenFileTag = 22124;
    static constexpr int kSoundOpenFile = 24;
    static constexpr int kSoundCloseFile = 51;
    static constexpr int kSoundUnlock = 146;
    static constexpr int kDimmerOpacity = 125;

    // Autoreleased; tint colours the background (the office's wall paint).
    static CasesSelectorScreen* create(const engine::CCColorRGB8& tint);
    ~CasesSelectorScreen() override;

    // The office scene for an entry mode, a case (or null) and the return flag; the office installs it. Back
    // leads to the plain office, a case start to the office in case-start mode. Without one both only log.
    static void setOfficeSceneMaker(std::function<engine::CCScene*(int mode, Case* c, bool returnFlag)> maker);

    void onEnter() override;
    bool touchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    void touchEnded(engine::CCTouch* touch, engine::CCEvent* event) override;
    void goBack() override;
    // The first of the selector's tutorial steps that is due (on entry and once a file has slid in).
    void triggerTutorialSteps();
    bool handleEvent(MinigameEvent* event) override;

    void openCaseFile(CaseFile* file);
    // Pays for the case (a replay's price in money, a first play's newspapers) and starts it in the office;
    // without the money the shop is offered, without the newspapers nothing happens.
    void startCase(Case* c);
    void closeCaseFile();
    void showChapterCover(bool instant);
    void hideChapterCover(int count);

    // The selector's tutorial rows: the list locked to the case it points at, the hand on the front file.
    void prepareTutorialStep(int stepId, TutorialPieces& pieces) override;
    // Tutorial helpers.
    void setCategorySwitchingEnabled(bool on);
    void setCategoryArrowsEnabled(bool on);
    void lockToCase() { lockedToCase = true; }
    void setLockedCaseId(int id) { lockedCaseId = id; }
    engine::CCRect2D getTutorialListRect();
    engine::CCRect2D getTutorialPlayButtonRect();
    void hideCaseFileCloseButton();

    // The collage file and the locked text of a category, or null.
    static const char* coverFileOf(int category);
    static const char* lockedTextOf(int category);

    int getState() const { return state; }
    bool isFileOpen() const { return fileOpen; }
    bool isFileClosing() const { return fileClosing; }
    bool isCategoryEmpty() const { return categoryEmpty; }
    bool isUnlockAnimationRunning() const { return unlockAnimationRunning; }
    CaseTypeChanger* getChanger() const { return changer; }
    CasesList* getCasesList() const { return casesList; }
    CaseSelectorFrontFile* getFrontFile() const { return frontFile; }
    CaseFile* getOpenFile() const { return openFile; }
    engine::CCNode* getFakeCases() const { return fakeCases; }
    engine::CCLayerColor* getDimmer() const { return dimmer; }

private:
    CasesSelectorScreen() : OfficeScene(kWithTopBar) {}
    bool initWithTint(const engine::CCColorRGB8& tint);
    void replaceList(bool touch);
    void onChapterCoverShown();
    void playChapterUnlock();
    void showUnlockParticles();
    void onChapterUnlockDone();
    void onChapterCoverHidden();
    void onCategoryChanged();
    void tryCategoryChange(bool left, bool byArrow, engine::CCTouch* touch);
    void showFakeCases();
    void onCaseFileArrived();
    void onCaseFileClosed();
    // A first play the held newspapers do not cover opens the shortage popup.
    void offerMissingNewspapers(Case* caseRecord);
    engine::CCPoint2D frontFileAnchor() const;

    engine::CCSprite* background = nullptr;
    float bottomShelfTop = 0.0f;
    CasesList* casesList = nullptr;
    CaseFile* openFile = nullptr;
    CaseTypeChanger* changer = nullptr;
    CaseSelectorFrontFile* frontFile = nullptr;
    engine::CCLayerColor* dimmer = nullptr;
    engine::CCNode* fakeCases = nullptr;
    bool fileOpen = false;
    bool fileClosing = false;
    bool switchingEnabled = true;
    bool lockedToCase = false;
    int lockedCaseId = 0;
    bool categoryEmpty = false;
    int state = kIdle;
    bool unlockAnimationRunning = false;
    int pendingHideCount = 0;
};
