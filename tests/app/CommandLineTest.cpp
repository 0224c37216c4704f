// The command line: every option with its value forms, defaults, and the refusals.
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Checks parseCommandLine through one helper, which puts a program name in front of the arguments
// as argv[0] and passes back the filled Options and the error text. Each test, and each row of the
// refusal table, starts from a fresh Options, so no value carries over from an earlier parse. The
// argument array has no null after its last entry, so the parser has to stop at argc. Accepted
// lines are checked field by field, refused ones by the option named in the error.
bool parse(std::vector<const char*> args, app::Options& o, std::string& error) {
    args.insert(args.begin(), "detective");
    return app::parseCommandLine(static_cast<int>(args.size()), args.data(), o, error);
}

TEST(CommandLine, DefaultsAreAWindowed1024x768RunWithNoLimits) {
    app::Options o;
    std::string error;
    ASSERT_TRUE(parse({}, o, error)) << error;
    EXPECT_EQ(o.windowWidth, 1024);
    EXPECT_EQ(o.windowHeight, 768);
    // One flag that is on by default fails this check, since the four are joined with or.
    EXPECT_FALSE(o.headless || o.fullscreen || o.fixedStep || o.help);
    EXPECT_FALSE(o.frames.has_value());
    EXPECT_FALSE(o.seed.has_value());
    EXPECT_TRUE(o.contentDir.empty() && o.inputFile.empty() && o.screenshotFile.empty());
}

TEST(CommandLine, ReadsEveryOptionInBothValueForms) {
    app::Options o;
    std::string error;
    // --data-dir and --frames use the equals form, the other values a separate argument.
    // --screenshot-every takes two values, the interval and then the folder. The seed is the
    // largest 32-bit unsigned value; one more is refused in the next test.
    ASSERT_TRUE(parse({"--content", "c", "--data-dir=d", "--window", "1136x640", "--fullscreen", "--headless",
                       "--frames=60", "--fixed-step", "--seed", "4294967295", "--input", "in.txt", "--screenshot",
                       "out.png", "--screenshot-every", "10", "shots", "--trace", "t.txt", "--dump-nodes", "n.txt",
                       "--platform-config", "p.conf", "--help"},
                      o, error))
        << error;
    EXPECT_EQ(o.contentDir, "c");
    EXPECT_EQ(o.dataDir, "d");
    EXPECT_EQ(o.platformConfig, "p.conf");
    EXPECT_EQ(o.windowWidth, 1136);
    EXPECT_EQ(o.windowHeight, 640);
    EXPECT_TRUE(o.fullscreen && o.headless && o.fixedStep && o.help);
    EXPECT_EQ(o.frames.value_or(0), 60);
    EXPECT_EQ(o.seed.value_or(0), 4294967295u);
    EXPECT_EQ(o.inputFile, "in.txt");
    EXPECT_EQ(o.screenshotFile, "out.png");
    EXPECT_EQ(o.screenshotEvery, 10);
    EXPECT_EQ(o.screenshotDir, "shots");
    EXPECT_EQ(o.traceFile, "t.txt");
    EXPECT_EQ(o.dumpNodesFile, "n.txt");
}

TEST(CommandLine, RefusesBadValuesWithTheOptionNamed) {
    const std::vector<std::vector<const char*>> bad = {
        {"--window", "1024"},         {"--window", "0x768"},      {"--window", "1024x-5"},
        {"--window", "1024x768px"},   {"--window", "99999x10"},   {"--frames", "0"},
        {"--frames", "-3"},           {"--frames", "ten"},        {"--frames"},
        {"--seed", "4294967296"},     {"--seed", "-1"},           {"--seed", "+5"},
        {"--screenshot-every", "5"},  {"--screenshot-every", "0", "dir"}, {"--input", ""},
        {"--headless=yes"},           {"--bogus"},                {"stray"},
    };
    for (const auto& args : bad) {
        app::Options o;
        std::string error;
        EXPECT_FALSE(parse(args, o, error)) << args[0];
        EXPECT_FALSE(error.empty());
        // Cuts at the equals sign, so "--headless=yes" is looked up as "--headless". "stray" has
        // no dashes and only needs some error text.
        const std::string option = std::string(args[0]).substr(0, std::string(args[0]).find('='));
        if (option.rfind("--", 0) == 0) {
            EXPECT_NE(error.find(option), std::string::npos) << error;
        }
    }
}

TEST(CommandLine, HelpNamesEveryOption) {
    const std::string help = app::usageText("detective");
    // The space after "--screenshot " keeps "--screenshot-every" from matching in its place.
    for (const char* opt : {"--content", "--data-dir", "--window", "--fullscreen", "--headless", "--frames",
                            "--fixed-step", "--seed", "--input", "--screenshot ", "--screenshot-every", "--trace",
                            "--dump-nodes", "--platform-config", "--help"})
        EXPECT_NE(help.find(opt), std::string::npos) << opt;
}

} // namespace
