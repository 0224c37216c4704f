/*
 * Fills the game's definition tables from the workbook and hands out lookups into them. A single
 * load pass runs the sheet readers in a fixed order, because cases refer to case types by row
 * position, news resources need registered cases, and linking needs the pieces and city maps. The
 * tables sit in one function-local object that the readers and lookups share. Lookups return
 * pointers or references into that storage, not copies, so nothing obtained from them may be kept
 * across a reset. A reset empties the tables and lets the next load read everything again.
 */
#include "game/foundation/CaseDefinitions.h"

#include "game/foundation/Case.h"
#include "game/foundation/CaseTexts.h"
#include "game/foundation/CharacterDefinitions.h"
#include "game/foundation/DefinitionsWorkbook.h"
#include "game/foundation/GameResources.h"
#include "game/foundation/RoomDefinitions.h"
#include "game/foundation/SkillTree.h"
#include "game/foundation/TunableValues.h"
#include "game/minigames/board/PuzzleDefinition.h"
#include "game/minigames/city/CityMapDefinition.h"
#include "game/minigames/rooms/RoomFurniture.h"
#include "game/minigames/rooms/RoomItem.h"
#include "game/rules/Ability.h"
#include "game/rules/TaskManager.h"

namespace {

using Lookup = WorkbookSheet::TableLookup;

// Cases, pieces and city maps are held through unique_ptr in maps, so their addresses stay the
// same while more rows are added. Case types are plain vector elements and can move while the
// vector grows, so pointers to them are stable only once loadCaseTypes is done.
struct Registries {
    bool loaded = false;
    // Kept in sheet order without skipping any row, since case_def addresses a type by its
    // position here.
    std::vector<CaseTypeDefinition> caseTypes;
    std::map<int, std::unique_ptr<Case>> cases;
    std::map<int, std::unique_ptr<PuzzleDefinition>> pieces;
    std::map<int, std::vector<PuzzleDefinition>> puzzleSets;
    std::map<int, std::unique_ptr<CityMapDefinition>> cityMaps;
};

Registries& registries()
{
    // Built on the first call, so the tables exist no matter which source file asks for them
    // first.
    static Registries data;
    return data;
}

// Short rows: a cell that is absent or holds no text keeps the field's default.
int intOr(const WorkbookRow& row, int column, int fallback)
{
    return row.rawText(column) ? row.integer(column) : fallback;
}

float floatOr(const WorkbookRow& row, int column, float fallback)
{
    return row.rawText(column) ? row.real(column) : fallback;
}

} // namespace

void loadGameDefinitions(StringDatabase*)
{
    Registries& data = registries();
    if (data.loaded)
        return;
    // Set before the readers run, so a call made during loading returns at once instead of adding
    // the rows a second time.
    data.loaded = true;

    loadCaseTypes();
    loadCases();
    // Needs the complete case table, because a case can be unlocked by one that stands further
    // down the sheet.
    countCaseUnlockNeeds();
    loadPuzzleDefinitions();
    loadPuzzleSets();
    loadCityMaps();
    loadNpcDefinitions();
    loadSuspects();
    loadFurnitureDefinitions();
    loadItemDefinitions();
    loadClues();
    Ability::loadDefinitions();
    loadSkillTable();
    loadNewsCaseResources();
    sortSkillTree();
    initSkillTreeAvailability();
    TunableValues::load();
    loadDailyBonusRewards();
    TaskManager::getInstance()->loadDefinitions();
    // Stays last among the steps: each case takes its own piece copies and its city map from
    // tables filled above.
    linkCases();
}

// Searches by type id, which is not the row position that case_def uses. If two rows share an id,
// the earlier one is returned.
const CaseTypeDefinition* findCaseType(int id)
{
    for (const CaseTypeDefinition& type : registries().caseTypes)
        if (type.id == id)
            return &type;
    return nullptr;
}

const std::vector<CaseTypeDefinition>& getCaseTypes()
{
    return registries().caseTypes;
}

const std::map<int, std::unique_ptr<Case>>& getCaseRegistry()
{
    return registries().cases;
}

// Gives the shared definition of a kind, or null when puzzle_def has no such row; a case's own
// copy comes from Case::findPuzzleDefinition.
PuzzleDefinition* getPuzzleDefinition(int kind)
{
    auto& pieces = registries().pieces;
    auto it = pieces.find(kind);
    return it == pieces.end() ? nullptr : it->second.get();
}

const std::map<int, std::unique_ptr<PuzzleDefinition>>& getPuzzleDefinitions()
{
    return registries().pieces;
}

