// The office, the hub between cases: the detective's office drawn from the furniture slots, with the office top
// bar and, while one runs, the dialogue frame. Every way in makes a new office; the entry mode decides what
// happens once it is on screen (a case's start or end dialogue, or nothing). Main thread only.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/core/CCGeometry.h"
#include "game/office/CountdownTimerManager.h"
#include "game/frontend/TutorialPresentation.h"
#include "game/ui/OfficeScene.h"

namespace engine {
class CCSprite;
}
namespace SamAnim {
class SamAnimNode;
}
class Case;
class FurnitureItem;
class GameFlowFile;
class PlayerProfile;
class GraphicalCountdownTimer;
class IBuyableObject;
class TimerButton;
class CandiesDeliveryButton;
class FurnitureCandyButton;

class OpenShopButton;
class SlotsMachine;
class InAppPromoPopup;
class StandardOfficePopup;

class Office : public OfficeScene, public ICountdownTimerListener, public TutorialScreen {
public:
    enum Mode { kModePlain = 0, kModeCaseStart = 1, kModeCaseEnd = 2, kModeNewspaperCaseEnd = 4, kModeNewspapers = 5 };
    static constexpr int kMusic = 32;
    static constexpr int kMirrorBadgeTag = 1025;
    static constexpr int kDrawerBadgeTag = 1024;
    static constexpr int kPointerHandTag = 20140326;
    static constexpr int kSlotBackpack = 4;
    static constexpr int kSlotMirror = 8;
    static constexpr int kSlotSkills = 16;
    static constexpr int kSlotTrophies = 10;
    static constexpr int kSlotWindow = 11;
    static constexpr int kSlotDrawer = 15;
    static constexpr int kSlotPhone = 17;
    static constexpr int kSlotVentilation = 19;
    static constexpr int kSlotLamp = 21;
    static constexpr int kSlotWall = 22;
    static constexpr int kSlotCoatRack = 23;

    // Modes: 0 plain, 1 case start, 2 case end, 4 newspaper-case end, 5 open the newspapers; others as 0.
    // returnFlag: back from the case selector, the drawer closes first.
    static Office* create(int mode, Case* caseRecord, bool returnFlag);
    ~Office() override;

    void onEnterTransitionDone() override;
    bool touchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    void touchEnded(engine::CCTouch* touch, engine::CCEvent* event) override;
    void touchCancelled(engine::CCTouch*, engine::CCEvent*) override {}
    void setTouchEnabled(bool on) override;
    // Saves and leaves for the main menu, unless a popup or a placement is under way.
    void goBack() override;
    bool handleEvent(MinigameEvent* event) override;
    void registerEvents() override;
    void refresh() override;
    bool isIdle() override;
    bool canShowUnlockPopup() override;
    void update(float dt) override;

    // ---- real time: the newspapers' countdowns and what their ends announce ----
    // The office item that stands for an arriving newspaper.
    static constexpr int kNewspaperItem = 79;
    static constexpr int kDeliveredSound = 58;
    // The manager spawns the newspapers it misses; one hidden display per waiting newspaper ticks its countdown.
    void buildCountdownTickers();
    void removeCountdownTickers();
    // An ended countdown: announced now when the office is at rest, else queued (newspapers only up to the
    // maximum with those on the pile); the current popup is told of it.
    void countdownFinished(ICountdownTimerDataSource* source);
    void onCountdownFinished(ICountdownTimerDataSource* source) override { countdownFinished(source); }
    // The page of the top newspaper, when one lies on the pile.
    void openNewspaperScreen();
    // The next article, then the queued announcements; nothing while the office is busy.
    void showNextIdlePopup();
    void onPopupClosed(OfficePopup* popup) override;
    // Stacks the shop and the boost popup: a boost over the shop or the timers list suspends it until the boost
    // closes; a shop over a boost closes both. Other popups as the base screen shows them.
    void showPopup(OfficePopup* popup) override;
    const std::vector<GraphicalCountdownTimer*>& getCountdownTickers() const { return countdownTickers; }
    const std::vector<IBuyableObject*>& getDeliveredQueue() const { return deliveredQueue; }

