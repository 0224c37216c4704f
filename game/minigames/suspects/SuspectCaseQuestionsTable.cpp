/*
 * Builds a scrolling list of yes/no questions about the culprit from the answer catalogue, sells
 * them for a case resource and shows the bought answers in place. The row list is built once at
 * creation with the answers already worked out; later steps only mark rows as answered and reload
 * the table, which redraws cells from that list. A row gets answered by a paid tap, by settling a
 * whole group, or by a free reveal that scrolls to it first. Prices are computed on demand from a
 * base that grows with each purchase, less the discounts held by the running scene. A separate
 * one-line node shows how many questions the scene reports as affordable and pulses when that
 * number changes.
 */
#include "game/minigames/suspects/SuspectCaseQuestionsTable.h"

#include <cstdio>

#include "engine/core/CCActionEase.h"
#include "engine/core/CCActionInstant.h"
#include "engine/core/CCActionInterval.h"
#include "engine/core/CCActionProperty.h"
#include "engine/extensions/CCModTableView.h"
#include "engine/render/CCParticleSystemQuad.h"
#include "engine/render/CCShaderCache.h"
#include "engine/render/CCSprite.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/Case.h"
#include "game/foundation/DetLocalizedLabelTTF.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"
#include "game/foundation/StringDatabase.h"
#include "game/foundation/TunableValues.h"
#include "game/minigames/board/PuzzleDefinition.h"
#include "game/minigames/suspects/SuspectCaseScene.h"
#include "game/minigames/suspects/SuspectRecord.h"
#include "game/ui/DetectiveTableCell.h"
#include "game/ui/RVKLabelTTF.h"

using namespace engine;
using namespace engine::extension;

namespace {

// Upper bound for markGroupAnswered: groups numbered above this one are not settled by it.
constexpr int kLastSettledGroup = kSuspectFeatureHairColour;
constexpr int kPriceIconKind = 8;
constexpr int kSoundBought = 19;
constexpr uint8_t kGreyedOpacity = 200;

// A pulse of 1.4 and back, 0.1 s each way.
CCAction* makePulse()
{
    // Both scale targets are absolute, so a pulse ends at scale 1.0 even if it starts while an
    // earlier one is still running.
    return CCSequence::createFromPair(CCEaseSineIn::create(CCScaleTo::create(0.1f, 1.4f)),
                                      CCEaseSineOut::create(CCScaleTo::create(0.1f, 1.0f)));
}

// One entry of the display order. Entries of the same category must stay adjacent, because a
// header is added whenever the category differs from the last one shown. Hair entries repeat the
// same key so that whichever hair group comes first in the catalogue can supply the header text.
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

// Returns null when initialisation fails. Otherwise the table is autoreleased, so a caller that
// wants to keep it must add it to a parent or retain it.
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
    basePrice_ = TunableValues::questionsStart();
    case_ = caseRecord;
    answerKeys_ = answerKeys;
    // The rows and the width have to be set before buildTable, since the cell callbacks answer
    // from them.
    buildQuestionList(culprit);
    // One call per row, headers included, so that touch flags can be looked up by the row's own
    // index.
    for (size_t i = 0; i < rows_.size(); ++i)
        appendCellFlags();
    buildTable(CCSize2D(width, height));
    return true;
}

// Walks the fixed display order, not the catalogue's own order, and skips groups the catalogue
// lacks. A category whose groups are all missing therefore gets no header either.
void SuspectCaseQuestionsTable::buildQuestionList(const SuspectRecord* culprit)
{
    rows_.clear();
    // Zero matches no category in the list, so the first group found always opens with a header.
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
            // The answer is fixed here: yes when the culprit's value for this group equals the
            // catalogue value. With a culprit value of 2, the row for value 2 answers yes and the
            // rows for 0 and 1 answer no.
            row.answer = culprit->features[static_cast<size_t>(entry.group)] == value.first;
            rows_.push_back(row);
        }
    }
}

