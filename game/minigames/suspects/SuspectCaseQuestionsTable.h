// The line-up's question list: under category headers one row per answer some suspect has. A tap buys the
// question when the case's resource 8 covers its price; the row then shows YES or NO. Prices rise with every
// purchase. Above the list, the remaining-questions line counts what can still be bought.
#pragma once
#include <climits>
#include <string>
#include <vector>

#include "engine/core/CCNode.h"
#include "game/foundation/EventData.h"
#include "game/minigames/suspects/SuspectDefinitions.h"
#include "game/ui/DetectiveTableNode.h"

class Case;
class RVKLabelTTF;
struct SuspectRecord;

// Payload of "Suspect Question Bought": the answer key (the text the conditions compare), its group (-1 for a
// header) as the first detail and the answer (1 YES, 0 NO) as the second.
class SuspectQuestionData : public SpecialEventData<std::string> {
public:
    SuspectQuestionData(const std::string& key, int group, bool answer)
        : SpecialEventData<std::string>(key, group, answer ? 1 : 0)
    {
    }
    const std::string& getKey() const { return getValue(); }
    int getGroup() const { return getFirstParameter(); }
    bool getAnswer() const { return getSecondParameter() != 0; }
};

struct SuspectQuestionRow {
    std::string text;  // answer key, or the category key of a header
    bool answered = false;
    bool header = false;
    bool answer = false;  // the culprit has this row's value
    int category = 0;     // headers: 1 gender, 2 height, 3 nose, 4 mouth, 5 hair, 6 other
    int group = 0;        // answer rows: 1 to 11
};

class SuspectCaseQuestionsTable : public DetectiveTableNode {
public:
    static constexpr float kRowHeight = 60.0f;
    static constexpr int kTagLabel = 123;
    static constexpr int kTagHolder = 6049;
    static constexpr int kTagPrice = 45556;
    static constexpr int kQuestionResource = 8;

    static SuspectCaseQuestionsTable* create(Case* caseRecord, const SuspectAnswerKeys* answerKeys,
                                             const SuspectRecord* culprit, float width, float height);

    // The price of the next question: the base less both discounts of a running line-up, at least 1 before the
    // next-question discount and never below 0.
    int getQuestionPrice() const;
    int getBasePrice() const { return basePrice_; }
    int countAnswered() const;
    // A YES in groups 1 to 7 settles every row of the group; the accessories' rows stand alone.
    void markGroupAnswered(int group);
    void reloadTable() override;
    // A free answer: the row scrolls into view and is answered 0.1 s later, without payment or event.
    void revealRow(int row);
    void pulsePrices();
    const std::vector<SuspectQuestionRow>& getRows() const { return rows_; }

    engine::CCSize2D cellSize(engine::extension::CCModTableView* table) override;
    engine::CCSize2D cellSizeAt(engine::extension::CCModTableView* table, uint32_t index) override;
    engine::extension::CCTableViewCell* cellAtIndex(engine::extension::CCModTableView* table, uint32_t index) override;
    uint32_t numberOfCells(engine::extension::CCModTableView* table) override;
    void cellTouched(engine::extension::CCModTableView* table, engine::extension::CCTableViewCell* cell,
                     const engine::CCPoint2D& point) override;
    void didScroll(engine::extension::CCScrollView*) override {}
    void didZoom(engine::extension::CCScrollView*) override {}

private:
    SuspectCaseQuestionsTable() : DetectiveTableNode(true) {}
    bool initWith(Case* caseRecord, const SuspectAnswerKeys* answerKeys, const SuspectRecord* culprit, float width,
                  float height);
    void buildQuestionList(const SuspectRecord* culprit);
    void addPrice(engine::CCNode* holder);
    void onRowRevealed();

    int basePrice_ = 0;
    int revealedRow_ = -1;
    const SuspectAnswerKeys* answerKeys_ = nullptr;
    std::vector<SuspectQuestionRow> rows_;
    Case* case_ = nullptr;
    float width_ = 0.0f;
    float height_ = 0.0f;
    bool reloadAllowed_ = true;
};

// "Questions left: n" over the list.
class SuspectCaseQuestionsRemaining : public engine::CCNode {
public:
    static SuspectCaseQuestionsRemaining* create(float width);
    // Shows the line-up's count when it changed, with a pulse.
    void refresh();
    void pulse();
    int getShownCount() const { return shown_; }

private:
    bool initWithWidth(float width);
    void centre();

    float width_ = 0.0f;
    int shown_ = INT_MIN;
    RVKLabelTTF* caption_ = nullptr;
    RVKLabelTTF* count_ = nullptr;
};
