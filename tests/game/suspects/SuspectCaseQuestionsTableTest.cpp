// The question list built from a line-up's catalogue: headers, answer rows against the culprit, a YES settling
// its group, and the count of answered rows.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/extensions/CCModTableView.h"
#include "game/minigames/suspects/SuspectCaseQuestionsTable.h"
#include "game/minigames/suspects/SuspectRecord.h"
#include "tests/game/suspects/SuspectsFixture.h"

using namespace engine;

namespace {

class QuestionsTableTest : public suspects_test::SuspectsWidgetTest {
protected:
    static void SetUpTestSuite() { openSuite(320, 240); }

    // Suspects by their twelve feature values; the culprit is the first.
    void lineUp(const std::vector<std::array<int, 12>>& looks)
    {
        suspects.assign(looks.size(), SuspectRecord());
        for (size_t i = 0; i < looks.size(); ++i) {
            suspects[i].features = looks[i];
            catalogue.collectAnswerKeys(suspects[i]);
        }
        catalogue.dropUninformativeGroups();
    }
    SuspectCaseQuestionsTable* open()
    {
        auto* table = SuspectCaseQuestionsTable::create(nullptr, &catalogue.answerKeys, &suspects[0], 320, 240);
        EXPECT_NE(table, nullptr);
        if (table)
            scene->addChild(table);
        return table;
    }
    static std::vector<std::string> texts(const SuspectCaseQuestionsTable* table)
    {
        std::vector<std::string> out;
        for (const SuspectQuestionRow& row : table->getRows()) out.push_back(row.text);
        return out;
    }

    std::vector<SuspectRecord> suspects;
    SuspectAnswerCatalogue catalogue;
};

} // namespace

TEST_F(QuestionsTableTest, RowsFollowTheCatalogueUnderSharedHeaders)
{
    lineUp({{1, 1, 1, 2, 2, 1, 1, 3, 0, 0, 0, 2},
            {2, 2, 1, 2, 2, 3, 2, 5, 0, 0, 0, 0},
            {3, 1, 1, 2, 2, 1, 1, 3, 0, 0, 0, 0}});
    SuspectCaseQuestionsTable* table = open();
    ASSERT_NE(table, nullptr);
    // No race, no single-valued height/nose/mouth; one hair header for three groups; the scar alone under
    // "other".
    EXPECT_EQ(texts(table), (std::vector<std::string>{
                                "Q_TYPE_GENDER", "Q_MAN", "Q_WOMAN", "Q_TYPE_HAIR", "Q_HAIR_SHORT", "Q_HAIR_LONG",
                                "Q_HAIR_STRAIGHT", "Q_HAIR_CURLY", "Q_HAIR_BLOND", "Q_HAIR_BROWN", "Q_TYPE_OTHER",
                                "Q_FACEMIDDLE_FRECKLES"}));
    const auto& rows = table->getRows();
    EXPECT_TRUE(rows[0].header);
    EXPECT_EQ(rows[0].category, 1);
    EXPECT_EQ(rows[3].category, 5);
    EXPECT_EQ(rows[10].category, 6);
    EXPECT_TRUE(rows[1].answer);   // the culprit is a man
    EXPECT_FALSE(rows[2].answer);
    EXPECT_TRUE(rows[8].answer);   // blond
    EXPECT_EQ(rows[8].group, kSuspectFeatureHairColour);
    EXPECT_EQ(table->numberOfCells(nullptr), rows.size());

    // Nobody with an accessory: no "other" header.
    SuspectAnswerCatalogue plain;
    for (SuspectRecord& s : suspects) s.features[11] = 0;
    for (const SuspectRecord& s : suspects) plain.collectAnswerKeys(s);
    plain.dropUninformativeGroups();
    auto* bare = SuspectCaseQuestionsTable::create(nullptr, &plain.answerKeys, &suspects[0], 320, 240);
    ASSERT_NE(bare, nullptr);
    bare->retain();
    EXPECT_EQ(texts(bare).back(), "Q_HAIR_BROWN");
    bare->release();
    // Without a culprit there is no list.
    EXPECT_EQ(SuspectCaseQuestionsTable::create(nullptr, &plain.answerKeys, nullptr, 320, 240), nullptr);
}

TEST_F(QuestionsTableTest, AYesSettlesItsGroupButNotAnAccessory)
{
    lineUp({{1, 1, 1, 1, 1, 1, 1, 3, 2, 0, 0, 0},
            {1, 2, 1, 1, 1, 1, 1, 5, 1, 0, 0, 0},
            {1, 1, 1, 1, 1, 1, 1, 6, 0, 0, 0, 0}});
    SuspectCaseQuestionsTable* table = open();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->countAnswered(), 0);
    table->markGroupAnswered(kSuspectFeatureHairColour);
    EXPECT_EQ(table->countAnswered(), 3);  // blond YES, brown and grey NO
    table->markGroupAnswered(kSuspectFeatureHat);
    EXPECT_EQ(table->countAnswered(), 3);
    for (const SuspectQuestionRow& row : table->getRows())
        EXPECT_EQ(row.answered, row.group == kSuspectFeatureHairColour) << row.text;

    // The shown rows carry their verdict beside the label, open questions their price.
    table->getTable()->scrollToTop();
    for (uint32_t index : table->getTable()->getIndicesInUse()) {
        CCNode* cell = table->getTable()->findCell(index);
        ASSERT_NE(cell, nullptr);
        EXPECT_NE(cell->findChildByTag(SuspectCaseQuestionsTable::kTagLabel), nullptr);
        CCNode* holder = cell->findChildByTag(SuspectCaseQuestionsTable::kTagHolder);
        ASSERT_NE(holder, nullptr);
        const SuspectQuestionRow& row = table->getRows()[index];
        const bool priced = holder->findChildByTag(SuspectCaseQuestionsTable::kTagPrice) != nullptr;
        EXPECT_EQ(priced, !row.header && !row.answered) << row.text;
        EXPECT_EQ(holder->childCount() == 1 && !priced, row.answered) << row.text;
    }
}
