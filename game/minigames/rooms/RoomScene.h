// The room search minigame: a building plan cut into rooms, the detective in one of them, and a clock that
// pays every step. This part of the scene sets the search up from the case's tile map and clue rows, takes
// touches, moves the detective between rooms on held presses and keeps the time budget.
#pragma once
#include <deque>
#include <string>
#include <vector>

#include "engine/core/CCActionInstant.h"
#include "game/ui/MinigameScene.h"
#include "game/ui/ProgressRadial.h"

class Case;
class ClockWidget;
class IntuitionBar;
class LogicalRoom;
class NotepadRoomRepresentation;
class RoomFurniture;
class RoomItem;
class RoomRepresentationNode;
class StandardOfficePopup;

namespace engine {
class CCEvent;
class CCMenu;
class CCSprite;
class CCTMXTiledMap;
class CCTouch;
} // namespace engine

namespace SamAnim {
class SamAnimNode;
} // namespace SamAnim

class RoomScene : public MinigameScene, public IProgressBarListener {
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
    void changeTime(int delta, bool refresh, float duration);
    // The cheapest step the player can still take here; -1 when there is none.
    int cheapestStepCost() const;
    void refreshRoomMarkers();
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
    void showIntuition(int value);
    void beginSearch();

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
    void setMoveDiscount(int discount) { moveDiscount_ = discount; }
    void setPassagePick(int kind, int cost)
    {
        passagePickKind_ = kind;
        passagePickCost_ = cost;
    }
    void setTimerBelongsToWire(bool flag) { timerBelongsToWire_ = flag; }

private:
    RoomScene(Case* caseRecord, bool fill);

    void createRoomMarkers(LogicalRoom* room);
    void enableInputUnlessBlocked();
    void postFurnitureSearched();
    void postItemSearched();
    void showExitButton();
    // Makes the popup current above the top bar, with the scene's touch and input off.
    void openBlockingPopup(StandardOfficePopup* popup);
    // The cost of entering a room through an open passage.
    int openPassageCost(const LogicalRoom* room) const;
    void afterDelay(float seconds, engine::CCCallFuncCallback callback);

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
    std::deque<int> searchedFurnitureIds_;
    std::deque<int> foundItemIds_;
};
