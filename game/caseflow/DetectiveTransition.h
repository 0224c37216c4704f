// The scene between the game's big places (office, minigames, main menu, intro). It closes two black panels over
// the old scene with a line of text, drops the old scene and swaps the sprite sheets the destination needs,
// plays a short story strip (the detective walking, a taxi ride) for the animated styles, then builds the target,
// slides the panels away over it and replaces itself. Touches stay on throughout (the skip button needs them).
#pragma once
#include "engine/core/CCScene.h"

#include <deque>
#include <string>

namespace engine {
class CCLayerColor;
class CCMenu;
class CCNode;
class CCObject;
}

namespace SamAnim {
class SamAnimNode;
}

class Case;
class WaitForItLabel;

// Target codes: 0 to 3 a minigame of that type, 10 the main menu, 1000 the office without a case, 2000 the intro,
// -333 and -1 the office with the case in the given entry mode.
enum TransitionDestination {
    kTransitionToBoard = 0,
    kTransitionToCity = 1,
    kTransitionToSuspects = 2,
    kTransitionToRoom = 3,
    kTransitionToMainMenu = 10,
    kTransitionToOffice = 1000,
    kTransitionToIntro = 2000,
    kTransitionToCaseOffice = -333,
    kTransitionToCaseOfficeAlt = -1,
};

// 1 plain; 2 the detective walks; 3 the taxi stops; 4 the detective walks away sadly; 5 a taxi ride.
enum TransitionStyle {
    kTransitionPlain = 1,
    kTransitionWalk = 2,
    kTransitionTaxiArrives = 3,
    kTransitionSadWalk = 4,
    kTransitionTaxiRide = 5,
};

enum TransitionState {
    kTransitionEntering = 0,
    kTransitionReleaseOld = 1,
    kTransitionSwapSheets = 2,
    kTransitionLoadSheets = 3,
    kTransitionBuildStrip = 4,
    kTransitionPanelsOpening = 5,
    kTransitionPlaying = 6,
    kTransitionClosing = 8,
    kTransitionBuildTarget = 9,
};

// 1 first ride; 2 same place; 3 between two places.
enum TaxiRideKind { kTaxiFirstRide = 1, kTaxiSamePlace = 2, kTaxiRide = 3 };

class DetectiveTransition : public engine::CCScene {
public:
    static constexpr int kRideSound = 102;
    static constexpr int kAnimationTag = 12;
    static constexpr int kTaxiAnimationTag = 120;
    static constexpr int kFramesPerSheet = 21;
    static constexpr int kNoPreviousLocation = -1337;

    // Autoreleased, null when init fails; callers hand it to the director's replaceScene at once.
    static DetectiveTransition* create(int destination, bool saveFlag, Case* caseRecord, int officeMode, int style,
                                       bool fillFlag);
    ~DetectiveTransition() override;

    void update(float dt) override;
    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void draw() override;
    virtual void finish();
    using engine::CCScene::init;
    virtual bool init(int destination, bool saveFlag, Case* caseRecord, bool fillFlag, int officeMode, int style);
    // The "T_SKIP" button.
    void onSkip(engine::CCObject* sender);

    int getDestination() const { return destination; }
    int getStyle() const { return style; }
    int getState() const { return state; }
    bool isQuick() const { return quick; }
    const std::string& getText() const { return text; }
    WaitForItLabel* getTextLabel() const { return textLabel; }
    engine::CCLayerColor* getTopPanel() const { return topPanel; }
    engine::CCLayerColor* getBottomPanel() const { return bottomPanel; }
    engine::CCMenu* getSkipMenu() const { return skipMenu; }
    engine::CCScene* getOutgoingScene() const { return outgoingReleased ? nullptr : outgoing; }
    engine::CCScene* getTarget() const { return target; }
    const std::deque<std::string>& getSheetQueue() const { return sheetQueue; }
    int getTaxiRideKind() const { return taxiRideKind; }
    float getStripHeight() const { return stripHeight; }
    engine::CCNode* getTaxiNode() const { return taxiNode; }
    engine::CCNode* getDetectiveNode() const { return detectiveNode; }
    engine::CCNode* getLocationNode() const { return locationNode; }
    SamAnim::SamAnimNode* taxiAnimation() const;
    SamAnim::SamAnimNode* detectiveAnimation() const;
    bool rideSoundPlayed() const { return rideSound; }
    bool taxiDrivesRight() const { return drivesRight; }

    // The music a destination starts (a sound id), or -1 for none.
    static int destinationMusic(int destination);
    // The sprite frame name of a case location's picture; empty for a code without one.
    static const char* locationPicture(int location);

private:
    DetectiveTransition() = default;
    void showText();
    void startUpdates();
    void swapSheets();
    void buildStrip();
    // Top panel up and bottom panel down by the distance (negative: towards each other).
    void movePanelsApart(float distance);
    void openPanels();
    void showSkipButton();
    void playStyle();
    void closePanels();
    void removeStrip();
    void buildTarget();
    void revealTarget();
    void setNewScene(float dt);
    void startMusic();
    void playRideSound();
    void addTaxi(bool full, bool eased);
    void moveTaxiOn();
    void scrollStrip();
    void driveTaxiAway();
    void boardTaxi();
    void detectiveGetsIn();
    void pauseTaxi();
    // Runs a callback of this scene after a delay, as one action of the scene.
    void after(float delay, void (DetectiveTransition::*callback)());
    int previousLocation() const;
    int currentLocation() const;
    engine::CCNode* addSam(engine::CCNode* holder, const char* file, int tag);

    int destination = 0;
    bool saveFlag = true;
    Case* caseRecord = nullptr;
    int officeMode = 0;
    int style = kTransitionPlain;
    bool fillFlag = false;
    bool quick = true;
    std::string text;
    WaitForItLabel* textLabel = nullptr;
    engine::CCLayerColor* topPanel = nullptr;
    engine::CCLayerColor* bottomPanel = nullptr;
    engine::CCMenu* skipMenu = nullptr;
    engine::CCScene* outgoing = nullptr;
    bool outgoingReleased = false;
    engine::CCScene* target = nullptr;
    bool cleanupFlag = false;
    int state = kTransitionEntering;
    int frameCounter = 0;
    std::deque<std::string> sheetQueue;
    float stripHeight = 0.0f;
    int taxiRideKind = kTaxiFirstRide;
    engine::CCNode* backgroundNode = nullptr;
    engine::CCNode* middleNode = nullptr;
    engine::CCNode* locationNode = nullptr;
    engine::CCNode* detectiveNode = nullptr;
    engine::CCNode* taxiNode = nullptr;
    bool drivesRight = true;
    bool rideSound = false;
};
