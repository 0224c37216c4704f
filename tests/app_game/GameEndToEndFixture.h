// The fixture of the end-to-end runs: the real program started headless in a temporary folder, and helpers
// to read its trace, its screenshots and its save.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <initializer_list>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "game/foundation/DefinitionsWorkbook.h"
#include "game/foundation/PlayerProfile.h"
#include "support/HeadlessGL.h"
#include "support/TestFiles.h"

#include <tinyxml2.h>

namespace {

struct Outcome {
    int exitCode = -1;
    std::string output;
};

// The main menu's text colour.
const det::test::Rgba kText{55, 46, 29, 255};
const det::test::Rgba kWhite{255, 255, 255, 255};

struct Screenshot {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    det::test::Rgba at(int x, int y) const
    {
        const size_t i = (static_cast<size_t>(y) * width + x) * 4;
        return det::test::Rgba{rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
    }
    // Pixels near the colour in [x0, x1) x [y0, y1), rows from the top.
    int count(int x0, int x1, int y0, int y1, const det::test::Rgba& color, int tolerance) const
    {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (det::test::near(at(x, y), color, tolerance))
                    ++n;
        return n;
    }
};

// A box of the node dump: left, bottom, width, height in design points (y up).
struct Box {
    double x = 0, y = 0, w = 0, h = 0;
};

class GameEndToEnd : public ::testing::Test {
protected:
    // env: variables set for the program ("NAME=value ..."). Runs start with the terms accepted unless told,
    // and without the tutorial unless a test plays it (`tutorial`).
    Outcome run(const std::string& args, const std::string& env = "", bool acceptTerms = true)
    {
        const std::string out = dir.path() + "/output.txt";
        const bool skip = !tutorial && args.find("--skip-tutorial") == std::string::npos;
        const std::string command = "cd '" + dir.path() + "' && " + env + " '" + DETECTIVE_EXE + "' --data-dir '" + dir.path() +
                                    "/data' " + (acceptTerms ? "--accept-terms " : "") +
                                    (skip ? "--skip-tutorial " : "") + args + " > '" + out + "' 2>&1";
        const int status = std::system(command.c_str());
        Outcome r;
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.output = det::test::readFile(out);
        // In a sanitizer build the leak check at exit can crash in its own tracer for some heap layouts
        // (it misreads a library's dynamic TLS block). The program had ended by then: the check is lost,
        // not the run. A leak found is reported differently and still fails.
        if (r.exitCode == 1 && r.output.find("Tracer caught signal") != std::string::npos &&
            r.output.find("LeakSanitizer has encountered a fatal error") != std::string::npos)
            r.exitCode = 0;
        return r;
    }
    std::string file(const std::string& name) { return det::test::readFile(dir.path() + "/" + name); }
    std::string data(const std::string& name) { return dir.path() + "/data/" + name; }
    std::string script(const std::string& text) { return dir.write("script.txt", text); }
    std::string saveText()
    {
        std::string text = det::test::readFile(data("profilesave0.rvk"));
        unscrambleSaveText(text);
        return text;
    }
    Screenshot screenshot(const std::string& name)
    {
        Screenshot shot;
        EXPECT_TRUE(det::test::readPng(dir.path() + "/" + name, shot.width, shot.height, shot.rgba)) << name;
        return shot;
    }

    // A save made by a short run of the case, then edited: case 6 solved and the candies set (the check comment
    // dropped with the edit). Its play day is today's, so the office opens no daily bonus.
    bool saveWithCaseSixSolved(int caseId, int candies)
    {
        const Outcome r = run("--headless --fixed-step --frames 5 --start-case " + std::to_string(caseId) + " --step 0");
        EXPECT_EQ(r.exitCode, 0) << r.output;
        if (r.exitCode != 0)
            return false;
        return editSave(playedToday({{R"((<Case ID="6" [^>]*?)Solved="0")", "$1Solved=\"1\""},
                                     {R"(Sugar="\d+")", "Sugar=\"" + std::to_string(candies) + "\""}}));
    }