int SuspectCaseQuestionsTable::getQuestionPrice() const
{
    SuspectCaseScene* scene = SuspectCaseScene::running();
    if (!scene)
        return basePrice_;
    // The general discount alone cannot push the price below 1, but the next-question discount can
    // make it free. With base 10 and discounts 3 and 2 the price is 5; with base 5 and discounts 7
    // and 1 it is max(1, -2) - 1 = 0.
    return std::max(0, std::max(1, basePrice_ - scene->getAllQuestionsDiscount()) - scene->getNextQuestionDiscount());
}

int SuspectCaseQuestionsTable::countAnswered() const
{
    int count = 0;
    for (const SuspectQuestionRow& row : rows_)
        if (row.answered)
            ++count;
    return count;
}

// Settles a group without charging, raising the base price or posting a purchase event. A group
// outside the range changes no row, yet the table is still reloaded.
void SuspectCaseQuestionsTable::markGroupAnswered(int group)
{
    if (group >= 0 && group <= kLastSettledGroup)
        for (SuspectQuestionRow& row : rows_)
            if (!row.header && row.group == group)
                row.answered = true;
    reloadTable();
}

// While reloading is switched off, requests are dropped rather than queued. Changes to the rows
// stay in place and show up at the next reload that is let through.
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

// Cells are recycled, so a reused one is emptied and rebuilt from its row. Nothing about a
// question may be kept in the cell itself; the row holds the state.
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
    // An index past the end gives a blank cell. Having no label, it also fails the label check in
    // cellTouched.
    if (index >= rows_.size())
        return cell;
    const SuspectQuestionRow& row = rows_[index];

    CCSprite* background = CCSprite::createFromFrameName("list_element_001.png");
    background->setAnchorPoint(CCPoint2D(0, 0));
    background->setPosition(CCPoint2D(0, 0));
    // The image is stretched sideways to the table width; the guard avoids dividing by zero for an
    // image without width.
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

    // The holder sits on the right edge of the row, so its children use negative x to extend
    // leftwards. It is added to header rows too, but stays empty there.
    CCNode* holder = CCNode::create();
    holder->setAnchorPoint(CCPoint2D(1, 0.5f));
    holder->setPosition(CCPoint2D(width_, 30));
    cell->addChild(holder, 0, kTagHolder);
    // An answered row shows its verdict in place of the price, so it has no price child for
    // pulsePrices to find.
    if (!row.header && row.answered) {
        DetLocalizedLabelTTF* verdict =
            DetLocalizedLabelTTF::createCentered(row.answer ? "YES" : "NO", "HelveticaNeue-Bold", 22);
        if (verdict) {
            verdict->setColor(row.answer ? CCColorRGB8(84, 174, 40) : CCColorRGB8(166, 166, 166));
            verdict->setAnchorPoint(CCPoint2D(1, 0.5f));
            verdict->setPosition(CCPoint2D(-5, 0));
            holder->addChild(verdict);
        }
    } else if (!row.header) {
        addPrice(holder);
    }
    return cell;
}

void SuspectCaseQuestionsTable::addPrice(CCNode* holder)
{
    const int price = getQuestionPrice();
    // Having exactly the price is enough, matching the test in cellTouched. Without a case the
    // price is always grey.
    const bool greyed = !case_ || case_->getResource(kQuestionResource) < price;
    CCGLProgram* grey = greyed ? CCShaderCache::instance()->getProgram(kShaderGrey) : nullptr;

    // The icon of the case's question tokens; without a definition of that kind the price stands alone.
    float iconX = -5.0f;
    float iconWidth = 0.0f;
    const PuzzleDefinition* definition = case_ ? case_->findPuzzleDefinition(kPriceIconKind) : nullptr;
    if (definition && !definition->imageName.empty()) {
        std::string frame = definition->imageName;
        // The suffix goes before the first dot, so "token.png" becomes "token_medium.png"; a name
        // without a dot gets it at the end.
        const size_t dot = frame.find('.');
        frame.insert(dot == std::string::npos ? frame.size() : dot, "_medium");
        CCSprite* icon = CCSprite::createFromFrameName(frame);
        icon->setAnchorPoint(CCPoint2D(1, 0.5f));
        icon->setPosition(CCPoint2D(iconX, 0));
        if (greyed) {
            icon->setOpacity(kGreyedOpacity);
            if (grey)
                icon->setShaderProgram(grey);
        }
        holder->addChild(icon);
        iconWidth = icon->getContentSize().width;
    }
    char text[24];
    std::snprintf(text, sizeof text, "%ix", price);
    RVKLabelTTF* label = RVKLabelTTF::createCentered(text, "HelveticaNeue", 22);
    if (!label)
        return;
    label->setAnchorPoint(CCPoint2D(0.5f, 0.5f));
    label->setColor(CCColorRGB8(173, 148, 94));
    // The label is anchored at its centre, hence half its width. With a 30 wide icon and a 40 wide
    // label, x is -5 - 20 - 30 - 5 = -60: the label spans -80 to -40 and the icon -35 to -5,
    // leaving a gap of 5. Without an icon the label ends at -10.
    label->setPosition(CCPoint2D(iconX - label->getContentSize().width * 0.5f - iconWidth - 5.0f, 0));
    if (grey)
        label->setShaderProgram(grey);
    holder->addChild(label, 0, kTagPrice);
}