const std::vector<PuzzleDefinition>* getPuzzleSet(int setId)
{
    auto& sets = registries().puzzleSets;
    // find() rather than [], so asking for an unknown set yields null and does not leave an empty
    // set behind.
    auto it = sets.find(setId);
    return it == sets.end() ? nullptr : &it->second;
}

CityMapDefinition* findCityMapDefinition(int mapId)
{
    auto& maps = registries().cityMaps;
    auto it = maps.find(mapId);
    return it == maps.end() ? nullptr : it->second.get();
}

void loadCaseTypes()
{
    for (const WorkbookRow& row : WorkbookSheet::find("case_type_def", Lookup::FirstChild).rows()) {
        CaseTypeDefinition type;
        type.id = row.integer(0);
        type.nameKey = row.text(1);
        type.listed = row.flag(3);
        type.extraText = row.text(4);
        registries().caseTypes.push_back(std::move(type));
    }
}

void loadCases()
{
    Registries& data = registries();
    for (const WorkbookRow& row : WorkbookSheet::find("case_def").rows()) {
        const int id = row.integer(0);
        if (data.cases.count(id))
            continue;   // the first row of an id wins
        auto c = std::make_unique<Case>(id, row.text(2), intOr(row, 14, 0), intOr(row, 15, 0), row.text(13));
        c->number = row.integer(1);
        c->text3 = row.text(3);
        const int typeIndex = intOr(row, 4, -1);
        // Column 4 is a zero-based row position: with 4 types loaded, 0 to 3 are accepted. An
        // absent cell becomes -1 and is logged like an index past the end; the case is still
        // registered, just without a type from here.
        if (typeIndex >= 0 && typeIndex < static_cast<int>(data.caseTypes.size()))
            c->setCaseType(data.caseTypes[static_cast<size_t>(typeIndex)]);
        else
            gameLog("definitions: case %d names case type row %d, but case_type_def has %zu rows", id, typeIndex,
                    data.caseTypes.size());
        c->value5 = intOr(row, 5, -1);
        c->unlocks = row.intList(6);
        c->newspaperPrice = row.integer(7);
        c->baseReward = row.integer(8);
        c->cashInCap = intOr(row, 9, -1);
        c->replayPrice = row.integer(10);
        c->policeBuybackPrice = row.integer(11);
        c->thiefBuybackPrice = row.integer(12);
        c->values16 = row.floatList(16);
        c->cityMapFile = row.text(17);
        c->cityMapId = intOr(row, 18, -1);
        c->lineupId = intOr(row, 19, -1);
        c->roomMapFile = row.text(20);
        // An empty name stays empty, so "no room map" can still be told from a file name.
        if (!c->roomMapFile.empty())
            c->roomMapFile += ".tmx";
        c->intuitionValue = row.integer(21);
        c->roomSetId = intOr(row, 22, -1);
        c->value23 = row.integer(23);
        c->bonusTargetA = row.integer(24);
        c->bonusTargetB = row.integer(25);
        c->bonusTargetC = row.integer(26);
        c->streetVehicleId = intOr(row, 27, -1);
        c->finished = false;
        // Case 2 is the one case that is open after loading, before any progress is applied.
        c->unlocked = (id == 2);
        // From column 28 on, cells come in pairs of minigame type and parameter, up to the first
        // absent type cell. With cells 28 to 32 present, the case gets three steps: 28/29, 30/31,
        // and 32 with parameter -1. Both lists grow together, so one step index is valid in
        // either.
        for (int column = 28; row.cell(column); column += 2) {
            c->minigameSequence.push_back(row.integer(column));
            if (!row.cell(column + 1))
                gameLog("definitions: case %d ends with a step without parameter; it takes -1", id);
            c->stepParams.push_back(intOr(row, column + 1, -1));
        }
        data.cases.emplace(id, std::move(c));
    }
}

// Counts, for each case, how often other cases name it in their unlock lists. If cases 3 and 4
// both list 5, case 5 needs 2. Entries of 0 or below and a case naming itself add nothing; an id
// repeated within one list counts each time.
void countCaseUnlockNeeds()
{
    auto& cases = registries().cases;
    for (auto& target : cases) {
        int needs = 0;
        for (auto& other : cases) {
            if (other.first == target.first)
                continue;
            for (int unlockId : other.second->unlocks)
                if (unlockId > 0 && unlockId == target.first)
                    ++needs;
        }
        target.second->unlockNeeds = needs;
    }
}

