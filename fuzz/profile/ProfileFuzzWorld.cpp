/*
 * Builds, on the first call, the game state that reading a profile needs, and returns the same
 * profile pointer on every later call. The file resolver and the documents folder are set before
 * the managers and definitions load, and the profile is created last, so whatever one input leaves
 * in it stays until a caller resets it.
 */
#include "fuzz/profile/ProfileFuzzWorld.h"

#include "game/foundation/CaseDefinitions.h"
#include "game/foundation/DefinitionsWorkbook.h"
#include "game/foundation/GameResources.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/ProfileManager.h"
#include "game/frontend/TutorialManager.h"
#include "game/office/GlobalTimer.h"
#include "game/rules/ActionManager.h"
#include "game/rules/TaskManager.h"
#include "game/shop/AchievementManager.h"

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

PlayerProfile* profileFuzzWorld()
{
    static PlayerProfile* profile = [] {
        // No sound device is needed to read a save.
        setenv("ALSOFT_DRIVERS", "null", 0);
        const std::string content = DET_CONTENT_DIR;
        // A name is tried directly under the content folder, then under its ipad/ subfolder, and
        // comes back unchanged if neither is readable.
        setGameResourceResolver([content](const std::string& name) {
            for (const std::string& candidate : {content + name, content + "ipad/" + name})
                if (access(candidate.c_str(), R_OK) == 0)
                    return candidate;
            return name;
        });
        // mkdtemp writes the final name into this array, so it cannot be a string literal.
        char folder[] = "/tmp/det-fuzz-profile-XXXXXX";
        const char* documents = mkdtemp(folder);
        setGameDocumentsPath(documents ? std::string(documents) + "/" : std::string("/tmp/"));
        GlobalTimer::sharedTimer();
        ActionManager::getInstance();
        TaskManager::getInstance();
        TutorialManager::sharedManager();
        AchievementManager::sharedManager();
        setDefinitionsWorkbookFile(content + "configs.xml");
        loadGameDefinitions();
        ProfileManager::getInstance()->loadDefinitions();
        PlayerProfile* p = new PlayerProfile("Fuzz");
        setCurrentProfileProvider([p] { return p; });
        return p;
    }();
    return profile;
}
