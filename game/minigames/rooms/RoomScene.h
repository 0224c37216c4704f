// The room search minigame: a building plan cut into rooms, the detective in one of them, and a clock that
// pays every step. This part of the scene sets the search up from the case's tile map and clue rows, takes
// touches, moves the detective between rooms on held presses and keeps the time budget.
#pragma once
#include <deque>
#include <string>
#include <vector>

#include "engine/core/CCActionInstant.h"
#include "game/frontend/TutorialPresentation.h"
#include "game/rules/RoomActions.h"
#include "game/ui/MinigameScene.h"
#include "game/ui/ProgressRadial.h"

class AlarmRepresentationNode;
class Case;
class ClockWidget;
class IntuitionBar;
class LogicalRoom;
class NotepadRoomRepresentation;
class RoomFurniture;
class RoomItem;
class RoomItemCell;
class RoomRepresentationNode;
class StandardOfficePopup;

namespace engine {
class CCEvent;
class CCLabelTTF;
class CCMenu;
class CCSprite;
class CCTMXTiledMap;
class CCTouch;
} // namespace engine

namespace SamAnim {
class SamAnimNode;
} // namespace SamAnim

class RoomScene : public MinigameScene,
                  public IProgressBarListener,
                  public RoomSearchOperations,
                  public TutorialScreen {
public:
    // Null when the set-up fails (no map, no start room, no clock).
    static RoomScene* create(Case* caseRecord, bool fill);
    ~RoomScene() override;

    bool initWithCase();
    void onEnterTransitionDone() override;
    bool touchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    void touchEnded(engine::CCTouch* touch, engine::CCEvent* event) override;
    void registerForTouches() override;
    bool handleEvent(MinigameEvent* event) override;
    void registerEvents() override;
    void restoreInput() override { beginSearch(); }
    void onExtraMovesBought(engine::CCNode* popup, int amount) override;
    void onBuyMoreMovesClosed() override;
    void disableInput() override;
    void enableInput() override;
    void onDialogClosed() override;
    void onAbilitySelected(Ability* ability) override;
    void onSolved() override;
    void evaluateEnd() override;
    void onSuccess() override;
    void onFail() override;
    void afterNewspaperSummary() override { leaveToOffice(); }
    // Completes a paid move (the step timer's completion).
    void onMoveTimerDone();
    void onProgressCompleted() override { onMoveTimerDone(); }

    // ---- layout ----
    void loadLayout();
    void placeFurniture();
    void markTargetRoom();
    LogicalRoom* findRoom(int id) const;
    const std::vector<LogicalRoom*>& getRooms() const { return rooms_; }
    LogicalRoom* getStartRoom() const { return startRoom_; }
    LogicalRoom* getCurrentRoom() const { return currentRoom_; }
    LogicalRoom* getPreviousRoom() const { return previousRoom_; }

    // ---- moving and time ----
    int getTimeLeft() const;
    void changeTime(int delta, bool refresh, float duration) override;
    // The cheapest step the player can still take here; -1 when there is none.
    int cheapestStepCost() const;
    void refreshRoomMarkers() override;
    // Sets the room's time label; true when the room can be entered now.
    bool updateRoomTimeLabel(LogicalRoom* room);
    bool onRoomTouched(int roomId, engine::CCTouch* touch);
    // Puts a step timer at the touch and makes it the pending one; false when one is pending already.
    bool placeProgressRadial(ProgressRadial* timer, engine::CCTouch* touch);
    void cancelPendingTimer();
    void onRoomPicked(LogicalRoom* room, bool soundOnly);
    void setCurrentRoom(LogicalRoom* room);
    void postRoomEntered();
    void showBuyMoreTimePopup();
    void onExitButton(engine::CCObject* sender = nullptr);
    // The exit popup's answer: leaving keeps input off while the search ends; staying gives it back.
    void onExitPopupAnswered(bool leaving);

    // ---- searching (what the furniture and items report) ----
    void onFurnitureSearched(RoomFurniture* furniture);
    void onItemFound(RoomItem* item);
    // The verdict on the value, then the bar moves to it.
    void showIntuition(int value);
    // The verdict message and voice of a value against the bar's cap, shown value and maximum.
    void compareIntuition(int value);
    void raiseIntuition(int amount) override;
    void increaseIntuitionCap(int amount) override;
    bool canIncreaseIntuitionCap() const override;
    // The intuition tokens of the case fly into the bar, one by one.
    void beginSearch();
    void showSelectMarker(engine::CCNode* node);
    void clearSelectMarker() { selectMarker_ = nullptr; }
    engine::CCSprite* getSelectMarker() const { return selectMarker_; }
    int countUnsearchedFurniture() const override;
    int countSearchedFurniture() const override;
    int countUnfoundItems() const override;
    void examineAndSearch(RoomFurniture* furniture);
    void examineAllItems(RoomFurniture* furniture);
    void examineAllFurniture() override;
    void examineItem(RoomItem* item);
    void examineFurniture(RoomFurniture* furniture);
    void examineRoom() override;
    void refreshOpenFurniture() override;


    // ---- passages, safes, fire and quick search ----
    void examinePickedFurniture(engine::CCObject* pick, int mode) override;
    void examinePickedItem(engine::CCObject* pick) override;
    void markFurnitureForItems() override;
    void clearAbilitySelection() override { onAbilitySelected(nullptr); }
    bool isCurrentRoomAlarmed() const override;
    bool isCurrentAlarmOn() const override;
    int countLockedPassages(int kind) const override;
    void setPassagePickMode(int kind, int cost, bool switchTouches) override;
    void openPickedPassage(engine::CCObject* first, engine::CCObject* second) override;
    // Both rooms' links to each other become open passages.
    void openPassage(LogicalRoom* a, LogicalRoom* b);
    void setSafePickMode(int mode, int cost) override;
    bool canUnlockSafe() const override;
    int countLockedFurniture() const override;
    void setPassagePickUsed(bool used) override { passagePickUsed_ = used; }
    bool isPassagePickUsed() const { return passagePickUsed_; }
    bool hasClosedSecretPassage() const override;
    void openSecretPassage(int pictureHere, int pictureThere) override;
    void setRoomOnFire(int roomId, int value) override;
    void highlightPassages() override;
    void showQuickSearchTargets() override;
    void unhighlightPassages() override;
    bool arePassagesHighlighted() const { return passagesHighlighted_; }
    // The map marks of the room with that id behind a passage being picked, and of a quick-search target.
    static int passageMarkTag(int roomId) { return kPassageMarkTagBase + roomId; }
    static int quickTargetTag(int roomId) { return kQuickTargetTagBase + roomId; }
    void runToPickedRoom(engine::CCObject* pick) override;
    void finishPassagePick();

    // ---- the case-5 tutorial ----
    void updateTutorial() override;
    engine::CCRect2D getClockHighlightRect() const;
    // 1-based; an empty rectangle for an index without room.
    engine::CCRect2D getRoomRect(int index) const;
    engine::CCRect2D getIntuitionHighlightRect() const;
    void disableAllRoomTouches();
    void enableRoomTouch(int index);
    void disableRoomTouch(int index);
    // The tutorial's dimming with a window over the whole room view, or over one piece (0-based).
    void highlightRoomView();
    void highlightRoomViewPart(int part);
    engine::CCRect2D getFurnitureRect(int index) const;
    engine::CCRect2D getItemRect(int index) const;
    void showTutorialPointers(int step);
    void onTutorialFurnitureSearched(RoomFurniture* furniture);
    void onTutorialItemFound(RoomItem* item);
    // What a room-search step prepares and shows besides its note.
    void prepareTutorialStep(int stepId, TutorialPieces& pieces) override;
    bool isTutorialFlagOn() const { return tutorialFlag_; }

    // ---- alarms and the bomb ----
    void toggleAlarmPanel();
    void cutAlarmWire(bool good);
    void disableAlarm() override;
    void showAlarmResult(bool good);
    void showAlarmPenalty();
    void startPenaltyDrain();
    void drainPenalty(float dt);
    void closeAlarmResult();
    void resumeAlarmLoop();
    bool canCutBadWire() const override;
    void cutBadWire() override;
    bool hasHiddenAlarms() const override;
    void showAllAlarms() override;
    void setAutoSpotAlarms(bool flag) override { autoSpotAlarms_ = flag; }
    bool isAutoSpotAlarms() const { return autoSpotAlarms_; }
    void armBomb(RoomItemCell* cell);
    void showBombPanel();
    void pulseBomb();
    bool isAlarmPanelOpen() const { return alarmPanelOpen_; }
    AlarmRepresentationNode* getAlarmPanel() const { return alarmPanel_; }
    SamAnim::SamAnimNode* getAlarmAnimation() const { return alarmAnimation_; }
    SamAnim::SamAnimNode* getBombAnimation() const { return bombAnimation_; }
    float getDrained() const { return drained_; }
    float getDrainTarget() const { return drainTarget_; }
    bool doesPenaltyEndSearch() const { return penaltyEndsSearch_; }
    const std::string& getAlarmSection() const { return alarmSection_; }
    const std::string& getBombSection() const { return bombSection_; }

    // ---- abilities and the end ----
    // The pick mode of the selected ability: what the player taps next (an item cell to solve with, ...).
    static constexpr int kPassageMarkTagBase = 20000;
    static constexpr int kQuickTargetTagBase = 30000;
    static constexpr int kPickRoom = 2;
    static constexpr int kPickFurniture = 3;
    static constexpr int kPickItem = 4;
    static constexpr int kPickPassage = 9;
    static constexpr int kPickItemCell = 12;
    int getPickMode() const { return picking == 1 ? pickTargetKind : 0; }
    void pickRoomForAbility(LogicalRoom* room);
    void onFurniturePicked(RoomFurniture* furniture);
    void onItemPicked(RoomItem* item);
    void onItemCellPicked(RoomItemCell* cell);
    // Names the evidence: a right item solves the search; either way the verdict card shows.
    void solveWithItem(engine::CCObject* cell) override;
    void showFinalSolution(RoomItemCell* cell);
    // The exit popup's way out: the search ends unsolved, without achievements or a completion record.
    void endSearchWithoutSolution();
    // A newspaper case goes back to the office after its summary.
    void leaveToOffice();
    bool isSolved() const { return solved_; }
    // The end of the minigame is queued (once).
    bool isEndQueued() const { return endQueued_; }
    RoomFurniture* getPickedFurniture() const { return pickedFurniture_; }
    RoomItem* getPickedItem() const { return pickedItem_; }

    // ---- loot ----
    void checkRoom() override;
    void detectLoot(bool candy) override;
    bool hasUndetectedLoot() const override { return lootAvailable_ && !lootDetected_; }
    void refreshLootMarkers() override;
    void showLootMarker(LogicalRoom* room, bool candy);
    void collectSweets(engine::CCObject* cell, int amount) override;
    void collectCash(engine::CCObject* cell, int amount) override;
    void collectToken(engine::CCObject* cell, int amount) override;
    void collectTool(engine::CCObject* cell, int toolId) override;
    void changeItemToItem(engine::CCObject* cell, int itemId, bool keepHidden, bool mark) override;
    void onLootIconArrived(engine::CCNode* icon);
    void onLootParticleArrived(engine::CCNode* particle);
    void onToolIconArrived(engine::CCNode* icon);

    // ---- safe picking and the furniture switch the views ask ----
    int getSafePickMode() const { return safePickMode_; }
    int getSafePickCost() const { return safePickCost_; }
    void setSafePick(int mode, int cost)
    {
        safePickMode_ = mode;
        safePickCost_ = cost;
    }
    // A safe was picked: passage and safe picking end.
    void endSafePick();
    bool isFurnitureTouchOn() const { return furnitureTouchOn_; }
    void setFurnitureTouchOn(bool on) { furnitureTouchOn_ = on; }
    bool isMaleDetective() const;
    int getVoiceCounter() const { return voiceCounter_; }
    bool isLootDetected() const { return lootDetected_; }

    // ---- state the views, actions and tests read ----
    ProgressRadial* getPendingTimer() const { return pendingTimer_; }
    LogicalRoom* getPendingRoom() const { return pendingRoom_; }
    int getPendingCost() const { return pendingCost_; }
    bool isInputEnabled() const { return inputEnabled_; }
    bool isSearchReady() const { return searchReady_; }
    bool wasMoreTimeOffered() const { return moreTimeOffered_; }
    bool isBlockingPopupOpen() const { return blockingPopupOpen_; }
    bool isLootAvailable() const { return lootAvailable_; }
    bool isExitButtonShown() const;
    engine::CCTMXTiledMap* getMap() const { return map_; }
    engine::CCSprite* getPlayerMarker() const { return playerMarker_; }
    ClockWidget* getClock() const { return clock_; }
    IntuitionBar* getIntuitionBar() const { return intuitionBar_; }
    NotepadRoomRepresentation* getNotepad() const { return notepad_; }
    RoomRepresentationNode* getRoomView() const { return roomView_; }
    engine::CCNode* getBoard() const { return board_; }
    void setMoveDiscount(int discount) override { moveDiscount_ = discount; }
    int getMoveDiscount() const { return moveDiscount_; }
    int getPassagePickKind() const { return passagePickKind_; }
    int getPassagePickCost() const { return passagePickCost_; }
    void setPassagePick(int kind, int cost)
    {
        passagePickKind_ = kind;
        passagePickCost_ = cost;
    }
    void setTimerBelongsToWire(bool flag) { timerBelongsToWire_ = flag; }

private:
    RoomScene(Case* caseRecord, bool fill);

    void createRoomMarkers(LogicalRoom* room);
    // Frames the rooms behind the current room's passages of one kind, each tagged from the base and its id.
    void markRoomsBehind(int kind, int tagBase, const engine::CCColorRGB8& colour);
    void removeRoomMarks(int tagBase);
    void showTutorialWindow(const engine::CCRect2D& window);
    // Gives a picked target to the selected ability; after its last pick the ability is used.
    void handOverPick(engine::CCObject* target);
    void markSolved();
    // A move through a passage completes a door pick: the door actions get both rooms, then the ability runs.
    void handOverPassage(LogicalRoom* room);
    void enableInputUnlessBlocked();
    void postFurnitureSearched();
    void postItemSearched();
    void showExitButton();
    // Makes the popup current above the top bar, with the scene's touch and input off.
    void openBlockingPopup(StandardOfficePopup* popup);
    // The cost of entering a room through an open passage.
    int openPassageCost(const LogicalRoom* room) const;
    void afterDelay(float seconds, engine::CCCallFuncCallback callback);
    // The cell of an item action, while its item still sits in the current room; null otherwise.
    RoomItemCell* liveCell(engine::CCObject* cell) const;
    // The icon of collected loot flies from the cell to the target; the case remembers the reward and the slot
    // becomes an empty found item.
    void flyLoot(RoomItemCell* cell, engine::CCSprite* icon, const engine::CCPoint2D& target,
                 engine::CCCallFuncNCallback arrived);
    void flyToken(int index, int count);
    void onTokenShown(engine::CCNode* token);
    void onTokenArrived(engine::CCNode* token);
    engine::CCPoint2D counterPosition(int counter) const;
    // Where a collected tool lands: its row in the tab bar's tools.
    engine::CCPoint2D toolListPoint(int toolId) const;

    engine::CCTMXTiledMap* map_ = nullptr;
    SamAnim::SamAnimNode* alarmAnimation_ = nullptr;
    SamAnim::SamAnimNode* bombAnimation_ = nullptr;
    std::vector<LogicalRoom*> rooms_;
    LogicalRoom* startRoom_ = nullptr;
    LogicalRoom* currentRoom_ = nullptr;
    RoomRepresentationNode* roomView_ = nullptr;
    engine::CCSprite* playerMarker_ = nullptr;
    engine::CCSprite* selectMarker_ = nullptr;
    IntuitionBar* intuitionBar_ = nullptr;
    NotepadRoomRepresentation* notepad_ = nullptr;
    ClockWidget* clock_ = nullptr;
    engine::CCNode* board_ = nullptr;
    engine::CCMenu* exitMenu_ = nullptr;
    ProgressRadial* pendingTimer_ = nullptr;
    engine::CCTouch* pendingTouch_ = nullptr;   // the finger holding the step; compared, never used
    int pendingCost_ = 0;
    LogicalRoom* pendingRoom_ = nullptr;
    LogicalRoom* previousRoom_ = nullptr;
    int intuitionBonus_ = 0;
    int moveDiscount_ = 0;
    int passagePickKind_ = 0;
    int passagePickCost_ = 0;
    bool searchBegun_ = false;
    bool inputEnabled_ = true;
    bool moreTimeOffered_ = false;
    bool searchReady_ = false;
    bool blockingPopupOpen_ = false;
    bool penaltyEndsSearch_ = false;
    bool timerBelongsToWire_ = false;
    bool lootAvailable_ = false;
    bool timeBought_ = false;
    int safePickMode_ = 0;
    int safePickCost_ = -1;
    bool furnitureTouchOn_ = true;
    int voiceCounter_ = 0;
    bool lootDetected_ = false;
    int tokensLanded_ = 0;
    bool solved_ = false;
    bool endQueued_ = false;
    RoomFurniture* pickedFurniture_ = nullptr;
    RoomItem* pickedItem_ = nullptr;
    std::deque<int> searchedFurnitureIds_;
    std::deque<int> foundItemIds_;
    bool passagePickUsed_ = false;
    bool passagesHighlighted_ = false;
    bool autoSpotAlarms_ = false;
    bool alarmPanelOpen_ = false;
    AlarmRepresentationNode* alarmPanel_ = nullptr;
    float drained_ = 0;
    float drainRate_ = 0;
    float drainTarget_ = 0;
    int drainCharged_ = 0;   // whole seconds already taken from the clock
    engine::CCLabelTTF* penaltyLabel_ = nullptr;
    engine::CCSprite* bombPicture_ = nullptr;
    bool bombCut_ = false;
    std::string alarmSection_;
    std::string bombSection_;
    void playAlarmSection(const std::string& section, bool loop);
    void playBombSection(const std::string& section, bool loop);
    bool tutorialFurnitureInRoom4_ = false;
    bool tutorialFurniture4_ = false;
    bool tutorialItem50_ = false;
    bool tutorialItemAfter408_ = false;
    bool tutorialFlag_ = false;
    // The search is ready once the tokens have landed; the tutorial walk starts then.
    void onSearchReady();
    // A tutorial room entry past the first three walking steps: told as usual, then the walk goes on.
    void afterTutorialRoomEntry();
    bool tutorialStepsWaitOnEntry() const;
    engine::CCRect2D furnitureRectOnScreen(int index) const;
};
