// A string table read from the test's own content folder and a fresh director on a manual clock.
// Tear-down releases the director, drains the frame's pool and forgets the string table.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/core/CCAutoreleasePoolStack.h"
#include "engine/core/CCDirector.h"
#include "game/foundation/GameResources.h"
#include "game/foundation/StringDatabase.h"
#include "support/ManualClock.h"
#include "support/TestFiles.h"

namespace det::test {

class LocalizedTest : public ::testing::Test {
protected:
    // Writes the string table (stringdb.csv) and starts the director.
    void useStringTable(const std::string& csv)
    {
        content.write("stringdb.csv", csv);
        setGameResourceResolver([this](const std::string& name) { return content.path() + "/" + name; });
        StringDatabase::destroyForTests();
        if (engine::CCDirector::hasInstance())
            engine::CCDirector::instance()->release();
        director = engine::CCDirector::instance();
        director->setClock(&clock);
    }
    void TearDown() override
    {
        if (engine::CCDirector::hasInstance())
            engine::CCDirector::instance()->release();
        engine::CCAutoreleasePoolStack::instance()->pop();
        StringDatabase::destroyForTests();
        setGameResourceResolver(nullptr);
    }

    TempDir content;
    ManualClock clock;
    engine::CCDirector* director = nullptr;
};

} // namespace det::test
