// The suspect line-up (minigame type 2): the questions about the culprit's looks in the tab bar's questions tab,
// the suspects' photo cards in the play area right of it. The player buys questions, flips cards to reject suspects, uses the line-up's
// tools and accuses one suspect with the solve tool; the accusation is right exactly when the accused is the
// culprit the workbook flags. Case 217 ends its line-up with the boss fight.
#pragma once
#include <string>
#include <vector>

#include "engine/core/CCGeometry.h"
#include "engine/core/CCObject.h"
#include "game/frontend/TutorialPresentation.h"
#include "game/minigames/suspects/SuspectDefinitions.h"
#include "game/ui/MinigameScene.h"

class SuspectCasePhotoTable;
class SuspectCaseQuestionsRemaining;
class SuspectCaseQuestionsTable;
struct SuspectPhotoHelpStructure;
struct SuspectRecord;

// A picked photo as an ability's target: the picks of an action hold engine objects.
class SuspectPhotoTarget : public engine::CCObject {
public:
    static SuspectPhotoTarget* create(SuspectPhotoHelpStructure* photo);
    SuspectPhotoHelpStructure* getPhoto() const { return photo_; }

private:
    explicit SuspectPhotoTarget(SuspectPhotoHelpStructure* photo) : photo_(photo) {}
    SuspectPhotoHelpStructure* photo_;
};

class SuspectCaseScene : public MinigameScene, public TutorialScreen {
public:
    static constexpr int kTutorialCase = 3;
    static constexpr int kBossCase = 217;
    static constexpr int kQuestionResource = 8;
    static constexpr int kTargetGuiltCheck = 8;
    static constexpr int kTargetAccusation = 12;
    static constexpr int kCandyAbility = 58;
    static constexpr int kFinalAbility = 34;
    static constexpr int kQuestionsCategory = 2;
    // Case 5 comes back solved with the tab bar's cover raised.
    static constexpr int kRaisedCoverCase = 5;

    // Null when the case has no line-up or the line-up no culprit: there is nothing to play.
    static SuspectCaseScene* create(Case* caseRecord, bool fillFlag);
    // The running minigame when it is a line-up.
    static SuspectCaseScene* running();
    ~SuspectCaseScene() override;

    // ---- the minigame's slots ----
    void onEnterTransitionDone() override;
    bool touchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    bool handleEvent(MinigameEvent* event) override;
    void registerEvents() override;
    void cancelAbilitySelection() override;
    void onSolved() override;
    void updateTutorial() override;
    void disableInput() override;
    void enableInput() override;
    void afterNewspaperSummary() override { leaveToOffice(); }
    void onSuccess() override;
    void onFail() override;
    void evaluateEnd() override;
    void onAbilitySelected(Ability* ability) override;
    void showDialogSection(const std::string& section, int index) override;
    void onDialogClosed() override;
    // The remaining-questions line follows the HUD's refreshes.
    void refreshGui() override;
    void leaveToOffice();

    // ---- the accusation ----
    void onPhotoPicked(SuspectPhotoHelpStructure* photo);
    void solveWithPhoto(SuspectPhotoHelpStructure* photo);
    SuspectPhotoHelpStructure* getAccusedPhoto() const { return accusedPhoto_; }

    // ---- the tools' operations ----
    int countNotRejected(bool excludeCulprit) const;
    int countRemainingSuspects() const;
    bool isCulpritAmongRemaining() const;
    void hideInnocents(int count);
    void startGuiltyCheck();
    void rejectAllOthers(SuspectPhotoHelpStructure* photo);
    void flipPhoto(SuspectPhotoHelpStructure* photo, bool reward);
    int countTestableQuestions(int category, bool onlyNo) const;
    void testHintCategory(int category, bool onlyNo);
    bool canDiscountNextQuestion(int amount) const;
    void setPendingQuestionDiscount(int amount) { pendingQuestionDiscount_ = amount; }
    void applyNextQuestionDiscount();
    void setAllQuestionsDiscount(int amount) { allQuestionsDiscount_ = amount; }
    // How many questions resource 8 still pays for, prices rising as they are bought; -1 without a list.
    int countAffordableQuestions() const;