// Buys the tapped question. Headers, answered rows, rows flagged untouchable and prices above the
// current balance are all ignored without any feedback.
void SuspectCaseQuestionsTable::cellTouched(CCModTableView*, CCTableViewCell* cell, const CCPoint2D&)
{
    if (!cell || !case_)
        return;
    const int index = static_cast<int>(cell->getIndex());
    if (index < 0 || static_cast<size_t>(index) >= rows_.size())
        return;
    SuspectQuestionRow& row = rows_[static_cast<size_t>(index)];
    if (!isCellTouchable(index) || row.answered || row.header || !cell->findChildByTag(kTagLabel))
        return;
    const int have = case_->getResource(kQuestionResource);
    // The price is read once, before the base rises and the discount is cleared, so the amount
    // checked is the amount charged. With 10 in hand and a price of 2, 8 remain.
    const int price = getQuestionPrice();
    if (have < price)
        return;
    MinigameScene::playVerdictVoice(row.answer);
    case_->setResource(kQuestionResource, have - price);
    row.answered = true;
    // The increase applies to the questions still open, which show it after the reload below.
    basePrice_ += TunableValues::questionsPerPhoto();
    AudioManager::getInstance()->playEffect(kSoundBought);
    // The next-question discount covers a single purchase. It is cleared before the reload so that
    // the redrawn prices no longer include it.
    if (SuspectCaseScene* scene = SuspectCaseScene::running())
        scene->setNextQuestionDiscount(0);
    MinigameEventBus::post(new MinigameEventSuspectQuestionBought(
        new SuspectQuestionData(row.text, row.header ? -1 : row.group, row.answer)));
    reloadTable();
}

// Answers a row for free after scrolling to it. The index counts header rows as well, and an index
// out of range does nothing. Only one reveal can be pending, because revealedRow_ holds a single
// row until the delayed callback runs.
void SuspectCaseQuestionsTable::revealRow(int row)
{
    if (row < 0 || static_cast<size_t>(row) >= rows_.size())
        return;
    scrollToCell(row, 0.0f);
    revealedRow_ = row;
    // The short delay puts the answer after the scroll, so the verdict and the particles appear
    // once the row is in view.
    startAction(CCSequence::createFromPair(
        CCDelayTime::create(0.1f),
        CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&SuspectCaseQuestionsTable::onRowRevealed))));
}

// Second half of revealRow. It leaves the balance, the base price and the discounts alone and
// posts no purchase event.
void SuspectCaseQuestionsTable::onRowRevealed()
{
    if (revealedRow_ < 0 || static_cast<size_t>(revealedRow_) >= rows_.size())
        return;
    SuspectQuestionRow& row = rows_[static_cast<size_t>(revealedRow_)];
    row.answered = true;
    MinigameScene::playVerdictVoice(row.answer);
    if (CCParticleSystemQuad* particle = CCParticleSystemQuad::create("Particles/city_particle.plist")) {
        const CCRect2D rect = cellRect(revealedRow_);
        // Places the burst near the right end of the row, where the verdict is drawn. For a rect
        // at x 10 and 200 wide, x is 190.
        particle->setPosition(CCPoint2D(rect.origin.x + 0.9f * rect.size.width,
                                        rect.origin.y - 0.9f * rect.size.height));
        // The particles go to the table's parent rather than the cell, since the reload below
        // empties cells for reuse.
        if (getParent())
            getParent()->addChild(particle, 100);
    }
    revealedRow_ = -1;
    reloadTable();
}