    // ---- furniture deliveries: their tickers, and the package that brings a delivered piece ----
    static constexpr int kPackageSound = 60;
    static constexpr int kPackageLandedSound = 61;
    // A hidden ticker for a newly ordered item, unless its countdown has one.
    void addDeliveryTicker(IBuyableObject* item);
    // Shows a bought or delivered item in the office; animated, the package brings it.
    void placeItem(IBuyableObject* item, bool animate);
    // The placement is over: the office rests again.
    void onItemPlaced();
    const std::vector<IBuyableObject*>& getPlacementQueue() const { return placementQueue; }
    SamAnim::SamAnimNode* getPackage() const { return package; }
    // ---- the shop button (OfficeShop.cpp) ----
    // Recounts the shop button's badges.
    void updateShopCounter();
    // The corner shop button, shown once case 2 is finished.
    void addShopButton();
    // A touch on the visible shop button opens the shop on its grid.
    bool touchShopButton(engine::CCTouch* touch);
    void setShopButtonEnabled(bool on);
    OpenShopButton* getShopButton() const { return shopButton; }
    // The timer button, shown once office item 45 is owned: enabled while something is on its way.
    void updateTimerButton();
    // The list of everything on its way.
    void openTimersPopup();
    TimerButton* getTimerButton() const { return timerButton; }

    // A furniture item after its own reaction; true when its slot type is handled.
    bool onFurnitureTouched(FurnitureItem* item);
    void enableFurnitureTouches();
    void disableFurnitureTouches();
    void setFurnitureTouchEnabled(int slotType, bool on);
    bool isFurnitureTouchEnabled(int slotType) const;
    void enableButtons();
    void disableButtons();
    // The touch rectangle of the first item of the slot type; empty when none.
    engine::CCRect2D getFurnitureRect(int slotType) const;
    void refreshBadges();
    // The bubble over the skills board: added for affordable skills, gone when there are none.
    void updateStarReminder();
    static constexpr int kStarReminderTag = 78216;
    static constexpr int kSlotAchievementsBoard = 14;
    // Replaces the office with the achievements screen.
    void openAchievements();
    void updateFloorLight();
    void startHighlightWave();
    void stopHighlightWave();
    // Judges the run: the case counts as solved when its last story step is completed (or the run is marked
    // solved); sets the case's solved and finished marks, its stars of the run and the player's failed stories.
    bool evaluateCaseResult();

    // ---- the case's end after its dialogue ----
    // A default dialogue of the office ("GameStart", "Office3", "Phone"): nothing when the id is the last one's
    // or a dialogue is up; its end posts 49 and goes on with the popups at rest.
    void showDefaultDialogue(const std::string& name, int id);
    // The result file has slid out: the cash-in, the file into the drawer, then the rest of the case's end.
    void onCaseFileClosed(Case* c);
    void afterCaseFileClosed(Case* c);
    // The counters, then the stars' flight or "Finish Case"; a slot machine that closes hands in its prizes.
    void finishCase(SlotsMachine* prizeSource = nullptr);
    // Each failed run is reported once: the dialogue's end already did it.
    void postCaseAchievements(Case* c);
    void flyStars();
    void onStarArrived(engine::CCNode* star);
    // Where the experience bar's level check leads: the level-up popup or the finish.
    void checkLevelAfterStars();
    // The level-up popup as the current popup; its close leads on to the next level gained, then to the finish
    // (or to more experience).
    void showLevelUpPopup(bool moreToShow);
    void onLevelUpPopupClosed(OfficePopup* popup);
    void postFinishCase();
    void logCaseAnalytics(bool minor);
    // ---- the promotional offer after a solved case (OfficePromo.cpp) ----
    static constexpr int kStatePromo = 15;
    // Whether a solved case earns an offer now; restarts the series once for old profiles.
    bool isPromoDue();
    // The next offer of the series, when the store's products are known; false when none is shown.
    bool showPromo();
    bool isPromoPending() const { return promoPending; }
    InAppPromoPopup* getPromoPopup() const { return promoPopup; }
    int getStarsArrived() const { return starsArrived; }
    int getDefaultDialogueId() const { return defaultDialogueId; }
    bool isFailurePosted() const { return failurePosted; }

