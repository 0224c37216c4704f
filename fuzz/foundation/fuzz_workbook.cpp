// Feeds arbitrary bytes to the definitions workbook reader, walks every worksheet the way loaders do, then
// runs the game's loaders over it.
#include "game/foundation/AudioManager.h"
#include "game/foundation/CaseDefinitions.h"
#include "game/foundation/DefinitionsWorkbook.h"
#include "game/foundation/ProfileManager.h"
#include "game/foundation/TunableValues.h"

#include <cstdint>
#include <string>
#include <tinyxml2.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    setDefinitionsWorkbookText(std::string(reinterpret_cast<const char*>(data), size));
    tinyxml2::XMLDocument* document = getDefinitionsWorkbook();
    // Every element under the root that carries a worksheet name, whatever the prefixes.
    const tinyxml2::XMLElement* root = document ? document->RootElement() : nullptr;
    for (const tinyxml2::XMLElement* ws = root ? root->FirstChildElement() : nullptr; ws;
         ws = ws->NextSiblingElement()) {
        const char* name = workbookAttribute(ws, "Name");
        if (!name)
            continue;
        for (auto lookup : {WorkbookSheet::TableLookup::NamedTable, WorkbookSheet::TableLookup::FirstChild}) {
            WorkbookSheet sheet = WorkbookSheet::find(name, lookup);
            for (auto end : {WorkbookSheet::RowEnd::MissingData, WorkbookSheet::RowEnd::MissingText,
                             WorkbookSheet::RowEnd::None}) {
                sheet.forEachRow(
                    [](const WorkbookRow& row) {
                        for (const WorkbookCell& cell : row.cellsAsWritten())
                            (void)WorkbookRow::cellText(cell.element);
                        for (int column = -1; column < 40; ++column) {
                            (void)row.text(column);
                            (void)row.integer(column);
                            (void)row.realAsInt(column);
                            (void)row.flag(column);
                            (void)row.intList(column);
                            (void)row.floatList(column);
                        }
                    },
                    end);
            }
        }
    }
    // Every loader of the game reads the same document, in the launch order.
    resetGameDefinitions();
    loadGameDefinitions();
    AudioManager::getInstance()->loadSoundTableFrom(getDefinitionsWorkbook());
    ProfileManager::getInstance()->loadDefinitionsFrom(getDefinitionsWorkbook());
    releaseDefinitionsWorkbook();
    return 0;
}
