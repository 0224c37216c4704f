// One event class per id, each without fields; listeners decide by the id alone.
// Each class names its payload type (IEventData where the payload is null) and posts with its own label:
//   MinigameEventBus::post(new EventStartCase(new EventStartCase::Payload(someCase)));
#pragma once
#include "game/foundation/EventData.h"
#include "game/foundation/MinigameEventId.h"
#include "game/foundation/RequestSaveData.h"
#include "game/shop/PromoEnum.h"

#include <string>
#include <vector>

// Pointee types of the payloads; their owners' subsystems define them.
class Ability;
class AchievementDefinition;
struct AchievementIntIntStruct;
class BonusTaskBalloon;
class Case;
class CityBlock;
struct Hint;
class Puzzle;
struct SuspectPhotoHelpStructure;
class Task;
class TutorialNote;
// Payload classes specified with their posters.
class AlarmCutData;
// This class and its neighbours are payloads themselves, not pointees. Code that writes new
// X::Payload(...) for one of them must include its definition first, because an incomplete class
// can be neither built nor converted to IEventData*.
class CaseWithClothesOnData;
class PuzzleChainedData;
class PuzzleGatheredData;
class StreetEnemyLeftData;
class SuspectQuestionData;
class SwitchEnemiesData;

// Expands to one event class whose id is fixed by the type and handed to the base. The
// one-argument constructor uses the label given here; the two-argument one lets the poster supply
// another name while the id stays the same. Both take a plain IEventData*, so the compiler does
// not compare the argument with Payload: a changed payload type has to be changed at the posters
// and listeners as well. PayloadType must not contain a comma outside parentheses, which would
// split the macro arguments. The closing semicolon comes from the line that uses the macro.
#define MINIGAME_EVENT_CLASS(ClassName, Id, Label, PayloadType)                                    \
    class ClassName : public MinigameEvent {                                                       \
    public:                                                                                        \
        using Payload = PayloadType;                                                               \
        static constexpr MinigameEventId kId = Id;                                                 \
        static constexpr const char* kLabel = Label;                                               \
        explicit ClassName(IEventData* payload = nullptr) : MinigameEvent(Label, Id, payload) {}   \
        ClassName(const char* name, IEventData* payload) : MinigameEvent(name, Id, payload) {}     \
    }