// Pulses the prices of rows that currently have a cell. Headers and answered rows carry no price
// child and are passed over.
void SuspectCaseQuestionsTable::pulsePrices()
{
    if (!table_)
        return;
    for (uint32_t i = 0; i < rows_.size(); ++i) {
        CCTableViewCell* cell = table_->findCell(i);
        CCNode* holder = cell ? cell->findChildByTag(kTagHolder) : nullptr;
        if (CCNode* price = holder ? holder->findChildByTag(kTagPrice) : nullptr)
            price->startAction(makePulse());
    }
}

// ------------------------------------------------------------------------------- the remaining-questions line

SuspectCaseQuestionsRemaining* SuspectCaseQuestionsRemaining::create(float width)
{
    auto* line = new SuspectCaseQuestionsRemaining();
    return finishCreate(line, line->initWithWidth(width));
}

bool SuspectCaseQuestionsRemaining::initWithWidth(float width)
{
    if (!CCNode::init())
        return false;
    width_ = width;
    setContentSize(CCSize2D(width, SuspectCaseQuestionsTable::kRowHeight));
    CCSprite* background = CCSprite::createFromFrameName("list_element_001.png");
    background->setAnchorPoint(CCPoint2D(0, 0));
    background->setPosition(CCPoint2D(0, 0));
    if (background->getContentSize().width > 0)
        background->setScaleX(width / background->getContentSize().width);
    addChild(background);
    const std::string caption = StringDatabase::getInstance()->getText("Q_LEFT") + ":";
    caption_ = RVKLabelTTF::createCentered(caption.c_str(), "AmericanTypewriter", 24);
    // The leading space is the gap between caption and number; refresh keeps it when it replaces
    // this starting text.
    count_ = RVKLabelTTF::createCentered(" 1", "AmericanTypewriter", 24);
    if (!caption_ || !count_)
        return false;
    caption_->setAnchorPoint(CCPoint2D(1, 0.5f));
    caption_->setColor(CCColorRGB8(0, 0, 0));
    count_->setAnchorPoint(CCPoint2D(0, 0.5f));
    count_->setColor(CCColorRGB8(0, 0, 0));
    addChild(caption_);
    addChild(count_);
    centre();
    return true;
}

// Centres caption and count as one block by finding the x where they meet. With width 400, caption
// 100 and count 20, that is 200 + 60 - 20 = 240: the caption spans 140 to 240 and the count 240 to
// 260, centred on 200.
void SuspectCaseQuestionsRemaining::centre()
{
    const float captionWidth = caption_->getContentSize().width;
    const float countWidth = count_->getContentSize().width;
    const float right = width_ * 0.5f + (captionWidth + countWidth) * 0.5f - countWidth;
    caption_->setPosition(CCPoint2D(right, 30));
    count_->setPosition(CCPoint2D(right, 30));
}

// Can be called repeatedly: an unchanged number returns early, so the line pulses only on a real
// change. Without a running scene the old text stays.
void SuspectCaseQuestionsRemaining::refresh()
{
    SuspectCaseScene* scene = SuspectCaseScene::running();
    if (!scene)
        return;
    const int count = scene->countAffordableQuestions();
    if (count == shown_)
        return;
    char text[24];
    std::snprintf(text, sizeof text, " %i", count);
    count_->setString(text);
    // A new number can change the label's width, for example from 9 to 10, so the pair has to be
    // centred again after the text is set.
    centre();
    shown_ = count;
    pulse();
}

void SuspectCaseQuestionsRemaining::pulse()
{
    if (count_)
        count_->startAction(makePulse());
}
