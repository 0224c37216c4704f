// A director on a headless GL context (the engine's scene fixture) over the demo content: the bundle is the
// committed content/ with the search path "ipad", the documents, user defaults and notifications live in
// the test's own folder, and every game registry is emptied again afterwards.
#pragma once
#include "engine/render/CCFileUtils.h"
#include "game/foundation/CaseDefinitions.h"
#include "game/foundation/CaseTexts.h"
#include "game/foundation/DefinitionsWorkbook.h"
#include "game/foundation/GameResources.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/ProfileManager.h"
#include "game/foundation/Settings.h"
#include "game/foundation/StringDatabase.h"
#include "host/defaults/UserDefaults.h"
#include "host/notifications/LocalNotifications.h"
#include "support/TestFiles.h"
#include "tests/engine/scenes/SceneFixture.h"

namespace frontend_test {

class FrontEndTest : public det::test::SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        host::defaults::UserDefaults::useFile(data.path() + "/userdefaults.xml");
        host::notifications::LocalNotifications::useFile(data.path() + "/notifications.xml");
        host::notifications::LocalNotifications::setClock([this] { return now; });
        engine::CCFileUtils::purge();
        engine::CCFileUtils::setBundleRoot(det::test::sourceDir() + "/content");
        engine::CCFileUtils::setDocumentsRoot(data.path());
        engine::CCFileUtils::instance()->appendSearchPath("ipad");
        setGameDocumentsPath(data.path() + "/");
        unloadWorld();
        setDefinitionsWorkbookFile(det::test::sourceDir() + "/content/configs.xml");
        ProfileManager::getInstance()->connectProfileHooks();
    }

    void TearDown() override
    {
        SceneTest::TearDown();
        engine::CCAutoreleasePoolStack::instance()->pop();
        unloadWorld();
        host::notifications::LocalNotifications::setClock(nullptr);
        setGameDocumentsPath("");
        engine::CCFileUtils::purge();
    }

    static void unloadWorld()
    {
        ProfileManager::getInstance()->resetProfilesForTests();
        ProfileManager::getInstance()->resetDefinitionsForTests();
        resetGameDefinitions();
        resetDefinitionsWorkbook();
        StringDatabase::destroyForTests();
        Settings::destroyForTests();
        clearCaseFileTexts();
    }

    std::string documentsFile(const std::string& name) const { return data.path() + "/" + name; }

    det::test::TempDir data;
    int64_t now = 1700000000;
};

} // namespace frontend_test