// The payload wraps a bare pointer, so a listener that wants to keep the puzzle after handling the
// event must know by other means how long it lives.
MINIGAME_EVENT_CLASS(MinigameEventPuzzleSelected, kEventPuzzleSelected, "Puzzle Selected", EventData<Puzzle*>);
// Carries the whole group in one event. AchievementEventPuzzlesCollectedByFinger has the same
// payload type under its own id, so a listener interested in both must subscribe twice.
MINIGAME_EVENT_CLASS(MinigameEventPuzzlesCollected, kEventPuzzlesCollected, "Puzzles Collected", EventData<std::vector<Puzzle*>>);
MINIGAME_EVENT_CLASS(MinigameEventAbilityCancelled, kEventAbilityCancelled, "Ability Cancelled", EventData<Ability*>);
MINIGAME_EVENT_CLASS(MinigameEventAbilitySelected, kEventAbilitySelected, "Ability Selected", EventData<Ability*>);
// The label is empty, so an event built with the one-argument constructor has no readable name and
// can be told apart by its id alone. The same holds for MinigameEventFurnitureDelivered and
// MinigameEventSwitchEnemies.
MINIGAME_EVENT_CLASS(MinigameEventAbilityActivated, kEventAbilityActivated, "", EventData<Ability*>);
MINIGAME_EVENT_CLASS(MinigameEventAbilityWaiting, kEventAbilityWaiting, "Ability Waiting", EventData<Ability*>);
// Completion carries SpecialEventData, with two condition numbers beside the task, while failure
// below carries plain EventData. A handler shared by both ids must not read the condition numbers
// for a failed task.
MINIGAME_EVENT_CLASS(MinigameEventTaskCompleted, kEventTaskCompleted, "Task Completed", SpecialEventData<Task*>);
MINIGAME_EVENT_CLASS(MinigameEventTaskFailed, kEventTaskFailed, "Task Failed", EventData<Task*>);
// Save and load requests share one payload class, and the trace prints "save-document" for both.
// The direction is visible only from the id.
MINIGAME_EVENT_CLASS(MinigameEventRequestSave, kEventRequestSave, "Request Save", RequestSaveData);
MINIGAME_EVENT_CLASS(MinigameEventRequestLoad, kEventRequestLoad, "Request Load", RequestSaveData);
// The class says HintSelected but the id is kEventHintMenuSelected; search for the constant to
// find the subscriptions.
MINIGAME_EVENT_CLASS(MinigameEventHintSelected, kEventHintMenuSelected, "Hint menu selected", EventData<Hint*>);
// Of the three hint events only this one is declared with the two extra condition numbers.
MINIGAME_EVENT_CLASS(MinigameEventHintBought, kEventHintBought, "Hint bought", SpecialEventData<Hint*>);
MINIGAME_EVENT_CLASS(MinigameEventHintActivated, kEventHintActivated, "Hint activated", EventData<Hint*>);
MINIGAME_EVENT_CLASS(MinigameEventCityBlockSelected, kEventCityBlockSelected, "City Block Selected", EventData<CityBlock*>);
MINIGAME_EVENT_CLASS(MinigameEventSuspectQuestionBought, kEventSuspectQuestionBought, "Suspect Question Bought", SuspectQuestionData);
// IEventData as payload type means the event is posted without data, so getPayload() gives null
// and a handler must decide before it touches the payload.
MINIGAME_EVENT_CLASS(EventResumeGame, kEventGameResumed, "Game Resumed", IEventData);
MINIGAME_EVENT_CLASS(EventGoBack, kEventGoBack, "Go back", IEventData);
MINIGAME_EVENT_CLASS(EventBackToOffice, kEventBackToOffice, "Back To Office", IEventData);
MINIGAME_EVENT_CLASS(EventFinishCase, kEventFinishCase, "Finish Case", IEventData);
// Asks by a Case pointer. MinigameEventCaseStarted further down is a separate id whose payload is
// SpecialEventData<void*>, so one cast cannot serve both.
MINIGAME_EVENT_CLASS(EventStartCase, kEventStartCase, "Start Case", EventData<Case*>);
MINIGAME_EVENT_CLASS(EventNextMinigame, kEventNextMinigame, "Next Minigame", EventData<bool>);
MINIGAME_EVENT_CLASS(MinigameEventPhotoSelected, kEventSuspectPhotoSelected, "Suspect Photo Selected", EventData<SuspectPhotoHelpStructure*>);
// The payload is a single int; the trace shows it as, for example, "int=5".
MINIGAME_EVENT_CLASS(MinigameEventResourceChanged, kEventResourceChanged, "Resource Changed", EventData<int>);
MINIGAME_EVENT_CLASS(MinigameEventAbilityUsed, kEventAbilityUsed, "Ability Used", EventData<Ability*>);
// From here to MinigameEventPuzzlesMoveDone the payload type is the same: an untyped pointer plus
// two condition numbers. The pointer says nothing about what it points to, so a handler may cast
// it only if it knows what the poster of that id stored. The trace can print these pointers,
// unlike those with a typed pointee.
MINIGAME_EVENT_CLASS(MinigameEventRoomEntered, kEventRoomEntered, "Room Entered", SpecialEventData<void*>);
// The class name is singular and the constant plural, and the search and time events below
// likewise have "Rooms" only in the constant.
MINIGAME_EVENT_CLASS(MinigameEventRoomExited, kEventRoomsExited, "Rooms Exited", SpecialEventData<void*>);
MINIGAME_EVENT_CLASS(MinigameEventFurnitureSearched, kEventRoomsFurnitureSearched, "Rooms Furniture Searched", SpecialEventData<void*>);
MINIGAME_EVENT_CLASS(MinigameEventRoomItemSearched, kEventRoomsItemSearched, "Rooms Item Searched", SpecialEventData<void*>);
MINIGAME_EVENT_CLASS(MinigameEventTimePassed, kEventRoomsTimePassed, "Rooms Time Passed", SpecialEventData<void*>);
MINIGAME_EVENT_CLASS(MinigameEventCityIconDiscovered, kEventCityIconDiscovered, "City Icon Discovered", SpecialEventData<void*>);
MINIGAME_EVENT_CLASS(MinigameEventPuzzlesMoveDone, kEventPuzzlesMoveDone, "Puzzles Move Done", SpecialEventData<void*>);
// Class and constant use different words here, Summary and Reward; the id decides which
// subscribers get the event.
MINIGAME_EVENT_CLASS(MinigameEventSummaryPopupClosed, kEventRewardPopupClosed, "Reward Popup Closed", IEventData);
// The two furniture events and the two case results share the payload type SpecialEventData<int>,
// so a handler for several of them must check the id to know what the int refers to.
MINIGAME_EVENT_CLASS(MinigameEventFurnitureBought, kEventFurnitureBought, "Furniture Bought", SpecialEventData<int>);
MINIGAME_EVENT_CLASS(MinigameEventFurnitureDelivered, kEventFurnitureDelivered, "", SpecialEventData<int>);
MINIGAME_EVENT_CLASS(MinigameEventCaseSuccess, kEventCaseSuccess, "Case Success", SpecialEventData<int>);
MINIGAME_EVENT_CLASS(MinigameEventCaseFailed, kEventCaseFailed, "Case Failed", SpecialEventData<int>);
MINIGAME_EVENT_CLASS(EventNewProfile, kEventNewProfileCreated, "New Profile created", IEventData);
MINIGAME_EVENT_CLASS(MinigameEventStreetNodeEnemyLeft, kEventStreetEnemyLeftTheNode, "Street Enemy left the node", StreetEnemyLeftData);
MINIGAME_EVENT_CLASS(MinigameEventStreetEnemyPuzzleCollected, kEventStreetEnemyPuzzleWasCollected, "Street Enemy puzzle was collected", EventData<int>);
MINIGAME_EVENT_CLASS(EventNewspapersUnlocked, kEventNewspapersUnlocked, "Newspapers unlocked", IEventData);
MINIGAME_EVENT_CLASS(MinigameEventUpdateStoryBar, kEventUpdatingStoryBar, "Updating story bar", EventData<int>);
// The payload is a string, so handlers match on text; the trace prints it after "text=".
MINIGAME_EVENT_CLASS(MinigameEventDialogSectionFinished, kEventDialogSectionFinished, "Dialog section finished", EventData<std::string>);
// The plain and the forced request have the same payload type but separate ids. A listener that
// should react to both has to subscribe to each.
MINIGAME_EVENT_CLASS(MinigameEventSpawnAnEnemyPuzzle, kEventSpawningAnEnemyPuzzle, "Spawning an Enemy Puzzle", EventData<Task*>);
MINIGAME_EVENT_CLASS(MinigameEventForceSpawnAnEnemyPuzzle, kEventForceSpawningAnEnemyPuzzle, "ForceSpawning an Enemy Puzzle", EventData<Task*>);
MINIGAME_EVENT_CLASS(MinigameEventSwitchEnemies, kEventSwitchEnemies, "", SwitchEnemiesData);
MINIGAME_EVENT_CLASS(MinigameEventToolUnlocked, kEventToolUnlocked, "Tool unlocked", EventData<int>);
// Reports through an untyped pointer, not the Case* payload of EventStartCase; casting to
// EventData<Case*> would not match.
MINIGAME_EVENT_CLASS(MinigameEventCaseStarted, kEventCaseStarted, "Case started", SpecialEventData<void*>);
MINIGAME_EVENT_CLASS(MinigameLoadedEvent, kEventMinigameLoaded, "Minigame loaded", SpecialEventData<int>);
// Word order differs from the constant, kEventChainCollected. The chain itself is not in the
// event, as the payload is null.
MINIGAME_EVENT_CLASS(MinigameEventCollectChain, kEventChainCollected, "Chain collected", IEventData);
MINIGAME_EVENT_CLASS(MinigameEventCollectCancelled, kEventCollectCancelled, "Collect cancelled", IEventData);
MINIGAME_EVENT_CLASS(MinigameEventPuzzleChained, kEventPuzzleChained, "Puzzle chained", PuzzleChainedData);
MINIGAME_EVENT_CLASS(MinigameEventStoryBarCheck, kEventCheckTheStoryBar, "Check the story bar", IEventData);
MINIGAME_EVENT_CLASS(MinigameEventActivateThief, kEventActivateThief, "activate thief", IEventData);
MINIGAME_EVENT_CLASS(MinigameEventDeactivateThief, kEventDeactivateThief, "deactivate thief", IEventData);
// Easily confused with EventTutorialNoteClosed below, whose label differs by a single space. The
// ids differ, and so do the payloads: a TutorialNote pointer with condition numbers here, an int
// there.
MINIGAME_EVENT_CLASS(MinigameEventTutorialPopupClosed, kEventTutorialPopupClosed, "Tutorial Note Closed", SpecialEventData<TutorialNote*>);
MINIGAME_EVENT_CLASS(MinigameEventPhotoFlipped, kEventPhotoFlipped, "Photo flipped", EventData<bool>);
MINIGAME_EVENT_CLASS(MinigameEventAlarmCut, kEventAlarmCut, "Alarm Cut", AlarmCutData);
MINIGAME_EVENT_CLASS(MinigameEventRoomUnderAlarmTouched, kEventRoomUnderAlarmTouched, "Room Under Alarm Touched", IEventData);
MINIGAME_EVENT_CLASS(EventNewspaperMaxCountChanged, kEventNewspapersMaxCountChanged, "Newspapers max count changed", IEventData);
MINIGAME_EVENT_CLASS(EventHorizontalSwipe, kEventHorizontalSwipe, "HorizontalSwipe", EventData<bool>);
MINIGAME_EVENT_CLASS(EventTutorialNoteClosed, kEventTutorialNoteClosed, "Tutorial NoteClosed", EventData<int>);
MINIGAME_EVENT_CLASS(MinigameEventChainRewardPopupRemoved, kEventChainRewardPopupRemoved, "MinigameEventChainRewardPopupRemoved", IEventData);
MINIGAME_EVENT_CLASS(AchievementEventCaseFinished, kAchievementCaseFinished, "Achievement - Case Finished", EventData<int>);
MINIGAME_EVENT_CLASS(AchievementEventCaseMaxed, kAchievementCaseMaxed, "Achievement - Case Maxed", EventData<int>);
// Carries the Case pointer, while the finished and maxed events above carry an int and the solved
// event below carries nothing. The four cannot share one cast.
MINIGAME_EVENT_CLASS(AchievementEventCaseFailed, kAchievementCaseFailed, "Achievement - Case Failed", EventData<Case*>);
// PlayerProfile::onCaseSolved posts this before it raises its count of solved cases.
MINIGAME_EVENT_CLASS(AchievementEventCaseSolved, kAchievementCaseSolved, "Achievement - Case Solved", IEventData);
MINIGAME_EVENT_CLASS(AchievementEventCaseScoreImproved, kAchievementCaseScoreImproved, "Achievement - Case Score Improved", IEventData);
// Despite the leading k this is a class, one word away from the constant
// kAchievementChallangeFinished; mixing them up in code gives a type where a value is expected.
MINIGAME_EVENT_CLASS(kAchievementEventChallangeFinished, kAchievementChallangeFinished, "Achievement - Challange Finished", IEventData);
MINIGAME_EVENT_CLASS(AchievementEventAllChallangeInMinigame, kAchievementAllChallangeInMinigame, "Achievement -kAchievementAllChallangeInMinigame", EventData<int>);
// The three tool events carry different data: a struct pointer here, nothing for the next one, and
// an int for the one after that. Pick the cast by id.
MINIGAME_EVENT_CLASS(AchievementEventToolUsedOfTypeInMinigame, kAchievementToolUsedOfTypeInMinigame, "Achievement - Tool Used of type in minigame", EventData<AchievementIntIntStruct*>);
MINIGAME_EVENT_CLASS(AchievementEventToolUsed, kAchievementToolUsed, "Achievement - Tool Used", IEventData);
MINIGAME_EVENT_CLASS(AchievementEventToolUsedOfType, kAchievementToolUsedOfType, "Achievement - Tool Used of type", EventData<int>);
// The class says gathered, while the constant and the label say used.
// MinigameEventAddPuzzleToPuzzleFactory has the same payload type under its own id.
MINIGAME_EVENT_CLASS(AchievementEventResourceGathered, kAchievementResourceUsed, "Achievement - Resource Used", PuzzleGatheredData);
MINIGAME_EVENT_CLASS(AchievementEventPuzzlesCollectedByFinger, kAchievementPuzzlesCollectedByFinger, "Achievement - Puzzles Collected by Finger", EventData<std::vector<Puzzle*>>);
MINIGAME_EVENT_CLASS(AchievementEventSuspectSolved, kAchievementSuspectSolved, "Achievement - Suspect Solved", IEventData);
MINIGAME_EVENT_CLASS(AchievementEventCitySolved, kAchievementCitySolved, "Achievement - City Solved", IEventData);
MINIGAME_EVENT_CLASS(AchievementEventRoomsSolved, kAchievementRoomsSolved, "Achievement - Rooms Solved", IEventData);
MINIGAME_EVENT_CLASS(AchievementEventCityPlateSearched, kAchievementCityPlateSearched, "Achievement - City Plate Searched", IEventData);
// PlayerProfile::addSweets posts this with the amount added, and only when that amount is positive
// and the call is not quiet.
MINIGAME_EVENT_CLASS(AchievementEventSweetsFound, kAchievementSweetsFound, "Achievement - Sweets Found", EventData<int>);
MINIGAME_EVENT_CLASS(AchievementEventSlotTokenFound, kAchievementSlotsTokenFound, "Achievement - Slots Token Found", IEventData);
// The constant spells it Resolved where the class says Solved.
MINIGAME_EVENT_CLASS(AchievementEventRoomsSolvedWithTime, kAchievementRoomsResolvedWithTime, "Achievement - Rooms Resolved with time", EventData<int>);
MINIGAME_EVENT_CLASS(AchievementEventCitySolvedWithoutHint, kAchievementCitySolvedWithoutHint, "Achievement - City solved without hint", IEventData);
MINIGAME_EVENT_CLASS(AchievementEventSuspectsSolvedWithoutHint, kAchievementSuspectsSolvedWithoutHint, "Achievement - Suspects solved without hint", IEventData);
MINIGAME_EVENT_CLASS(AchievementEventSlotsStar, kAchievementSlotsStar, "Achievement -kAchievementSlotsStar", IEventData);
MINIGAME_EVENT_CLASS(AchievementEventSlotsLost, kAchievementSlotsMachineLost, "Achievement -kAchievementSlotsMachineLost", IEventData);
MINIGAME_EVENT_CLASS(AchievementEventSlotsWin, kAchievementSlotsMachineWin, "Achievement -kAchievementSlotsMachineWin", IEventData);
// PlayerProfile::setInt posts this and the sweets event below with the new total, not the change:
// going from 120 to 150 sends 150. A listener that adds up the payloads would count far too much.
MINIGAME_EVENT_CLASS(AchievementEventGatherMoney, kAchievementGatherMoney, "Achievement -kAchievementGatherMoney", EventData<int>);
MINIGAME_EVENT_CLASS(AchievementEventGatherSweets, kAchievementGatherSweets, "Achievement -kAchievementGatherSweets", EventData<int>);
MINIGAME_EVENT_CLASS(AchievementEventRoomsSolvedZeroIntuition, kAchievementRoomsSolvedZeroIntuition, "Achievement -kAchievementRoomsSolvedZeroIntuition", IEventData);
MINIGAME_EVENT_CLASS(AchievementEventContactCriminals, kAchievementContactCriminals, "Achievement -kAchievementContactCriminals", IEventData);
MINIGAME_EVENT_CLASS(AchievementEventContactPolice, kAchievementContactPolice, "Achievement -kAchievementContactPolice", IEventData);
MINIGAME_EVENT_CLASS(AchievementEventBuyFurniture, kAchievementBuyFurniture, "Achievement -kAchievementBuyFurniture", IEventData);
MINIGAME_EVENT_CLASS(AchievementEventBuyDecoration, kAchievementBuyDecoration, "Achievement -kAchievementBuyDecoration", IEventData);
MINIGAME_EVENT_CLASS(AchievementEventBuyDetectivePart, kAchievementBuyDetectivePart, "Achievement -kAchievementBuyDetectivePart", IEventData);
MINIGAME_EVENT_CLASS(AchievementEventChapterAsWoman, kAchievementChapterAsWoman, "Achievement -kAchievementChapterAsWoman", EventData<int>);
MINIGAME_EVENT_CLASS(AchievementEventChapterAsMan, kAchievementChapterAsMan, "Achievement -kAchievementChapterAsMan", EventData<int>);
// Names one achievement by pointer, as the popup event below does; a handler for both ids can
// share the cast.
MINIGAME_EVENT_CLASS(MinigameEventForceAchievementCheck, kEventForceAchievementCheck, "MinigameEventForceAchievementCheck", EventData<AchievementDefinition*>);
MINIGAME_EVENT_CLASS(MinigameEventQueueAchievementPopup, kEventQueueAchievementPopup, "MinigameEventQueueAchievementPopup", EventData<AchievementDefinition*>);
// The constant is kEventBonusUnlocked, without the word Case.
MINIGAME_EVENT_CLASS(EventBonusCaseUnlocked, kEventBonusUnlocked, "Bonus unlocked", EventData<int>);
MINIGAME_EVENT_CLASS(EventPosterUnlocked, kEventPosterUnlocked, "Poster unlocked", EventData<int>);
MINIGAME_EVENT_CLASS(MinigameEventShowConfirmAbandonCallback, kEventShowConfirmAbandon, "Show Confirm Abandon", IEventData);
MINIGAME_EVENT_CLASS(EventShowContinuePopup, kEventShowContinue, "Show Continue", IEventData);
MINIGAME_EVENT_CLASS(EventAbandonContinue, kEventAbandonContinue, "Abandon Continue", IEventData);
MINIGAME_EVENT_CLASS(EventStreetAnimationDone, kEventStreetAnimationDone, "kEventStreetAnimationDone", IEventData);
MINIGAME_EVENT_CLASS(EventBoingTutorialNote, kEventBoingTutorialNote, "Boing Tutorial Note", IEventData);
MINIGAME_EVENT_CLASS(MinigameEventGUICategoryChanged, kEventGUICategoryChanged, "MinigameEventGUICategoryChanged", IEventData);
MINIGAME_EVENT_CLASS(MinigameEventDialogueSkipped, kEventDialogueSkipped, "MinigameEventDialogueSkipped", IEventData);
MINIGAME_EVENT_CLASS(MinigameEventAddPuzzleToPuzzleFactory, kEventAddPuzzleToPuzzleFactory, "MinigameEventAddPuzzleToPuzzleFactory", PuzzleGatheredData);
MINIGAME_EVENT_CLASS(EventCustomizationCategoryCheck, kEventCustomizationCategoryCheck, "CustomizationCategoryCheck", IEventData);
// The class says show, while the constant and label say queue.
MINIGAME_EVENT_CLASS(MinigameEventShowMoreMovesPopup, kEventQueueMoreMovesPopup, "Queue more moves popup", IEventData);
MINIGAME_EVENT_CLASS(EventAdOpen, kEventAdOpen, "Ad Open", IEventData);
// Only the closing event carries an int; opening is posted without data.
MINIGAME_EVENT_CLASS(EventAdClose, kEventAdClosed, "Ad Closed", EventData<int>);
MINIGAME_EVENT_CLASS(MinigameEventBonusTaskBecameVisible, kEventBonusTaskBecameVisible, "Bonus task became visible", EventData<BonusTaskBalloon*>);
MINIGAME_EVENT_CLASS(AchievementMaxBonusAchieved, kAchievementMaxBonusAchieved, "Achievement -kAchievementMaxBonusAchieved", IEventData);
MINIGAME_EVENT_CLASS(MinigameEventBossFightAnswer, kEventBossFightAnswer, "boss fight answer", EventData<bool>);
MINIGAME_EVENT_CLASS(EventCaseCompletedWithClothesOn, kEventCaseCompletedWithClothesON, "Case Completed With Clothes ON", CaseWithClothesOnData);
// Handlers must cast to EventData<PromoEnum>. The trace prints the enum as "int=" and its number,
// but a cast to EventData<int> does not match.
MINIGAME_EVENT_CLASS(EventPromoInfo, kEventPromoEnum, "Promo enum", EventData<PromoEnum>);

#undef MINIGAME_EVENT_CLASS