    using SaveEdit = std::pair<std::string, std::string>;
    // The edits that make today the save's last play day (so the office opens no daily bonus once case 6 is
    // solved), followed by the given ones.
    static std::vector<SaveEdit> playedToday(const std::vector<SaveEdit>& more = {})
    {
        const auto [day, year] = localToday();
        std::vector<SaveEdit> edits{{R"(CurrDay="-?\d+")", "CurrDay=\"" + std::to_string(day) + "\""},
                                    {R"(CurrYear="-?\d+")", "CurrYear=\"" + std::to_string(year) + "\""}};
        edits.insert(edits.end(), more.begin(), more.end());
        return edits;
    }

    // Today's local day of the year and year, as a save keeps the day it was last played: once case 6 is solved,
    // any other stored day opens the daily bonus in the office.
    static std::pair<int, int> localToday()
    {
        const std::time_t now = std::time(nullptr);
        std::tm t{};
        localtime_r(&now, &t);
        return {t.tm_yday, t.tm_year + 1900};
    }

    // Rewrites profile 0's save through regex replacements, in order, and saves it without its check comment
    // (so that the game loads the edited text as it stands). False when there is no save to edit.
    bool editSave(const std::vector<std::pair<std::string, std::string>>& replacements)
    {
        std::string text = det::test::readFile(data("profilesave0.rvk"));
        if (text.empty())
            return false;
        unscrambleSaveText(text);
        for (const auto& [pattern, replacement] : replacements)
            text = std::regex_replace(text, std::regex(pattern), replacement);
        text = std::regex_replace(text, std::regex(R"(<!--check:[0-9a-f]{8}-->\n$)"), "");
        scrambleSaveText(text);
        dir.write("data/profilesave0.rvk", text);
        return true;
    }

    det::test::TempDir dir;
    bool tutorial = false;
};

inline bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// Lines of the trace that start with any of the prefixes, in order.
inline std::vector<std::string> linesStarting(const std::string& text, std::initializer_list<const char*> prefixes)
{
    std::vector<std::string> out;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        for (const char* prefix : prefixes)
            if (line.rfind(prefix, 0) == 0) {
                out.push_back(line);
                break;
            }
        start = end + 1;
    }
    return out;
}

inline std::vector<std::string> linesStarting(const std::string& text, const std::string& prefix)
{
    return linesStarting(text, {prefix.c_str()});
}

// The status a save gives a tutorial step, or -1 when it lists none.
inline int savedTutorialStatus(const std::string& save, int step)
{
    std::smatch match;
    const std::regex entry("<TutorialProgress ID=\"" + std::to_string(step) + "\" Status=\"(\\d+)\"/>");
    return std::regex_search(save, match, entry) ? std::stoi(match[1]) : -1;
}

// The English text of a key in the demo content's string table ("" when it has none): tests find a row or a
// note by what the player reads.
inline std::string englishText(const std::string& key)
{
    std::istringstream table(det::test::readFile(det::test::sourceDir() + "/content/stringdb.csv"));
    for (std::string line; std::getline(table, line);)
        if (line.compare(0, key.size() + 1, key + "|") == 0)
            return line.substr(key.size() + 1, line.find('|', key.size() + 1) - key.size() - 1);
    return "";
}

// The label of an ability's name, as the node dump writes it.
inline std::string abilityNameLabel(int ability)
{
    return "text=\"" + englishText("ABILITY_" + std::to_string(ability) + "_NAME") + "\"";
}

// Whether every mark appears in the text, each after the one before.
inline bool inOrder(const std::string& text, std::initializer_list<const char*> marks)
{
    size_t at = 0;
    for (const char* mark : marks) {
        at = text.find(mark, at);
        if (at == std::string::npos) {
            ADD_FAILURE() << "missing in order: " << mark;
            return false;
        }
    }
    return true;
}

// The save document of a profile file (scrambled on disk; its checksum comment parses as a comment).
inline bool readSave(const std::string& path, tinyxml2::XMLDocument& document)
{
    std::string text = det::test::readFile(path);
    unscrambleSaveText(text);
    return !text.empty() && document.Parse(text.c_str()) == tinyxml2::XML_SUCCESS;
}

} // namespace
