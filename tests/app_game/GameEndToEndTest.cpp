// The real program started as the game, headless with a fixed step: it reaches the main menu, a scripted tap
// on New game creates profile 0 with its save file and goes through the transition to the office, and a second
// run's Continue loads that save and goes the same way.
#include "GameEndToEndFixture.h"

// One run supplies everything checked here: the exit code, the picture, the trace and the files in
// the data folder, so the checks describe the same start of the program. The exit code and the
// picture size are asserted first, because the pixel coordinates used later hold only for a 1024
// by 768 picture.
TEST_F(GameEndToEnd, TheGameReachesTheMainMenuAndItsItemsComeIn)
{
    // The menu runs from about frame 87; its foreground animation brings the items in during the 2 s after.
    const Outcome r = run("--headless --fixed-step --frames 170 --screenshot menu.png --trace trace.txt");
    // A failed run ends the test here and prints what the program said. The picture and the trace
    // are read further down and would tell nothing about the menu after a failed start.
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const Screenshot menu = screenshot("menu.png");
    ASSERT_EQ(menu.width, 1024);
    ASSERT_EQ(menu.height, 768);
    // The fade through white is (nearly) over: no longer the white of the loading scene, and the dark text
    // of the start item shows around design (512, 300), that is row 468 from the top.
    const det::test::Rgba corner = menu.at(20, 20);
    EXPECT_FALSE(det::test::near(corner, kWhite, 24)) << det::test::toString(corner);
    // The searched window is 260 pixels wide (380 to 640) and 40 high (450 to 490), so it encloses
    // row 768 - 300 = 468. More than 200 of its 10400 pixels must lie near the text colour, which
    // leaves room for changes in the wording but not for a missing label.
    EXPECT_GT(menu.count(380, 640, 450, 490, kText, 40), 200);
    // Start-up order: the loading scene from the first frame, then the fade to the menu.
    const std::vector<std::string> scenes = linesStarting(file("trace.txt"), "frame ");
    // Two entries must exist before scenes[0] and scenes[1] are indexed; a shorter list would be
    // read past its end, so this has to be an assertion that stops the test.
    ASSERT_GE(scenes.size(), 2u);
    EXPECT_EQ(scenes[0], "frame 0 scene LoadingScene");
    EXPECT_TRUE(contains(scenes[1], "scene engine::CCTransitionFade")) << scenes[1];
    // First run: the defaults and the three reminders are kept in the data folder.
    EXPECT_TRUE(contains(det::test::readFile(data("userdefaults.xml")), "key=\"SecondRun\" value=\"1\""));
    const std::string reminders = det::test::readFile(data("notifications.xml"));
    // The ids are looked up one at a time, so the order of the reminders in the file does not
    // matter, and the file's text is printed for whichever id is absent.
    for (const char* id : {"id=\"10240\"", "id=\"10241\"", "id=\"10242\""})
        EXPECT_TRUE(contains(reminders, id)) << reminders;
}