    int getMode() const { return mode; }
    Case* getCase() const { return caseRecord; }
    bool getReturnFlag() const { return returnFlag; }
    int getDialoguePhase() const { return dialoguePhase; }
    const std::string& getDialogueSection() const { return dialogueSection; }
    bool isSolvedInRun() const { return solvedInRun; }
    bool isFirstSolve() const { return firstSolve; }
    int getStarsGained() const { return starsGained; }
    bool getShowSkillNote() const { return showSkillNote; }
    // -1 until a case is judged; then 0 when the case had its full stars before, else 1.
    int getWasNotMaxed() const { return wasNotMaxed; }
    // The total stars moved with the last case's solve (the level was updated).
    bool getStarsChanged() const { return starsChanged; }
    GameFlowFile* getCaseFile() const { return caseFile; }
    int getOfficeState() const { return officeState; }
    bool isPlacingItem() const { return placingItem; }
    const std::vector<FurnitureItem*>& getFurnitureItems() const { return furnitureItems; }
    FurnitureItem* getItemOfSlot(int slotType) const;
    FurnitureItem* getNewspaperPile() const { return newspaperPile; }
    FurnitureItem* getCaseDrawer() const { return caseDrawer; }
    FurnitureItem* getPhone() const { return phone; }
    FurnitureItem* getWall() const { return wall; }
    const std::vector<FurnitureItem*>& getHighlightWave() const { return highlightWave; }
    SamAnim::SamAnimNode* getRayAnimation() const { return rayAnimation; }
    engine::CCSprite* getFloorLight() const { return floorLight; }
    bool isReadyForIdle() const { return readyForIdle; }
    float getIdleClock() const { return idleClock; }
    // Office entries so far, modulo 5.
    static int getVisitCounter();

    // ---- the candy hunt ----
    static constexpr int kStateCandySearch = 9;
    static constexpr int kCandySound = 15;
    static constexpr int kEmptyCandySound = 100;
    static constexpr float kCandyChanceStep = 0.05f;
    // The ready candies button was touched: a hidden candy on every candy spot of the furniture, one sure. No
    // candy spot, no hunt: the button stays ready.
    void startCandySearch();
    // A tap during the hunt; true when it found a hidden candy.
    bool touchCandyButtons(engine::CCTouch* touch);
    // One flown candy has arrived (null: a tap that found nothing).
    void onCandyArrived(engine::CCNode* sprite);
    CandiesDeliveryButton* getCandiesButton() const { return candiesButton; }
    const std::vector<FurnitureCandyButton*>& getCandyButtons() const { return candyButtons; }
    int getCandiesFound() const { return candiesFound; }

    // ---- at rest: pointer hands and the phone ----
    // A hand pointing at the furniture of the slot type, out of step with the others.
    void showPointerHand(int slotType);
    void tryRingPhone();
    void onPhoneRinging();
    void setSavePending(bool on) { savePending = on; }
    bool isSavePending() const { return savePending; }

    // ---- reward popups (OfficeRewards.cpp) ----
    // The idle chain's steps after the article: the end-game popup when due, the daily bonus on a new play day,
    // the rating request when due. True when one is shown.
    bool showRewardPopupAtRest();
    bool showDailyReward();
    bool showRatingRequest();
    // Slot 4: the evidence backpack.
    void openBackpack();
    // The phone: the rewarded video (asked first under the German rule), or the note that none is available.
    void offerPhoneVideo();

