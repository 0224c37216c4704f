// The real program, run headless for a fixed number of frames, checked through its exit code,
// its screenshots (probed pixel by pixel), its node dump and its trace.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/HeadlessGL.h"
#include "support/TestFiles.h"

namespace {

// Starts the built program through the shell and judges it by what it leaves behind. Each test
// gets its own temporary folder; script() writes the input there, run() makes it the working
// directory and returns the exit code with the combined output, and image() reads back a picture
// the run wrote. Script coordinates have y going up from the bottom, while pixels are probed from
// the top, so expected rows are flipped. Runs within one test share the folder and its data, and a
// later run replaces output.txt.
struct Outcome {
    int exitCode = -1;
    std::string output;
};

// Pixels lie row by row from the top, four bytes each with no padding. In a picture 1024 wide, (5,
// 5) starts at byte (5 * 1024 + 5) * 4 = 20500. at() does no range check, so x and y must lie
// inside the picture.
struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    det::test::Rgba at(int x, int yFromTop) const {
        const size_t i = (static_cast<size_t>(yFromTop) * width + x) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
    }
};

// Colours of the demo scene.
const det::test::Rgba kBackground{24, 40, 72, 255};
const det::test::Rgba kMarker{60, 200, 90, 255};
const det::test::Rgba kReference{200, 40, 40, 255};
// This one moves by itself, so tests look for it along its row or compare whole pictures instead
// of probing a fixed point.
const det::test::Rgba kSwinger{240, 150, 30, 255};

class EndToEnd : public ::testing::Test {
protected:
    // env: an `env ...` prefix that changes the program's environment.
    Outcome run(const std::string& args, const std::string& env = "") {
        const std::string out = dir.path() + "/output.txt";
        // The cd makes relative names in args, such as out.png, land in the temporary folder. The
        // env prefix has to stand directly before the program to apply to it. args come after the
        // default --data-dir, so a test can give its own and have the later one count. Standard
        // error is joined to standard output because the messages are searched in one text.
        const std::string command = "cd '" + dir.path() + "' && " + env + " '" + DETECTIVE_EXE + "' --demo --data-dir '" + dir.path() +
                                    "/data' " + args + " > '" + out + "' 2>&1";
        const int status = std::system(command.c_str());
        Outcome r;
        // system() returns a wait status, not the exit code. A shell that did not exit normally
        // gives -1, which no test expects.
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.output = det::test::readFile(out);
        return r;
    }
    std::string script(const std::string& text) { return dir.write("script.txt", text); }
    // The fatal ASSERT form needs a function returning void, so a failed read is recorded with
    // EXPECT and the image is still returned.
    Image image(const std::string& name) {
        Image img;
        EXPECT_TRUE(det::test::readPng(dir.path() + "/" + name, img.width, img.height, img.rgba)) << name;
        return img;
    }
    // Fixes the tolerance at 3. The inner call must be qualified, because this member hides the
    // namespace function of the same name.
    static bool near(const det::test::Rgba& a, const det::test::Rgba& b) { return det::test::near(a, b, 3); }
    det::test::TempDir dir;
};

// Uses the fixture's near(), so it works only inside TEST_F(EndToEnd, ...). It ends in an open
// stream, which lets a caller append more text to the message. img is evaluated twice.
#define EXPECT_COLOR(img, x, y, color) \
    EXPECT_TRUE(near((img).at(x, y), color)) << "at (" << (x) << "," << (y) << "): " << det::test::toString((img).at(x, y))

TEST_F(EndToEnd, HeadlessFixedStepRunWritesAScreenshotOfTheDemo) {
    const Outcome r = run("--headless --frames 60 --fixed-step --screenshot out.png");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const Image img = image("out.png");
    ASSERT_EQ(img.width, 1024);
    ASSERT_EQ(img.height, 768);
    EXPECT_COLOR(img, 5, 5, kBackground);
    // The marker is centred at design (200, 200): pixel (200, 768 - 200) from the top.
    EXPECT_COLOR(img, 200, 568, kMarker);
    // The marker is 80 by 80, so around (200, 568) it covers columns 160 to 239 and rows 528 to
    // 607. This point is just inside its top left corner, and the next one, at column 157, just
    // outside its left edge.
    EXPECT_COLOR(img, 162, 530, kMarker);
    EXPECT_COLOR(img, 157, 568, kBackground);
    EXPECT_COLOR(img, 904, 668, kReference);
    // The swinger stays on its line at design y 576.
    int swinger = 0;
    // Design y 576 is row 768 - 576 = 192. Where the swinger stands along the row depends on the
    // time, so its pixels are counted: 100 of them means its full width is in view with nothing
    // over it.
    for (int x = 0; x < 1024; ++x)
        if (near(img.at(x, 192), kSwinger)) ++swinger;
    EXPECT_EQ(swinger, 100);
}