// The node dump says where the items stand and the picture says what was drawn there, and both
// come from the same run. The boxes from the dump are turned into pixel rectangles, then the text
// is counted inside them and the contrast is measured in a ring outside them.
TEST_F(GameEndToEnd, MenuItemsAreLegibleOverTheBackdrop)
{
    // Once the items have risen into place, every backdrop pixel around each item keeps the contrast that text
    // needs (4.5:1) with the items' colour, and the item's own box shows its text.
    const Outcome r = run("--headless --fixed-step --frames 150 --screenshot menu.png --dump-nodes nodes.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // The picture's height is used below to turn the dump's upward y into rows. The 768 is
    // asserted so that one design point is one pixel, without which the boxes could not be used as
    // pixel rectangles.
    const Screenshot shot = screenshot("menu.png");
    ASSERT_EQ(shot.height, 768);

    const std::string nodes = file("nodes.txt");
    // Group 1 is the tag and groups 2 to 5 are the box's x, y, width and height; the number class
    // takes a minus sign and decimals. A dot does not match a line break in this regex grammar, so
    // a match stays within the line of one node.
    const std::regex label(R"(DetLocalizedLabelTTF tag=(\d+) .*box=\(([-\d.]+),([-\d.]+),([-\d.]+),([-\d.]+)\))");
    std::vector<Box> items;
    // The default-constructed iterator named end marks the end of the matches. The tag in group 1
    // is matched but not used; groups 2 to 5 fill a Box in the order x, y, w, h, so the order of
    // Box's fields matters here.
    for (std::sregex_iterator it(nodes.begin(), nodes.end(), label), end; it != end; ++it)
        items.push_back({std::stod((*it)[2]), std::stod((*it)[3]), std::stod((*it)[4]), std::stod((*it)[5])});
    // Exactly two labels are expected. With none the loop below would check nothing and the test
    // would pass, and with more the extra labels would be measured as if they were menu items.
    ASSERT_EQ(items.size(), 2u) << nodes;

    // The ring that is measured reaches 10 pixels beyond the item's box on each side. A wider ring
    // covers more of the backdrop but must still fit inside the picture, which is asserted before
    // the pixels are read.
    const int margin = 10;
    for (const Box& item : items) {
        SCOPED_TRACE(testing::Message() << "item at (" << item.x << ", " << item.y << ")");
        // Rows from the top of the picture.
        const int left = static_cast<int>(std::floor(item.x)), right = static_cast<int>(std::ceil(item.x + item.w));
        // The dump counts y from the bottom and the picture counts rows from the top, so the box's
        // upper edge becomes the smaller row. A box with y 280 and height 40 gives top = 768 - 320
        // = 448 and bottom = 768 - 280 = 488. Rounding goes outward, so a partly covered pixel
        // belongs to the box.
        const int top = shot.height - static_cast<int>(std::ceil(item.y + item.h));
        const int bottom = shot.height - static_cast<int>(std::floor(item.y));
        // The loops below read up to the margin outside the box, so the enlarged rectangle must
        // lie within the picture. An item too near the edge stops the test here before a pixel
        // outside is asked for.
        ASSERT_TRUE(left - margin >= 0 && right + margin <= shot.width && top - margin >= 0 &&
                    bottom + margin <= shot.height);
        // The count runs inside the item's own box with a tolerance of 24, stricter than the 40
        // used for the text in the first test. It shows that the label was drawn; good contrast
        // around an invisible label would prove little.
        EXPECT_GT(shot.count(left, right, top, bottom, kText, 24), 150) << "the item's text is not drawn";

        // 21 to 1, black against white, is the largest contrast ratio there is, so the first pixel
        // with less contrast replaces this starting value. The colour of the worst pixel is kept
        // next to it for the failure message.
        double worst = 21.0;
        det::test::Rgba worstColour;
        for (int y = top - margin; y < bottom + margin; ++y)
            for (int x = left - margin; x < right + margin; ++x) {
                // left and top are the first pixels of the box, while right and bottom lie one
                // past its last. Comparing with left - 1 and top - 1 on one side and with right
                // and bottom inclusive on the other therefore leaves out one extra pixel on all
                // four sides.
                if (x >= left - 1 && x <= right && y >= top - 1 && y <= bottom)
                    continue;  // the item's own box (and one pixel of antialiasing) holds the text
                const double ratio = det::test::contrastRatio(shot.at(x, y), kText);
                if (ratio < worst) {
                    worst = ratio;
                    worstColour = shot.at(x, y);
                }
            }
        // The limit applies to the worst pixel and not to an average, so a single light or dark
        // spot in the backdrop next to the text is enough to fail the item.
        EXPECT_GE(worst, 4.5) << det::test::toString(worstColour);
    }
}

// The command line asks for no picture, so the two logo pictures come from the input script, which
// takes them while the program runs. Both moments thus belong to one start of the program, and 50
// frames end the run before the menu appears at about frame 87.
TEST_F(GameEndToEnd, TheLoadingSceneShowsThePublishersLogoThenTheDevelopersOnWhite)
{
    const std::string input = det::test::sourceDir() + "/tests/app_game/front_door_logos.txt";
    const Outcome r = run("--headless --fixed-step --frames 50 --input '" + input + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const Screenshot publisher = screenshot("logo_publisher.png");
    const Screenshot developer = screenshot("logo_developer.png");
    ASSERT_EQ(publisher.width, 1024);
    ASSERT_EQ(developer.width, 1024);
    int differing = 0;
    // Both pictures pass the same checks. The corner must be within 2 of pure white, and in the
    // middle 200 by 80 pixels fewer than 8000 of the 16000 may be near white, so a logo has to
    // cover at least half of that area.
    for (const Screenshot* shot : {&publisher, &developer}) {
        EXPECT_TRUE(det::test::near(shot->at(20, 20), kWhite, 2)) << det::test::toString(shot->at(20, 20));
        // The logo's plate covers the middle of the window.
        EXPECT_LT(shot->count(412, 612, 344, 424, kWhite, 24), 200 * 80 / 2);
    }
    // Every fourth pixel is compared in both directions: 20 rows from 344 and 76 columns from 360,
    // which makes 1520 samples. More than 50 of them must differ by more than the tolerance, so
    // the same logo shown twice fails.
    for (int y = 344; y < 424; y += 4)
        for (int x = 360; x < 664; x += 4)
            if (!det::test::near(publisher.at(x, y), developer.at(x, y), 24))
                ++differing;
    EXPECT_GT(differing, 50) << "two different logos";
}

// Three runs share one data folder. The first makes a save, which the test then turns into an
// older one; the second shows that the notes stay up without a tap; the third closes them. The
// second run must leave marker 3 in place, or the third would have no notes to show.
TEST_F(GameEndToEnd, AnOldSaveShowsTheUpdateNotesAndATapSavesMarkerFourThenOpensTheOffice)
{
    const std::string tap = script("180 tap 512 300\n");
    Outcome r = run("--headless --fixed-step --frames 200 --input '" + tap + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // The save as an older version wrote it: marker 3 (a save without its check comment is read as it is).
    std::string save = det::test::readFile(data("profilesave0.rvk"));
    // The save is stored scrambled, so it has to be turned into text before the markers can be
    // found, and scrambled again before it is written back for the program to read.
    unscrambleSaveText(save);
    const size_t check = save.rfind("<!--check:");
    ASSERT_NE(check, std::string::npos);
    // Everything from the last check comment to the end of the text is cut, which relies on that
    // comment being the tail of the save. It goes before the other edits because the changed text
    // is meant to be read without a check.
    save.erase(check);
    const size_t marker = save.find("UpdatePopup=\"4\"");
    ASSERT_NE(marker, std::string::npos) << save;
    // UpdatePopup="4" is 15 characters long: 11 for the name, 1 for the equals sign and 3 for the
    // quoted digit. The replacement has the same length, so nothing else in the save moves.
    save.replace(marker, 15, "UpdatePopup=\"3\"");
    std::smatch sugar;
    // The raw string needs its own delimiter re because the pattern contains a closing bracket
    // directly followed by a quote, which would end a plain raw string too early.
    ASSERT_TRUE(std::regex_search(save, sugar, std::regex(R"re(Sugar="(\d+)")re"))) << save;
    // The amount is read from the save and not assumed, so the final check can ask for exactly one
    // more, whatever a new profile starts with.
    const int candies = std::stoi(sugar[1]);
    scrambleSaveText(save);
    dir.write("data/profilesave0.rvk", save);

    // Without the second tap the notes wait over the menu.
    r = run("--headless --fixed-step --frames 230 --input '" + tap + "' --trace t1.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string waiting = file("t1.txt");
    // The blank after the number belongs to the search text: without it, 114 would also be found
    // at the start of a longer number. The same holds for the other event and sound numbers
    // searched for in these tests.
    EXPECT_TRUE(contains(waiting, "sound effect 114 ")) << waiting;
    EXPECT_FALSE(contains(waiting, "scene DetectiveTransition")) << waiting;

    const std::string input = det::test::sourceDir() + "/tests/app_game/continue_update.txt";
    r = run("--headless --fixed-step --frames 330 --input '" + input + "' --trace t2.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string trace = file("t2.txt");
    const size_t notes = trace.find("sound effect 114 ");
    const size_t transition = trace.find("scene DetectiveTransition");
    // Both positions must be found before they are used. npos is the largest size_t, so a missing
    // transition would make the order check pass, and substr with npos as its start throws.
    ASSERT_NE(notes, std::string::npos) << trace;
    ASSERT_NE(transition, std::string::npos) << trace;
    EXPECT_LT(notes, transition);
    EXPECT_TRUE(contains(trace.substr(transition), "scene Office")) << trace;
    std::string saved = det::test::readFile(data("profilesave0.rvk"));
    unscrambleSaveText(saved);
    EXPECT_TRUE(contains(saved, "UpdatePopup=\"4\"")) << saved;
    // Closing the notes gave exactly one candy, announced.
    EXPECT_TRUE(contains(saved, "Sugar=\"" + std::to_string(candies + 1) + "\"")) << saved;
    // The slice runs from the sound of the notes up to the transition, so a candy announced before
    // the notes or after leaving the menu is not counted.
    EXPECT_EQ(linesStarting(trace.substr(notes, transition - notes), "event 89 ").size(), 1u) << trace;
}

// Three runs on one data folder: a tap too early that creates nothing, a New game, then the same
// tap again, which now meets Continue because a save exists. The first run must leave no save, or
// the second would already be a continued game.
TEST_F(GameEndToEnd, NewGameThenContinueInASecondRun)
{
    // The menus take touches once the foreground animation has brought the items in (about frame 170).
    const std::string early = script("120 tap 512 300\n");
    Outcome r = run("--headless --fixed-step --frames 130 --input '" + early + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // The missing save shows that the tap at frame 120 had no effect. A program that took touches
    // while the items were still moving would have created the profile by frame 130.
    EXPECT_FALSE(det::test::fileExists(data("profilesave0.rvk")));

    const std::string tap = script("180 tap 512 300\n");
    r = run("--headless --fixed-step --frames 190 --input '" + tap +
                    "' --trace trace1.txt --dump-nodes nodes1.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // New game leaves the menu through the transition scene.
    const std::string menu = file("nodes1.txt");
    // rfind with position 0 can match only at the very start, so this asks whether the dump begins
    // with the transition. The first node of the dump is the running scene, ten frames after the
    // tap.
    EXPECT_EQ(menu.rfind("DetectiveTransition ", 0), 0u) << menu;
    EXPECT_TRUE(det::test::fileExists(data("profilesave0.rvk")));
    EXPECT_TRUE(contains(det::test::readFile(data("profilelist.rvk")), "<Profile Index=\"0\" Name=\"Profile 0\"/>"));
    const std::string first = file("trace1.txt");
    // These full lines include the sound's file name, so the number and the file it is mapped to
    // are both checked, unlike the checks that stop after the number.
    EXPECT_TRUE(contains(first, "sound music 33 snd_033.aac")) << first;
    EXPECT_TRUE(contains(first, "sound effect 63 snd_063.aac")) << first;
    // The ambience: sound 87 in bursts that are stopped again.
    EXPECT_TRUE(contains(first, "sound effect 87 snd_087.aac\nsound stop 87 snd_087.aac")) << first;
    // A new game produces two of these events, and the continued game below must produce none, so
    // the pair of checks tells the two ways into the game apart.
    EXPECT_EQ(linesStarting(first, "event 42 ").size(), 2u) << first;
    // The demo's trigger conditions load without complaint and the save keeps their element.
    EXPECT_FALSE(contains(r.output, "action condition")) << r.output;
    // The complaints would appear in the program's own output and not in the trace, so r.output is
    // searched. It has to happen before r is overwritten by the next run.
    EXPECT_FALSE(contains(r.output, "makes no action")) << r.output;
    std::string save = det::test::readFile(data("profilesave0.rvk"));
    // XOR with the same byte undoes itself, so one pass turns the stored bytes back into text. The
    // character < is 0x3C, is stored as 0x3C ^ 0x5A = 0x66, and 0x66 ^ 0x5A gives 0x3C again. The
    // reference makes the change in place.
    for (char& c : save)
        c = static_cast<char>(c ^ 0x5A);  // the save's byte scramble
    EXPECT_TRUE(contains(save, "<ActionConditions")) << save;

    // The tap is the same script as before, at the same place and frame. What differs is the data
    // folder, which now holds profile 0, and the longer run, which leaves time for the office to
    // follow the transition.
    r = run("--headless --fixed-step --frames 300 --input '" + tap + "' --trace trace2.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string second = file("trace2.txt");
    // Continue goes through the transition to the office.
    const std::vector<std::string> scenes = linesStarting(second, "frame ");
    // The last two entries are read by counting back from the end, so at least two must exist;
    // with fewer, size() - 2 would wrap round to a huge index.
    ASSERT_GE(scenes.size(), 2u) << second;
    EXPECT_TRUE(contains(scenes[scenes.size() - 2], "scene DetectiveTransition")) << second;
    EXPECT_TRUE(contains(scenes.back(), "scene Office")) << second;
    EXPECT_TRUE(linesStarting(second, "event 42 ").empty()) << second;
    // The counts are exact, so a Continue that loaded the profile twice and repeated these events
    // would fail as well as one that left them out.
    EXPECT_EQ(linesStarting(second, "event 12 ").size(), 1u) << second;
    EXPECT_EQ(linesStarting(second, "event 100 ").size(), 1u) << second;
}

// Three runs build on each other: New game creates the profile, a case started from the command
// line is left open when its frames run out, and the last run meets that open case behind Continue
// and gives it up.
TEST_F(GameEndToEnd, ContinueWithAnInterruptedCaseOffersItAndGivingUpEndsTheCaseInTheOffice)
{
    // A new game, then a case left running: the save keeps it as the current case.
    Outcome r = run("--headless --fixed-step --frames 190 --input '" + script("180 tap 512 300\n") + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    r = run("--headless --fixed-step --frames 150 --seed 1 --start-case 66 --step 0");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // This is the precondition of the last run. Without a current case in the save there would be
    // nothing to offer, and the script's taps would land on something else.
    ASSERT_TRUE(contains(saveText(), "<CurrentCase>"));

    const std::string input = det::test::sourceDir() + "/tests/app_game/interrupted_abandon.txt";
    r = run("--headless --fixed-step --frames 400 --input '" + input + "' --trace t.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string trace = file("t.txt");
    // The trace shows the order of the way out: the offer's event 118 comes first, event 23
    // follows, and then the transition brings the office.
    EXPECT_TRUE(inOrder(trace, {"event 118 ", "event 23 ", "scene DetectiveTransition", "scene Office"})) << trace;
    const std::string save = saveText();
    // Giving up has two effects in the save: the case is no longer the current one, and its own
    // record is marked finished. Its Unlocked value stays 0, since the case was started from the
    // command line and not through the selector.
    EXPECT_FALSE(contains(save, "<CurrentCase>")) << save;
    EXPECT_TRUE(contains(save, "<Case ID=\"66\" Unlocked=\"0\" Finished=\"1\"")) << save;
}

// The first position of each landmark in the trace is taken and compared, so the test follows one
// line of events: transition, all music stopped, intro, office. The four positions are asserted
// first, because npos would satisfy a comparison as the larger value.
TEST_F(GameEndToEnd, NewGameGoesThroughTheIntroToTheOfficeAndSkipGoesAtOnce)
{
    const std::string input = det::test::sourceDir() + "/tests/app_game/new_game.txt";
    const Outcome r = run("--headless --fixed-step --frames 450 --input '" + input + "' --trace t.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string trace = file("t.txt");
    const size_t transition = trace.find("scene DetectiveTransition");
    const size_t musicStop = trace.find("sound stopallmusic -1 -");
    const size_t intro = trace.find("scene IntroScene");
    const size_t office = trace.find("scene Office");
    ASSERT_NE(transition, std::string::npos) << trace;
    ASSERT_NE(musicStop, std::string::npos) << trace;
    ASSERT_NE(intro, std::string::npos) << trace;
    ASSERT_NE(office, std::string::npos) << trace;
    EXPECT_LT(transition, musicStop);
    EXPECT_LT(musicStop, intro);
    EXPECT_LT(intro, office);
    // The two slices keep the intro's music apart from other music: track 124 must start between
    // the stop of all music and the office, and it must be stopped between the intro's arrival and
    // the office, which is where the skip happens.
    EXPECT_TRUE(contains(trace.substr(musicStop, office - musicStop), "sound music 124 ")) << trace;
    EXPECT_TRUE(contains(trace.substr(intro, office - intro), "sound stopmusic 124 ")) << "skipped" << trace;
    // A plain transition to a screen without a case posts no "Next Minigame" and starts no music of its own;
    // the office starts its music once it is on.
    EXPECT_TRUE(linesStarting(trace.substr(transition), "event 26 ").empty()) << trace;
    // The last stop of all music is searched from the end, so the menu's and the intro's music lie
    // before it. Comparing the whole list then proves that track 32 is the single piece of music
    // started afterwards.
    const size_t lastStop = trace.rfind("sound stopallmusic -1 -");
    EXPECT_EQ(linesStarting(trace.substr(lastStop), "sound music "),
              (std::vector<std::string>{"sound music 32 snd_032.aac"}))
        << trace;
}

namespace {

// The frame number of the first "frame N scene <name>" line at or after `from`, or -1.
int sceneFrame(const std::string& trace, const std::string& name, size_t from = 0)
{
    // The name goes into the pattern as it stands and nothing follows it, so it is matched as a
    // prefix and must not contain characters with a meaning in a regex. The callers pass plain
    // scene names.
    const std::regex line("frame (\\d+) scene " + name);
    std::smatch match;
    // A caller may pass the npos of a failed search. substr throws for a start beyond the end, so
    // the start is limited to the length, which gives an empty text and then the result -1.
    const std::string rest = trace.substr(std::min(from, trace.size()));
    return std::regex_search(rest, match, line) ? std::stoi(match[1]) : -1;
}

} // namespace

// The run is not skipped: the single tap starts a new game and the rest is waiting. 1300 frames at
// the fixed 30 frames a second are about 43 s, enough for the menu, the whole intro of 29.6 s and
// the office.
TEST_F(GameEndToEnd, TheWholeIntroPlaysItsSoundsAndOpensTheOfficeAfterTwentyNineAndAHalfSeconds)
{
    const Outcome r = run("--headless --fixed-step --frames 1300 --input '" + script("180 tap 512 300\n") +
                          "' --trace t.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string trace = file("t.txt");
    const int intro = sceneFrame(trace, "IntroScene");
    ASSERT_GT(intro, 0) << trace;
    // The search starts at the intro because the way from the menu to the intro already went
    // through a transition of the same name. Without the start position that earlier frame would
    // be found and the difference would be negative.
    const int leaving = sceneFrame(trace, "DetectiveTransition", trace.find("scene IntroScene"));
    // -1 from the helper means that no such line was found. Excluding it keeps the subtraction
    // below from producing a number that has nothing to do with the intro's length.
    ASSERT_GT(leaving, 0) << trace;
    // 0.3 s in, 29 s held, 0.3 s out: 888 frames after the intro has entered.
    EXPECT_NEAR(leaving - intro, 888, 4);
    // The numbers do not rise from start to end; 123 comes before 120, for example. The list is
    // the order in which the sounds are played, so it must not be sorted when a sound is added.
    EXPECT_TRUE(inOrder(trace.substr(trace.find("scene IntroScene")),
                        {"sound effect 89 ", "sound effect 116 ", "sound effect 117 ", "sound effect 90 ",
                         "sound effect 118 ", "sound effect 119 ", "sound effect 91 ", "sound effect 123 ",
                         "sound effect 120 ", "sound effect 121 ", "sound effect 122 ", "scene DetectiveTransition",
                         "scene Office"}));
}

// The second tap falls at frame 390, while the intro is running. The test checks the frame on
// which the scene changes and what happens to sounds that were started before the tap.
TEST_F(GameEndToEnd, SkippingTheIntroAfterFourSecondsOpensTheOfficeAtOnceAndLetsItsEffectsPlayOut)
{
    const Outcome r = run("--headless --fixed-step --frames 500 --input '" + script("180 tap 512 300\n390 tap 922 77\n") +
                          "' --trace t.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string trace = file("t.txt");
    const size_t intro = trace.find("scene IntroScene");
    ASSERT_NE(intro, std::string::npos) << trace;
    // The tap is given for frame 390 and the transition is reported for frame 391, so the skip may
    // cost one frame and no fade or delay in the intro may come in between.
    EXPECT_EQ(sceneFrame(trace, "DetectiveTransition", intro), 391) << trace;
    const std::string after = trace.substr(intro);
    // Everything is searched from the intro on. 116 and 117 have started before the skip, and the
    // music 124 is then stopped by it, before the office appears.
    EXPECT_TRUE(inOrder(after, {"sound effect 116 ", "sound effect 117 ", "sound stopmusic 124 ", "scene Office"}));
    EXPECT_FALSE(contains(after, "sound stop 116 ")) << trace;
    EXPECT_FALSE(contains(after, "sound stop 117 ")) << trace;
    // In the full intro sound 90 follows 117. Its absence shows that the intro's later steps are
    // dropped on a skip, while the two effects already playing are not stopped.
    EXPECT_FALSE(contains(after, "sound effect 90 ")) << trace;
}

// The settings are a copy of the demo's file with one path changed. The first run shows that the
// promotion arrives and where its button comes to rest, and the second taps exactly there.
TEST_F(GameEndToEnd, WithTheDemoSettingsTheMenuPromotesTheFirstGameAndItsButtonOpensItsStorePage)
{
    // The demo settings with the remote configuration's file found from here.
    std::string settings = det::test::readFile(det::test::sourceDir() + "/content/host/platform.demo.conf");
    // The pattern takes the rest of the line after the key and stops before the line break, so one
    // setting is replaced and the lines after it stay. The new path starts at the source folder,
    // which makes it independent of where the program is run.
    settings = std::regex_replace(settings, std::regex("remote_config.file = [^\n]*"),
                                  "remote_config.file = " + det::test::sourceDir() + "/content/host/remote_config.json");
    // The changed settings are written into the test's own folder, and the returned path is handed
    // to both runs. The file in the source tree is left as it is.
    const std::string conf = dir.write("platform.conf", settings);
    Outcome r = run("--headless --fixed-step --frames 200 --platform-config '" + conf +
                    "' --trace t.txt --dump-nodes n.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(contains(file("t.txt"), "event 145 kEventPromoEnum payload=int=1")) << file("t.txt");
    // The button has slid in at the bottom right.
    EXPECT_TRUE(contains(file("n.txt"), "CCMenuItemSprite tag=-1 z=0 pos=(914,50) size=(220,100)")) << file("n.txt");

    // The tap at (914, 50) is the button's centre as the first run's dump shows it. At frame 190
    // the button must already have slid in, as it has by frame 200 of the first run.
    r = run("--headless --fixed-step --frames 230 --platform-config '" + conf + "' --input '" +
            script("190 tap 914 50\n") + "' --trace t2.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // The line break at the end of the searched link makes the comparison exact: a link with
    // anything added after it would not match. The analytics entry has to come before the link is
    // opened.
    EXPECT_TRUE(inOrder(file("t2.txt"), {"analytics Tinkerloom promo", "link https://store.example.invalid/app/tinkerloom\n"}))
        << file("t2.txt");
    // The trace shows what was reported, and this checks that it also reached the analytics file
    // in the data folder, where it is kept under type 36.
    EXPECT_TRUE(contains(det::test::readFile(data("analytics.jsonl")), "\"type\":36"));
}

// The two shapes share the height 640, so the items' y values are the same in both and only the
// centre line moves. The dump gives the exact positions, and the picture shows that the text is
// really drawn there.
TEST_F(GameEndToEnd, ScreensOfOtherSizesKeepTheMenuCentred)
{
    // Each shape is its own design size; once the foreground's section has ended the items rest on the
    // centre line, 39 points lower than on a 768-point screen (offset (640 - 768) / 2 + 25), inside their bands.
    for (const char* shape : {"1136x640", "960x640"}) {
        // The shape is added to any failure message of this pass. Both passes use the same file
        // names, so the dump and the picture of the second replace those of the first.
        SCOPED_TRACE(shape);
        const Outcome r = run(std::string("--headless --fixed-step --frames 170 --window ") + shape +
                              " --dump-nodes nodes.txt --screenshot menu.png");
        ASSERT_EQ(r.exitCode, 0) << r.output;
        const std::string nodes = file("nodes.txt");
        // The first character is enough to tell the two shapes apart: 1136x640 begins with 1 and
        // 960x640 does not. A further shape in the list would need another way to get its width.
        const int width = shape[0] == '1' ? 1136 : 960;
        EXPECT_TRUE(contains(nodes, "MainMenu tag=-1 z=0 pos=(0,0) size=(" + std::to_string(width) + ",640)")) << nodes;
        const std::string centre = std::to_string(width / 2);
        // On the 768-point screen the first item stands at y 300. The offset is (640 - 768) / 2 +
        // 25 = -39, which gives 261; the second item, 120 points lower, comes to 141. x is half
        // the width, 568 or 480.
        EXPECT_TRUE(contains(nodes, "DetLocalizedMenuItemLabel tag=2044 z=0 pos=(" + centre + ",261)")) << nodes;
        EXPECT_TRUE(contains(nodes, "DetLocalizedMenuItemLabel tag=2045 z=0 pos=(" + centre + ",141)")) << nodes;
        const Screenshot shot = screenshot("menu.png");
        ASSERT_EQ(shot.width, width);
        // The dark text of both items shows around rows 640 - 261 and 640 - 141.
        EXPECT_GT(shot.count(width / 2 - 130, width / 2 + 130, 359, 399, kText, 40), 150);
        // Row 499 is 640 - 141, and the searched band reaches 20 rows to either side of it, 479 to
        // 519. The band for the first item is built the same way around row 379.
        EXPECT_GT(shot.count(width / 2 - 130, width / 2 + 130, 479, 519, kText, 40), 150);
    }
}

// The three script steps have a fixed order. The resize at frame 100 has long taken effect when
// the picture is taken at 179, and the tap follows at 180 because it starts a transition that
// would cover the menu.
TEST_F(GameEndToEnd, AResizedWindowShowsTheWholeMenuBetweenBarsAndItsButtonsStillWork)
{
    // 1024x768 shrunk to 800x400: the 1024x768 menu at scale 400/768, centred between two black bars.
    // The picture is taken before the tap: New game then closes the transition's panels over the menu.
    const std::string steps = script("100 resize 800 400\n179 screenshot resized.png\n180 tap 512 300\n");
    // The tap is given as (512, 300), the design point of the first item, although the window is
    // now 800 by 400 and shows that item at (400, 244). That it still reaches New game shows that
    // the touch is mapped through the new scale.
    const Outcome r = run("--headless --fixed-step --frames 190 --input '" + steps + "' --dump-nodes nodes.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const Screenshot shot = screenshot("resized.png");
    ASSERT_EQ(shot.width, 800);
    ASSERT_EQ(shot.height, 400);
    const det::test::Rgba black{0, 0, 0, 255};
    // The smaller of the two ratios decides: 400 / 768 is about 0.52 and 800 / 1024 is about 0.78.
    // The menu is then 533.3 pixels wide, which leaves (800 - 533.3) / 2 = 133.3 on each side, cut
    // to 133.
    const float scale = 400.0f / 768.0f;
    const int left = static_cast<int>((800 - 1024 * scale) / 2);  // 133
    // Rows near the top, in the middle and near the bottom are tried, so the bars must run over
    // the full height and the menu must fill it, with no bar above or below.
    for (int y : {5, 200, 395}) {
        EXPECT_TRUE(det::test::near(shot.at(left - 3, y), black, 2)) << det::test::toString(shot.at(left - 3, y));
        // The menu ends at about pixel 666.7 on the right. Column 800 - 133 + 2 = 669 lies just
        // beyond it in the bar, as column 130 does on the left; the few pixels of distance keep
        // the blended edge out of the check.
        EXPECT_TRUE(det::test::near(shot.at(800 - left + 2, y), black, 2));
        EXPECT_FALSE(det::test::near(shot.at(left + 3, y), black, 2)) << det::test::toString(shot.at(left + 3, y));
    }
    // The first item's text around design (512, 300): window (400, 244).
    EXPECT_GT(shot.count(340, 460, 234, 254, kText, 40), 60);
    // The tap after the resize reached New game: the profile is saved and the transition has begun.
    EXPECT_TRUE(det::test::fileExists(data("profilesave0.rvk")));
    // The dump is made at the end of the run, ten frames after the tap, so its first node is
    // already the transition, while the picture taken earlier still shows the menu.
    EXPECT_EQ(file("nodes.txt").rfind("DetectiveTransition ", 0), 0u) << file("nodes.txt");
}

// Two environments are compared: one in which no output device can be opened and one with a
// device. The first must give a single plain line without the libraries' own messages, the second
// must still let those messages through.
TEST_F(GameEndToEnd, WithoutASoundDeviceStartUpSaysSoInOneLine)
{
    // ALSA with a configuration that has no default device: what a machine without a sound card gives.
    const std::string noCards = dir.write("asound.conf", "");
    // The second argument holds environment settings for the started program. ALSOFT_DRIVERS
    // selects the backend of OpenAL Soft, and ALSA_CONFIG_PATH points ALSA at the empty
    // configuration, so the result does not depend on the machine that runs the test.
    Outcome r = run("--headless --fixed-step --frames 2",
                    "ALSOFT_DRIVERS=alsa ALSA_CONFIG_PATH='" + noCards + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(contains(r.output, "audio: no audio output device; the game runs silent\n")) << r.output;
    EXPECT_FALSE(contains(r.output, "ALSA lib")) << r.output;
    EXPECT_FALSE(contains(r.output, "AL lib")) << r.output;
    // The notice must be the last audio line: a second one directly after it would make this text
    // appear. Together with the two checks above it proves that a missing device costs one line.
    EXPECT_FALSE(contains(r.output, "silent\naudio")) << r.output;
    // With a device, what the sound library says while opening it still shows.
    r = run("--headless --fixed-step --frames 2", "ALSOFT_DRIVERS=null ALSOFT_LOGLEVEL=3");
    // The null backend of OpenAL Soft is a device that opens and plays to nowhere, so it works on
    // a machine without a sound card. Log level 3 makes the library print its informational lines,
    // which are marked (II).
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(contains(r.output, "AL lib: (II)")) << r.output;
    EXPECT_FALSE(contains(r.output, "no audio output device")) << r.output;
}

// The save is compared with the workbook that the game itself is configured from, so a new ability
// in the workbook needs no change here. The challenges have no such source in this test and are
// listed by number.
TEST_F(GameEndToEnd, ANewGameSavesEveryAbilityAndEveryChallenge)
{
    const std::string tap = script("180 tap 512 300\n");
    const Outcome r = run("--headless --fixed-step --frames 190 --input '" + tap + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    tinyxml2::XMLDocument save;
    // The helper fills the document, and the elements used below point into it. They stay valid as
    // long as save lives, which is the rest of the test.
    ASSERT_TRUE(readSave(data("profilesave0.rvk"), save)) << r.output;
    const tinyxml2::XMLElement* root = save.RootElement();
    ASSERT_NE(root, nullptr);

    // Every ability of the demo workbook, in id order, visible exactly when its seventh cell says so.
    tinyxml2::XMLDocument workbook;
    ASSERT_EQ(workbook.LoadFile((det::test::sourceDir() + "/content/configs.xml").c_str()), tinyxml2::XML_SUCCESS);
    std::map<int, int> expected;
    // Cell 0 holds the id and cell 6, the seventh counted from 0, the visibility. The map is keyed
    // by id, and emplace keeps the first row if an id occurs twice.
    for (const WorkbookRow& row : WorkbookSheet::find(&workbook, "abilities").rows(WorkbookSheet::RowEnd::MissingText))
        expected.emplace(row.integer(0), row.flag(6) ? 1 : 0);
    // An empty or half-read sheet would make the comparison below weak, so a minimum number of
    // abilities is asked for before the save is looked at.
    ASSERT_GT(expected.size(), 60u);
    std::map<int, int> saved;
    const tinyxml2::XMLElement* abilities = root->FirstChildElement("AbilitiesList");
    ASSERT_NE(abilities, nullptr);
    for (const tinyxml2::XMLElement* e = abilities->FirstChildElement("Ability"); e; e = e->NextSiblingElement()) {
        // The default -1 stands for a missing attribute. It differs from the valid 0 and 1, so an
        // attribute that was left out cannot pass for an ability that is hidden or has no stock.
        saved.emplace(e->IntAttribute("ID"), e->IntAttribute("Visible", -1));
        EXPECT_EQ(e->IntAttribute("Quantity", -1), 0);
        EXPECT_EQ(e->IntAttribute("Purchased", -1), 0);
        EXPECT_NE(e->Attribute("WasSeen"), nullptr);
    }
    // Comparing the maps checks both directions at once: an ability missing from the save, one too
    // many in it, and one with the wrong visibility each make them unequal.
    EXPECT_EQ(saved, expected);
    // One hidden and one visible ability are named outright. They show that the visibility really
    // varies, so the equality above does not rest on a cell that reads the same in each row.
    EXPECT_EQ(saved[108], 0);
    EXPECT_EQ(saved[101], 1);

    // The challenges, none on offer: no challenge level is unlocked yet.
    const tinyxml2::XMLElement* tasks = root->FirstChildElement("TaskList");
    ASSERT_NE(tasks, nullptr);
    // A vector is used here and not a map, so the order of the challenges and a repeated id count
    // too when the list is compared.
    std::vector<int> ids;
    for (const tinyxml2::XMLElement* e = tasks->FirstChildElement("Task"); e; e = e->NextSiblingElement()) {
        ids.push_back(e->IntAttribute("ID"));
        EXPECT_EQ(e->IntAttribute("Active", -1), 0);
        EXPECT_EQ(e->IntAttribute("Finished", -1), 0);
        EXPECT_EQ(e->IntAttribute("CurrentCount", -1), 0);
    }
    EXPECT_EQ(ids, (std::vector<int>{1001, 1002, 1003, 1004, 1005, 1006}));
}

namespace {

// The lines of the trace that tell the minigame's end, in order (events of interest, end steps, dialogues,
// where the scene leaves for).
std::vector<std::string> endLines(const std::string& trace)
{
    // Lines are cut out by position, and a last line without a line break is taken up to the end
    // of the text. The result keeps the order of the trace, so the tests can compare it with a
    // complete list and also notice a step too many.
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < trace.size()) {
        size_t end = trace.find('\n', start);
        if (end == std::string::npos)
            end = trace.size();
        const std::string line = trace.substr(start, end - start);
        // The prefixes exclude one another, so a line is added at most once. The blank after each
        // number keeps event 49 apart from longer numbers that begin with the same digits.
        for (const char* prefix : {"end step ", "dialogue ", "minigame leaves ", "event 49 ", "event 55 "})
            if (line.rfind(prefix, 0) == 0)
                lines.push_back(line);
        // For the last line without a line break end equals the size, so start becomes one more
        // than the size and the loop ends.
        start = end + 1;
    }
    return lines;
}

// Returns the record of one case from the list of all cases, or null when the save has no root, no
// list or no such id. The pointer belongs to the document, so it must not be used after the
// document has gone. Callers assert that it is not null before reading attributes.
const tinyxml2::XMLElement* savedCase(const tinyxml2::XMLDocument& save, int id)
{
    const tinyxml2::XMLElement* cases = save.RootElement() ? save.RootElement()->FirstChildElement("Cases") : nullptr;
    for (const tinyxml2::XMLElement* c = cases ? cases->FirstChildElement("Case") : nullptr; c;
         c = c->NextSiblingElement("Case"))
        if (c->IntAttribute("ID") == id)
            return c;
    return nullptr;
}

// The running case is kept apart from the list of cases, inside its own element. Null means that
// there is no current case or that it holds no information, so the tests can tell an ended case
// from a running one.
const tinyxml2::XMLElement* savedCurrentCase(const tinyxml2::XMLDocument& save)
{
    const tinyxml2::XMLElement* current =
        save.RootElement() ? save.RootElement()->FirstChildElement("CurrentCase") : nullptr;
    return current ? current->FirstChildElement("CaseInfo") : nullptr;
}

// The blank at the end lets the callers add their options directly. Several of them add another
// number of frames for a longer run, and each adds the step to start at.
const char* const kCaseSix = "--headless --fixed-step --frames 400 --start-case 6 ";

} // namespace

// The line-up is played from the command line to its solution, and the run goes on long enough for
// the next step to be loaded. The seed fixes the order of the cards, on which the taps in the
// script depend.
TEST_F(GameEndToEnd, ACaseStartedFromTheCommandLineIsSolvedAndMovesOnByTaxi)
{
    // The local variable hides the script() helper used elsewhere to write short inputs. In this
    // test the name stands for the path of a recorded script from the source tree.
    const std::string script = det::test::sourceDir() + "/tests/app_game/case6_solve.txt";
    const Outcome r = run(std::string(kCaseSix) + "--seed 3 --frames 500 --step 2 --input '" + script + "' --trace t.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string trace = file("t.txt");
    // Started as the case selector starts it; the case's start conditions run, the save, then the minigame.
    const size_t started = trace.find("event 25 kEventStartCase");
    const size_t caseStarted = trace.find("event 54 kEventCaseStarted");
    const size_t six = trace.find("condition 6 fires"), seven = trace.find("condition 7 fires"),
                 eight = trace.find("condition 8 fires");
    const size_t loaded = trace.find("event 55 kEventMinigameLoaded payload=int=2");
    // This one assertion covers the whole chain of comparisons below it. npos is the largest
    // value, so if an earlier line is missing, its position cannot be less than the next one and
    // that comparison fails.
    ASSERT_NE(loaded, std::string::npos) << trace;
    EXPECT_LT(started, caseStarted);
    EXPECT_LT(caseStarted, six);
    EXPECT_LT(six, seven);
    EXPECT_LT(seven, eight);
    EXPECT_LT(eight, loaded);
    EXPECT_TRUE(contains(trace, "frame 0 scene DetectiveTransition")) << trace;
    EXPECT_TRUE(contains(trace, "scene SuspectCaseScene")) << trace;
    // The culprit accused without a question answered: both achievements.
    const size_t solved = trace.find("event 85 kAchievementSuspectSolved");
    ASSERT_NE(solved, std::string::npos) << trace;
    EXPECT_LT(solved, trace.find("event 93 kAchievementSuspectsSolvedWithoutHint")) << trace;
    // The complete list is compared, so an extra step fails as well as a missing one. The two
    // minigames can be followed by number: 2 is loaded and solved, it leaves for 3, and 3 is then
    // loaded and opens its dialogue.
    EXPECT_EQ(endLines(trace),
              (std::vector<std::string>{"end step 1", "event 55 kEventMinigameLoaded payload=int=2 condition=2,-1",
                                        "dialogue SuspectsStart",
                                        "event 49 kEventDialogSectionFinished payload=text=SuspectsStart",
                                        "end step 3", "end step 4", "dialogue SuspectsSuccess",
                                        "event 49 kEventDialogSectionFinished payload=text=SuspectsSuccess",
                                        "end step 8", "minigame leaves for 3 mode 2 style 5",
                                        // the taxi brings the room search of step 3, playing from its set-up,
                                        // which opens with its start dialogue
                                        "end step 1", "event 55 kEventMinigameLoaded payload=int=3 condition=3,-1",
                                        "dialogue SearchStart"}))
        << trace;
    tinyxml2::XMLDocument save;
    ASSERT_TRUE(readSave(data("profilesave0.rvk"), save)) << r.output;
    const tinyxml2::XMLElement* profile = save.RootElement()->FirstChildElement("Profile");
    // The profile is asserted before its money is read. 100 is the whole amount the case gave at
    // its start, so the check also shows that nothing was spent while the line-up was played.
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->IntAttribute("Money"), 100) << "the case's start gives 100";
}

// The profile is new, so case 6 itself is not solved yet and a failure offers no way back. The
// same step with case 6 solved is the subject of the next test, and the two lists of end steps
// show the difference.
TEST_F(GameEndToEnd, AFailureBeforeCaseSixIsSolvedOffersNoBuybackAndTheCaseIsSavedFailed)
{
    const std::string script = det::test::sourceDir() + "/tests/app_game/case6_give_up.txt";
    // Long enough for the office to tell the case's end.
    const Outcome r = run(std::string(kCaseSix) + "--frames 460 --seed 3 --step 2 --input '" + script + "' --trace t.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string trace = file("t.txt");
    // After step 4 the failure goes on to step 7 and its dialogue, where a solved line-up has its
    // success dialogue. The minigame then leaves for -333 with style 4 and not for the next
    // minigame 3 with style 5.
    EXPECT_EQ(endLines(trace),
              (std::vector<std::string>{"end step 1", "event 55 kEventMinigameLoaded payload=int=2 condition=2,-1",
                                        "dialogue SuspectsStart",
                                        "event 49 kEventDialogSectionFinished payload=text=SuspectsStart",
                                        "end step 3",
                                        "end step 4", "end step 7", "dialogue SuspectsFail",
                                        "event 49 kEventDialogSectionFinished payload=text=SuspectsFail", "end step 8",
                                        "minigame leaves for -333 mode 2 style 4",
                                        // the office judges the case and tells its end
                                        "dialogue CaseFail"}))
        << trace;
    tinyxml2::XMLDocument save;
    ASSERT_TRUE(readSave(data("profilesave0.rvk"), save)) << r.output;
    // A failed case is still the current case in the save; its failure is recorded on it. The id
    // is checked as well, so that the flag cannot belong to another case.
    const tinyxml2::XMLElement* current = savedCurrentCase(save);
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->IntAttribute("ID"), 6);
    EXPECT_EQ(current->IntAttribute("Failed"), 1);
}

TEST_F(GameEndToEnd, OnceCaseSixIsSolvedTheBuybackThroughThePoliceCostsCandyAndSolvesTheMinigame)
{
    // The save is prepared for case 6 with that case already solved and 20 candies, more than the
    // buyback costs. This precondition decides whether the offer appears, so the test stops if it
    // cannot be set up.
    ASSERT_TRUE(saveWithCaseSixSolved(6, 20));
    Outcome r;

    const std::string script = det::test::sourceDir() + "/tests/app_game/case6_buyback.txt";
    r = run(std::string(kCaseSix) + "--seed 3 --frames 560 --step 2 --input '" + script + "' --trace t.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string trace = file("t.txt");
    // The buyback puts steps 5 and 6 between step 4 and the success dialogue: the police dialogue
    // belongs to 5, and 6 leads back to the ordinary success. From step 8 on the list is the same
    // as for a line-up solved directly.
    EXPECT_EQ(endLines(trace),
              (std::vector<std::string>{"end step 1", "event 55 kEventMinigameLoaded payload=int=2 condition=2,-1",
                                        "dialogue SuspectsStart",
                                        "event 49 kEventDialogSectionFinished payload=text=SuspectsStart",
                                        "end step 3", "end step 4", "dialogue SOLVE_CONTACT_POLICE", "end step 5",
                                        "event 49 kEventDialogSectionFinished payload=text=SOLVE_CONTACT_POLICE",
                                        "end step 6", "dialogue SuspectsSuccess",
                                        "event 49 kEventDialogSectionFinished payload=text=SuspectsSuccess",
                                        "end step 8", "minigame leaves for 3 mode 2 style 5",
                                        // the room search of step 3 is playing from its set-up
                                        "end step 1", "event 55 kEventMinigameLoaded payload=int=3 condition=3,-1",
                                        "dialogue SearchStart"}))
        << trace;
    tinyxml2::XMLDocument save;
    ASSERT_TRUE(readSave(data("profilesave0.rvk"), save)) << r.output;
    // 20 candies less the price of 5 leave 15. The minigame counts as solved, so the case is not
    // failed, but HadBuyback records that it was paid for.
    EXPECT_EQ(save.RootElement()->FirstChildElement("Profile")->IntAttribute("Sugar"), 15);
    const tinyxml2::XMLElement* current = savedCurrentCase(save);
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->IntAttribute("HadBuyback"), 1);
    EXPECT_EQ(current->IntAttribute("Failed"), 0);
    ASSERT_NE(savedCase(save, 6), nullptr);
}

// The trace's lines from the room search's first frame on: sounds 62, room and time events.
// The lines of the trace from the first one holding `from` on (none without it) that start with a prefix.
std::vector<std::string> traceLinesFrom(const std::string& trace, const std::string& from,
                                        std::initializer_list<const char*> prefixes)
{
    std::vector<std::string> lines;
    // The text is cut where the searched words stand, not at the start of their line. A line such
    // as "frame 12 scene RoomScene" therefore begins with "scene" in the result and no longer
    // matches a prefix like "frame ".
    const size_t start = trace.find(from);
    // When the starting text is missing, the stream is given an empty string. The loop then reads
    // nothing and the caller gets an empty list, which fails the comparison with an expected one.
    std::istringstream in(start == std::string::npos ? std::string() : trace.substr(start));
    std::string line;
    while (std::getline(in, line))
        for (const char* prefix : prefixes)
            if (line.rfind(prefix, 0) == 0)
                lines.push_back(line);
    return lines;
}

// Starting at the room scene leaves out events of the same numbers from earlier scenes. Event 125
// is collected although the walking test does not expect it, so its appearance would fail that
// test.
std::vector<std::string> roomLines(const std::string& trace)
{
    return traceLinesFrom(trace, "scene RoomScene",
                          {"sound effect 62 ", "event 30 ", "event 31 ", "event 34 ", "event 125 "});
}

// The walk goes from room 1 to 2, back to 1 and again to 2. In the events the first number of the
// condition is the room and the second counts its entries, so room 2 is entered as 2,1 and later
// as 2,2.
TEST_F(GameEndToEnd, CaseSixtySixWalksBetweenRoomsOnHeldSteps)
{
    const std::string script = det::test::sourceDir() + "/tests/app_game/case66_walk.txt";
    const Outcome r = run("--headless --fixed-step --frames 945 --start-case 66 --step 0 --input '" + script +
                          "' --trace t.txt --dump-nodes n.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // The clock starts at 120 s. The first step into a new room costs 10 and leaves 110, and the
    // two steps into visited rooms cost 4 each and leave 106 and 102.
    const std::string trace = file("t.txt");
    EXPECT_TRUE(contains(trace, "event 55 kEventMinigameLoaded payload=int=3")) << trace;
    EXPECT_TRUE(contains(trace, "dialogue SearchStart")) << trace;
    // The early release pays nothing; each completed hold plays 62, leaves the room (its entry count), takes
    // the step from the clock (10 for a new room, 4 for a visited one) and enters the next room.
    EXPECT_EQ(roomLines(trace),
              (std::vector<std::string>{
                  "sound effect 62 snd_062.aac", "event 31 kEventRoomsExited payload=pointer=(nil) condition=1,1",
                  "event 34 kEventRoomsTimePassed payload=pointer=(nil) condition=-1,110",
                  "event 30 kEventRoomEntered payload=pointer=(nil) condition=2,1",
                  "sound effect 62 snd_062.aac", "event 31 kEventRoomsExited payload=pointer=(nil) condition=2,1",
                  "event 34 kEventRoomsTimePassed payload=pointer=(nil) condition=-1,106",
                  "event 30 kEventRoomEntered payload=pointer=(nil) condition=1,2",
                  "sound effect 62 snd_062.aac", "event 31 kEventRoomsExited payload=pointer=(nil) condition=1,2",
                  "event 34 kEventRoomsTimePassed payload=pointer=(nil) condition=-1,102",
                  "event 30 kEventRoomEntered payload=pointer=(nil) condition=2,2"}))
        << trace;
    const std::string nodes = file("n.txt");
    // The remaining 102 s are shown as minutes and seconds in two labels, 01 and 42. This ties the
    // clock on the screen to the last value in the time events.
    EXPECT_TRUE(contains(nodes, "text=\"01\"") && contains(nodes, "text=\"42\"")) << nodes;
    // In room 2 the locked door to room 5 shows its badge and no time.
    EXPECT_TRUE(std::regex_search(nodes, std::regex("SearchTimeControl [^\\n]*size=\\(28,28\\)[^\\n]*visible=1\\n"
                                                    "(?:[^\\n]*\\n){2}[^\\n]*RVKLabelTTF[^\\n]*visible=0[^\\n]*text=\"\"")))
        << nodes;
}

// The trace's lines from the room search's first frame on that tell a search: sounds 30, 110 and 15 (without
// the file, as a sound may have variants) and events 30, 32, 33 and 89.
std::vector<std::string> searchLines(const std::string& trace)
{
    // Like the helper for the rooms, this one begins at the room scene, but it treats sounds and
    // events differently: sounds are shortened to their number, events are kept whole with their
    // payload and condition.
    std::vector<std::string> lines;
    const size_t from = trace.find("scene RoomScene");
    std::istringstream in(from == std::string::npos ? std::string() : trace.substr(from));
    std::string line;
    while (std::getline(in, line)) {
        // The prefix ends with a blank so that the number matches exactly, and the same blank is
        // left out when the entry is stored. "sound effect 30 snd_030.aac" becomes "sound effect
        // 30", whichever file of that sound was chosen.
        for (const char* sound : {"sound effect 30 ", "sound effect 110 ", "sound effect 15 "})
            if (line.rfind(sound, 0) == 0)
                lines.push_back(std::string(sound, std::strlen(sound) - 1));
        for (const char* prefix : {"event 32 ", "event 33 ", "event 89 ", "event 30 "})
            if (line.rfind(prefix, 0) == 0)
                lines.push_back(line);
    }
    return lines;
}

// The numbers in the conditions connect the steps: 88 is the piece of furniture that was opened
// and 60 the item found in it. The second item event has -1, which is how the emptied slot is
// reported.
TEST_F(GameEndToEnd, CaseSixtySixSearchesTheBookcaseAndCollectsItsCandy)
{
    const std::string script = det::test::sourceDir() + "/tests/app_game/case66_search.txt";
    const Outcome r = run("--headless --fixed-step --frames 755 --start-case 66 --step 0 --input '" + script +
                          "' --trace t.txt --dump-nodes n.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string trace = file("t.txt");
    // The bookcase opens (30) and reports itself; its candy is examined (110), collected (89 with the amount,
    // sound 15) and its slot reported empty.
    EXPECT_EQ(searchLines(trace),
              (std::vector<std::string>{"sound effect 30",
                                        "event 32 kEventRoomsFurnitureSearched payload=pointer=(nil) condition=88,-1",
                                        "sound effect 110", "event 89 kAchievementSweetsFound payload=int=3",
                                        "sound effect 15",
                                        "event 33 kEventRoomsItemSearched payload=pointer=(nil) condition=60,-1",
                                        "event 33 kEventRoomsItemSearched payload=pointer=(nil) condition=-1,-1"}))
        << trace;
    // The candy counter of the top bar went up by the 3 candies.
    EXPECT_TRUE(std::regex_search(file("n.txt"), std::regex("GUIHeader[^\\n]*\\n(?:[^\\n]*\\n){8}[^\\n]*text=\"3\"")))
        << file("n.txt");
}

// The search goes through room 4 to room 8, each entered for the first time, and opens one piece
// of furniture there. Item 50 is the evidence; unlike the candy it is examined but not collected,
// so no 89 and no 15 follow.
TEST_F(GameEndToEnd, CaseSixtySixWalksToRoomEightAndFindsTheEvidence)
{
    const std::string script = det::test::sourceDir() + "/tests/app_game/case66_evidence.txt";
    const Outcome r = run("--headless --fixed-step --frames 1485 --start-case 66 --step 0 --input '" + script +
                          "' --trace t.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string trace = file("t.txt");
    // The list must match completely, so nothing else may be opened on the way to room 8, and the
    // evidence must be the single item that is reported.
    EXPECT_EQ(searchLines(trace),
              (std::vector<std::string>{"event 30 kEventRoomEntered payload=pointer=(nil) condition=4,1",
                                        "event 30 kEventRoomEntered payload=pointer=(nil) condition=8,1",
                                        "sound effect 30",
                                        "event 32 kEventRoomsFurnitureSearched payload=pointer=(nil) condition=8,-1",
                                        "sound effect 110",
                                        "event 33 kEventRoomsItemSearched payload=pointer=(nil) condition=50,-1"}))
        << trace;
}

// The trace's lines from the evidence's discovery on that tell the solving and the judgement.
std::vector<std::string> solvingLines(const std::string& trace)
{
    // The starting text is the event in which the evidence is found, so the ability events that
    // follow belong to the solving. The search before that point is checked with the other helper.
    return traceLinesFrom(trace, "event 33 kEventRoomsItemSearched payload=pointer=(nil) condition=50,-1",
                          {"event 5 ", "event 7 ", "event 6 ", "final solution", "event 87 ", "event 102 ",
                           "event 91 ", "end step", "dialogue ", "event 49 ", "minigame leaves"});
}

// This script joins the two earlier ones: first the bookcase with its candy, then the way to room
// 8 and the evidence, and finally the solving. The trace is therefore checked in two parts, the
// search and what comes after the evidence.
TEST_F(GameEndToEnd, CaseSixtySixIsSolvedWithTheEvidenceAndTheSaveKeepsTheCandyAndTheLoot)
{
    const std::string script = det::test::sourceDir() + "/tests/app_game/case66_solve.txt";
    const Outcome r = run("--headless --fixed-step --frames 2160 --start-case 66 --step 0 --input '" + script +
                          "' --trace t.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string trace = file("t.txt");
    EXPECT_EQ(searchLines(trace),
              (std::vector<std::string>{"sound effect 30",
                                        "event 32 kEventRoomsFurnitureSearched payload=pointer=(nil) condition=88,-1",
                                        "sound effect 110", "event 89 kAchievementSweetsFound payload=int=3",
                                        "sound effect 15",
                                        "event 33 kEventRoomsItemSearched payload=pointer=(nil) condition=60,-1",
                                        "event 33 kEventRoomsItemSearched payload=pointer=(nil) condition=-1,-1",
                                        "event 30 kEventRoomEntered payload=pointer=(nil) condition=4,1",
                                        "event 30 kEventRoomEntered payload=pointer=(nil) condition=8,1",
                                        "sound effect 30",
                                        "event 32 kEventRoomsFurnitureSearched payload=pointer=(nil) condition=8,-1",
                                        "sound effect 110",
                                        "event 33 kEventRoomsItemSearched payload=pointer=(nil) condition=50,-1"}))
        << trace;
    // The solve button waits for a pick; the evidence's cell is picked and names the right item. The bar never
    // reached the target (102) and 52 of the 120 seconds were used (91); the success dialogue leads on by taxi.
    EXPECT_EQ(solvingLines(trace),
              (std::vector<std::string>{"event 5 kEventAbilitySelected payload=data",
                                        "event 7 kEventAbilityWaiting payload=data",
                                        "event 6 kEventAbilityActivated payload=data", "final solution right item 50",
                                        "event 87 kAchievementRoomsSolved payload=none",
                                        "event 102 kAchievementRoomsSolvedZeroIntuition payload=none",
                                        "event 91 kAchievementRoomsResolvedWithTime payload=int=52", "end step 3",
                                        "end step 4", "dialogue SearchSuccess",
                                        "event 49 kEventDialogSectionFinished payload=text=SearchSuccess",
                                        "end step 8", "minigame leaves for -333 mode 2 style 3"}))
        << trace;
    tinyxml2::XMLDocument save;
    ASSERT_TRUE(readSave(data("profilesave0.rvk"), save)) << r.output;
    // The three candies are the ones from the bookcase, so the new profile had none before and the
    // solving cost none. The save must hold them after the minigame has ended.
    EXPECT_EQ(save.RootElement()->FirstChildElement("Profile")->IntAttribute("Sugar"), 3);
    const tinyxml2::XMLElement* current = savedCurrentCase(save);
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->IntAttribute("Failed"), 0);
    // The running case may hold several minigame records, so the loop looks for one with id 3 that
    // is completed. The flag stays true once it has been found, whatever records follow.
    bool roomSolved = false;
    for (const tinyxml2::XMLElement* e = current->FirstChildElement("Minigame"); e;
         e = e->NextSiblingElement("Minigame"))
        roomSolved = roomSolved || (e->IntAttribute("MinigameID") == 3 && e->IntAttribute("Completed") == 1);
    EXPECT_TRUE(roomSolved);
    const tinyxml2::XMLElement* record = savedCase(save, 66);
    ASSERT_NE(record, nullptr);
    // The loot is kept in the record of the case and not in the running case. The first entry
    // names the furniture and the item that the search events named, 88 and 60.
    const tinyxml2::XMLElement* rooms = record->FirstChildElement("RoomSaveData");
    ASSERT_NE(rooms, nullptr);
    const tinyxml2::XMLElement* loot = rooms->FirstChildElement();
    ASSERT_NE(loot, nullptr);
    EXPECT_EQ(loot->IntAttribute("furnitureID"), 88);
    EXPECT_EQ(loot->IntAttribute("itemID"), 60);
    EXPECT_EQ(loot->IntAttribute("amount"), 1);   // the slot is taken once; a replay finds it empty
}

// The lines of the trace from the room search's judgement on: end steps, dialogues, the contacts' events, the
// offers' sounds and where the scene leaves for.
std::vector<std::string> judgementLines(const std::string& trace)
{
    // Starting at step 3 leaves out the dialogues from before the judgement. Sound 114 is included
    // because it is heard when an offer opens, so the number of offers can be read from the list.
    return traceLinesFrom(trace, "end step 3",
                          {"end step", "dialogue ", "event 103 ", "event 104 ", "event 49 ", "minigame leaves",
                           "sound effect 114 "});
}

// Null when the save has no root or no profile. The pointer belongs to the document and is valid
// as long as the document is.
const tinyxml2::XMLElement* savedProfile(const tinyxml2::XMLDocument& save)
{
    return save.RootElement() ? save.RootElement()->FirstChildElement("Profile") : nullptr;
}

// Naming the wrong item fails the search, and the offer to buy it back is accepted. The candies
// are exactly the price, which tests the boundary: 5 must be enough.
TEST_F(GameEndToEnd, CaseSixtySixNamedWronglyIsBoughtBackThroughThePoliceWithTheExactCandies)
{
    ASSERT_TRUE(saveWithCaseSixSolved(66, 5));
    const std::string script = det::test::sourceDir() + "/tests/app_game/case66_buyback_police.txt";
    const Outcome r = run("--headless --fixed-step --frames 940 --start-case 66 --step 0 --input '" + script +
                          "' --trace t.txt --dump-nodes n.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string trace = file("t.txt");
    // The wrong item is 60, the candy. This is checked first because a right answer would also end
    // in the success dialogue, and the rest of the test would then say nothing about the buyback.
    EXPECT_TRUE(contains(trace, "final solution wrong item 60")) << trace;
    EXPECT_EQ(judgementLines(trace),
              (std::vector<std::string>{"end step 3", "end step 4", "sound effect 114 snd_114.aac",
                                        "event 104 kAchievementContactPolice payload=none",
                                        "dialogue SOLVE_CONTACT_POLICE", "end step 5",
                                        "event 49 kEventDialogSectionFinished payload=text=SOLVE_CONTACT_POLICE",
                                        "end step 6", "dialogue SearchSuccess",
                                        "event 49 kEventDialogSectionFinished payload=text=SearchSuccess",
                                        "end step 8", "minigame leaves for -333 mode 2 style 3"}))
        << trace;
    tinyxml2::XMLDocument save;
    ASSERT_TRUE(readSave(data("profilesave0.rvk"), save)) << r.output;
    // 5 candies less the price of 5 leave none. As in the line-up, the bought solution is recorded
    // as a buyback and not as a failure.
    EXPECT_EQ(savedProfile(save)->IntAttribute("Sugar"), 0);
    const tinyxml2::XMLElement* current = savedCurrentCase(save);
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->IntAttribute("HadBuyback"), 1);
    EXPECT_EQ(current->IntAttribute("Failed"), 0);
}

// With 4 candies the price of 5 is missed by one, the other side of the boundary tested above. The
// offer appears all the same and leads to an offer to buy candies, which the script declines.
TEST_F(GameEndToEnd, CaseSixtySixsBuybackOneCandyShortOffersThePurchaseThenFailsWhenDeclined)
{
    ASSERT_TRUE(saveWithCaseSixSolved(66, 4));
    const std::string script = det::test::sourceDir() + "/tests/app_game/case66_buyback_decline.txt";
    const Outcome r = run("--headless --fixed-step --frames 1060 --start-case 66 --step 0 --input '" + script +
                          "' --trace t.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string trace = file("t.txt");
    // The offer opens (114), the purchase offer over it (114), the buyback comes back when that is declined
    // (114), then the confirmation (114) and the failure.
    EXPECT_EQ(judgementLines(trace),
              (std::vector<std::string>{"end step 3", "end step 4", "sound effect 114 snd_114.aac",
                                        "sound effect 114 snd_114.aac", "sound effect 114 snd_114.aac",
                                        "sound effect 114 snd_114.aac", "end step 7", "dialogue SearchFail",
                                        "event 49 kEventDialogSectionFinished payload=text=SearchFail", "end step 8",
                                        "minigame leaves for -333 mode 2 style 4"}))
        << trace;
    tinyxml2::XMLDocument save;
    ASSERT_TRUE(readSave(data("profilesave0.rvk"), save)) << r.output;
    // The 4 candies are still there, so neither the declined purchase nor the failed buyback took
    // anything. The case is then recorded as failed.
    EXPECT_EQ(savedProfile(save)->IntAttribute("Sugar"), 4);
    const tinyxml2::XMLElement* current = savedCurrentCase(save);
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->IntAttribute("Failed"), 1);
}

// No save is prepared, so case 6 is not solved in the new profile. The wrong answer is otherwise
// the same kind of failure as in the two tests before.
TEST_F(GameEndToEnd, CaseSixtySixNamedWronglyBeforeCaseSixIsSolvedFailsAtOnce)
{
    const std::string script = det::test::sourceDir() + "/tests/app_game/case66_wrong_item.txt";
    const Outcome r = run("--headless --fixed-step --frames 800 --start-case 66 --step 0 --input '" + script +
                          "' --trace t.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string trace = file("t.txt");
    // Step 4 is followed directly by step 7. Sound 114 is among the lines collected, so its
    // absence from this list proves that no offer was opened.
    EXPECT_EQ(judgementLines(trace),
              (std::vector<std::string>{"end step 3", "end step 4", "end step 7", "dialogue SearchFail",
                                        "event 49 kEventDialogSectionFinished payload=text=SearchFail", "end step 8",
                                        "minigame leaves for -333 mode 2 style 4"}))
        << trace;
}

namespace {

// The trace's lines from the minigame's arrival on, without frames and saves: what the tab bar did.
std::vector<std::string> panelLines(const std::string& trace)
{
    std::vector<std::string> lines;
    bool started = false;
    // The empty prefix fits each line, so this walks through the whole trace. The frame, save and
    // sound-stop lines are left out because they come at moments that have nothing to do with the
    // panel.
    for (const std::string& line : linesStarting(trace, "")) {
        // The flag stays set once the first event 55 has been seen. It is updated before the test
        // below, so the line that sets it is itself the first one in the result.
        started = started || line.rfind("event 55 ", 0) == 0;
        if (started && line.rfind("frame ", 0) != 0 && line.rfind("event 10 ", 0) != 0 &&
            line.rfind("sound stop ", 0) != 0)
            lines.push_back(line);
    }
    return lines;
}

} // namespace

// The script skips the start dialogue, turns to the tools page, buys a tool, and then selects and
// cancels it. The whole list is compared, so the sounds are checked together with the events they
// belong to.
TEST_F(GameEndToEnd, CaseSixBuysAToolOnTheToolsTabThenSelectsAndCancelsIt)
{
    const std::string script = det::test::sourceDir() + "/tests/app_game/case6_buy_tool.txt";
    const Outcome r = run(std::string(kCaseSix) + "--step 0 --input '" + script + "' --trace t.txt --dump-nodes n.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string trace = file("t.txt");
    EXPECT_EQ(panelLines(trace),
              (std::vector<std::string>{
                  "event 55 kEventMinigameLoaded payload=int=0 condition=0,-1",
                  // the start dialogue skipped, then the moves panel
                  "dialogue PuzzleStart", "sound effect 25 snd_025.aac", "sound effect 42 snd_042_2.aac",
                  "event 122 kEventDialogueSkipped payload=none",
                  "event 49 kEventDialogSectionFinished payload=text=PuzzleStart", "sound effect 134 snd_134.aac",
                  // the next page
                  "sound effect 53 snd_053.aac", "event 121 kEventGUICategoryChanged payload=none",
                  // the buy button: 15 of the case start's 100
                  "event 5 kEventAbilitySelected payload=data", "event 100 kAchievementGatherMoney payload=int=85",
                  "sound effect 64 snd_064.aac",
                  "analytics Buy tool Tool name=104, User level=1, Candies spent=0, Cash spent=15",
                  "event 7 kEventAbilityWaiting payload=data", "sound effect 63 snd_063.aac",
                  // the waiting row again
                  "event 5 kEventAbilitySelected payload=data", "sound effect 63 snd_063.aac",
                  "event 4 kEventAbilityCancelled payload=data"}))
        << trace;
    // The bought unit is in stock: its rows (skills and tools tabs) count one use left.
    const std::string nodes = file("n.txt");
    // One unit was bought, and cancelling the selection has not used it up, so the row still
    // counts one left after both steps.
    EXPECT_TRUE(contains(nodes, "text=\"Left: 1\"")) << nodes;
}

// The same panel is tested in the city map, where the ability that ends the minigame is chosen. It
// needs no purchase: select and cancel follow each other with no money or stock event between
// them.
TEST_F(GameEndToEnd, CaseSixsCityMapSelectsAndCancelsItsFinalAbilityFromTheTabBar)
{
    const std::string script = det::test::sourceDir() + "/tests/app_game/case6_final_ability.txt";
    const Outcome r = run(std::string(kCaseSix) + "--step 1 --input '" + script + "' --trace t.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string trace = file("t.txt");
    EXPECT_EQ(panelLines(trace),
              (std::vector<std::string>{"event 55 kEventMinigameLoaded payload=int=1 condition=1,-1",
                                        "dialogue CityStart", "sound effect 25 snd_025.aac",
                                        "sound effect 42 snd_042_2.aac", "event 122 kEventDialogueSkipped payload=none",
                                        "event 49 kEventDialogSectionFinished payload=text=CityStart",
                                        "event 5 kEventAbilitySelected payload=data",
                                        "event 7 kEventAbilityWaiting payload=data", "sound effect 22 snd_022.aac",
                                        "event 5 kEventAbilitySelected payload=data",
                                        "event 4 kEventAbilityCancelled payload=data"}))
        << trace;
}

// A wrong command line ends with exit code 2 and a message, not with a crash or a silent start.
// Other tests start case 6 at steps 0, 1 and 2 and go on to 3, so step 4 is the first one that
// does not exist.
TEST_F(GameEndToEnd, AnUnknownCaseOrStepIsOneErrorLine)
{
    Outcome r = run("--headless --fixed-step --frames 5 --start-case 999");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(contains(r.output, "detective: there is no case 999\n")) << r.output;
    r = run("--headless --fixed-step --frames 5 --start-case 6 --step 4");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(contains(r.output, "detective: case 6 has no minigame at step 4")) << r.output;
}

// The first half of the test covers the search and the purchase of a hint, the second the solving
// of the case with that hint. Both are cut out of the same trace by the position of known events.
TEST_F(GameEndToEnd, TheNewspaperCityIsSearchedAndAHintBoughtAndActivated)
{
    const std::string script = det::test::sourceDir() + "/tests/app_game/case61_city.txt";
    const Outcome r = run("--headless --fixed-step --seed 1 --frames 930 --start-case 61 --step 0 --input '" + script +
                          "' --trace t.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string trace = file("t.txt");
    const size_t loaded = trace.find("event 55 kEventMinigameLoaded payload=int=1");
    ASSERT_NE(loaded, std::string::npos) << trace;
    EXPECT_TRUE(contains(trace, "scene CityScene")) << trace;
    // Everything before the city is loaded is cut off, so the counts and the order below belong to
    // this minigame.
    const std::string city = trace.substr(loaded);
    // The events and sounds of the city, in order; the early release charges nothing (a single 28 before the
    // purchase).
    std::vector<std::string> steps;
    for (const std::string& line : linesStarting(city, "event ")) {
        // "event " takes six characters, so the number begins at position 6 and ends before the
        // next blank. For "event 28 name" the blank is at 8, the length is 2 and the id is "28".
        // The ids are compared as whole words.
        const std::string id = line.substr(6, line.find(' ', 6) - 6);
        if (id == "28" || id == "88" || id == "16" || id == "15")
            steps.push_back("event " + id);
    }
    // The two sounds are added after all the events, so the list does not show when they were
    // heard. 15 characters are just "sound effect 73", without the file. Their place in time is
    // checked with positions further down.
    for (const std::string& line : linesStarting(city, "sound effect "))
        if (line.rfind("sound effect 73 ", 0) == 0 || line.rfind("sound effect 59 ", 0) == 0)
            steps.push_back(line.substr(0, 15));
    // The held finger lifts from a block it has just revealed: a tap there (16, nothing to show); then the tap on
    // the key block (16), the purchase (28, 15) and the activation (16).
    EXPECT_EQ(steps, (std::vector<std::string>{"event 28", "event 88", "event 16", "event 16", "event 28",
                                               "event 15", "event 16", "sound effect 73", "sound effect 59"}))
        << city;
    // The list above keeps events and sounds in separate groups, so the order between them is
    // compared here: the sound of the search comes after event 88, and the sound of the payment
    // after the purchase.
    const size_t search = city.find("event 88"), chime = city.find("sound effect 73 ");
    EXPECT_LT(search, chime) << "the search's sound follows its reveal";
    const size_t bought = city.find("event 15"), paid = city.find("sound effect 59 ");
    EXPECT_LT(bought, paid);
    const Screenshot shot = screenshot("city.png");
    EXPECT_EQ(shot.width, 1024);

    // Solved through the tab bar's final ability with a hint bought: 86 without 92, then the newspaper's summary
    // and the office.
    const std::string solved = city.substr(city.find("event 16 ", bought));
    std::vector<std::string> end;
    for (const std::string& line : linesStarting(solved, ""))
        for (const char* prefix : {"event ", "end step ", "final solution ", "minigame leaves "})
            if (line.rfind(prefix, 0) == 0)
                end.push_back(line);
    // The list runs from the activated hint to the end of the case in the office. It holds 86 but
    // not 92, the achievement for solving without a hint, and the reward of 30 is paid after the
    // minigame has been left.
    EXPECT_EQ(end, (std::vector<std::string>{"event 16 kEventHintActivated payload=data",
                                             "event 5 kEventAbilitySelected payload=data",
                                             "event 7 kEventAbilityWaiting payload=data",
                                             "event 17 kEventCityBlockSelected payload=data",
                                             "event 6 kEventAbilityActivated payload=data",
                                             "event 29 kEventAbilityUsed payload=data",
                                             "final solution right block 2,4",
                                             "event 86 kAchievementCitySolved payload=none", "end step 3",
                                             "end step 4", "end step 8",
                                             "event 37 kEventRewardPopupClosed payload=none",
                                             "minigame leaves for -333 mode 4 style 3",
                                             // the newspaper case's end in the office: no dialogue, no file
                                             "event 40 kEventCaseSuccess payload=int=61 condition=-1,61",
                                             "event 100 kAchievementGatherMoney payload=int=30",
                                             "event 75 kAchievementCaseSolved payload=none",
                                             "event 24 kEventFinishCase payload=none",
                                             "event 10 kEventRequestSave payload=save-document",
                                             "event 72 kAchievementCaseFinished payload=int=61"}))
        << solved;
    EXPECT_TRUE(contains(solved, "scene Office\n")) << solved;
}

// The right and the wrong block go through the same check in one loop. The two ways share their
// first four events, and from the final solution on each has its own list.
TEST_F(GameEndToEnd, ACaseCityIsSolvedThroughTheFinalAbilityOrFailedWithAWrongBlock)
{
    struct Run {
        const char* script;
        bool right;
    };
    // The variable is called run_ because run is the function that starts the program and is
    // needed inside the loop. Each entry pairs a script with the result that it must lead to.
    for (const Run& run_ : {Run{"case92_city_solve.txt", true}, Run{"case92_city_wrong.txt", false}}) {
        SCOPED_TRACE(run_.script);
        std::filesystem::remove_all(data(""));  // each run starts a new profile
        const std::string script = det::test::sourceDir() + "/tests/app_game/" + run_.script;
        const Outcome r = run("--headless --fixed-step --seed 1 --frames 320 --start-case 92 --step 0 --input '" +
                              script + "' --trace t.txt");
        ASSERT_EQ(r.exitCode, 0) << r.output;
        const std::string trace = file("t.txt");
        const size_t picked = trace.find("event 7 kEventAbilityWaiting");
        // The slice begins at the waiting ability, so the start dialogue and the earlier events
        // are outside. Without this line there would be nothing to slice, and substr would throw
        // on npos.
        ASSERT_NE(picked, std::string::npos) << trace;
        std::vector<std::string> end;
        for (const std::string& line : linesStarting(trace.substr(picked), ""))
            for (const char* prefix : {"event ", "end step ", "final solution ", "minigame leaves ", "dialogue "})
                if (line.rfind(prefix, 0) == 0)
                    end.push_back(line);
        const std::vector<std::string> head = {"event 7 kEventAbilityWaiting payload=data",
                                               "event 17 kEventCityBlockSelected payload=data",
                                               "event 6 kEventAbilityActivated payload=data",
                                               "event 29 kEventAbilityUsed payload=data"};
        std::vector<std::string> expected = head;
        // The right block 5,3 brings 86 and also 92, since no hint was bought here. The wrong
        // block 4,3 brings neither and goes through step 7. The style at the end is 3 for the
        // success and 4 for the failure.
        const std::vector<std::string> tail =
            run_.right ? std::vector<std::string>{"final solution right block 5,3",
                                                  "event 86 kAchievementCitySolved payload=none",
                                                  "event 92 kAchievementCitySolvedWithoutHint payload=none",
                                                  "end step 3", "end step 4", "dialogue CitySuccess",
                                                  "event 122 kEventDialogueSkipped payload=none",
                                                  "event 49 kEventDialogSectionFinished payload=text=CitySuccess",
                                                  "end step 8", "minigame leaves for -333 mode 2 style 3",
                                                  "event 26 kEventNextMinigame payload=bool=true",
                                                  "event 10 kEventRequestSave payload=save-document"}
                       : std::vector<std::string>{"final solution wrong block 4,3", "end step 3", "end step 4",
                                                  "end step 7", "dialogue CityFail",
                                                  "event 122 kEventDialogueSkipped payload=none",
                                                  "event 49 kEventDialogSectionFinished payload=text=CityFail",
                                                  "end step 8", "minigame leaves for -333 mode 2 style 4",
                                                  "event 26 kEventNextMinigame payload=bool=true",
                                                  "event 10 kEventRequestSave payload=save-document"};
        expected.insert(expected.end(), tail.begin(), tail.end());
        EXPECT_EQ(end, expected) << trace;
        tinyxml2::XMLDocument save;
        ASSERT_TRUE(readSave(data("profilesave0.rvk"), save)) << r.output;
        // The case is over in the minigame but not yet judged in the office, because the run ends
        // after 320 frames. It is therefore still the current case and carries its result in
        // Failed.
        const tinyxml2::XMLElement* current = savedCurrentCase(save);
        ASSERT_NE(current, nullptr);
        EXPECT_EQ(current->IntAttribute("ID"), 92);
        EXPECT_EQ(current->IntAttribute("Failed"), run_.right ? 0 : 1);
    }
}

// The pause menu is opened twice and left with Resume twice. The first visit must give the game
// back in a state in which the second can be opened again, which a single round would not show.
TEST_F(GameEndToEnd, ThePauseMenusSwitchesAreKeptAndResumeGoesOnTwice)
{
    const std::string script = det::test::sourceDir() + "/tests/app_game/case6_options.txt";
    const Outcome r = run("--headless --fixed-step --seed 1 --frames 230 --start-case 6 --step 0 --input '" + script +
                          "' --trace t.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string trace = file("t.txt");
    // Event 21 and sound 114 are counted separately: one number shows how often the game went on
    // and the other how often the menu was opened. They have to agree.
    EXPECT_EQ(linesStarting(trace, "event 21 ").size(), 2u) << trace;
    EXPECT_EQ(linesStarting(trace, "sound effect 114 ").size(), 2u) << "the menu opened twice";
    // Transitions off; music off then on again; sound off.
    const std::string defaults = file("data/userdefaults.xml");
    EXPECT_TRUE(contains(defaults, "<bool key=\"SkipTransitions\" value=\"1\"/>")) << defaults;
    // The music switch is pressed twice, so its stored value is 1 again, while the sound switch is
    // pressed once and ends at 0. The values are read from the file, which shows that they were
    // saved before the program ended.
    EXPECT_TRUE(contains(defaults, "<bool key=\"MusicState\" value=\"1\"/>")) << defaults;
    EXPECT_TRUE(contains(defaults, "<bool key=\"SoundState\" value=\"0\"/>")) << defaults;
}

// The earlier city test stops at the end of the minigame. This one runs for 560 frames and follows
// the case into the office, where its success is told.
TEST_F(GameEndToEnd, CityCaseNinetyTwoSolvedOnItsTargetBlockEndsInTheOfficeOnSuccess)
{
    const std::string script = det::test::sourceDir() + "/tests/app_game/case92_city.txt";
    const Outcome r = run("--headless --fixed-step --seed 1 --frames 560 --start-case 92 --step 0 --input '" + script +
                          "' --trace t.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string trace = file("t.txt");
    const size_t right = trace.find("final solution right block");
    const size_t left = trace.find("minigame leaves for -333 mode 2");
    const size_t told = trace.find("dialogue CaseSuccess");
    // The position of the leaving line is not asserted by itself: told is known to be found, so a
    // missing left, being npos, could not be less than told and would fail the last comparison.
    ASSERT_NE(right, std::string::npos) << trace;
    ASSERT_NE(told, std::string::npos) << trace;
    EXPECT_LT(right, left);
    EXPECT_LT(left, told);
    EXPECT_FALSE(contains(trace, "dialogue CaseFail")) << trace;
}

// No input is given, so the dialogue must come up by itself once the city is loaded.
TEST_F(GameEndToEnd, ACaseCityStepOpensWithItsStartDialogue)
{
    const Outcome r = run("--headless --fixed-step --seed 1 --frames 200 --start-case 92 --step 0 --trace t.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::vector<std::string> lines = endLines(file("t.txt"));
    // At least three lines are needed before the first three can be copied. A shorter list would
    // put begin() + 3 past the end.
    ASSERT_GE(lines.size(), 3u) << file("t.txt");
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 3),
              (std::vector<std::string>{"end step 1", "event 55 kEventMinigameLoaded payload=int=1 condition=1,-1",
                                        "dialogue CityStart"}));
}

namespace {

// Returns the candies of the saved profile, or -1 when the file cannot be read or the profile or
// its attribute is missing. -1 cannot be mistaken for an empty purse, so the callers can tell a
// missing save from one without candies.
int savedCandies(const std::string& path)
{
    tinyxml2::XMLDocument save;
    if (!readSave(path, save) || !save.RootElement())
        return -1;
    const tinyxml2::XMLElement* profile = save.RootElement()->FirstChildElement("Profile");
    return profile ? profile->IntAttribute("Sugar", -1) : -1;
}

// The FanState the save of profile 0 holds, or -1.
int savedFanState(const std::string& path)
{
    // A stored 0 means that the fan is off and 1 that it is on, so a missing file, profile or
    // attribute has to give something else, here -1. It could otherwise pass for a fan that was
    // switched off.
    tinyxml2::XMLDocument save;
    if (!readSave(path, save))
        return -1;
    const tinyxml2::XMLElement* profile = save.RootElement()->FirstChildElement("Profile");
    return profile ? profile->IntAttribute("FanState", -1) : -1;
}

} // namespace

// The run has no input, so the terms are answered without a tap here. The test separates two
// moments: the program's first frame and the later one in which the session starts.
TEST_F(GameEndToEnd, TheAnalyticsSessionBeginsWhenTheMenusTermsAnswer)
{
    const Outcome r = run("--headless --fixed-step --frames 150 --trace t.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // The loading scene builds the menu, whose terms answer on a later pass of the main loop: not at launch.
    const std::string trace = file("t.txt");
    EXPECT_EQ(trace.rfind("frame 0 scene LoadingScene\n", 0), 0u) << trace;
    EXPECT_NE(trace.find("MainMenu"), std::string::npos) << trace;
    EXPECT_EQ(linesStarting(trace, "analytics session begins").size(), 1u);
    // The session's beginning must be the first record of the file. Anything logged before it
    // would move it away from position 0, so this also proves that no event is recorded ahead of
    // the session.
    EXPECT_EQ(det::test::readFile(data("analytics.jsonl")).rfind("{\"session\":\"begin\"}\n", 0), 0u);
}

// Both runs pass false as the third argument, which the other tests leave out, and with it the
// first run meets the terms dialog. The language is set so that it does not depend on the machine.
TEST_F(GameEndToEnd, AFreshDataFolderShowsTheTermsDialogAtTheMenuAndAcceptingStartsTheSession)
{
    const std::string accept = det::test::sourceDir() + "/tests/app_game/accept.txt";
    Outcome r = run("--headless --fixed-step --frames 200 --input '" + accept + "' --trace t.txt --screenshot terms.png",
                    "LANG=en_US.UTF-8", false);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(contains(r.output, "showUIUsingViewController")) << r.output;
    EXPECT_EQ(linesStarting(file("t.txt"), "analytics session begins").size(), 1u) << file("t.txt");
    // The whole file is compared, so the session's beginning is the single record. Nothing may
    // have been written while the dialog was still waiting for its answer.
    EXPECT_EQ(det::test::readFile(data("analytics.jsonl")), "{\"session\":\"begin\"}\n");
    EXPECT_TRUE(det::test::fileExists(dir.path() + "/terms.png")) << r.output;

    // Accepted: the next run shows no dialog and begins its session by itself.
    r = run("--headless --fixed-step --frames 150 --trace t2.txt", "LANG=en_US.UTF-8", false);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // The answer was kept in the data folder by the first run. The second has no input at all, so
    // a dialog that came up again would leave it without a session.
    EXPECT_FALSE(contains(r.output, "showUIUsingViewController")) << r.output;
    EXPECT_EQ(linesStarting(file("t2.txt"), "analytics session begins").size(), 1u);
}

// This is the counterpart to accepting: the same kind of start without any tap. Running for 150
// frames gives the dialog time to appear, and still no session may begin without an answer.
TEST_F(GameEndToEnd, WithoutAnAnswerTheTermsDialogWaitsAndNoSessionBegins)
{
    const Outcome r = run("--headless --fixed-step --frames 150 --trace t.txt", "LANG=en_US.UTF-8", false);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(linesStarting(file("t.txt"), "analytics session begins").empty());
}

// Three more or less equal runs are compared by the candies in the save: before the purchase is
// known, after it has been granted, and once more to see that it is not granted a second time.
TEST_F(GameEndToEnd, AnUnfinishedPurchaseIsGrantedOnceAfterContinue)
{
    const std::string tap = script("180 tap 512 300\n");
    Outcome r = run("--headless --fixed-step --frames 300 --input '" + tap + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const int before = savedCandies(data("profilesave0.rvk"));
    // A failed read gives -1, and the later comparison would then succeed with any amount. Asking
    // for at least 0 makes sure that the starting amount is real.
    ASSERT_GE(before, 0);
    // The store kept a paid purchase the game never finished.
    dir.write("data/store_transactions.txt", "pending t1 org.example.demo.sweets1\n");

    r = run("--headless --fixed-step --frames 300 --input '" + tap + "' --trace t2.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const int after = savedCandies(data("profilesave0.rvk"));
    EXPECT_GT(after, before);
    // The purchase must also be struck off in the store's file. If it stayed pending, the next
    // start would find it again.
    EXPECT_FALSE(contains(det::test::readFile(data("store_transactions.txt")), "pending")) << r.output;

    r = run("--headless --fixed-step --frames 300 --input '" + tap + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // The third run starts from a profile that already has the candies. An equal amount shows that
    // the finished purchase was neither repeated nor taken back.
    EXPECT_EQ(savedCandies(data("profilesave0.rvk")), after);
}

// A case started from the command line goes past the main menu, where the terms are otherwise
// dealt with. The session must begin on this way too, and only once.
TEST_F(GameEndToEnd, ACaseStartedFromTheCommandLineStartsTheTermsToo)
{
    const Outcome r = run("--headless --fixed-step --frames 60 --seed 3 --start-case 6 --trace t.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(linesStarting(file("t.txt"), "analytics session begins").size(), 1u) << file("t.txt");
}

namespace {

// The kinds of the board's pieces in a node dump.
std::vector<int> dumpedPieceKinds(const std::string& dump)
{
    std::vector<int> kinds;
    std::istringstream in(dump);
    for (std::string line; std::getline(in, line);) {
        // A line counts when it names a piece and also has a kind; nodes without a kind are passed
        // over. " kind=" is six characters long, so the number starts there, and stoi stops at the
        // first character that is no digit.
        const size_t piece = line.find("Puzzle tag=");
        const size_t kind = line.find(" kind=");
        if (piece != std::string::npos && kind != std::string::npos)
            kinds.push_back(std::stoi(line.substr(kind + 6)));
    }
    return kinds;
}

// ---- the suspect line-up (seed 3 fixes the order of the cards the scripts tap) ----

const char* const kLineUp = "--headless --fixed-step --seed 3 --frames 330 --step 0 ";

// The trace's lines of the line-up's own events besides the end lines, with the detective's YES and NO voices.
std::vector<std::string> lineUpLines(const std::string& trace)
{
    std::vector<std::string> lines;
    std::istringstream in(trace);
    // Lines keep their full text except for the voices, which are cut to 16 characters: "sound
    // effect 126" without the file name. The list thus says which voice answered and not which
    // recording was used.
    for (std::string line; std::getline(in, line);)
        for (const char* prefix : {"end step ", "dialogue ", "minigame leaves ", "suspects: ", "event 19 ",
                                   "event 27 ", "event 64 ", "event 85 ", "event 93 ", "event 134 ",
                                   "sound effect 125 ", "sound effect 126 ", "sound effect 127 ", "sound effect 128 "})
            if (line.rfind(prefix, 0) == 0)
                lines.push_back(line.rfind("sound effect ", 0) == 0 ? line.substr(0, 16) : line);
    return lines;
}

} // namespace

// The way goes from the office through its drawer to the case selector and back. Slot 15 is the
// drawer, as the touch line in the trace shows before the selector appears.
TEST_F(GameEndToEnd, TheOfficeDrawerOpensTheCaseSelectorAndBackReturnsToTheOffice)
{
    const std::string input = det::test::sourceDir() + "/tests/app_game/office_drawer.txt";
    const Outcome r = run("--headless --fixed-step --frames 521 --input '" + input + "' --trace t.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string trace = file("t.txt");
    const size_t office = trace.find("scene Office");
    const size_t touched = trace.find("office touch 15");
    const size_t selector = trace.find("scene CasesSelectorScreen");
    const size_t back = trace.find("event 22 kEventGoBack");
    // The second office is searched from the moment of going back, since the first one would be
    // found otherwise. If the back event is missing, the search starts at npos and finds nothing,
    // so the next assertion covers that case too.
    const size_t again = trace.find("scene Office", back);
    ASSERT_NE(again, std::string::npos) << trace;
    EXPECT_LT(office, touched);
    EXPECT_LT(touched, selector);
    EXPECT_LT(selector, back);
    // A missing picture for the office would be reported in the program's output while the game
    // went on. The trace would look the same, so the output has to be searched separately.
    EXPECT_FALSE(contains(r.output, "no sprite frame 'office_")) << r.output;
}

// The first run switches the fan off and goes back to the menu, which saves it. The second shows
// indirectly that the state was loaded: one tap turns the fan on, which it could not do if the fan
// had started on again.
TEST_F(GameEndToEnd, AFanLeftOffInTheOfficeIsStillOffAfterContinue)
{
    const std::string first = det::test::sourceDir() + "/tests/app_game/office_fan.txt";
    Outcome r = run("--headless --fixed-step --frames 611 --input '" + first + "' --trace t1.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string trace = file("t1.txt");
    EXPECT_TRUE(contains(trace, "office touch 18")) << trace;
    // Back saves and goes through the transition to the main menu.
    EXPECT_LT(trace.find("event 22 kEventGoBack"), trace.find("scene DetectiveTransition", trace.find("office touch")));
    EXPECT_TRUE(contains(trace.substr(trace.find("event 22 kEventGoBack")), "scene MainMenu")) << trace;
    // 0 is the stored value for a fan that is off. The helper gives -1 when nothing was stored, so
    // this also proves that the state is in the save at all.
    EXPECT_EQ(savedFanState(data("profilesave0.rvk")), 0);

    // The second office shows the fan stopped: a tap starts it.
    const std::string second = det::test::sourceDir() + "/tests/app_game/office_fan_continue.txt";
    r = run("--headless --fixed-step --frames 330 --input '" + second + "' --trace t2.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(contains(file("t2.txt"), "office touch 18")) << file("t2.txt");
    // A tap toggles the fan. Starting from the loaded 0, one tap gives 1; if the office had
    // ignored the save and begun with a running fan, the same tap would have led to 0.
    EXPECT_EQ(savedFanState(data("profilesave0.rvk")), 1);
}

// The centre of this window is (480, 320). Adding (40, -20) gives (520, 300), and 60 down gives
// (480, 260), which are the positions checked. The z values come from the slots: 11 - 40 = -29, 21
// - 40 = -19, 23 - 40 = -17 and 19 - 40 = -21.
TEST_F(GameEndToEnd, OnA960x640WindowTheWindowLampAndCoatRackMoveAndTheVentilationDrops)
{
    const std::string tap = script("180 tap 480 266\n320 tap 864 64\n");
    const Outcome r = run("--headless --fixed-step --frames 461 --window 960x640 --input '" + tap +
                          "' --trace t.txt --dump-nodes n.txt --screenshot office.png");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ASSERT_TRUE(contains(file("t.txt"), "scene Office")) << file("t.txt");
    const std::string nodes = file("n.txt");
    // The demo's slots lie at z slot - 40: the window (11), the lamp (21) and the coat rack (23) move by
    // (+40, -20) from the centre, the ventilation (19) by 60 down, the others stay.
    for (int z : {-29, -19, -17})
        EXPECT_TRUE(contains(nodes, "FurnitureItem tag=-1 z=" + std::to_string(z) + " pos=(520,300)")) << z << nodes;
    EXPECT_TRUE(contains(nodes, "FurnitureItem tag=-1 z=-21 pos=(480,260)")) << nodes;
    // z -39 belongs to slot 1, one of the pieces that keep their place. It stands at the centre,
    // which shows that the shift is applied to single slots and not to the whole room.
    EXPECT_TRUE(contains(nodes, "FurnitureItem tag=-1 z=-39 pos=(480,320)")) << nodes;
    const Screenshot shot = screenshot("office.png");
    EXPECT_EQ(shot.width, 960);
    EXPECT_EQ(shot.height, 640);
}

namespace {

// Searches the whole tree below the parent, depth first: a child is compared by name and then
// searched inside before its next sibling is looked at. The first match in the order of the
// document is returned, or null. A null parent is allowed and gives null.
tinyxml2::XMLElement* findElement(tinyxml2::XMLElement* parent, const char* name)
{
    for (tinyxml2::XMLElement* e = parent ? parent->FirstChildElement() : nullptr; e; e = e->NextSiblingElement()) {
        if (std::string(e->Name()) == name)
            return e;
        // The result of the inner search is passed up as soon as there is one. A null means that
        // this branch has no such element, and the loop goes on with the next sibling.
        if (tinyxml2::XMLElement* found = findElement(e, name))
            return found;
    }
    return nullptr;
}

// Looks through the direct children of the list, in contrast to findElement, and returns the case
// with this id or null. The list itself must not be null, so the callers test it before the call.
tinyxml2::XMLElement* caseElement(tinyxml2::XMLElement* cases, int id)
{
    for (tinyxml2::XMLElement* e = cases->FirstChildElement("Case"); e; e = e->NextSiblingElement("Case"))
        if (e->IntAttribute("ID") == id)
            return e;
    return nullptr;
}

} // namespace

// The seed fixes the pieces, so the script can chain known kinds. Two chains are drawn: a long one
// that is collected and a shorter one that is dropped, and the board must be full again
// afterwards.
TEST_F(GameEndToEnd, CaseTwosBoardTakesTheFirstChainAfterTheStartDialogueAndRefills)
{
    const std::string script = det::test::sourceDir() + "/tests/app_game/case2_chain.txt";
    const Outcome r = run("--headless --fixed-step --frames 200 --seed 1 --start-case 2 --step 0 --input '" + script +
                          "' --trace t.txt --dump-nodes n.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string trace = file("t.txt");
    EXPECT_TRUE(contains(trace, "scene PrototypeBoardScene")) << trace;
    const size_t dialogueClosed = trace.find("event 49 kEventDialogSectionFinished payload=text=PuzzleStart");
    const size_t firstChained = trace.find("event 58 ");
    ASSERT_NE(dialogueClosed, std::string::npos) << trace;
    // The first piece may be chained only after the dialogue has been closed. The closing is
    // asserted above; the chain's position is covered by the comparison of the whole list below.
    EXPECT_LT(dialogueClosed, firstChained);
    // The four 3s: chained four times, collected; the two 5s: chained twice, cancelled.
    std::vector<std::string> board;
    // The events are cut off after their number, at the first blank from position 6 on, so their
    // payload does not matter. What remains is the order of the four kinds of board event.
    for (const std::string& line : linesStarting(trace, "event "))
        for (const char* id : {"event 58 ", "event 56 ", "event 84 ", "event 57 "})
            if (line.rfind(id, 0) == 0)
                board.push_back(line.substr(0, line.find(' ', 6)));
    EXPECT_EQ(board, (std::vector<std::string>{"event 58", "event 58", "event 58", "event 58", "event 56", "event 84",
                                               "event 58", "event 58", "event 57"}));
    // Case 2 has unlimited moves: no counter, no moves panel.
    const std::string dump = file("n.txt");
    EXPECT_FALSE(contains(dump, "BlackMoveCounter")) << dump;
    EXPECT_FALSE(contains(trace, "sound effect 134")) << trace;
    // Collected and refilled: the whole board again, every piece with its kind.
    EXPECT_EQ(dumpedPieceKinds(dump).size(), 36u) << dump;
    // The opening's phases (6, 7, 2), then those of the paid move.
    std::vector<std::string> phases;
    // The phases are printed by the program and are not part of the trace, so its output is read
    // line by line. A line must equal a name completely to count.
    std::istringstream out(r.output);
    for (std::string line; std::getline(out, line);)
        for (const char* name : {"Throwing evidences", "Waiting for input", "Spawning new puzzles", "Updating destroyers",
                                 "Updating changers", "Throwing bombs", "Cleaning up"})
            if (line == name)
                phases.push_back(line);
    // The list shows which phases run when nothing has been played and which follow a move.
    // Waiting for input closes both rounds, so the board is ready again after each of them.
    EXPECT_EQ(phases, (std::vector<std::string>{"Throwing bombs", "Cleaning up", "Waiting for input",
                                                "Spawning new puzzles", "Throwing bombs", "Updating destroyers",
                                                "Updating changers", "Cleaning up", "Waiting for input"}))
        << r.output;
}

// Two runs of the same game are looked at after 95 and after 200 frames. The first stops while the
// panel still shows, and the second goes on until the move has been made.
TEST_F(GameEndToEnd, CaseFourShowsTheMovesPanelThenCountsAMove)
{
    // Once the start dialogue is skipped, while the panel shows, before it flies into the hidden counter.
    const std::string script = det::test::sourceDir() + "/tests/app_game/case4_move.txt";
    Outcome r = run("--headless --fixed-step --frames 95 --seed 1 --start-case 4 --step 0 --input '" + script +
                    "' --trace t.txt --dump-nodes n.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(contains(file("t.txt"), "sound effect 134")) << file("t.txt");
    std::string dump = file("n.txt");
    EXPECT_TRUE(contains(dump, "text=\"Moves\"")) << dump;
    // The counter's node is followed in the dump by its label, which the pattern checks on the
    // next line. It already holds 12 while it is still hidden, so it has the right number when the
    // panel reaches it.
    EXPECT_TRUE(std::regex_search(dump, std::regex("BlackMoveCounter [^\\n]*visible=0[^\\n]*\\n\\s*CCLabelTTF [^\\n]*text=\"12\"")))
        << dump;

    r = run("--headless --fixed-step --frames 200 --seed 1 --start-case 4 --step 0 --input '" + script +
            "' --trace t.txt --dump-nodes n.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    dump = file("n.txt");
    EXPECT_FALSE(contains(dump, "text=\"Moves\"")) << "the panel has gone into the counter";
    EXPECT_TRUE(std::regex_search(dump, std::regex("BlackMoveCounter [^\\n]*visible=1[^\\n]*\\n\\s*CCLabelTTF [^\\n]*text=\"11\"")))
        << dump;
    // The move has taken pieces from the board, and 36 must stand there again by frame 200. The
    // move counter in the same dump has gone from 12 to 11.
    EXPECT_EQ(dumpedPieceKinds(dump).size(), 36u);
}

// The first run is there to get a save that can be edited, so five frames are enough. The second
// plays the case from that save with the tokens and the guilt check that the script needs.
TEST_F(GameEndToEnd, TheCulpritAccusedAfterQuestionsAndAGuiltCheckLeadsIntoTheBossFight)
{
    // A save whose current case 217 holds 30 question tokens and whose profile has one guilt check in stock (the
    // check comment dropped with the edit).
    Outcome r = run("--headless --fixed-step --frames 5 --start-case 217 --step 0");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::string text = det::test::readFile(data("profilesave0.rvk"));
    unscrambleSaveText(text);
    // The replacement works on the exact text of the element, with its old amount 0. Resource 8
    // holds the question tokens; the amount left is checked at the end of the test.
    text = std::regex_replace(text, std::regex(R"(<Resource ID="8" Quantity="0"/>)"), R"(<Resource ID="8" Quantity="30"/>)");
    // The class without > keeps the match inside one element, so the Quantity that is changed
    // belongs to ability 143. $1 puts back everything before it unchanged.
    text = std::regex_replace(text, std::regex(R"((<Ability ID="143" [^>]*?)Quantity="0")"), "$1Quantity=\"1\"");
    // The comment is removed where it stands at the very end: eight hex digits, then the line
    // break and the end of the text. Taking away the whole line leaves the rest of the save as it
    // was written.
    text = std::regex_replace(text, std::regex(R"(<!--check:[0-9a-f]{8}-->\n$)"), "");
    scrambleSaveText(text);
    dir.write("data/profilesave0.rvk", text);

    const std::string script = det::test::sourceDir() + "/tests/app_game/suspects217_accuse.txt";
    // The script depends on the order of the cards, which the seed in the common options fixes.
    // The added number of frames makes room for the boss fight after the accusation.
    r = run(std::string(kLineUp) + "--frames 530 --start-case 217 --input '" + script + "' --trace t.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string trace = file("t.txt");
    // Both questions are the culprit's (the new profile's detective is a woman: her YES is 126, her NO 128); the
    // guilt check flips the innocent's card; with questions answered there is no 93.
    EXPECT_EQ(lineUpLines(trace),
              (std::vector<std::string>{
                  "suspects: line-up 173 222* 164 171", "end step 1", "dialogue SuspectsStart", "sound effect 126",
                  "event 19 kEventSuspectQuestionBought payload=text=Q_MAN condition=1,1", "sound effect 126",
                  "event 19 kEventSuspectQuestionBought payload=text=Q_HEIGHT_SHORT condition=2,1",
                  "event 27 kEventSuspectPhotoSelected payload=data", "sound effect 128",
                  "event 64 kEventPhotoFlipped payload=bool=true", "event 27 kEventSuspectPhotoSelected payload=data",
                  "suspects: accused the culprit", "event 85 kAchievementSuspectSolved payload=none", "end step 3",
                  "end step 4", "dialogue BossDialog1", "event 134 kEventBossFightAnswer payload=bool=false",
                  "dialogue BossFail1", "event 134 kEventBossFightAnswer payload=bool=true", "dialogue BossDialog2",
                  "event 134 kEventBossFightAnswer payload=bool=true", "dialogue BossDialog3",
                  "event 134 kEventBossFightAnswer payload=bool=true", "dialogue BossDialog4", "end step 8",
                  "minigame leaves for -333 mode 2 style 3"}))
        << trace;
    tinyxml2::XMLDocument save;
    ASSERT_TRUE(readSave(data("profilesave0.rvk"), save)) << r.output;
    const tinyxml2::XMLElement* current = savedCurrentCase(save);
    ASSERT_NE(current, nullptr);
    // The first answer in the boss fight is wrong and leads to a fail dialogue, after which the
    // fight goes on with a right one. The case is not lost by that, but the wrong answer leaves
    // its mark here.
    EXPECT_EQ(current->IntAttribute("HadBuyback"), 1);  // the wrong answer in the boss fight
    // The questions cost 2, then 3; the guilt check is spent.
    std::string saved = det::test::readFile(data("profilesave0.rvk"));
    unscrambleSaveText(saved);
    // 30 tokens less 2 for the first question and 3 for the second leave 25. Ability 143 was set
    // to 1 before the run and is back at 0, so the check was used once.
    EXPECT_TRUE(contains(saved, R"(<Resource ID="8" Quantity="25"/>)")) << saved;
    EXPECT_TRUE(std::regex_search(saved, std::regex(R"(<Ability ID="143" [^>]*Quantity="0")"))) << saved;
}

// The script first rejects a card, which is event 64, and then taps it; event 27 would report a
// pick. There is one event 27, for another card, and that one is accused.
TEST_F(GameEndToEnd, AnInnocentAccusedFailsTheLineUpAndARejectedCardCannotBePicked)
{
    const std::string script = det::test::sourceDir() + "/tests/app_game/suspects217_innocent.txt";
    const Outcome r = run(std::string(kLineUp) + "--start-case 217 --input '" + script + "' --trace t.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string trace = file("t.txt");
    // One pick only: the tap on the rejected card picked nothing. Case 6 is not solved: no buyback offer.
    EXPECT_EQ(lineUpLines(trace),
              (std::vector<std::string>{"suspects: line-up 173 222* 164 171", "end step 1", "dialogue SuspectsStart",
                                        "event 64 kEventPhotoFlipped payload=bool=true",
                                        "event 27 kEventSuspectPhotoSelected payload=data",
                                        "suspects: accused an innocent", "end step 3", "end step 4", "end step 7",
                                        "dialogue SuspectsFail", "end step 8",
                                        "minigame leaves for -333 mode 2 style 4"}))
        << trace;
}

// A newspaper case tells its line-up without dialogues, so none may appear in the list. The end
// still goes through steps 3, 4 and 8, the same as for a solved case with dialogues.
TEST_F(GameEndToEnd, ANewspaperLineUpBuysQuestionsAndEndsWithoutDialogue)
{
    const std::string script = det::test::sourceDir() + "/tests/app_game/suspects62_questions.txt";
    const Outcome r = run(std::string(kLineUp) + "--start-case 62 --input '" + script + "' --trace t.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string trace = file("t.txt");
    // The bought questions carry their key, group and answer; with questions answered there is no 93.
    EXPECT_EQ(lineUpLines(trace),
              (std::vector<std::string>{"suspects: line-up 190* 173 171 221 172", "end step 1",
                                        "sound effect 126",
                                        "event 19 kEventSuspectQuestionBought payload=text=Q_MAN condition=1,1",
                                        "sound effect 128",
                                        "event 19 kEventSuspectQuestionBought payload=text=Q_HEIGHT_SHORT condition=2,0",
                                        "event 27 kEventSuspectPhotoSelected payload=data",
                                        "suspects: accused the culprit", "event 85 kAchievementSuspectSolved payload=none",
                                        "end step 3", "end step 4", "end step 8"}))
        << trace;
}

// Its script follows the board's refills: when they change, re-record it (tools/board_scripts/record_chains.py,
// then the decline, candy and skip taps from --dump-nodes).
TEST_F(GameEndToEnd, CaseFourRunsOutOfMovesDeclinesTheOfferAndFailsToTheOffice)
{
    // The script plays out all moves of the case, so it needs 1700 frames. Its taps fit the board
    // that seed 1 produces and the pieces that fall in after each move.
    const std::string script = det::test::sourceDir() + "/tests/app_game/case4_out_of_moves.txt";
    const Outcome r = run("--headless --fixed-step --frames 1700 --seed 1 --start-case 4 --step 0 --input '" + script +
                          "' --trace t.txt --screenshot s.png");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string trace = file("t.txt");
    // Twelve moves counted down, the last ones announced (sound 34).
    EXPECT_TRUE(contains(trace, "event 36 kEventPuzzlesMoveDone payload=pointer=(nil) condition=-1,0")) << trace;
    // The count of three shows that the warning sound is limited to the end of the countdown. The
    // event checked above, with 0 as its last number, is the move after which none is left.
    EXPECT_EQ(linesStarting(trace, "sound effect 34 ").size(), 3u) << trace;
    // The offer declined (36), the street's sad end queues the end of the minigame, which judges it a failure.
    EXPECT_TRUE(inOrder(trace, {"sound effect 36 ", "street plays sad", "action start 54", "end step 3", "end step 4",
                                "dialogue PuzzleFail", "end step 7",
                                "event 49 kEventDialogSectionFinished payload=text=PuzzleFail", "end step 8",
                                "minigame leaves for -333 mode 2 style 4", "scene Office"}))
        << trace;
    // The success dialogue must not occur anywhere in the trace. The order check above would not
    // notice it, since it allows other lines between the ones it names.
    EXPECT_FALSE(contains(trace, "PuzzleSuccess"));
}

// Runs on a saved player after a new game: case 6 solved, case 5 failed, chapter 2 (category 4) unlocked since
// the last visit.
class SavedChapterTwo : public GameEndToEnd {
protected:
    // The save's text, written again before each run.
    std::string chapterTwoSave();
};

// Starts a new game, reads its save, changes it and returns it as scrambled text. Nothing is
// written back here: the tests write the text themselves, so they can do it again before each run.
// An empty text means failure, and the callers assert against it.
std::string SavedChapterTwo::chapterTwoSave()
{
    const std::string newGame = script("180 tap 512 300\n");
    const Outcome r = run("--headless --fixed-step --frames 190 --input '" + newGame + "'");
    // The assertions that end a test can be used only in functions that return nothing. This one
    // returns a text, so it records the failure with EXPECT and signals problems with the empty
    // result.
    EXPECT_EQ(r.exitCode, 0) << r.output;
    tinyxml2::XMLDocument save;
    if (!readSave(data("profilesave0.rvk"), save))
        return {};
    tinyxml2::XMLElement* cases = findElement(save.RootElement(), "Cases");
    tinyxml2::XMLElement* categories = findElement(save.RootElement(), "RecentlyUnlockedCaseCategories");
    tinyxml2::XMLElement* six = cases ? caseElement(cases, 6) : nullptr;
    tinyxml2::XMLElement* five = cases ? caseElement(cases, 5) : nullptr;
    // All elements are looked up and tested before the first one is changed, so a save with an
    // unexpected form is given up whole and not used half edited.
    if (!categories || !six || !five)
        return {};
    for (const char* flag : {"Unlocked", "Finished", "Solved"})
        six->SetAttribute(flag, 1);
    six->SetAttribute("StarCount", 3);
    // Played today: no daily bonus over the office.
    if (tinyxml2::XMLElement* profile = findElement(save.RootElement(), "Profile")) {
        // The date is taken when the test runs, because the program compares the save with the
        // real day. A fixed date would count as an earlier visit and bring up the bonus over the
        // office.
        const auto [day, year] = localToday();
        profile->SetAttribute("CurrDay", day);
        profile->SetAttribute("CurrYear", year);
    }
    // Case 5 is finished but not solved, with one failure counted. This combination is what makes
    // it a failed case in the selector, from which it can be played again.
    five->SetAttribute("Unlocked", 1);
    five->SetAttribute("Finished", 1);
    five->SetAttribute("TimesFailed", 1);
    categories->InsertNewChildElement("CaseCategory")->SetAttribute("ID", 4);
    tinyxml2::XMLPrinter printer;
    save.Print(&printer);
    // CStr points into the printer, so the text is copied before it is scrambled. The copy also
    // outlives the printer when the function returns.
    std::string text = printer.CStr();
    scrambleSaveText(text);
    return text;
}

TEST_F(SavedChapterTwo, ARecentlyUnlockedChapterRaisesItsCoverAndACardOpensItsFile)
{
    const std::string saved = chapterTwoSave();
    ASSERT_FALSE(saved.empty());
    // The save is written before both runs. The first run shows the chapter as newly unlocked and
    // may save that it was seen, so the second has to start from the same untouched text.
    auto writeSave = [&] { dir.write("data/profilesave0.rvk", saved); };

    writeSave();
    const std::string cover = det::test::sourceDir() + "/tests/app_game/selector_cover.txt";
    Outcome r = run("--headless --fixed-step --frames 330 --input '" + cover + "' --trace t1.txt --screenshot cover.png --dump-nodes n.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string first = file("t1.txt");
    const size_t selector = first.find("scene CasesSelectorScreen");
    ASSERT_NE(selector, std::string::npos) << first;
    // The sound is searched from the selector on, so the same sound in the menu or the office
    // would not count. It belongs to the cover that is raised for the new chapter.
    EXPECT_NE(first.find("sound effect 146 ", selector), std::string::npos) << first;
    EXPECT_EQ(screenshot("cover.png").width, 1024);

    writeSave();
    const std::string open = det::test::sourceDir() + "/tests/app_game/selector_file.txt";
    r = run("--headless --fixed-step --frames 500 --input '" + open + "' --trace t2.txt --screenshot file.png");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string second = file("t2.txt");
    const size_t unlock = second.find("sound effect 146 ");
    const size_t swipe = second.find("event 68 kEventHorizontalSwipe payload=bool=true");
    const size_t opened = second.find("sound effect 24 ");
    ASSERT_NE(opened, std::string::npos) << second;
    // The order is what matters: the cover first, then the swipe between the pages, then the file.
    // opened has been asserted, so a missing swipe, as npos, fails the second comparison.
    EXPECT_LT(unlock, swipe);
    EXPECT_LT(swipe, opened);
    EXPECT_EQ(screenshot("file.png").height, 768);
}

// The replay is followed over several scenes: from the file in the selector to the office, and
// from there through the transition to the board. Later positions are searched from earlier ones,
// because the office and the transition occur more than once.
TEST_F(SavedChapterTwo, TheFailedCasesReplayStartsItInTheOfficeAndItsIntroFileLeadsToTheFirstStep)
{
    const std::string saved = chapterTwoSave();
    ASSERT_FALSE(saved.empty());
    dir.write("data/profilesave0.rvk", saved);
    // Replay on the failed case's file (free: no stars) starts it in the office, which tells its start.
    const std::string play = det::test::sourceDir() + "/tests/app_game/selector_play.txt";
    const Outcome r = run("--headless --fixed-step --frames 800 --input '" + play + "' --trace t3.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string third = file("t3.txt");
    const size_t chosen = third.find("sound effect 24 ");
    const size_t start = third.find("event 25 kEventStartCase");
    // The office was already on before the selector was opened. Searching from the start of the
    // case finds the return to it and not that first visit.
    const size_t office = third.find("scene Office", start);
    const size_t told = third.find("dialogue CaseStart");
    ASSERT_NE(chosen, std::string::npos) << third;
    ASSERT_NE(start, std::string::npos) << third;
    EXPECT_LT(chosen, start);
    EXPECT_NE(third.find("event 54 kEventCaseStarted", start), std::string::npos) << third;
    EXPECT_NE(office, std::string::npos) << third;
    EXPECT_LT(start, told);
    // The intro file slides in (24) typing (27); the case then goes through the transition to its first step.
    const size_t read = third.find("event 49 kEventDialogSectionFinished payload=text=CaseStart");
    // Both sounds are searched from the end of the dialogue, since 24 has already been heard when
    // the file was opened in the selector. Their order to each other is left open, because typing
    // and sliding overlap.
    const size_t typed = third.find("sound effect 27 ", read);
    const size_t slid = third.find("sound effect 24 ", read);
    const size_t next = third.find("scene DetectiveTransition", slid);
    ASSERT_NE(read, std::string::npos) << third;
    EXPECT_NE(slid, std::string::npos) << third;
    EXPECT_NE(typed, std::string::npos) << third;
    EXPECT_NE(next, std::string::npos) << third;
    // The board is searched after the transition, which is itself searched after the file has slid
    // in. Finding it therefore proves the whole order in one step.
    EXPECT_NE(third.find("scene PrototypeBoardScene", next), std::string::npos) << third;
}

// ---- the main menu's options, iCloud transfer and credits ----

namespace {

// The texts the node dump shows, in order.
std::vector<std::string> dumpedTexts(const std::string& dump)
{
    std::vector<std::string> texts;
    // The text ends at the first quote, so a label may hold anything else, even a line break. The
    // raw string needs its delimiter because the group is followed by a quote.
    const std::regex text(R"re(text="([^"]*)")re");
    for (std::sregex_iterator it(dump.begin(), dump.end(), text), end; it != end; ++it)
        texts.push_back((*it)[1]);
    return texts;
}

// The whole text of a label must be equal. Searching the dump itself would also find longer texts
// that contain the words, so "Continue" could be found inside some other sentence.
bool hasText(const std::string& dump, const std::string& text)
{
    const std::vector<std::string> texts = dumpedTexts(dump);
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// The bottom (design points, y up) of the first dumped label showing the text; NAN when none does.
double labelBottom(const std::string& dump, const std::string& text)
{
    // The pattern takes the second number of the box, its y, and then needs the text on the same
    // line. The text is put into the pattern as it is, so it must not hold characters that mean
    // something in a regex.
    const std::regex line("box=\\([-\\d.]+,([-\\d.]+),[-\\d.]+,[-\\d.]+\\)[^\\n]*text=\"" + text + "\"");
    std::smatch match;
    return std::regex_search(dump, match, line) ? std::stod(match[1]) : NAN;
}

} // namespace

// The script visits the pages one after another, changes settings on the way and takes a picture
// of each page. The values are then read from the two files in which they are kept.
TEST_F(GameEndToEnd, TheOptionsPagesKeepEverySettingInTheUserDefaultsAndTheSettingsFile)
{
    const std::string input = det::test::sourceDir() + "/tests/app_game/options_pages.txt";
    const Outcome r = run("--headless --fixed-step --frames 370 --input '" + input + "' --dump-nodes n.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string defaults = det::test::readFile(data("userdefaults.xml"));
    // Key and value are searched as one text, so the value must belong to that key. The two
    // reminder types are set differently, 0 and 1, which shows that they are stored separately.
    for (const char* kept : {"key=\"MusicState\" value=\"0\"", "key=\"SoundState\" value=\"0\"",
                             "key=\"SkipTransitions\" value=\"1\"", "key=\"NOTIFICATION_TYPE_SWEETS\" value=\"0\"",
                             "key=\"NOTIFICATION_TYPE_ORDER\" value=\"1\""})
        EXPECT_TRUE(contains(defaults, kept)) << kept << defaults;
    EXPECT_TRUE(contains(det::test::readFile(data("settings.rvk")), "Language=\"1\"")) << "German";
    // The menu behind was relabelled with the language.
    const std::string nodes = file("n.txt");
    // With German chosen, the English text may no longer be shown by any label of the dump. This
    // covers the menu behind the options, which was built before the language changed.
    EXPECT_FALSE(hasText(nodes, "New game")) << nodes;
    // A picture of each page, each different from the one before.
    std::vector<Screenshot> shots;
    for (const char* page : {"options_main.png", "options_options.png", "options_notifications.png",
                             "options_icloud.png", "options_privacy.png"}) {
        shots.push_back(screenshot(page));
        ASSERT_EQ(shots.back().width, 1024) << page;
    }
    // The loop starts at 1 because each page is compared with the one before it. 145 rows by 110
    // columns are sampled, 15950 points, and more than 100 must differ, so a page that did not
    // change fails.
    for (size_t i = 1; i < shots.size(); ++i) {
        int differing = 0;
        for (int y = 100; y < 680; y += 4)
            for (int x = 520; x < 960; x += 4)
                if (!det::test::near(shots[i].at(x, y), shots[i - 1].at(x, y), 24))
                    ++differing;
        EXPECT_GT(differing, 100) << "page " << i;
    }
}

// The cloud folder stands in for the service and lies beside the data folder, so the data can be
// deleted while the upload stays. Two players are played by one test folder: the second begins
// when the data is removed.
TEST_F(GameEndToEnd, ASaveUploadedByOnePlayerIsDownloadedByAFreshOneAndTheMenuThenOffersContinue)
{
    const std::string cloud = dir.path() + "/cloud";
    // The delay of 90 frames is 3 s at 30 frames a second. It gives the waiting state a length
    // that can be observed, and the same file serves the upload and both downloads.
    const std::string config = dir.write("platform.conf", "icloud.folder = " + cloud + "\nicloud.delay_frames = 90\n");
    // A: a new game, then its upload.
    Outcome r = run("--headless --fixed-step --frames 190 --input '" + script("180 tap 512 300\n") + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string upload = det::test::sourceDir() + "/tests/app_game/icloud_upload.txt";
    r = run("--headless --fixed-step --frames 480 --platform-config '" + config + "' --input '" + upload +
            "' --dump-nodes up.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(hasText(file("up.txt"), "Uploaded")) << file("up.txt");
    ASSERT_TRUE(det::test::fileExists(cloud + "/Documents/QMRSavedGame"));
    // The save is read after the upload run and before the data folder is deleted. It is the
    // measure for both downloads, which must give back the same text.
    const std::string saveA = saveText();
    std::filesystem::remove_all(dir.path() + "/data");

    // B, a fresh installation: the download answers after 3 s and the result waits for a tap.
    const std::string download = det::test::sourceDir() + "/tests/app_game/icloud_download.txt";
    r = run("--headless --fixed-step --frames 480 --platform-config '" + config + "' --input '" + download +
            "' --dump-nodes down.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(hasText(file("down.txt"), "Downloaded")) << file("down.txt");
    // The download must restore the save completely, so the texts are compared as a whole and not
    // by single values.
    EXPECT_EQ(saveText(), saveA);

    // Again from nothing, with the tap: the menu is built anew and offers Continue.
    std::filesystem::remove_all(dir.path() + "/data");
    r = run("--headless --fixed-step --frames 650 --platform-config '" + config + "' --input '" + download +
            "' --dump-nodes menu.txt --trace t.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(hasText(file("menu.txt"), "Continue")) << file("menu.txt");
    // The menu appears twice in the trace, with a fade between. This tells a menu that was built
    // again from one whose label was merely changed.
    EXPECT_TRUE(inOrder(file("t.txt"), {"scene MainMenu", "scene engine::CCTransitionFade", "scene MainMenu"}));
    EXPECT_EQ(saveText(), saveA);
}

// The configuration has a delay but no folder. The delay therefore must not apply: the failure
// comes one frame after the popup, which two runs of 369 and 370 frames show from both sides.
TEST_F(GameEndToEnd, WithoutACloudFolderCannotConnectFollowsOneFrameAfterTheWaitingPopup)
{
    const std::string config = dir.write("platform.conf", "icloud.delay_frames = 90\n");
    const std::string download = det::test::sourceDir() + "/tests/app_game/icloud_download.txt";
    // The hold fills by frame 369; the waiting popup shows for that one frame.
    Outcome r = run("--headless --fixed-step --frames 369 --platform-config '" + config + "' --input '" + download +
                    "' --dump-nodes wait.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(hasText(file("wait.txt"), "Please wait")) << file("wait.txt");
    // The first run has left files behind. They are deleted so that the second starts from the
    // same state and reaches the same point at the same frame.
    std::filesystem::remove_all(dir.path() + "/data");
    r = run("--headless --fixed-step --frames 370 --platform-config '" + config + "' --input '" + download +
            "' --dump-nodes fail.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(hasText(file("fail.txt"), "Cannot connect")) << file("fail.txt");
    // The failure replaces the waiting popup and does not stand beside it. Looking for the new
    // text alone would not show that the old one is gone.
    EXPECT_FALSE(hasText(file("fail.txt"), "Please wait")) << file("fail.txt");
}

// 2040 frames are 68 s, long enough for the column to run through and begin again. The two
// pictures are taken by the script on the way, and the dump shows the positions at the end.
TEST_F(GameEndToEnd, TheCreditsColumnWrapsItsStartBelowItsEnd)
{
    const std::string input = det::test::sourceDir() + "/tests/app_game/credits_roll.txt";
    const Outcome r = run("--headless --fixed-step --frames 2040 --input '" + input + "' --dump-nodes n.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string nodes = file("n.txt");
    // The column's last block near the window's top, its first heading come round again below it.
    const double support = labelBottom(nodes, "Support");
    const double studioLead = labelBottom(nodes, "Studio lead");
    // NAN means that the label was not found. It is asserted by itself so that a missing label is
    // reported as such and not as a wrong position.
    ASSERT_FALSE(std::isnan(support)) << nodes;
    ASSERT_FALSE(std::isnan(studioLead)) << nodes;
    EXPECT_GT(support, 500);
    EXPECT_LT(support, 768);
    EXPECT_GT(studioLead, 0);
    // The first heading has to be at least 500 points below the last block. In the order of the
    // column it stands far above, so this is possible only if the column has wrapped round.
    EXPECT_LT(studioLead, support - 500);
    EXPECT_TRUE(hasText(nodes, "Tap to go back"));
    const Screenshot start = screenshot("credits_start.png");
    const Screenshot wrap = screenshot("credits_wrap.png");
    EXPECT_EQ(start.width, 1024);
    EXPECT_EQ(wrap.width, 1024);
}

// The save is edited as text, since several of the changes replace an empty element by a filled
// one. The class is used for its place in this group; chapterTwoSave is not called here.
TEST_F(SavedChapterTwo, AnOverdueNewspaperArrivesAfterTheArticleAndItsPageStartsATierOneCase)
{
    // A new game's save with case 3 solved, tier 1 open, two papers on the pile (case 60 on top), one more
    // paper due 700 s ago (by the real clock the program uses) and article 1 waiting.
    const Outcome created = run("--headless --fixed-step --frames 190 --input '" + script("180 tap 512 300\n") + "'");
    ASSERT_EQ(created.exitCode, 0) << created.output;
    std::string text = saveText();
    // The stored time is that of the order, and the paper is due 600 s later. An order made 1300 s
    // ago has therefore been due for 700 s, which leaves a wide margin for the time the program
    // needs to start.
    const long long due = static_cast<long long>(std::time(nullptr)) - 700 - 600;
    text = std::regex_replace(text, std::regex(R"(<Case ID="3" Unlocked="0" Finished="0" StarCount="0" Solved="0")"),
                              R"(<Case ID="3" Unlocked="1" Finished="1" StarCount="3" Solved="1")");
    text = std::regex_replace(text, std::regex("<UnlockedNewspaperTiers/>"),
                              R"(<UnlockedNewspaperTiers><Tier Tier="1" Unlocked="1"/></UnlockedNewspaperTiers>)");
    // The empty list is replaced by one with a single entry that uses the same timer of 600 s. The
    // entry's time comes from the clock, so the text has to be put together here.
    text = std::regex_replace(text, std::regex(R"(<AwaitingNewspapers TimerTime="600"/>)"),
                              R"(<AwaitingNewspapers TimerTime="600"><AwaitingNewspaper RequestTime=")" +
                                  std::to_string(due) + R"(" TimerSetting="600"/></AwaitingNewspapers>)");
    text = std::regex_replace(text, std::regex(R"(CurrentNewspaperStackSize="\d+")"), R"(CurrentNewspaperStackSize="2")");
    text = std::regex_replace(text, std::regex(R"(TopNewspaperCaseID="-?\d+")"), R"(TopNewspaperCaseID="60")");
    text = std::regex_replace(text, std::regex(R"(NextNewspaperArticleID="-?\d+")"), R"(NextNewspaperArticleID="1")");
    text = std::regex_replace(text, std::regex(R"(<!--check:[0-9a-f]{8}-->\n$)"), "");
    // regex_replace returns the text unchanged when nothing matches. These checks make sure that
    // the edits have really been made, so a changed save format is reported here and not as a
    // strange course of the game.
    ASSERT_TRUE(contains(text, "<Tier Tier=\"1\"")) << text;
    ASSERT_TRUE(contains(text, "NextNewspaperArticleID=\"1\"")) << text;
    scrambleSaveText(text);
    dir.write("data/profilesave0.rvk", text);

    const std::string input = det::test::sourceDir() + "/tests/app_game/newspaper_article.txt";
    const Outcome r = run("--headless --fixed-step --seed 3 --frames 1100 --input '" + input + "' --trace t.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string trace = file("t.txt");
    // The article (39, 131, 132) comes first; once it is closed the overdue paper is booked (82), the pile
    // opens the page (56) and its article starts the case (106, 25, 54) in its first minigame.
    EXPECT_TRUE(inOrder(trace, {"sound effect 39 ", "scene Office", "sound effect 131 ", "sound effect 132 ",
                                "sound effect 82 ", "sound effect 56 ", "sound effect 106 ", "event 25 kEventStartCase",
                                "event 54 kEventCaseStarted", "event 55 kEventMinigameLoaded"}))
        << trace;
    // Two papers lay on the pile, the overdue one was added and one was used for the case, which
    // leaves 2 again.
    const std::string save = saveText();
    EXPECT_TRUE(contains(save, "CurrentNewspaperStackSize=\"2\"")) << save;
    EXPECT_TRUE(contains(save, "NextNewspaperArticleID=\"-1\"")) << save;
    // The waiting list has an entry again: a next paper has been ordered after the overdue one
    // arrived. Its time comes from the real clock, so any number is accepted.
    EXPECT_TRUE(std::regex_search(save, std::regex(R"(<AwaitingNewspaper RequestTime="\d+" TimerSetting="600"/>)")))
        << save;
    std::smatch played;
    // The match refers to the text of save, so save must stay unchanged while played is used. The
    // play time must be more than 0, which shows that the counter ran and was stored.
    ASSERT_TRUE(std::regex_search(save, played, std::regex(R"re(GlobalTimerValue="([0-9.]+)")re"))) << save;
    EXPECT_GT(std::stod(played[1].str()), 0.0);
    EXPECT_TRUE(contains(det::test::readFile(data("notifications.xml")), "id=\"58674\""));
}

// The profile has 5 candies and no newspaper, and the popup's price is 5. Exactly enough must do,
// and the rest must be 0.
TEST_F(SavedChapterTwo, ACaseShortOfANewspaperIsBoughtWithExactlyItsPriceInCandies)
{
    std::string text = chapterTwoSave();
    ASSERT_FALSE(text.empty());
    unscrambleSaveText(text);
    // Case 10 is unlocked by changing the first attribute after its id. The pattern includes that
    // id, so no other case is touched.
    text = std::regex_replace(text, std::regex(R"((<Case ID="10" )Unlocked="0")"), "$1Unlocked=\"1\"");
    text = std::regex_replace(text, std::regex(R"(Sugar="\d+")"), R"(Sugar="5")");
    text = std::regex_replace(text, std::regex(R"(<!--check:[0-9a-f]{8}-->\n$)"), "");
    // If case 10 were not unlocked, its file could not be opened and the script's taps would go
    // astray. The edit is therefore verified before the long run.
    ASSERT_TRUE(contains(text, "<Case ID=\"10\" Unlocked=\"1\"")) << text;
    scrambleSaveText(text);
    dir.write("data/profilesave0.rvk", text);

    const std::string input = det::test::sourceDir() + "/tests/app_game/shortage_buy.txt";
    const Outcome r = run("--headless --fixed-step --seed 3 --frames 700 --input '" + input + "' --trace t.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string trace = file("t.txt");
    // The file's play button finds no newspaper: the shortage popup (114) sells one for all 5 candies, which
    // starts the case (25, 54) and goes back to the office to tell it.
    EXPECT_TRUE(inOrder(trace, {"scene CasesSelectorScreen", "sound effect 114 ", "event 25 kEventStartCase",
                                "event 54 kEventCaseStarted", "analytics Unlock Major Case with candies",
                                "dialogue CaseStart", "scene Office"}))
        << trace;
    const std::string save = saveText();
    // All 5 candies are gone, and the newspaper count is 0 because the one that was bought has
    // gone into the case at once. The case is the current one, so the purchase led to its start.
    EXPECT_TRUE(contains(save, "Sugar=\"0\"")) << save;
    EXPECT_TRUE(contains(save, "NewspapersCount=\"0\"")) << save;
    EXPECT_TRUE(contains(save, "<CurrentCase>")) << save;
    EXPECT_TRUE(contains(det::test::readFile(data("analytics.jsonl")), "\"Candies spent\":\"5\""));
}

TEST_F(GameEndToEnd, GivingUpTheBoardWithAChallengeDoneTicksItInTheSummaryAndATapLeavesForTheOffice)
{
    // A save of case 6 with the challenges on and level 1 unlocked; seed 5 offers the no-ability challenge,
    // which is done from the start.
    const Outcome first = run("--headless --fixed-step --frames 5 --start-case 6 --step 0");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    std::string text = saveText();
    // This shows that the next replacement has something to change: challenges are off in a new
    // save. Without the check, a different format would leave them off without notice.
    ASSERT_TRUE(contains(text, "ChallengesActive=\"0\"")) << text;
    text = std::regex_replace(text, std::regex("ChallengesActive=\"0\""), "ChallengesActive=\"1\"");
    // The empty element becomes one with an entry for level 1. Both edits are needed: the first
    // switches the challenges on, and the second gives them a level to choose from.
    text = std::regex_replace(text, std::regex("<UnlockedChallenges/>"),
                              "<UnlockedChallenges><Entry ID=\"1\" Unlocked=\"1\"/></UnlockedChallenges>");
    text = std::regex_replace(text, std::regex(R"(<!--check:[0-9a-f]{8}-->\n$)"), "");
    scrambleSaveText(text);
    dir.write("data/profilesave0.rvk", text);

    const std::string leave = det::test::sourceDir() + "/tests/app_game/case6_leave.txt";
    const Outcome r = run("--headless --fixed-step --seed 5 --frames 460 --start-case 6 --step 0 --input '" + leave +
                          "' --trace t.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string trace = file("t.txt");
    const size_t abandon = trace.find("event 116 ");
    // Each search starts where the one before ended, so the order is part of the search. If one
    // line is missing, its npos is passed on and the later searches find nothing either.
    const size_t finished = trace.find("event 77 ", abandon);
    const size_t tick = trace.find("sound effect 130 ", finished);
    const size_t back = trace.find("event 23 ", tick);
    ASSERT_NE(abandon, std::string::npos) << trace;
    ASSERT_NE(finished, std::string::npos) << trace;
    ASSERT_NE(tick, std::string::npos) << trace;
    ASSERT_NE(back, std::string::npos) << trace;
    // The tap may leave the board once. A second event 23 would mean that the way to the office
    // was started twice.
    EXPECT_EQ(linesStarting(trace, "event 23 ").size(), 1u);
    EXPECT_NE(trace.find("scene Office", back), std::string::npos) << trace;
    // The done challenge is finished and its replacement is on offer.
    const std::string saved = saveText();
    EXPECT_TRUE(contains(saved, "<Task ID=\"1004\" Finished=\"1\" CurrentCount=\"0\" Active=\"0\"/>")) << saved;
    // The finished challenge is no longer active, and another has taken its place. 1004 was done
    // and 1003 is its replacement, which the seed decides.
    EXPECT_TRUE(contains(saved, "<Task ID=\"1003\" Finished=\"0\" CurrentCount=\"0\" Active=\"1\"/>")) << saved;
}

// Two taps have different effects on the same summary: the first finishes the counting at once,
// and the second closes it. Sound 63 is heard for both, so it appears twice in the order.
TEST_F(GameEndToEnd, ANewspaperBoardEndsInTheSummaryWhichATapSkipsAndTheNextCloses)
{
    const std::string script = det::test::sourceDir() + "/tests/app_game/case60_summary.txt";
    const Outcome r = run("--headless --fixed-step --seed 1 --frames 1450 --start-case 60 --step 0 --input '" + script +
                          "' --trace t.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string trace = file("t.txt");
    // The skip shows the total at once (26 after the first tap's 63); the second tap closes; 37 sends it home.
    EXPECT_TRUE(inOrder(trace, {"end step 8", "sound effect 105 ", "sound effect 63 ", "sound effect 26 ",
                                "sound effect 63 ", "event 37 kEventRewardPopupClosed",
                                "minigame leaves for -333 mode 4", "scene Office"}))
        << trace;
    // The order check ignores extra lines, so the counts are tested separately: the summary opens
    // once and reports its closing once.
    EXPECT_EQ(linesStarting(trace, "sound effect 105 ").size(), 1u) << "closing does not open it again";
    EXPECT_EQ(linesStarting(trace, "event 37 ").size(), 1u);
}

TEST_F(GameEndToEnd, CaseFortySevenArmsTheBombWithItsItemAndTheYellowWireSolvesTheSearch)
{
    const std::string script = det::test::sourceDir() + "/tests/app_game/case47_bomb.txt";
    const Outcome r = run("--headless --fixed-step --seed 1 --frames 1400 --start-case 47 --step 0 --input '" +
                          script + "' --trace t.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // The lines are collected from the event for item 214 on. Sound 147 is among those looked for
    // but not in the expected list, so hearing it would fail the test, as would a final solution
    // for that item.
    const std::string trace = file("t.txt");
    // Naming item 214 arms the bomb (154) and solves nothing; the cut (156) of the good wire defuses it (155),
    // and a second later the search is solved (87) and the success dialogue follows.
    EXPECT_EQ(traceLinesFrom(trace, "event 33 kEventRoomsItemSearched payload=pointer=(nil) condition=214,-1",
                             {"final solution", "bomb ", "sound effect 154 ", "sound effect 156 ",
                              "sound effect 155 ", "sound effect 147 ", "event 87 ", "end step 3", "dialogue "}),
              (std::vector<std::string>{"bomb armed", "sound effect 154 snd_154.aac", "sound effect 156 snd_156.aac",
                                        "bomb cut good", "sound effect 155 snd_155.aac",
                                        "event 87 kAchievementRoomsSolved payload=none", "end step 3",
                                        "dialogue SearchSuccess"}))
        << trace;
}

// This goes one stage further than the other tests of case 92: the result file is shown and
// closed, the stars fly, and the case is finished and saved.
TEST_F(GameEndToEnd, CaseNinetyTwosEndInTheOfficeShowsItsResultFileFliesItsStarsAndIsSavedSolved)
{
    const std::string script = det::test::sourceDir() + "/tests/app_game/case92_result.txt";
    const Outcome r = run("--headless --fixed-step --seed 1 --frames 1000 --start-case 92 --step 0 --input '" + script +
                          "' --trace t.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string trace = file("t.txt");
    const size_t told = trace.find("dialogue CaseSuccess");
    ASSERT_NE(told, std::string::npos) << trace;
    std::vector<std::string> end;
    // The prefixes "event 4" and "event 7" have no blank at the end on purpose of the filter: they
    // take in 40 to 49 and 70 to 79 as well. A result event that is not expected thus shows up in
    // the list.
    for (const std::string& line : linesStarting(trace.substr(told), ""))
        for (const char* prefix : {"event 4", "event 7", "event 24 ", "event 37 ", "event 135 ", "case file ",
                                   "stars fly", "finish case"})
            if (line.rfind(prefix, 0) == 0)
                end.push_back(line);
    // The order shows when the case counts as finished: after the file has been closed and the
    // stars have flown. The 2 in the line for the stars is the number that is then found in the
    // save.
    EXPECT_EQ(end, (std::vector<std::string>{"event 49 kEventDialogSectionFinished payload=text=CaseSuccess",
                                             "event 135 kEventCaseCompletedWithClothesON payload=data",
                                             "event 40 kEventCaseSuccess payload=int=92 condition=-1,92",
                                             "event 75 kAchievementCaseSolved payload=none",
                                             "event 37 kEventRewardPopupClosed payload=none",
                                             "case file result solved", "case file closed 92", "stars fly 2",
                                             "event 72 kAchievementCaseFinished payload=int=92", "finish case",
                                             "event 24 kEventFinishCase payload=none"}))
        << trace;
    // The save is searched after the event that ends the case. An earlier request would have
    // stored the case as still running.
    EXPECT_NE(trace.find("event 10 kEventRequestSave", trace.find("event 24 kEventFinishCase")), std::string::npos)
        << trace;
    tinyxml2::XMLDocument save;
    ASSERT_TRUE(readSave(data("profilesave0.rvk"), save)) << r.output;
    const tinyxml2::XMLElement* saved = savedCase(save, 92);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->IntAttribute("Solved"), 1);
    EXPECT_EQ(saved->IntAttribute("StarCount"), 2);
    EXPECT_EQ(saved->IntAttribute("TimesFailed"), 0);
}

// The failed case is not finished: the replay is chosen on the result file. Event 24 is among the
// lines looked for but missing from the expected list, so the case must not be ended before it
// starts again.
TEST_F(GameEndToEnd, CaseNinetyTwoFailedIsStampedOnItsResultFileAndItsReplayGoesStraightToTheCity)
{
    const std::string script = det::test::sourceDir() + "/tests/app_game/case92_replay.txt";
    const Outcome r = run("--headless --fixed-step --seed 1 --frames 860 --start-case 92 --step 0 --input '" + script +
                          "' --trace t.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string trace = file("t.txt");
    const size_t told = trace.find("dialogue CaseFail");
    ASSERT_NE(told, std::string::npos) << trace;
    std::vector<std::string> end;
    for (const std::string& line : linesStarting(trace.substr(told), ""))
        for (const char* prefix : {"event 4", "event 7", "event 24 ", "event 25 ", "event 54 ", "event 55 ",
                                   "case file ", "case replay", "dialogue "})
            if (line.rfind(prefix, 0) == 0)
                end.push_back(line);
    // The list passes from the failure into the new start without a break. After the replay line
    // the first minigame is loaded and its start dialogue opens; the case's own start dialogue
    // does not come again.
    EXPECT_EQ(end, (std::vector<std::string>{"dialogue CaseFail", "event 49 kEventDialogSectionFinished payload=text=CaseFail",
                                             "event 41 kEventCaseFailed payload=int=92 condition=-1,92",
                                             "event 74 kAchievementCaseFailed payload=data",
                                             "case file result failed", "event 25 kEventStartCase payload=data",
                                             "event 54 kEventCaseStarted payload=pointer=(nil) condition=-1,-1",
                                             "case replay 92",
                                             "event 55 kEventMinigameLoaded payload=int=1 condition=1,-1",
                                             "dialogue CityStart"}))
        << trace;
    EXPECT_TRUE(contains(trace.substr(told), "scene CityScene")) << trace;
}

// A player who has solved chapter 1 up to case 6 (3, 4, 5 and 150 with two stars, case 2), has case 6 unlocked,
// two newspapers and the tutorial skipped.
class SavedBeforeCaseSix : public GameEndToEnd {
protected:
    // Works like the save for chapter 2: a new game supplies the save, it is edited, and it is
    // returned as scrambled text for the test to write. An empty text reports a failure, since an
    // asserting check cannot be used in a function with a result.
    std::string beforeCaseSixSave()
    {
        const std::string newGame = script("180 tap 512 300\n");
        const Outcome r = run("--headless --fixed-step --frames 190 --input '" + newGame + "'");
        EXPECT_EQ(r.exitCode, 0) << r.output;
        tinyxml2::XMLDocument save;
        if (!readSave(data("profilesave0.rvk"), save))
            return {};
        tinyxml2::XMLElement* cases = findElement(save.RootElement(), "Cases");
        tinyxml2::XMLElement* profile = findElement(save.RootElement(), "Profile");
        tinyxml2::XMLElement* tutorial = findElement(save.RootElement(), "Tutorial");
        if (!cases || !profile || !tutorial)
            return {};
        for (int id : {2, 3, 4, 5, 150}) {
            tinyxml2::XMLElement* c = caseElement(cases, id);
            if (!c)
                return {};
            for (const char* flag : {"Unlocked", "Finished", "Solved"})
                c->SetAttribute(flag, 1);
            // Case 2 gets no stars and the other four get 2 each, 8 in all. Case 6 is merely
            // unlocked further down and not finished, so the run is its first play.
            c->SetAttribute("StarCount", id == 2 ? 0 : 2);
        }
        tinyxml2::XMLElement* six = caseElement(cases, 6);
        if (!six)
            return {};
        six->SetAttribute("Unlocked", 1);
        profile->SetAttribute("NewspapersCount", 2);
        // Each part of the tutorial is marked as skipped, so no note covers the office or the
        // board and the taps of the script reach what they are meant for.
        for (tinyxml2::XMLElement* e = tutorial->FirstChildElement("Skip"); e; e = e->NextSiblingElement("Skip"))
            e->SetAttribute("Status", 1);
        tinyxml2::XMLPrinter printer;
        save.Print(&printer);
        std::string text = printer.CStr();
        scrambleSaveText(text);
        return text;
    }
};

// The way is the one a player takes: office, drawer, selector, file, back to the office for the
// start of the case, and through the transition to the first minigame. Other tests start this case
// from the command line and miss this part.
TEST_F(SavedBeforeCaseSix, CaseSixsFirstPlayPaysTwoNewspapersAndGoesThroughTheOfficeToItsBoard)
{
    const std::string saved = beforeCaseSixSave();
    ASSERT_FALSE(saved.empty());
    dir.write("data/profilesave0.rvk", saved);
    const std::string play = det::test::sourceDir() + "/tests/app_game/case6_first_play.txt";
    const Outcome r = run("--headless --fixed-step --seed 6 --frames 800 --input '" + play + "' --trace t.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string trace = file("t.txt");
    EXPECT_TRUE(inOrder(trace, {"scene Office", "office touch 15", "scene CasesSelectorScreen", "sound effect 24 ",
                                "event 25 kEventStartCase", "event 54 kEventCaseStarted", "dialogue CaseStart",
                                "scene Office", "event 49 kEventDialogSectionFinished payload=text=CaseStart",
                                "sound effect 27 ", "sound effect 24 ", "event 26 kEventNextMinigame",
                                "scene DetectiveTransition", "event 55 kEventMinigameLoaded payload=int=0",
                                "dialogue PuzzleStart", "scene PrototypeBoardScene"}))
        << trace;
    tinyxml2::XMLDocument save;
    ASSERT_TRUE(readSave(data("profilesave0.rvk"), save)) << r.output;
    const tinyxml2::XMLElement* profile = save.RootElement()->FirstChildElement("Profile");
    ASSERT_NE(profile, nullptr);
    // The profile had two newspapers and the case costs two, so none are left. The default -1
    // keeps a missing attribute from passing for 0.
    EXPECT_EQ(profile->IntAttribute("NewspapersCount", -1), 0);
    EXPECT_EQ(profile->IntAttribute("LastCaseCategoryID", -1), 3);
    const tinyxml2::XMLElement* current = savedCurrentCase(save);
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->IntAttribute("ID"), 6);
    // The case is marked as started once its way through the office is complete. This is the flag
    // by which a later Continue tells it from a case that is merely set up.
    EXPECT_EQ(current->IntAttribute("Started"), 1);
}

// The first run gives a save whose detective has no name yet. With 60 money added, the second run
// creates the detective, buys the glasses and goes back to the office.
TEST_F(GameEndToEnd, ANamelessDetectiveIsCreatedAtTheMirrorAndBuysGlasses)
{
    // A new game's save, nameless, given 60 money.
    Outcome r = run("--headless --fixed-step --frames 300 --input '" + script("180 tap 512 300\n") + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::string text = saveText();
    // The profile must be marked as nameless, because that is what makes the mirror ask for a name
    // and a gender first. Otherwise the script would meet a different screen.
    ASSERT_TRUE(contains(text, "NoName=")) << text;
    text = std::regex_replace(text, std::regex(R"(Money="\d+")"), "Money=\"60\"");
    text = std::regex_replace(text, std::regex(R"(<!--check:[0-9a-f]{8}-->\n$)"), "");
    scrambleSaveText(text);
    dir.write("data/profilesave0.rvk", text);

    const std::string input = det::test::sourceDir() + "/tests/app_game/mirror_profile.txt";
    r = run("--headless --fixed-step --seed 7 --frames 600 --input '" + input + "' --trace t.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string trace = file("t.txt");
    EXPECT_TRUE(inOrder(trace, {"office touch 8", "analytics Choose gender Chosen Gender=f", "profile created",
                                "scene CustomizationScreen", "analytics Buy cosmetic", "analytics Set cosmetic",
                                "mirror left", "scene Office"}))
        << trace;

    tinyxml2::XMLDocument save;
    ASSERT_TRUE(readSave(data("profilesave0.rvk"), save));
    const tinyxml2::XMLElement* profile = save.RootElement()->FirstChildElement("Profile");
    ASSERT_NE(profile, nullptr);
    EXPECT_STREQ(profile->Attribute("ProfileName"), "Ann");
    EXPECT_EQ(profile->IntAttribute("SexID"), 2);
    // 60 money less the price of 50 for the glasses leave 10. Part 602 must appear twice in the
    // save: among the parts that are bought and among those that are worn.
    EXPECT_EQ(profile->IntAttribute("Money"), 10);
    EXPECT_FALSE(profile->BoolAttribute("NoName"));
    const std::string saved = saveText();
    EXPECT_TRUE(contains(saved, R"(<UnlockedBodyPart ID="602" IsBought="1")")) << saved;
    EXPECT_TRUE(contains(saved, R"(<ActiveBodyPart ID="602")")) << saved;

    // Her, in the mirror, with the glasses on.
    const Screenshot shot = screenshot("mirror_ann.png");
    EXPECT_EQ(shot.width, 1024);
}

TEST_F(GameEndToEnd, TheCityTutorialStopsAtItsFirstStepWithItsPiecesOverTheMap)
{
    // Set before the program is started, since the runs take it into account. The tests that do
    // not set it play without the tutorial's notes.
    tutorial = true;
    // The start dialogue's Skip stands at the same place relative to the window's centre.
    const std::pair<const char*, const char*> windows[] = {{"1024x768", "85 tap 881 264\n"},
                                                           {"1136x640", "85 tap 937 200\n"}};
    // In both windows the tap lies 369 to the right of the centre and 120 below it: 881 - 512 and
    // 264 - 384, then 937 - 568 and 200 - 320. The pair keeps each window with its own tap.
    for (const auto& [window, skip] : windows) {
        const Outcome r = run(std::string("--headless --fixed-step --seed 4 --window ") + window +
                              " --frames 150 --start-case 4 --step 1 --input '" + script(skip) +
                              "' --trace t.txt --dump-nodes n.txt");
        ASSERT_EQ(r.exitCode, 0) << r.output;
        EXPECT_TRUE(contains(file("t.txt"), "tutorial step 301\n")) << window;
        const std::string dump = file("n.txt");
        // The line break and the four blanks fix the depth of the node in the dump, so the piece
        // must hang at that level of the scene. The z values 29, 30 and 31 put the arrow over the
        // layer and the note over both.
        EXPECT_TRUE(std::regex_search(dump, std::regex("\n    LayerWithWindows tag=7999 z=29 "))) << window << dump;
        EXPECT_TRUE(std::regex_search(dump, std::regex("\n    TutorialArrow tag=8000 z=30 "))) << window << dump;
        EXPECT_TRUE(std::regex_search(dump, std::regex("\n    TutorialNote tag=80001 z=31 "))) << window << dump;
        EXPECT_TRUE(contains(dump, "text=\"Tap to continue\"")) << window;
    }
}

// The whole tutorial of the city is played in one run. The numbers of the steps do not rise
// evenly: 318 stands between 304 and 305, and 313 and 314 are inserted further on, so the list is
// the order of play.
TEST_F(GameEndToEnd, TheCityTutorialIsPlayedToItsJudgementAndSaved)
{
    tutorial = true;
    const Outcome r = run("--headless --fixed-step --seed 4 --frames 1250 --start-case 4 --step 1 --input '" +
                          det::test::sourceDir() + "/tests/app_game/case4_city_tutorial.txt' --trace t.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string trace = file("t.txt");
    std::vector<std::string> steps;
    std::istringstream lines(trace);
    // The tutorial's steps, the two events of a closing note and the success dialogue are picked
    // out. The dialogue is compared as a whole line, the others by their beginning.
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("tutorial step ", 0) == 0 || line.rfind("event 63 ", 0) == 0 || line.rfind("event 69 ", 0) == 0 ||
            line == "dialogue CitySuccess")
            steps.push_back(line);
    // Each tap note posts 63 then 69 as it closes.
    EXPECT_EQ(steps, (std::vector<std::string>{
                         "tutorial step 301", "event 63 kEventTutorialPopupClosed payload=data",
                         "event 69 kEventTutorialNoteClosed payload=int=301", "tutorial step 302", "tutorial step 303",
                         "tutorial step 304", "tutorial step 318", "tutorial step 305", "tutorial step 313",
                         "tutorial step 306", "tutorial step 314", "tutorial step 307",
                         "event 63 kEventTutorialPopupClosed payload=data",
                         "event 69 kEventTutorialNoteClosed payload=int=307", "tutorial step 308",
                         "dialogue CitySuccess"}))
        << trace;
    // The save must be requested after the success, so that it holds the finished steps. The first
    // and the last step are then looked up in it, both with status 2.
    EXPECT_NE(trace.find("event 10 kEventRequestSave", trace.find("dialogue CitySuccess")), std::string::npos);
    const std::string save = saveText();
    EXPECT_TRUE(contains(save, "<Tutorial Skip=\"0\" FirstEntry=\"1\">")) << save;
    EXPECT_TRUE(contains(save, "<TutorialProgress ID=\"301\" Status=\"2\"/>")) << save;
    EXPECT_TRUE(contains(save, "<TutorialProgress ID=\"308\" Status=\"2\"/>")) << save;
}

// The script is the one that plays the tutorial, but here it is given together with the option to
// skip it. The option must win: no step starts, and the save remembers the skip.
TEST_F(GameEndToEnd, SkippingTheTutorialLeavesTheCityWithoutNotes)
{
    const Outcome r = run("--headless --fixed-step --seed 4 --skip-tutorial --frames 150 --start-case 4 --step 1 "
                          "--input '" + det::test::sourceDir() +
                          "/tests/app_game/case4_city_tutorial.txt' --trace t.txt --dump-nodes n.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_FALSE(contains(file("t.txt"), "tutorial step")) << file("t.txt");
    EXPECT_FALSE(contains(file("n.txt"), "TutorialNote"));
    EXPECT_TRUE(contains(saveText(), "<Tutorial Skip=\"1\"")) << saveText();
}

// Starting at step 2 puts the player straight before the line-up, which is failed. The replay must
// not go back to that step but to the first one, the board, which is loaded as 0.
TEST_F(GameEndToEnd, CaseSixFailedOnTheLineUpIsCountedOnceAndItsReplayStartsAgainAtTheBoard)
{
    const std::string script = det::test::sourceDir() + "/tests/app_game/case6_replay.txt";
    const Outcome r = run(std::string(kCaseSix) + "--frames 800 --seed 3 --step 2 --input '" + script + "' --trace t.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string trace = file("t.txt");
    const size_t told = trace.find("dialogue CaseFail");
    ASSERT_NE(told, std::string::npos) << trace;
    // Everything below is searched from the failure dialogue on, so the loading of the line-up and
    // the first start of the case do not count.
    const std::string office = trace.substr(told);
    EXPECT_TRUE(inOrder(office, {"event 49 kEventDialogSectionFinished payload=text=CaseFail",
                                 "event 41 kEventCaseFailed payload=int=6", "event 74 kAchievementCaseFailed",
                                 "event 37 kEventRewardPopupClosed", "case file result failed",
                                 "event 25 kEventStartCase", "event 54 kEventCaseStarted", "case replay 6",
                                 "scene DetectiveTransition", "event 55 kEventMinigameLoaded payload=int=0",
                                 "scene PrototypeBoardScene"}))
        << trace;
    EXPECT_EQ(linesStarting(office, "event 74 ").size(), 1u) << "once per failed run";
    EXPECT_FALSE(contains(office, "event 24 kEventFinishCase")) << "the replay leaves before the finish";
    tinyxml2::XMLDocument save;
    ASSERT_TRUE(readSave(data("profilesave0.rvk"), save)) << r.output;
    const tinyxml2::XMLElement* saved = savedCase(save, 6);
    ASSERT_NE(saved, nullptr);
    // One failure is counted although the case was started again afterwards. The replay makes it
    // the current case once more, already started, while its record still says that it is not
    // solved.
    EXPECT_EQ(saved->IntAttribute("TimesFailed"), 1);
    EXPECT_EQ(saved->IntAttribute("Solved"), 0);
    const tinyxml2::XMLElement* current = savedCurrentCase(save);
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->IntAttribute("ID"), 6);
    EXPECT_EQ(current->IntAttribute("Started"), 1);
}

// Two deliveries are tested in one office: one that is long overdue when the game starts and one
// that would not arrive during the run. The second can come only through the boost.
TEST_F(GameEndToEnd, TheOfficeDeliversAnOverdueVaseAndAFanWhoseDeliveryIsBoosted)
{
    // A new game's save with case 2 finished, the window (45) owned, the vase (30) ordered long ago and the fan
    // (71, 20 s) ordered to arrive in about 17 minutes by the real clock the program uses, far enough that a
    // slow run cannot see it arrive by itself; 100 candies.
    const Outcome created = run("--headless --fixed-step --frames 190 --input '" + script("180 tap 512 300\n") + "'");
    ASSERT_EQ(created.exitCode, 0) << created.output;
    std::string text = saveText();
    // The clock is read once, so the two order times have a fixed distance from each other and
    // from this moment.
    const long long now = static_cast<long long>(std::time(nullptr));
    text = std::regex_replace(text, std::regex(R"((<Case ID="2" Unlocked="1") Finished="0")"), "$1 Finished=\"1\"");
    text = std::regex_replace(text, std::regex(R"(<UnlockedItem ID="45" IsBought="0")"),
                              R"(<UnlockedItem ID="45" IsBought="1")");
    // The vase was ordered 100000 s ago. The fan's order lies 1000 s ahead, and with its 20 s it
    // arrives after 1020 s, about 17 minutes.
    text = std::regex_replace(text, std::regex("<AwaitingItems/>"),
                              R"(<AwaitingItems><AwaitingItem ID="30" RequestTime=")" + std::to_string(now - 100000) +
                                  R"("/><AwaitingItem ID="71" RequestTime=")" + std::to_string(now + 1000) +
                                  R"("/></AwaitingItems>)");
    text = std::regex_replace(text, std::regex(R"(Sugar="\d+")"), R"(Sugar="100")");
    text = std::regex_replace(text, std::regex(R"(<!--check:[0-9a-f]{8}-->\n$)"), "");
    ASSERT_TRUE(contains(text, "<AwaitingItem ID=\"71\"")) << text;
    ASSERT_TRUE(contains(text, "<UnlockedItem ID=\"45\" IsBought=\"1\"")) << text;
    scrambleSaveText(text);
    dir.write("data/profilesave0.rvk", text);

    const std::string input = det::test::sourceDir() + "/tests/app_game/office_deliveries.txt";
    const Outcome r = run("--headless --fixed-step --seed 4 --frames 1400 --input '" + input + "' --trace t.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string trace = file("t.txt");
    // The vase is announced (58), its van comes (60), its card lands (61) and it is reported delivered (39); the
    // timers list (99) boosts the fan for a candy a minute left, whose delivery follows the same way.
    EXPECT_TRUE(inOrder(trace, {"sound effect 58 ", "scene Office", "sound effect 60 ", "sound effect 61 ",
                                "event 39 kEventFurnitureDelivered payload=int=30", "sound effect 99 ",
                                "analytics Deliver now Item Name=OFFICE_ITEM_71", "sound effect 58 ",
                                "sound effect 60 ", "sound effect 61 ",
                                "event 39 kEventFurnitureDelivered payload=int=71"}))
        << trace;
    const std::string save = saveText();
    EXPECT_TRUE(contains(save, R"(<UnlockedItem ID="30" IsBought="1" WasSeen="0" Delivered="1"/>)")) << save;
    EXPECT_TRUE(contains(save, R"(<UnlockedItem ID="71" IsBought="1" WasSeen="0" Delivered="1"/>)")) << save;
    // 930 to 1015 s left when the boost is paid, however slow the run: 16 or 17 candies.
    std::smatch sugar;
    // A candy is paid for each minute that has begun: 930 s are 15.5 minutes and cost 16, 1015 s
    // are 16.9 minutes and cost 17. From 100 candies 84 or 83 remain.
    ASSERT_TRUE(std::regex_search(save, sugar, std::regex(R"re(Sugar="(\d+)")re"))) << save;
    EXPECT_GE(std::stoi(sugar[1].str()), 83);
    EXPECT_LE(std::stoi(sugar[1].str()), 84);
    // Both deliveries have been taken off the list. An item that stayed on it would be delivered
    // again the next time the office opens.
    EXPECT_TRUE(contains(save, "<AwaitingItems/>")) << save;
}

// The counterpart to the test with the interrupted case: there the case had begun and was offered,
// here it is merely set up. Continue must then lead to its start in the office.
TEST_F(GameEndToEnd, ContinueWithACaseSavedBeforeItsStartGoesToTheOfficesCaseStart)
{
    Outcome r = run("--headless --fixed-step --frames 190 --input '" + script("180 tap 512 300\n") + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // A case set up at its third step but not yet started, as the save keeps it.
    r = run("--headless --fixed-step --frames 150 --seed 1 --start-case 6 --step 2");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // This is the state that decides the way: the current case is 6 and not started. It is checked
    // before the run because a started case would bring up the offer.
    ASSERT_TRUE(contains(saveText(), "Started=\"0\" ID=\"6\"")) << saveText();

    const std::string input = det::test::sourceDir() + "/tests/app_game/continue_not_started.txt";
    r = run("--headless --fixed-step --seed 1 --frames 400 --input '" + input + "' --trace t.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string trace = file("t.txt");
    EXPECT_TRUE(inOrder(trace, {"scene MainMenu", "scene DetectiveTransition", "dialogue CaseStart", "scene Office"}))
        << trace;
    // Event 118 is what the offer for an interrupted case produces. Its absence, together with the
    // current case still in the save, shows that the case has been kept.
    EXPECT_FALSE(contains(trace, "event 118 ")) << "the case is not given up";
    EXPECT_TRUE(contains(saveText(), "<CurrentCase>"));
}

// The hunt needs a place to hide something, so the vase is bought, delivered and put on the shelf.
// The delivery is then switched on and made overdue, so that the candy is there when the office
// opens.
TEST_F(GameEndToEnd, TheOfficesCandyHuntPaysTheHiddenCandyAndStartsTheNextDelivery)
{
    // A new game's save with a vase (30) bought, delivered and on the shelf, and the candy delivery switched on
    // and due long ago by the real clock the program uses.
    const Outcome created = run("--headless --fixed-step --frames 190 --input '" + script("180 tap 512 300\n") + "'");
    ASSERT_EQ(created.exitCode, 0) << created.output;
    std::string text = saveText();
    const long long now = static_cast<long long>(std::time(nullptr));
    // WasSeen can be 0 or 1, so it is captured and put back with $1, while the two values around
    // it change. The delimiter x is needed because the group is followed by a quote.
    text = std::regex_replace(text, std::regex(R"x(<UnlockedItem ID="30" IsBought="0" WasSeen="(\d)" Delivered="0")x"),
                              R"x(<UnlockedItem ID="30" IsBought="1" WasSeen="$1" Delivered="1")x");
    text = std::regex_replace(text, std::regex("<ActiveItems>"), R"(<ActiveItems><ActiveItem ID="30"/>)");
    text = std::regex_replace(text, std::regex(R"(CandiesOfficeDeliveryEnabled="0")"),
                              R"(CandiesOfficeDeliveryEnabled="1")");
    text = std::regex_replace(text, std::regex(R"(CandiesOfficeDeliveryRequestTime="-?\d+")"),
                              "CandiesOfficeDeliveryRequestTime=\"" + std::to_string(now - 1000000) + "\"");
    text = std::regex_replace(text, std::regex(R"(Sugar="\d+")"), R"(Sugar="5")");
    text = std::regex_replace(text, std::regex(R"(<!--check:[0-9a-f]{8}-->\n$)"), "");
    // The edits that the hunt depends on are verified one by one. A replacement that found nothing
    // would leave an office without a candy, and the failure would then be hard to trace back.
    ASSERT_TRUE(contains(text, R"(<UnlockedItem ID="30" IsBought="1")")) << text;
    ASSERT_TRUE(contains(text, R"(<ActiveItem ID="30"/>)")) << text;
    ASSERT_TRUE(contains(text, R"(CandiesOfficeDeliveryEnabled="1")")) << text;
    scrambleSaveText(text);
    dir.write("data/profilesave0.rvk", text);

    const std::string input = det::test::sourceDir() + "/tests/app_game/office_candies.txt";
    const Outcome r = run("--headless --fixed-step --seed 5 --frames 480 --input '" + input +
                          "' --trace t.txt --dump-nodes n.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string trace = file("t.txt");
    // The only hidden candy is the sure one: its find plays 15 and posts 89 per candy, then the hunt's end
    // reports it.
    EXPECT_TRUE(inOrder(trace, {"scene Office", "sound effect 63 ", "sound effect 15 ",
                                "event 89 ", "analytics Free candies"}))
        << trace << file("n.txt");
    EXPECT_FALSE(contains(trace, "sound effect 100 ")) << trace;
    const std::string save = saveText();
    // The profile was set to 5 candies and one is found, which makes 6.
    EXPECT_TRUE(contains(save, "Sugar=\"6\"")) << save;
    // The old time would leave the delivery overdue and bring another candy at once. It is enough
    // that it has changed, since the new one depends on the clock.
    EXPECT_FALSE(contains(save, "CandiesOfficeDeliveryRequestTime=\"" + std::to_string(now - 1000000) + "\""))
        << "a new request time: " << save;
    EXPECT_TRUE(contains(det::test::readFile(data("notifications.xml")), "id=\"-1\""));
}

// Case 2 solved and three board tools in stock (row 105, shuffle 107, swap 109), so the tab bar's tools page is
// open on the board of case 2 (layout 1).
class BoardToolsInStock : public GameEndToEnd {
protected:
    // Creates a save with case 2 solved and the three tools in stock, and reports whether that
    // worked. The result is a bool and not an assertion because the function returns a value; the
    // tests assert it themselves.
    bool makeSave()
    {
        const Outcome r = run("--headless --fixed-step --frames 190 --input '" + script("180 tap 512 300\n") + "'");
        EXPECT_EQ(r.exitCode, 0) << r.output;
        std::string text = det::test::readFile(data("profilesave0.rvk"));
        if (r.exitCode != 0 || text.empty())
            return false;
        unscrambleSaveText(text);
        text = std::regex_replace(text, std::regex(R"((<Case ID="2" [^>]*?)Solved="0")"), "$1Solved=\"1\"");
        // The amount and the visibility are changed in two separate steps for each tool, so their
        // order within the element does not matter. The class without a slash keeps the match from
        // running past the end of the element.
        for (const char* id : {"105", "107", "109"}) {
            text = std::regex_replace(text, std::regex(std::string("(<Ability ID=\"") + id + "\" [^/]*?)Quantity=\"0\""),
                                      "$1Quantity=\"3\"");
            text = std::regex_replace(text, std::regex(std::string("(<Ability ID=\"") + id + "\" [^/]*?)Visible=\"0\""),
                                      "$1Visible=\"1\"");
        }
        text = std::regex_replace(text, std::regex(R"(<!--check:[0-9a-f]{8}-->\n$)"), "");
        scrambleSaveText(text);
        dir.write("data/profilesave0.rvk", text);
        return true;
    }
    // Starts the board of case 2 with a recorded script. The seed is always 1 here, so the scripts
    // for the different tools can rely on the same pieces. Trace and dump have fixed names, and a
    // second call replaces those of the first.
    Outcome play(const char* scriptName, int frames)
    {
        const std::string input = det::test::sourceDir() + "/tests/app_game/" + scriptName;
        return run("--headless --fixed-step --seed 1 --start-case 2 --step 0 --frames " + std::to_string(frames) +
                   " --input '" + input + "' --trace t.txt --dump-nodes n.txt");
    }
    // The pieces standing on the board (children of the board in the dump).
    static int boardPieces(const std::string& nodes)
    {
        // The six blanks before the name stand for the depth at which the pieces of the board
        // appear in the dump. Pieces shown elsewhere, at another depth, are not counted.
        int n = 0;
        for (const std::string& line : linesStarting(nodes, "      Puzzle tag="))
            n += line.empty() ? 0 : 1;
        return n;
    }
    static std::string toolStock(const std::string& nodes, int ability)
    {
        // The label with the tool's name is found first, and then the next stock text after it.
        // The text before the number is 12 characters long, and one character is taken, so the
        // result is right for a stock of 0 to 9. An empty string means not found.
        const size_t at = nodes.find(abilityNameLabel(ability));
        const size_t left = nodes.find("text=\"Left: ", at);
        return at == std::string::npos || left == std::string::npos ? "" : nodes.substr(left + 12, 1);
    }
};

// The row tool is selected, a piece is picked, and its row is collected. The tool is counted as
// used at the end, when the pieces have gone, and not when it is chosen.
TEST_F(BoardToolsInStock, TheRowToolCollectsThePickedRowAndRefillsIt)
{
    ASSERT_TRUE(makeSave());
    const Outcome r = play("case2_row_tool.txt", 330);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string trace = file("t.txt");
    EXPECT_TRUE(inOrder(trace, {"event 5 kEventAbilitySelected", "event 7 kEventAbilityWaiting", "event 1 kEventPuzzleSelected",
                                "event 6 kEventAbilityActivated", "event 82 kAchievementToolUsedOfType payload=int=105",
                                "event 2 kEventPuzzlesCollected", "event 29 kEventAbilityUsed"}))
        << trace;
    const std::string nodes = file("n.txt");
    EXPECT_EQ(toolStock(nodes, 105), "2") << nodes;
    // The collected row has been filled again from above, so the board is complete. The stock has
    // gone from 3 to 2.
    EXPECT_EQ(boardPieces(nodes), 36) << nodes;
}

// Two runs start from the same save. The first exchanges two pieces and ends, and the second
// exchanges and then shuffles, as the two tool numbers 109 and 107 in its trace show.
TEST_F(BoardToolsInStock, TheSwapToolExchangesTwoPickedPiecesAndTheShuffleKeepsAllThirtySix)
{
    ASSERT_TRUE(makeSave());
    // The save is kept in memory because the first run uses up a tool and stores that. Writing it
    // back gives the second run the full stock again.
    const std::string fresh = det::test::readFile(data("profilesave0.rvk"));
    Outcome r = play("case2_swap_tool.txt", 400);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::string trace = file("t.txt");
    EXPECT_TRUE(inOrder(trace, {"event 1 kEventPuzzleSelected", "event 1 kEventPuzzleSelected", "event 6 kEventAbilityActivated",
                                "event 82 kAchievementToolUsedOfType payload=int=109", "event 29 kEventAbilityUsed"}))
        << trace;
    // Exchanging these two pieces must not collect anything. The board would otherwise move, and
    // the positions checked below would no longer say anything about the exchange.
    EXPECT_FALSE(contains(trace, "kEventPuzzlesCollected")) << trace;
    std::string nodes = file("n.txt");
    // The bottom row's first two pieces (kinds 5 and 3 at the start) have changed places.
    EXPECT_TRUE(contains(nodes, "box=(433.667,34.7518,98,98) visible=1 opacity=255 kind=3")) << nodes;
    // The two boxes are 98 apart, which is the width of a piece, so they are neighbours. At the
    // start the left one was of kind 5 and the right one of kind 3; now it is the other way round.
    EXPECT_TRUE(contains(nodes, "box=(531.667,34.7518,98,98) visible=1 opacity=255 kind=5")) << nodes;
    EXPECT_EQ(toolStock(nodes, 109), "2") << nodes;

    dir.write("data/profilesave0.rvk", fresh);
    r = play("case2_shuffle_tool.txt", 520);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    trace = file("t.txt");
    EXPECT_TRUE(inOrder(trace, {"event 82 kAchievementToolUsedOfType payload=int=109",
                                "event 82 kAchievementToolUsedOfType payload=int=107", "sound effect 144 snd_144.aac",
                                "event 29 kEventAbilityUsed"}))
        << trace;
    nodes = file("n.txt");
    EXPECT_EQ(boardPieces(nodes), 36) << nodes;
    // The shuffle tool has been used once, so 2 are left. The number of pieces is checked with it,
    // because a shuffle moves pieces and must not lose or add any.
    EXPECT_EQ(toolStock(nodes, 107), "2") << nodes;
}

// The board is played from its first move to the result in the office. The script fits the pieces
// that seed 2 gives, so a change in how pieces are dealt makes a new recording necessary.
TEST_F(GameEndToEnd, CaseTwosBoardPlaysFromItsStartToTheJudgementAndSavesTheStepAndWhatWasGathered)
{
    const std::string script = det::test::sourceDir() + "/tests/app_game/case2_judgement.txt";
    const Outcome r = run("--headless --fixed-step --frames 1400 --seed 2 --start-case 2 --step 0 --input '" + script +
                          "' --trace t.txt --screenshot s.png");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string trace = file("t.txt");
    // The three tasks done, then the taxi reached: the street's good end judges a success; its dialogue skipped,
    // the step is saved and the case goes on through the transition.
    EXPECT_EQ(linesStarting(trace, "event 8 kEventTaskCompleted").size(), 3u) << trace;
    EXPECT_TRUE(inOrder(trace, {"event 8 kEventTaskCompleted", "event 8 kEventTaskCompleted", "event 8 kEventTaskCompleted",
                                "moves exhausted", "street plays good", "action start 54", "end step 3", "end step 4",
                                "dialogue PuzzleSuccess", "event 49 kEventDialogSectionFinished payload=text=PuzzleSuccess",
                                "end step 8", "minigame leaves for -333 mode 2 style 3",
                                "event 10 kEventRequestSave", "scene DetectiveTransition", "scene Office"}))
        << trace;
    EXPECT_FALSE(contains(trace, "PuzzleFail"));
    // The sad end and the failure dialogue are excluded outright, because the order check would
    // let such lines pass between the ones it names.
    EXPECT_FALSE(contains(trace, "street plays sad"));
    EXPECT_EQ(screenshot("s.png").width, 1024);

    tinyxml2::XMLDocument save;
    ASSERT_TRUE(readSave(data("profilesave0.rvk"), save)) << r.output;
    const tinyxml2::XMLElement* current = savedCurrentCase(save);
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->IntAttribute("ID"), 2);
    EXPECT_EQ(current->IntAttribute("Failed"), 0);
    const tinyxml2::XMLElement* step = current->FirstChildElement("Minigame");
    // The first record belongs to the first step, with the id 0. Completed is what lets the case
    // go on after this step, and it must be in the save and not only in the running game.
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->IntAttribute("MinigameID"), 0);
    EXPECT_EQ(step->IntAttribute("Completed"), 1);
    // The chains' pieces (3s, 5s, 2s) and the wildcards, gathered into the case.
    std::map<int, int> gathered;
    const tinyxml2::XMLElement* resources = current->FirstChildElement("Resources");
    ASSERT_NE(resources, nullptr);
    // Resources with an amount of 0 are left out, so the expected map holds just what was
    // gathered. An id that should not have been gathered makes the maps unequal as well.
    for (const tinyxml2::XMLElement* e = resources->FirstChildElement("Resource"); e; e = e->NextSiblingElement("Resource"))
        if (e->IntAttribute("Quantity") != 0)
            gathered[e->IntAttribute("ID")] = e->IntAttribute("Quantity");
    EXPECT_EQ(gathered, (std::map<int, int>{{2, 21}, {3, 21}, {5, 28}, {6, 4}}));
}

// Two runs start from the same seed. In the first a tap elsewhere must leave the note where it is,
// and in the second the chain is drawn and the note changes.
TEST_F(GameEndToEnd, TheBoardTutorialsFirstStepWaitsForItsChainAndThenShowsTheNext)
{
    tutorial = true;
    const std::string firstNote =
        "text=\"Slide your finger over the lit pieces, one after another, to link them into a chain.\"";
    const std::string secondNote = "text=\"Well done! Now link all thirteen keys in one long chain.\"";
    // Before the chain the first step's note stands over the board; a tap elsewhere does not close it.
    Outcome r = run("--headless --fixed-step --seed 2 --start-case 2 --step 0 --frames 530 --input '" +
                    script("380 tap 906 277\n460 tap 512 700\n") + "' --dump-nodes n1.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // The dump is made at frame 530, 70 frames after the second tap, so a note that closed on any
    // touch would have gone by then.
    EXPECT_TRUE(contains(file("n1.txt"), firstNote)) << file("n1.txt");

    const std::string input = det::test::sourceDir() + "/tests/app_game/case2_tutorial_first_chain.txt";
    r = run("--headless --fixed-step --seed 2 --start-case 2 --step 0 --frames 800 --input '" + input +
            "' --dump-nodes n2.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string nodes = file("n2.txt");
    // The old note must be gone as well as the new one shown. Both are looked for as complete
    // texts, so a note with other words would not count.
    EXPECT_FALSE(contains(nodes, firstNote)) << nodes;
    EXPECT_TRUE(contains(nodes, secondNote)) << nodes;
}