    // ---- tutorial ----
    void advanceTutorial();
    void scheduleTutorialHighlight(int step, float delay);
    void cancelTutorialHighlights();
    void placeTutorialHighlight(int step);
    // The office rows' preparation and pieces, over the office or the popup the row names.
    void prepareTutorialStep(int stepId, TutorialPieces& pieces) override;
    // The shop opened in the shop steps has closed: pending highlights go, the script goes on.
    void onShopClosedInTutorial();
    // The corner buttons' boxes, centred on their positions; empty without the button.
    engine::CCRect2D getShopButtonRect() const;
    engine::CCRect2D getCandiesButtonRect() const;

    // The colour of the profile's current wall paint (white without one).
    static engine::CCColorRGB8 paintColour();
    // The mirror: the profile creation popup for a detective without a name, else the customisation screen.
    void openCustomisation();
    // The skills board: its touch goes off, sound 63, then the skills screen replaces the office.
    void onSkillsButton();

private:
    Office(int mode, Case* caseRecord, bool returnFlag);
    void startFirstCase();
    void onTutorialHighlightDue(engine::CCNode* node, void* data);
    // The newspaper steps (32 on), once the script has passed the level 3 gate; false when the script stops
    // without showing the step chosen last.
    bool advanceNewspaperTutorial(int& last);
    // Only the one slot type answers touches: every other switch, the corner buttons and the top bar menu off.
    void openOnlySlot(int slotType);
    // The highlight of 19, 32 and 47: one slot open, its grown rectangle dimmed around, the hand and the note.
    void highlightSlotForStep(int step, int slotType, const engine::CCRect2D& rect);
    // The shop steps 13 and 27: the list scrolled to the office item's row, dimmed around it, with the hand.
    void highlightShopRow(int itemId);
    // Step 41: pulsing hands, out of step, on the candy objects.
    void addCandyTutorialHands();
    // While step 35 waits for the case drawer, only the layer and the drawer take touches back.
    void touchesOnAtRest();
    // The idle chain's last word: the skill note after a failed story case.
    void showSkillNoteIfDue();
    void showIdleChain();
    bool canAnnounce() const;
    void queueAnnouncement(IBuyableObject* item);
    void announceDelivery(IBuyableObject* item);
    void onDeliveredPopupClosed(IBuyableObject* item);
    void onNewspaperPlaced();
    void buildDeliveryTickers();
    bool hasTickerFor(ICountdownTimerDataSource* source) const;
    void addTicker(ICountdownTimerDataSource* source, const engine::CCColorRGB8& colour);
    void queuePlacement(IBuyableObject* item);
    void placeNextQueued();
    void dropPackage();
    void onPackageLanded(engine::CCNode* card);
    void packagesLeave();
    void removePackages();
    void postDeliveredIds();
    // The boost popup goes; the shop or timers list it covered is current again.
    void restoreSuspendedPopup();
    void addTimerButton();
    void disableTimerButton();
    // Opens the timers list when the touch ends on the visible, enabled button.
    bool touchTimerButton(engine::CCTouch* touch);
    void rebuildNewspaperPile();
    bool init() override;
    void selectTrophyVariants();
    void placeItem(FurnitureItem* item, const engine::CCSize2D& win);
    void updateBadge(int tag, int count, const char* frame, int slotType);
    void showCaseDialogue(const std::string& section, int z);
    void endDialogue();
    // After "CaseStart": the case's intro file, whose tap leads to the first minigame (the first case goes
    // there at once); false when neither could take over.
    bool openCaseIntro();
    // The case end once its dialogue is over: success or failure posted, a first solve paid and counted.
    void settleCaseEnd();
    // Mode 4: a newspaper case's end has no dialogue and no file.
    void settleNewspaperCaseEnd();
    void afterDrawerDrop();
    void bumpExperience();
    // Marks the end-of-game popup due when the last story chapter has all its unlocked cases solved.
    void checkEndOfGame(PlayerProfile* profile);
    void resumeAfterDrawer();
    void openCaseSelector();
    FurnitureItem* itemAt(const engine::CCPoint2D& point) const;
    void addCandiesButton();
    bool touchCandiesButton(engine::CCTouch* touch);
    void flyCandy(FurnitureCandyButton* button, float delay);
    void endCandySearch();
    // The rest of the idle chain once nothing is queued: unlocks, a pending save, the hands, the phone.
    void showIdleRest();
    // The idle clock has run its time: the daily bonus on a new play day, else the phone may ring.
    void checkIdleClock();
    void showRewardPopup(StandardOfficePopup* popup, int state);
    // A delivered poster or backpack, announced for the first time, gets a pointer hand once the office rests.
    void notePointerFor(IBuyableObject* entry);
    // 126 mutes the sound while an advert plays, 127 gives it back and counts the candy it paid.
    bool handleAdEvent(MinigameEvent* event);