    // ---- tutorial hooks (each does nothing without the object it forwards to) ----
    engine::CCRect2D getQuestionRowRect(int row);
    void setQuestionsTouchable(bool flag);
    void setQuestionTouchable(int row, bool flag);
    void scrollQuestionsTo(int row, float duration);
    void setPhotosFlippable(bool flag);
    void setPhotoFlippable(int index, bool flag);
    void setPhotosSelectable(bool flag);
    void setPhotoScrollEnabled(bool flag);
    void setSkillsSwipeDetection(bool flag);
    void openSkillsTab();
    void placeTutorialCandy();
    void shakeCandyPhotoNow();
    // Case 3's dimming layer with windows over the step's question row and photos.
    void showTutorialHighlight(int step);
    // Steps 205, 210 and 216 only: their highlight after the delay.
    void scheduleTutorialHighlight(int step, float delay);
    // Rows 201 to 217: what the line-up lets the player touch during the step, and its window and hand.
    void prepareTutorialStep(int stepId, TutorialPieces& pieces) override;

    // ---- state ----
    bool isCulpritMarked() const { return culpritMarked_; }
    int getAllQuestionsDiscount() const { return allQuestionsDiscount_; }
    int getNextQuestionDiscount() const { return nextQuestionDiscount_; }
    void setNextQuestionDiscount(int amount) { nextQuestionDiscount_ = amount; }
    int getPendingQuestionDiscount() const { return pendingQuestionDiscount_; }
    const SuspectAnswerCatalogue& getCatalogue() const { return catalogue_; }
    SuspectRecord* getCulprit() const { return culprit_; }
    SuspectCasePhotoTable* getPhotoTable() const { return photoTable_; }
    SuspectCaseQuestionsTable* getQuestionsTable() const { return questionsTable_; }
    SuspectCaseQuestionsRemaining* getRemainingLine() const { return remaining_; }
    bool isTutorialRecheckPending() const { return tutorialRecheckPending_; }
    bool isArmed() const { return picking != 0; }
    int getPickTargetKind() const { return pickTargetKind; }

private:
    SuspectCaseScene(Case* caseRecord, bool fillFlag);
    using MinigameScene::init;
    bool initWithCase(Case* caseRecord);
    void recordAnswer(const std::string& key, int group, bool yes);
    void onPhotoFlipped();
    void selectQuestionsTab();
    void playCoverFlip();
    void revealFreeAnswer();
    void activateNextQuestionDiscount();
    bool showTutorialStep(int step);
    bool runCaseThreeTutorial();
    void runCandyTutorial();
    void runScheduledHighlight();
    void highlightQuestionRow(int row);
    // Rows of the category's section, as the free answer and its test see them.
    std::vector<int> testableRows(int category, bool onlyNo) const;

    bool culpritMarked_ = false;
    int pendingQuestionDiscount_ = 0;
    int allQuestionsDiscount_ = 0;
    int nextQuestionDiscount_ = 0;
    SuspectAnswerCatalogue catalogue_;
    SuspectRecord* culprit_ = nullptr;
    SuspectCaseQuestionsTable* questionsTable_ = nullptr;
    SuspectCaseQuestionsRemaining* remaining_ = nullptr;
    SuspectCasePhotoTable* photoTable_ = nullptr;
    SuspectPhotoHelpStructure* accusedPhoto_ = nullptr;
    // Where the accused card goes back after the verdict; held while the verdict shows.
    engine::CCNode* accusedCardParent_ = nullptr;
    bool tutorialRecheckPending_ = false;
    int dialogIndex_ = 0;      // index of the section last opened (1 start, 2 end)
    int freeAnswerRow_ = -1;   // the row a free answer reveals once the tab is shown
    int scheduledHighlight_ = 0;
};
