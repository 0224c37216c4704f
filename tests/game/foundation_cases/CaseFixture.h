// Workbooks with the case file's worksheets, a current profile and a clean registry for every test.
#pragma once
#include "game/foundation/CaseDefinitions.h"
#include "game/foundation/DefinitionsWorkbook.h"
#include "game/foundation/GameResources.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEventListener.h"
#include "game/foundation/MinigameEvents.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/StringDatabase.h"
#include "game/foundation/TunableValues.h"
#include "tests/game/foundation/WorkbookFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace cases_test {

using foundation_test::SheetSpec;
using Row = std::vector<std::string>;

// A case_def row: every column up to 27 written, then the step pairs.
struct CaseRowSpec {
    int id = 0;
    int number = 1;
    int typeIndex = 2;
    // Several ids go into this one cell joined by semicolons, such as "4;150"; "-1" unlocks
    // nothing.
    std::string unlocks = "-1";
    int newspapers = 0;
    int reward = 100;
    int cashInCap = -1;
    int replay = 20;
    int police = 10;
    int thief = 20;
    std::string textFile = "Dialogues/case.csv";
    int moves = 12;
    int puzzleSet = 1;
    int cityMapId = -1;
    int lineupId = -1;
    int roomSetId = -1;
    // The pairs lie flat, so {0, 1, 2, 3} is a step of type 0 with parameter 1, then one of type 2
    // with parameter 3.
    std::vector<int> steps;   // type, parameter, type, parameter, ...
};

inline Row caseRow(const CaseRowSpec& s)
{
    // These are 28 cells, indexes 0 to 27, so the first step type lands at index 28. Adding or
    // dropping a cell here shifts the step pairs appended below.
    Row row = {std::to_string(s.id), std::to_string(s.number), "CASE_" + std::to_string(s.id) + "_TITLE",
               "CASE_ARTICLE", std::to_string(s.typeIndex), "5", s.unlocks, std::to_string(s.newspapers),
               std::to_string(s.reward), std::to_string(s.cashInCap), std::to_string(s.replay),
               std::to_string(s.police), std::to_string(s.thief), s.textFile, std::to_string(s.moves),
               std::to_string(s.puzzleSet), "1.0;2.5", "Maps/city_demo", std::to_string(s.cityMapId),
               std::to_string(s.lineupId), "Maps/rooms_demo", "8", std::to_string(s.roomSetId), "120", "3", "2",
               "1", "-1"};
    for (int v : s.steps)
        row.push_back(std::to_string(v));
    return row;
}

inline SheetSpec caseTypeSheet()
{
    // Row position and id agree for 0, 2, 3 and 4, but position 1 holds id 8 and position 5 holds
    // id 1. The order therefore matters to a case row whose typeIndex is 5, since no type here has
    // that id.
    return {"case_type_def",
            {{"id", "key", "-", "listed", "extra"},
             {"0", "CAT_0", "", "0", "x"},
             {"8", "CAT_8", "", "1", "soon"},
             {"2", "CAT_2", "", "0", "news"},
             {"3", "CAT_3", "", "1", "one"},
             {"4", "CAT_4", "", "1", "two"},
             {"1", "CAT_1", "", "1", "secret"}}};
}

// A puzzle_def row: kind, four texts, connects, min chain, factor, reward kind, per reward, level, rate, free.
inline Row pieceRow(int kind, int rewardKind, int level, const std::string& rate)
{
    return {std::to_string(kind), "piece", "puzzle_ico_gui_" + std::to_string(kind) + ".png", "info", "note.plist",
            "6", "3", "1.0", std::to_string(rewardKind), "3", std::to_string(level), rate, "0"};
}

// Kinds 1 to 21: 1-5 lead to 7, 8, 9, 10, 13; level 1 pays rate 0.5, level 2 pays 2.
inline SheetSpec pieceSheet()
{
    SheetSpec sheet{"puzzle_def", {{"kind", "t1", "t2", "t3", "t4", "conn", "min", "f", "next", "per", "lvl",
                                    "rate", "free"}}};
    // Slot 0 is filler so that the basic kinds 1 to 5 index the array directly.
    const int next[] = {0, 7, 8, 9, 10, 13};
    for (int kind = 1; kind <= 21; ++kind) {
        const bool basic = kind <= 5;
        const bool higher = kind == 7 || kind == 8 || kind == 9 || kind == 10 || kind == 13;
        // Kind 3 gets reward kind 8, level 1, rate 0.5; kind 8 gets -1, level 2, rate 2; kind 14
        // gets -1, level 1, rate 0.5. Kinds such as 6 fall through to level 1 with rate 0.
        sheet.rows.push_back(pieceRow(kind, basic ? next[kind] : -1, higher ? 2 : 1,
                                      higher ? "2" : (kind == 14 || basic ? "0.5" : "0")));
    }
    return sheet;
}

inline SheetSpec puzzleSetSheet()
{
    SheetSpec sheet{"puzzle", {{"set", "kind", "-", "weight"}}};
    for (int kind = 1; kind <= 5; ++kind)
        sheet.rows.push_back({"1", std::to_string(kind), "", "20"});
    sheet.rows.push_back({"1", "6", "", "3"});
    sheet.rows.push_back({"1", "6", "", "99"});   // a second entry of a kind is not taken
    sheet.rows.push_back({"2", "14", "", "2"});
    sheet.rows.push_back({"1", "30", "", "5"});   // no such kind
    return sheet;
}

// Records "Resource Changed" events.
class ResourceEventProbe : public MinigameEventListener {
public:
    // Subscribing on construction means a probe sees only what is posted after it was created, so
    // tests build it once their setup is done.
    ResourceEventProbe() { registerEvents(); }
    bool handleEvent(MinigameEvent* event) override
    {
        // An event whose payload is not an int is passed over and records nothing.
        if (auto* data = event->payloadAs<EventData<int>>())
            counters.push_back(data->getValue());
        return false;
    }
    void registerEvents() override { MinigameEventBus::subscribe(this, kEventResourceChanged); }
    std::vector<int> counters;
};

// The registries are global, so they are reset on both sides of a test: leftovers from elsewhere
// cannot leak in, and nothing loaded here leaks out.
class CaseTest : public ::testing::Test {
protected:
    void SetUp() override { resetAll(); }
    void TearDown() override
    {
        resetAll();
        // The provider holds a raw pointer into the profile member, so it is removed here, before
        // the fixture and its profile are destroyed.
        setCurrentProfileProvider(nullptr);
    }

    static void resetAll()
    {
        resetGameDefinitions();
        resetDefinitionsWorkbook();
        TunableValues::reset();
    }

    void load(const std::vector<SheetSpec>& sheets)
    {
        // The text has to be in place before loading, because the definitions are read from it.
        setDefinitionsWorkbookText(foundation_test::workbookXml(sheets));
        loadGameDefinitions();
    }

    // Makes a fresh profile current.
    PlayerProfile& useProfile(int sex = 1)
    {
        // A second call in the same test destroys the former profile, so a reference returned
        // earlier must not be used after it.
        profile = std::make_unique<PlayerProfile>("Tester");
        profile->setInt(ProfileValueSexID, sex);
        PlayerProfile* raw = profile.get();
        // The lambda copies the plain pointer, so each new profile needs a new provider; the old
        // one would still return the destroyed object.
        setCurrentProfileProvider([raw] { return raw; });
        return *profile;
    }

    std::unique_ptr<PlayerProfile> profile;
};

} // namespace cases_test