void loadPuzzleDefinitions()
{
    auto& pieces = registries().pieces;
    for (const WorkbookRow& row : WorkbookSheet::find("puzzle_def", Lookup::FirstChild).rows()) {
        auto definition = std::make_unique<PuzzleDefinition>();
        definition->kind = intOr(row, 0, -1);
        if (pieces.count(definition->kind))
            continue;   // the first row of a kind wins
        definition->pieceName = row.text(1);
        definition->imageName = row.text(2);
        definition->pieceInfo = row.text(3);
        definition->note = row.text(4);
        definition->connectableKinds = row.intList(5);
        definition->minChainLength = intOr(row, 6, -1);
        definition->factor = floatOr(row, 7, 1.0f);
        definition->rewardKind = row.realAsInt(8);
        definition->piecesPerReward = row.realAsInt(9);
        definition->level = intOr(row, 10, -1);
        definition->cashInRate = row.real(11);
        definition->freeMove = row.flag(12);
        // std::move is only a cast here, so reading the kind in the same call is still valid; the
        // pointer is taken over when the map builds its entry.
        pieces.emplace(definition->kind, std::move(definition));
    }
}

// Rows sharing the set id in column 0 are appended to one set in sheet order, and repeated kinds
// are kept. An entry carries just a kind and a spawn weight; its other fields stay at their
// defaults, so piece details have to come from puzzle_def.
void loadPuzzleSets()
{
    auto& sets = registries().puzzleSets;
    for (const WorkbookRow& row : WorkbookSheet::find("puzzle", Lookup::FirstChild).rows()) {
        PuzzleDefinition entry;
        entry.kind = intOr(row, 1, -1);
        entry.spawnWeight = row.real(3);
        sets[row.integer(0)].push_back(std::move(entry));
    }
}

// One map may span several rows: the first row of an id creates it, and every row with data in
// column 2 adds one hint to it.
void loadCityMaps()
{
    auto& maps = registries().cityMaps;
    for (const WorkbookRow& row : WorkbookSheet::find("map").rows()) {
        const int mapId = row.integer(0);
        auto it = maps.find(mapId);
        if (it == maps.end())
            it = maps.emplace(mapId, std::make_unique<CityMapDefinition>(mapId)).first;
        if (!row.hasData(2))
            continue;   // a row that ends after column 1 only creates the map
        auto* hint = new Hint();
        hint->featureId = row.integer(2);
        hint->kind = intOr(row, 3, HintKindCondition);
        hint->conditionType = row.integer(4);
        hint->distance = row.integer(6);
        hint->price = row.integer(8);
        hint->priceResource = row.integer(9);
        hint->owned = row.flag(10);
        it->second->addHint(hint);
    }
}

void loadNewsCaseResources()
{
    // Columns 1 to 10 hold the starting amounts of these case counters.
    static const int kCounters[] = {1, 2, 3, 4, 5, 7, 8, 9, 10, 13};
    // Column i + 1 feeds kCounters[i], so column 6 sets counter 7 and column 10 sets counter 13.
    // Rows for unregistered cases are skipped, and an empty cell creates no entry, which differs
    // from a stored 0.
    for (const WorkbookRow& row : WorkbookSheet::find("news_case_resources").rows()) {
        Case* c = Case::getCase(row.integer(0));
        if (!c)
            continue;
        for (int i = 0; i < 10; ++i) {
            const int column = i + 1;
            if (row.rawText(column))
                c->newsStartResources.emplace(kCounters[i], row.integer(column));   // an existing entry stays
        }
    }
}

void linkCases()
{
    for (auto& entry : registries().cases)
        entry.second->linkDefinitions();
}

// Returns the definitions to the unloaded state. Every Case, piece, set and map pointer handed out
// before is dangling afterwards.
void resetGameDefinitions()
{
    Registries& data = registries();
    // Cases go first because they hold plain pointers to city maps and pieces that the lines below
    // destroy.
    data.cases.clear();
    data.caseTypes.clear();
    data.pieces.clear();
    data.puzzleSets.clear();
    data.cityMaps.clear();
    // Without this, the next loadGameDefinitions would return early and leave the tables empty.
    data.loaded = false;
    clearCharacterDefinitions();
    clearClues();
    clearSkillTree();
    RoomFurniture::clearDefinitions();
    RoomItem::clearDefinitions();
    Ability::clearRegistry();
    TaskManager::getInstance()->clearDefinitions();
    clearCaseFileTexts();
    // Called after the registry is emptied, so the total no longer rests on the removed cases.
    updateTotalStars();
}