TEST_F(EndToEnd, RealTimeRunPacedByTheDisplayRefresh) {
    // Without --fixed-step the 60 Hz ticker and the wall clock drive the frames (0.2 s here).
    const Outcome r = run("--headless --frames 6 --screenshot rt.png");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const Image img = image("rt.png");
    // Only things that stand still are probed, since the swinger's place depends on the wall clock
    // here.
    EXPECT_COLOR(img, 200, 568, kMarker);
    EXPECT_COLOR(img, 904, 668, kReference);
}

TEST_F(EndToEnd, ScriptedTapAndDragMoveTheMarker) {
    // The tap lifts at frame 11 and the picture is taken at frame 20. The drag then starts on the
    // marker's new place at frame 30 and ends at frame 35, well before the run's 60 frames are
    // over.
    const std::string s = script(
        "10 tap 700 300\n"
        "20 screenshot tapped.png\n"
        "30 drag 700 300 800 500 5\n");
    const Outcome r = run("--headless --frames 60 --fixed-step --input '" + s + "' --screenshot out.png --dump-nodes nodes.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const Image tapped = image("tapped.png");
    // Design y 300 is row 768 - 300 = 468. The marker's first place must show background again,
    // which proves that it moved and was not drawn twice.
    EXPECT_COLOR(tapped, 700, 468, kMarker);
    EXPECT_COLOR(tapped, 200, 568, kBackground);
    const Image end = image("out.png");
    EXPECT_COLOR(end, 800, 268, kMarker);
    EXPECT_COLOR(end, 700, 468, kBackground);
    const std::string nodes = det::test::readFile(dir.path() + "/nodes.txt");
    // The box is the position less half the size: 800 - 40 = 760 and 500 - 40 = 460. The dump uses
    // design coordinates, so y is not flipped here.
    EXPECT_NE(nodes.find("    CCSprite tag=3 z=0 pos=(800,500) size=(80,80) box=(760,460,80,80) visible=1 opacity=255\n"),
              std::string::npos)
        << nodes;
    // The tap counts as one touch and the whole drag as another.
    EXPECT_NE(nodes.find("text=\"touches 2, up at 800, 500\""), std::string::npos) << nodes;
}

TEST_F(EndToEnd, SmallWindowRunMatchesTheStoredPicture) {
    const std::string s = script("1 tap 100 150\n");
    // A 320x240 window is its own design resolution, so the tap is given in window-sized
    // coordinates. The stored picture includes the swinger, so both the frame count and
    // --fixed-step must stay as they are for it to match.
    const Outcome r = run("--headless --window 320x240 --frames 40 --fixed-step --input '" + s + "' --screenshot small.png");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const Image img = image("small.png");
    const std::string diff =
        det::test::compareWithStored(det::test::sourceDir() + "/tests/data/app/demo-320x240-tap.png", img.width,
                                     img.height, img.rgba, 3);
    EXPECT_TRUE(diff.empty()) << diff;
}

TEST_F(EndToEnd, TheSameRunGivesTheSamePicture) {
    ASSERT_EQ(run("--headless --frames 45 --fixed-step --screenshot a.png").exitCode, 0);
    ASSERT_EQ(run("--headless --frames 45 --fixed-step --screenshot b.png").exitCode, 0);
    // Compares every byte with no tolerance, unlike the colour probes.
    EXPECT_EQ(image("a.png").rgba, image("b.png").rgba);
}

TEST_F(EndToEnd, ScriptCoordinatesFollowTheViewAtOtherWindowSizes) {
    struct Case {
        const char* window;
        int width, height;
        int markerX, markerY;  // where a tap at design (512, 384) lands, pixels from the top left
    };
    // The expected points come from the design height. At 1024x600, 768 - 600 = 168 is cropped, 84
    // at each end, so row 384 becomes 300. At 1136x640 the row is 640 - 384 = 256. At 2048x1536
    // both 512 and 384 double.
    const Case cases[] = {
        // 1024 wide: design 1024x768 with no border, cropped top and bottom by 84 pixels.
        {"1024x600", 1024, 600, 512, 300},
        // Any other size: the design resolution is the window itself.
        {"1136x640", 1136, 640, 512, 256},
        // Twice the design resolution: scale 2.
        {"2048x1536", 2048, 1536, 1024, 768},
    };
    // The first scene enters during frame 0, so the first touch it can see comes at frame 1.
    const std::string s = script("1 tap 512 384\n");
    for (const Case& c : cases) {
        const Outcome r = run(std::string("--headless --frames 4 --fixed-step --window ") + c.window + " --input '" + s +
                          "' --screenshot shot.png");
        ASSERT_EQ(r.exitCode, 0) << c.window << "\n" << r.output;
        const Image img = image("shot.png");
        EXPECT_EQ(img.width, c.width);
        EXPECT_EQ(img.height, c.height);
        EXPECT_COLOR(img, c.markerX, c.markerY, kMarker) << c.window;
    }
}

TEST_F(EndToEnd, PausedFramesAreDrawnButNothingMovesUntilFocusReturns) {
    // The script has no touches, so any difference between the pictures comes from the scene's own
    // movement. Two equal pictures two frames apart show that it stopped, and the one ten frames
    // after focus returns shows that it started again.
    const std::string s = script(
        "10 focus-lost\n"
        "12 screenshot paused-a.png\n"
        "14 screenshot paused-b.png\n"
        "15 focus-gained\n"
        "25 screenshot resumed.png\n");
    const Outcome r = run("--headless --frames 30 --fixed-step --input '" + s + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const Image a = image("paused-a.png"), b = image("paused-b.png"), resumed = image("resumed.png");
    EXPECT_EQ(a.rgba, b.rgba);
    EXPECT_NE(b.rgba, resumed.rgba);
}

TEST_F(EndToEnd, MinimisedFramesAreNotDrawn) {
    const std::string s = script(
        "5 minimize\n"
        "8 screenshot hidden.png\n"
        "10 restore\n"
        "12 screenshot back.png\n");
    const Outcome r = run("--headless --frames 20 --fixed-step --input '" + s + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // A screenshot asked for on a frame that was not drawn is skipped with a message, and the run
    // still exits with 0. Paused frames differ: they are drawn and can be captured.
    EXPECT_NE(r.output.find("frame 8 was not drawn; screenshot hidden.png skipped"), std::string::npos) << r.output;
    EXPECT_FALSE(det::test::fileExists(dir.path() + "/hidden.png"));
    EXPECT_TRUE(det::test::fileExists(dir.path() + "/back.png"));
}

TEST_F(EndToEnd, ScreenshotEveryNFramesAndTheSceneTrace) {
    const Outcome r = run("--headless --frames 30 --fixed-step --screenshot-every 10 shots --trace trace.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // The test does not make the shots folder, so the program has to. A run of 30 frames ends with
    // picture 30, and names carry six digits.
    for (const char* f : {"shots/frame-000010.png", "shots/frame-000020.png", "shots/frame-000030.png"})
        EXPECT_TRUE(det::test::fileExists(dir.path() + "/" + f)) << f;
    EXPECT_FALSE(det::test::fileExists(dir.path() + "/shots/frame-000040.png"));
    // The whole file is compared, so a second scene line would fail the test too.
    EXPECT_EQ(det::test::readFile(dir.path() + "/trace.txt"), "frame 0 scene engine::CCLayerColor\n");
}

TEST_F(EndToEnd, TypingIntoTheEditBoxThroughTheKeyboardStandIn) {
    const std::string s = script(
        "3 text \"lost\"\n"        // no keyboard yet: nowhere to go
        "5 tap 512 60\n"             // the field: its keyboard opens
        "15 text \"Sherlock\"\n"
        "16 key backspace\n"
        "17 key return\n");          // editing ends
    const Outcome r = run("--headless --frames 25 --fixed-step --input '" + s + "' --dump-nodes nodes.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string nodes = det::test::readFile(dir.path() + "/nodes.txt");
    // "Sherlock" less one character for the backspace. The tap comes ten frames before the typing,
    // so the keyboard is open by then.
    EXPECT_NE(nodes.find("visible=1 opacity=255 text=\"Sherloc\""), std::string::npos) << nodes;
    EXPECT_EQ(nodes.find("lost"), std::string::npos) << nodes;
    // The field took the tap before the touch layer under it.
    EXPECT_NE(nodes.find("text=\"touches 0\""), std::string::npos) << nodes;
}

TEST_F(EndToEnd, EscapeIsTheBackKey) {
    // The tap first moves the marker away; without it the final check would pass even if the back
    // key did nothing.
    const std::string s = script("5 tap 700 300\n10 key back\n");
    const Outcome r = run("--headless --frames 15 --fixed-step --input '" + s + "' --dump-nodes nodes.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // The demo's back key puts the marker back where it started.
    EXPECT_NE(det::test::readFile(dir.path() + "/nodes.txt").find("CCSprite tag=3 z=0 pos=(200,200)"), std::string::npos);
}

TEST_F(EndToEnd, QuitInTheScriptEndsTheRun) {
    const std::string s = script("5 quit\n");
    // No --frames is given, so the script's quit is what ends the run. The final screenshot and
    // the node dump must still be written on that way out.
    const Outcome r = run("--headless --fixed-step --input '" + s + "' --screenshot last.png --dump-nodes nodes.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(det::test::fileExists(dir.path() + "/last.png"));
    EXPECT_NE(det::test::readFile(dir.path() + "/nodes.txt").find("CCScene"), std::string::npos);
}

// Exit code 2 stands for bad input found before the run starts, and 1, in the tests below, for a
// run that could not be carried out. Help is a success and gives 0.
TEST_F(EndToEnd, BadCommandLinesAndScriptsStopBeforeStarting) {
    Outcome r = run("--frames 0");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.output.find("bad value '0' for --frames"), std::string::npos) << r.output;
    // The second line lacks its Y. Its error must carry line number 2, not frame number 3.
    const std::string s = script("0 tap 1 1\n3 down 0 1\n");
    r = run("--headless --input '" + s + "'");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.output.find("script.txt: line 2: expected 'down FINGER X Y'"), std::string::npos) << r.output;
    r = run("--headless --input missing.txt");
    EXPECT_EQ(r.exitCode, 2);
    r = run("--help");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.output.find("--screenshot-every N DIR"), std::string::npos);
}

TEST_F(EndToEnd, AScreenshotThatCannotBeWrittenFailsTheRun) {
    // A missing parent folder is not created for --screenshot, unlike the folder given to
    // --screenshot-every.
    const Outcome r = run("--headless --frames 2 --fixed-step --screenshot no/such/folder/out.png");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find("screenshot no/such/folder/out.png not written"), std::string::npos) << r.output;
}

// Counts newline characters, so a last line without one is not counted.
int lineCount(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

TEST_F(EndToEnd, AWindowedRunWithoutADisplaySaysSoInOneLineAndStops) {
    // Unsetting the variables keeps a display or driver of the testing machine from being picked
    // up, which would let the run succeed.
    Outcome r = run("--frames 2", "env -u SDL_VIDEODRIVER -u DISPLAY -u WAYLAND_DISPLAY");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(lineCount(r.output), 1) << r.output;
    EXPECT_NE(r.output.find("detective: no display found"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("--headless"), std::string::npos) << r.output;
    // A display that does not answer: SDL falls back to its invisible surface, which is refused too.
    r = run("--frames 2", "env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY DISPLAY=:97");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find("detective: no display found"), std::string::npos) << r.output;
    // --headless, or a driver the caller chose, still run without one.
    r = run("--headless --frames 2", "env -u SDL_VIDEODRIVER -u DISPLAY -u WAYLAND_DISPLAY");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    r = run("--frames 2", "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen");
    EXPECT_EQ(r.exitCode, 0) << r.output;
}

TEST_F(EndToEnd, AContentFolderWithoutTheGameFilesStopsWithOneLineNamingIt) {
    // Writing a file inside makes the folder exist while still lacking both game files. The second
    // folder has the workbook, so only the string table may be named.
    dir.write("empty/.keep", "");
    dir.write("half/configs.xml", "<Workbook/>");
    struct Case {
        const char* folder;
        const char* problem;
    };
    const Case cases[] = {
        {"missing", "does not exist"},
        {"empty", "lacks the definitions workbook configs.xml and the string table stringdb.csv"},
        {"half", "lacks the string table stringdb.csv"},
    };
    for (const Case& c : cases) {
        const std::string folder = dir.path() + "/" + c.folder;
        const Outcome r = run("--headless --frames 2 --content '" + folder + "'");
        EXPECT_EQ(r.exitCode, 2) << c.folder;
        // Compares the entire output, so nothing may be printed before or after the one line.
        // run() passes --demo, so the check holds for the demo as well.
        EXPECT_EQ(r.output, "detective: content folder " + folder + " " + c.problem + "\n");
    }
}

TEST_F(EndToEnd, ADataFolderThatCannotBeWrittenIsNamedAtStartAndShownOnScreen) {
    // A plain file stands where the folder should be. That fails for any user, whereas permission
    // bits would not stop a run as root.
    const std::string file = dir.write("taken", "a file, not a folder");
    // Windowed (the caller's offscreen driver): the message box goes on screen as well as in the log.
    Outcome r = run("--frames 3 --fixed-step --data-dir '" + file + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string line =
        "detective: data folder " + file + " cannot be written (Not a directory); progress and settings will not be saved\n";
    EXPECT_NE(r.output.find(line), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("message box [Saving is off]: The data folder " + file + " cannot be written"),
              std::string::npos)
        << r.output;
    // Here the path lies below the file, so making the folder fails and the message says "created"
    // instead of "written". Both runs go on and exit with 0.
    r = run("--headless --frames 2 --data-dir '" + file + "/saves'");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("data folder " + file + "/saves cannot be created (Not a directory)"), std::string::npos)
        << r.output;
    // A folder that can be written says nothing.
    r = run("--headless --frames 2");
    EXPECT_EQ(r.output.find("data folder"), std::string::npos) << r.output;
}

} // namespace
