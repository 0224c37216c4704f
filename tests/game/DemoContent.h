// The committed demo content as the game's resources: a name resolves to content/, then to
// content/ipad/ (the bundle's search order), and every definition table loads from the content's
// workbook with a fresh string table and fresh case texts.
#pragma once
#include <string>

#include "game/foundation/CaseDefinitions.h"
#include "game/foundation/CaseTexts.h"
#include "game/foundation/DefinitionsWorkbook.h"
#include "game/foundation/GameResources.h"
#include "game/foundation/StringDatabase.h"
#include "tests/support/TestFiles.h"

namespace det::test {

// `workbook` replaces the content's configs.xml when given.
inline void loadDemoContentDefinitions(const std::string& workbook = std::string())
{
    const std::string root = sourceDir() + "/content/";
    setGameResourceResolver([root](const std::string& name) {
        for (const std::string& candidate : {root + name, root + "ipad/" + name})
            if (fileExists(candidate))
                return candidate;
        return name;
    });
    StringDatabase::destroyForTests();
    clearCaseFileTexts();
    setDefinitionsWorkbookFile(workbook.empty() ? root + "configs.xml" : workbook);
    loadGameDefinitions();
}

} // namespace det::test
