#include "game/minigames/suspects/SuspectCaseQuestionsTable.h"

#include "engine/extensions/CCModTableView.h"
#include "engine/render/CCSprite.h"
#include "game/foundation/DetLocalizedLabelTTF.h"
#include "game/minigames/suspects/SuspectRecord.h"
#include "game/ui/DetectiveTableCell.h"

using namespace engine;
using namespace engine::extension;

namespace {

constexpr int kLastSettledGroup = kSuspectFeatureHairColour;

struct GroupHeader {
    int group;
    const char* key;  // null: shares the header of the group before it
    int category;
};

// Hair's three groups share one header, and so do the four accessories.
constexpr GroupHeader kListOrder[] = {
    {kSuspectFeatureGender, "Q_TYPE_GENDER", 1},   {kSuspectFeatureHeight, "Q_TYPE_HEIGHT", 2},
    {kSuspectFeatureNose, "Q_TYPE_NOSE", 3},       {kSuspectFeatureMouth, "Q_TYPE_MOUTH", 4},
    {kSuspectFeatureHairLength, "Q_TYPE_HAIR", 5}, {kSuspectFeatureHairType, "Q_TYPE_HAIR", 5},
    {kSuspectFeatureHairColour, "Q_TYPE_HAIR", 5}, {kSuspectFeatureHat, "Q_TYPE_OTHER", 6},
    {kSuspectFeatureUpperFace, "Q_TYPE_OTHER", 6}, {kSuspectFeatureLowerFace, "Q_TYPE_OTHER", 6},
    {kSuspectFeatureMiddleFace, "Q_TYPE_OTHER", 6},
};

} // namespace

SuspectCaseQuestionsTable* SuspectCaseQuestionsTable::create(Case* caseRecord, const SuspectAnswerKeys* answerKeys,
                                                             const SuspectRecord* culprit, float width, float height)
{
    auto* table = new SuspectCaseQuestionsTable();
    if (!table->initWith(caseRecord, answerKeys, culprit, width, height)) {
        delete table;
        return nullptr;
    }
    table->autorelease();
    return table;
}

bool SuspectCaseQuestionsTable::initWith(Case* caseRecord, const SuspectAnswerKeys* answerKeys,
                                         const SuspectRecord* culprit, float width, float height)
{
    // Without a catalogue or a culprit there is nothing to ask about.
    if (!answerKeys || !culprit || !DetectiveTableNode::init())
        return false;
    width_ = width;
    height_ = height;
    case_ = caseRecord;
    answerKeys_ = answerKeys;
    buildQuestionList(culprit);
    for (size_t i = 0; i < rows_.size(); ++i)
        appendCellFlags();
    buildTable(CCSize2D(width, height));
    return true;
}

void SuspectCaseQuestionsTable::buildQuestionList(const SuspectRecord* culprit)
{
    rows_.clear();
    int lastCategory = 0;
    for (const GroupHeader& entry : kListOrder) {
        auto found = answerKeys_->find(entry.group);
        if (found == answerKeys_->end())
            continue;
        if (entry.category != lastCategory) {
            SuspectQuestionRow header;
            header.text = entry.key;
            header.header = true;
            header.category = entry.category;
            rows_.push_back(header);
            lastCategory = entry.category;
        }
        for (const auto& value : found->second) {
            SuspectQuestionRow row;
            row.text = value.second;
            row.group = entry.group;
            row.answer = culprit->features[static_cast<size_t>(entry.group)] == value.first;
            rows_.push_back(row);
        }
    }
}

int SuspectCaseQuestionsTable::countAnswered() const
{
    int count = 0;
    for (const SuspectQuestionRow& row : rows_)
        if (row.answered)
            ++count;
    return count;
}

void SuspectCaseQuestionsTable::markGroupAnswered(int group)
{
    if (group >= 0 && group <= kLastSettledGroup)
        for (SuspectQuestionRow& row : rows_)
            if (!row.header && row.group == group)
                row.answered = true;
    reloadTable();
}

void SuspectCaseQuestionsTable::reloadTable()
{
    if (reloadAllowed_)
        DetectiveTableNode::reloadTable();
}

CCSize2D SuspectCaseQuestionsTable::cellSize(CCModTableView*)
{
    return CCSize2D(width_, kRowHeight);
}

CCSize2D SuspectCaseQuestionsTable::cellSizeAt(CCModTableView* table, uint32_t)
{
    return cellSize(table);
}

uint32_t SuspectCaseQuestionsTable::numberOfCells(CCModTableView*)
{
    return static_cast<uint32_t>(rows_.size());
}

CCTableViewCell* SuspectCaseQuestionsTable::cellAtIndex(CCModTableView* table, uint32_t index)
{
    CCTableViewCell* cell = table->dequeueCell();
    if (cell) {
        cell->removeAllChildren(true);
    } else {
        cell = new DetectiveTableCell(width_, kRowHeight);
        cell->autorelease();
    }
    cell->setIndex(index);
    if (index >= rows_.size())
        return cell;
    const SuspectQuestionRow& row = rows_[index];

    CCSprite* background = CCSprite::createFromFrameName("list_element_001.png");
    background->setAnchorPoint(CCPoint2D(0, 0));
    background->setPosition(CCPoint2D(0, 0));
    const float backgroundWidth = background->getContentSize().width;
    if (backgroundWidth > 0)
        background->setScaleX(width_ / backgroundWidth);
    cell->addChild(background);

    DetLocalizedLabelTTF* label = nullptr;
    if (row.header) {
        label = DetLocalizedLabelTTF::createCentered(row.text.c_str(), "HelveticaNeue-Bold", 22);
        if (label) {
            label->setColor(CCColorRGB8(0, 0, 0));
            label->setAnchorPoint(CCPoint2D(0.5f, 0.5f));
            label->setPosition(CCPoint2D(backgroundWidth * background->getScaleX() * 0.5f, 30));
        }
    } else {
        label = DetLocalizedLabelTTF::createCentered(row.text.c_str(), "HelveticaNeue", 20);
        if (label) {
            label->setColor(CCColorRGB8(40, 40, 40));
            label->setAnchorPoint(CCPoint2D(0, 0.5f));
            label->setPosition(CCPoint2D(background->getPositionX() + 5, 30));
        }
    }
    if (label)
        cell->addChild(label, 0, kTagLabel);

    CCNode* holder = CCNode::create();
    holder->setAnchorPoint(CCPoint2D(1, 0.5f));
    holder->setPosition(CCPoint2D(width_, 30));
    cell->addChild(holder, 0, kTagHolder);
    if (!row.header && row.answered) {
        DetLocalizedLabelTTF* verdict =
            DetLocalizedLabelTTF::createCentered(row.answer ? "YES" : "NO", "HelveticaNeue-Bold", 22);
        if (verdict) {
            verdict->setColor(row.answer ? CCColorRGB8(84, 174, 40) : CCColorRGB8(166, 166, 166));
            verdict->setAnchorPoint(CCPoint2D(1, 0.5f));
            verdict->setPosition(CCPoint2D(-5, 0));
            holder->addChild(verdict);
        }
    }
    return cell;
}
