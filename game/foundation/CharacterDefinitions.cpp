/*
 * Fills two process-wide stores from worksheets and answers lookups by character id, line-up or
 * case. Both loaders append, so loading again without clearCharacterDefinitions duplicates rows.
 * Lookups return pointers into the stores: a character pointer may dangle after another load, and
 * every pointer does after a clear.
 */
#include "game/foundation/CharacterDefinitions.h"

#include "game/foundation/Case.h"
#include "game/foundation/DefinitionsWorkbook.h"
#include "game/minigames/suspects/SuspectRecord.h"

#include <map>
#include <memory>

namespace {

struct Lineups {
    // Owns the records; byLineup only borrows them, so a record must stay here while a line-up
    // lists it.
    std::vector<std::unique_ptr<SuspectRecord>> records;
    std::map<int, std::vector<SuspectRecord*>> byLineup;
};

std::vector<NpcDefinition>& npcs()
{
    static std::vector<NpcDefinition> list;
    return list;
}

Lineups& lineups()
{
    static Lineups data;
    return data;
}

} // namespace

void loadNpcDefinitions()
{
    // Column 0 is not read, but a row without its "Data" ends the worksheet.
    for (const WorkbookRow& row : WorkbookSheet::find("npc_def").rows()) {
        NpcDefinition npc;
        npc.id = row.integer(1);
        npc.layoutFile = row.text(2);
        npc.nameKey = row.text(3);
        npcs().push_back(std::move(npc));
    }
}

void loadSuspects()
{
    Lineups& data = lineups();
    for (const WorkbookRow& row : WorkbookSheet::find("suspects").rows()) {
        auto record = std::make_unique<SuspectRecord>();
        // Text that is not a number reads as 0, so such a row joins line-up 0.
        record->lineUpId = row.integer(0);
        record->npcId = row.integer(1);
        record->isCulprit = row.flag(4);
        record->extra = row.integer(5);
        // The pointer is taken before the move empties the unique_ptr; it stays valid because the
        // vector moves owners, not records.
        data.byLineup[record->lineUpId].push_back(record.get());
        data.records.push_back(std::move(record));
    }
}

const NpcDefinition* findNpcDefinition(int id)
{
    for (const NpcDefinition& npc : npcs())
        if (npc.id == id)
            return &npc;
    return nullptr;
}

const std::vector<NpcDefinition>& getNpcDefinitions()
{
    return npcs();
}

const std::vector<SuspectRecord*>* getLineupSuspects(int lineupId)
{
    const auto& byLineup = lineups().byLineup;
    auto it = byLineup.find(lineupId);
    return it == byLineup.end() ? nullptr : &it->second;
}

const std::vector<SuspectRecord*>* getCaseSuspects(const Case* c)
{
    return c ? getLineupSuspects(c->lineupId) : nullptr;
}

void clearCharacterDefinitions()
{
    npcs().clear();
    // Borrowed pointers go before their owners.
    lineups().byLineup.clear();
    lineups().records.clear();
}