    int mode;
    Case* caseRecord;
    bool returnFlag;
    int dialoguePhase = 0;
    std::string dialogueSection;
    int defaultDialogueId = 0;
    int officeState = 0;
    bool solvedInRun = false;
    bool firstSolve = false;
    int starsGained = 0;
    bool showSkillNote = false;
    int wasNotMaxed = -1;
    bool starsChanged = false;
    bool solvedBefore = false;
    bool failurePosted = false;
    bool bumpMoney = false;
    bool bumpCandies = false;
    bool bumpSolved = false;
    int starsArrived = 0;
    int levelBeforeStars = -1;
    bool levelUpMoreToShow = false;
    // The level the current level-up popup celebrates; several levels gained at once show one popup each.
    int levelUpShown = -1;
    Case* closedCase = nullptr;
    GameFlowFile* caseFile = nullptr;
    std::vector<FurnitureItem*> furnitureItems;
    FurnitureItem* newspaperPile = nullptr;
    int newspaperPileIndex = -1;
    FurnitureItem* wall = nullptr;
    FurnitureItem* phone = nullptr;
    FurnitureItem* caseDrawer = nullptr;
    FurnitureItem* touchedItem = nullptr;
    std::map<int, bool> touchMap;
    std::vector<FurnitureItem*> highlightWave;
    SamAnim::SamAnimNode* rayAnimation = nullptr;
    engine::CCSprite* floorLight = nullptr;
    float idleClock = 0.0f;
    bool readyForIdle = true;
    bool placingItem = false;
    bool checkIdleOnEntry = false;
    bool openNewspapersOnEntry = false;
    std::vector<GraphicalCountdownTimer*> countdownTickers;
    std::vector<IBuyableObject*> deliveredQueue;
    std::vector<IBuyableObject*> placementQueue;
    std::vector<int> deliveredIds;
    IBuyableObject* placedItem = nullptr;
    FurnitureItem* placeTarget = nullptr;
    SamAnim::SamAnimNode* package = nullptr;
    SamAnim::SamAnimNode* packageFront = nullptr;
    TimerButton* timerButton = nullptr;
    CandiesDeliveryButton* candiesButton = nullptr;
    std::vector<FurnitureCandyButton*> candyButtons;
    // The tapped buttons whose candies are still flying; each leaves after its last candy.
    std::map<FurnitureCandyButton*, int> candiesInFlight;
    int candiesFound = 0;
    bool candySearchEnded = false;
    bool pointAtAchievements = false;
    bool pointAtPoster = false;
    bool pointAtBackpack = false;
    bool savePending = false;
    bool promoPending = false;
    int keptLastSeenPromo = 0;
    int promoCaseId = -1;
    InAppPromoPopup* promoPopup = nullptr;
    // The offer's popup or the purchase it started has closed; false for any other popup.
    bool onPromoPopupClosed(OfficePopup* popup);
    void resumeAfterPromo();
    bool soundWasOn = true;
    bool musicWasOn = true;
    OpenShopButton* shopButton = nullptr;
};
