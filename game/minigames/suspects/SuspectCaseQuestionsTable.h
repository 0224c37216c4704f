// The line-up's question list: under category headers one row per answer some suspect has; an answered row
// shows YES or NO. Buying and prices come with the list's full form.
#pragma once
#include <string>
#include <vector>

#include "game/minigames/suspects/SuspectDefinitions.h"
#include "game/ui/DetectiveTableNode.h"

class Case;
struct SuspectRecord;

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

    static SuspectCaseQuestionsTable* create(Case* caseRecord, const SuspectAnswerKeys* answerKeys,
                                             const SuspectRecord* culprit, float width, float height);

    int countAnswered() const;
    // A YES in groups 1 to 7 settles every row of the group; the accessories' rows stand alone.
    void markGroupAnswered(int group);
    void reloadTable() override;
    const std::vector<SuspectQuestionRow>& getRows() const { return rows_; }

    engine::CCSize2D cellSize(engine::extension::CCModTableView* table) override;
    engine::CCSize2D cellSizeAt(engine::extension::CCModTableView* table, uint32_t index) override;
    engine::extension::CCTableViewCell* cellAtIndex(engine::extension::CCModTableView* table, uint32_t index) override;
    uint32_t numberOfCells(engine::extension::CCModTableView* table) override;
    void cellTouched(engine::extension::CCModTableView*, engine::extension::CCTableViewCell*,
                     const engine::CCPoint2D&) override {}
    void didScroll(engine::extension::CCScrollView*) override {}
    void didZoom(engine::extension::CCScrollView*) override {}

private:
    SuspectCaseQuestionsTable() : DetectiveTableNode(true) {}
    bool initWith(Case* caseRecord, const SuspectAnswerKeys* answerKeys, const SuspectRecord* culprit, float width,
                  float height);
    void buildQuestionList(const SuspectRecord* culprit);

    const SuspectAnswerKeys* answerKeys_ = nullptr;
    std::vector<SuspectQuestionRow> rows_;
    Case* case_ = nullptr;
    float width_ = 0.0f;
    float height_ = 0.0f;
    bool reloadAllowed_ = true;
};
