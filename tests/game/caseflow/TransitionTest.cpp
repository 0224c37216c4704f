// The transition scene on the demo world: its frame counts into the office and a city, the texts and events of
// each destination and office mode, the quick path, the music, the taxi ride with its skip and ride sound, and a
// minigame-to-minigame run that never leaves the running-minigame cell on a freed scene.
#include "tests/game/caseflow/CaseflowFixture.h"

#include "engine/animation/SamAnimNode.h"
#include "engine/core/CCArray.h"
#include "engine/core/CCMenu.h"
#include "engine/render/CCTextureCache.h"
#include "game/caseflow/DetectiveTransition.h"
#include "game/caseflow/DialogScript.h"
#include "game/caseflow/WaitForItLabel.h"
#include "game/foundation/Case.h"
#include "game/foundation/MinigameEvents.h"
#include "game/frontend/MainMenu.h"
#include "game/office/Office.h"
#include "game/ui/MinigameScene.h"

#include <filesystem>
#include <functional>

using namespace caseflow_test;

namespace {

// Drives transitions frame by frame through the director. start() puts one on, runUntil() waits
// for a state, and runToTarget() with screenOf() looks at the screen it ended on.
class TransitionTest : public CaseflowTest {
protected:
    // Creates the transition over a running scene and lets the director switch to it.
    DetectiveTransition* start(int destination, bool save, Case* c, int mode, int style, bool fill = false)
    {
        // A transition needs a scene to come from. In later calls of the same test the scene
        // already running plays that part.
        if (!director->getRunningScene())
            stage();
        DetectiveTransition* transition = DetectiveTransition::create(destination, save, c, mode, style, fill);
        if (!transition)
            return nullptr;
        director->replaceScene(transition);
        // The director changes scenes with the next frame, so one is run before the transition is
        // handed back. The pointer is good just as long as the director keeps that scene.
        frame();
        return transition;
    }

    // Frames until the condition holds (at most `limit`); the number of frames run.
    int runUntil(const std::function<bool()>& condition, int limit = 600)
    {
        // The condition is tested before each frame, so one that already holds costs no frame and
        // gives 0. At 30 frames a second the default limit of 600 is 20 s; reaching it returns the
        // limit and does not fail by itself.
        int n = 0;
        while (!condition() && n < limit) {
            frame();
            ++n;
        }
        return n;
    }

    // Runs the transition to its end: the director's running scene is no longer a transition.
    engine::CCScene* runToTarget()
    {
        // The transition replaces itself with its target. If it never does, the transition is
        // returned and the caller's screenOf() finds nothing.
        runUntil([this] { return !dynamic_cast<DetectiveTransition*>(director->getRunningScene()); });
        return director->getRunningScene();
    }

    // The screen a scene holds (game screens run inside a plain scene), as the type asked for.
    template <class Screen>
    static Screen* screenOf(engine::CCScene* scene)
    {
        // A missing scene or one without children gives null, so callers can pass on what they got
        // without checking it.
        engine::CCArray* children = scene ? scene->getChildren() : nullptr;
        for (uint32_t i = 0; children && i < children->count(); ++i)
            if (auto* screen = dynamic_cast<Screen*>(children->objectAtIndex(i)))
                return screen;
        return nullptr;
    }

    // The text expected from a section: its first line in the first language, in the form for the
    // profile's sex. It reads the script loaded at that moment, so it is called after the
    // transition has been created. "(none)" stands for a missing section and makes the comparison
    // fail.
    static std::string firstLine(const char* section)
    {
        const std::vector<DialogLine>* lines = StringDatabase::getInstance()->findCaseText(section);
        return lines ? getGenderText(lines->front().texts[0]) : std::string("(none)");
    }

    // Two map textures in a folder of their own, searched after the bundle.
    void addMapTextures()
    {
        // The folder lies under the test's data path. It repeats the "Maps/" part of the name
        // because the textures are looked up by that relative path.
        const std::string root = data.path() + "/maps";
        std::filesystem::create_directories(root + "/Maps");
        // A 4 x 4 picture of four bytes a pixel, 64 bytes of 200. The content does not matter,
        // just that the files can be loaded.
        std::vector<uint8_t> pixels(4 * 4 * 4, 200);
        for (const char* name : {"/Maps/gfx_prototype_map.png", "/Maps/gfx_prototype_map_icons.png"})
            ASSERT_TRUE(det::test::writePng(root + name, 4, 4, pixels));
        engine::CCFileUtils::instance()->appendSearchPath(root);
    }
};

} // namespace

TEST_F(TransitionTest, IntoTheOfficeOneSheetLoadsEvery21FramesAndStateThreeWaits42Frames)
{
    // This local hides the fixture's frames(), which is why that one is called through this->
    // below.
    engine::CCSpriteFrameCache* frames = engine::CCSpriteFrameCache::instance();
    // Loaded on purpose, so that the check below can tell that the transition has unloaded it.
    frames->addFramesFromFile("ipad/gfx_rooms_elements.plist");
    EventRecorder events({kEventNextMinigame});
    DetectiveTransition* t = start(kTransitionToOffice, true, nullptr, 0, kTransitionPlain);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getText(), StringDatabase::getInstance()->getText("L_LOADING"));
    EXPECT_FALSE(t->getText().empty());
    // Panels close and the text shows for 1.0 s before the old scene goes.
    EXPECT_NE(t->getOutgoingScene(), nullptr);
    // 1.0 s at 30 frames a second is 30 frames; the timing may fall one frame to either side.
    EXPECT_NEAR(runUntil([t] { return !t->getOutgoingScene(); }), 30, 1);
    EXPECT_TRUE(t->getTextLabel() && t->getTextLabel()->isFinished());
    runUntil([t] { return t->getState() == kTransitionLoadSheets; });
    EXPECT_FALSE(frames->isSheetLoaded("ipad/gfx_rooms_elements.plist"));
    EXPECT_EQ(soundCount("stopallmusic -1"), 1);
    ASSERT_EQ(t->getSheetQueue().size(), 2u);

    // Twenty frames change nothing and the 21st loads the first sheet. After 21 more the second is
    // in, 42 frames in all, and the state changes on the frame after that.
    this->frames(20);
    EXPECT_EQ(t->getSheetQueue().size(), 2u);
    frame();
    EXPECT_EQ(t->getSheetQueue().size(), 1u);
    EXPECT_TRUE(frames->isSheetLoaded("ipad/gfx_office_1.plist"));
    this->frames(21);
    EXPECT_TRUE(t->getSheetQueue().empty());
    EXPECT_TRUE(frames->isSheetLoaded("ipad/gfx_office_2.plist"));
    // The queue is already empty here, but the state still holds for one more frame.
    EXPECT_EQ(t->getState(), kTransitionLoadSheets);
    frame();
    EXPECT_EQ(t->getState(), kTransitionBuildTarget);

    auto* office = screenOf<Office>(runToTarget());
    ASSERT_NE(office, nullptr);
    EXPECT_EQ(office->getMode(), 0);
    EXPECT_EQ(office->getCase(), nullptr);
    // A plain transition without "SkipTransitions" starts no music (the office starts its own once it is on);
    // a screen without a case no minigame.
    EXPECT_EQ(soundCount("music 32"), 1);
    EXPECT_TRUE(events.seen.empty());
}

TEST_F(TransitionTest, IntoACityTheMapTexturesLoadAtOnceAndTheMinigameIsBuiltAndCounted)
{
    // Has to come before the transition, which loads these textures by name.
    addMapTextures();
    Case* c = Case::getCase(6);
    ASSERT_NE(c, nullptr);
    // From step 1 the building of the city must lead to step 2, checked at the end.
    c->setCurrentStep(1);
    EventRecorder events({kEventNextMinigame, kEventMinigameLoaded});
    bool savePayload = false;
    // Picks the flag out of events that carry a bool. It is checked before the second event can
    // come, so it is the save argument given to start().
    events.onEvent = [&](MinigameEvent* e) {
        if (auto* payload = e->payloadAs<EventData<bool>>())
            savePayload = payload->getValue();
    };
    DetectiveTransition* t = start(kTransitionToCity, true, c, 2, kTransitionPlain);
    ASSERT_NE(t, nullptr);
    // The event for the next minigame is out by the time start() returns; the one for the loaded
    // minigame has to wait until the target is built.
    EXPECT_EQ(events.seen, std::vector<int>{kEventNextMinigame});
    EXPECT_TRUE(savePayload);
    EXPECT_EQ(t->getText(), firstLine("CityIntro"));

    runUntil([t] { return t->getState() == kTransitionLoadSheets; });
    // The map comes as plain textures and not as sprite sheets, so nothing is queued and one frame
    // is enough to leave this state.
    EXPECT_TRUE(t->getSheetQueue().empty());
    EXPECT_NE(engine::CCTextureCache::instance()->findTexture("Maps/gfx_prototype_map.png"), nullptr);
    EXPECT_NE(engine::CCTextureCache::instance()->findTexture("Maps/gfx_prototype_map_icons.png"), nullptr);
    frame();
    EXPECT_EQ(t->getState(), kTransitionBuildTarget);

    engine::CCScene* target = runToTarget();
    auto* minigame = screenOf<MinigameScene>(target);
    ASSERT_NE(minigame, nullptr);
    EXPECT_EQ(minigame->getMinigameType(), MinigameTypeCity);
    EXPECT_EQ(MinigameScene::current(), minigame);
    // The step goes up once, when the minigame is built.
    EXPECT_EQ(c->getCurrentStep(), 2);
    EXPECT_EQ(events.seen, (std::vector<int>{kEventNextMinigame, kEventMinigameLoaded}));
}

TEST_F(TransitionTest, EachDestinationAndOfficeModeChoosesItsTextEventAndCell)
{
    // One row for each destination and mode, with what creating the transition must do: the text
    // it picks, whether it posts the event, and whether the running-minigame cell still holds the
    // old scene.
    struct Row {
        int destination;
        int mode;
        const char* section; // null: no text; "L_LOADING": the loading text
        bool postsNextMinigame;
        bool keepsCell;
    };
    // The two case office codes have the same four rows, since they must behave alike.
    const Row rows[] = {
        {kTransitionToCaseOffice, 0, nullptr, false, false},
        {kTransitionToCaseOffice, 1, "PuzzleIntro", false, true},
        {kTransitionToCaseOffice, 2, "CaseOutro", true, false},
        {kTransitionToCaseOffice, 4, "PuzzleIntro", false, false},
        {kTransitionToCaseOfficeAlt, 0, nullptr, false, false},
        {kTransitionToCaseOfficeAlt, 1, "PuzzleIntro", false, true},
        {kTransitionToCaseOfficeAlt, 2, "CaseOutro", true, false},
        {kTransitionToCaseOfficeAlt, 4, "PuzzleIntro", false, false},
        {kTransitionToSuspects, 2, "SuspectsIntro", true, true},
        {kTransitionToMainMenu, 0, "L_LOADING", false, false},
        {kTransitionToOffice, 0, "L_LOADING", false, false},
        {kTransitionToIntro, 0, nullptr, false, true},
    };
    Case* c = Case::getCase(6);
    ASSERT_NE(c, nullptr);
    c->setCurrentStep(2);
    stage();
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "destination " << row.destination << " mode " << row.mode);
        // A new board for each row, because a row before it may have emptied the cell. Creating
        // the scene is enough to fill the cell; it is never run.
        MinigameScene* running = screenOf<MinigameScene>(MinigameScene::createForType(c, MinigameTypeBoard, false));
        ASSERT_EQ(MinigameScene::current(), running);
        // Subscribed after the board is built, so the count covers just what the transition posts.
        EventRecorder events({kEventNextMinigame});
        const bool withCase = row.destination != kTransitionToMainMenu && row.destination != kTransitionToOffice &&
                              row.destination != kTransitionToIntro;
        // Only created and not handed to the director: text, event and cell are all settled in
        // create().
        DetectiveTransition* t =
            DetectiveTransition::create(row.destination, true, withCase ? c : nullptr, row.mode, kTransitionPlain, false);
        ASSERT_NE(t, nullptr);
        const std::string expected = !row.section ? std::string()
                                     : std::string(row.section) == "L_LOADING"
                                         ? StringDatabase::getInstance()->getText("L_LOADING")
                                         : firstLine(row.section);
        EXPECT_EQ(t->getText(), expected);
        EXPECT_EQ(events.count(kEventNextMinigame), row.postsNextMinigame ? 1 : 0);
        // Compares addresses only and does not read through the cell.
        EXPECT_EQ(MinigameScene::current() == running, row.keepsCell);
    }
    // The rows with a case have made its script the current one, which is where firstLine() found
    // the expected texts.
    EXPECT_EQ(StringDatabase::getInstance()->getCaseScriptFile(), c->textFile);
}

TEST_F(TransitionTest, ANewspaperCasePostsNextMinigameButShowsNoTextFromItsOwnScript)
{
    Case* c = Case::getCase(62);
    ASSERT_NE(c, nullptr);
    // Makes sure that case 62 still is of the type this test is about, before anything is
    // concluded from it.
    ASSERT_EQ(c->getCaseType().id, 2);
    c->setCurrentStep(0);
    EventRecorder events({kEventNextMinigame});
    stage();
    DetectiveTransition* t = DetectiveTransition::create(kTransitionToSuspects, true, c, 0, kTransitionWalk, false);
    ASSERT_NE(t, nullptr);
    // The event is posted as for an ordinary case, though there is no text to show.
    EXPECT_EQ(events.count(kEventNextMinigame), 1);
    EXPECT_EQ(t->getText(), "");
    // The current script is now the newspaper one, not the script of an ordinary case.
    EXPECT_EQ(StringDatabase::getInstance()->getCaseScriptFile(), "Dialogues/dialog_newspaper.csv");
    // The same destination and mode show the "PuzzleIntro" line for case 6; here the text stays
    // empty.
    t = DetectiveTransition::create(kTransitionToCaseOffice, true, c, 4, kTransitionTaxiArrives, false);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getText(), "");
}

TEST_F(TransitionTest, MinusOneBehavesExactlyAsMinus333)
{
    Case* c = Case::getCase(6);
    ASSERT_NE(c, nullptr);
    // One log per code: the sounds in order, then the office's mode, its case, the number of
    // events and the step reached. Equal logs mean equal behaviour.
    std::vector<std::string> runs[2];
    int frames[2] = {};
    const int codes[2] = {kTransitionToCaseOffice, kTransitionToCaseOfficeAlt};
    for (int i = 0; i < 2; ++i) {
        // Both runs have to begin alike, so the step is set back and the recorded sounds are
        // cleared each time.
        c->setCurrentStep(4);
        sounds.clear();
        // Lives for one round of the loop, so each run counts its own events.
        EventRecorder events({kEventNextMinigame, kEventMinigameLoaded});
        DetectiveTransition* t = start(codes[i], true, c, 2, kTransitionTaxiArrives);
        ASSERT_NE(t, nullptr);
        frames[i] = runUntil([this] { return !dynamic_cast<DetectiveTransition*>(director->getRunningScene()); });
        auto* office = screenOf<Office>(director->getRunningScene());
        ASSERT_NE(office, nullptr);
        runs[i] = sounds;
        runs[i].push_back("mode " + std::to_string(office->getMode()));
        runs[i].push_back(office->getCase() == c ? "case 6" : "other case");
        runs[i].push_back("events " + std::to_string(events.seen.size()));
        runs[i].push_back("step " + std::to_string(c->getCurrentStep()));
    }
    EXPECT_EQ(runs[0], runs[1]);
    EXPECT_NEAR(frames[0], frames[1], 1); // the frame a timed step lands on may differ by one
    // The transition starts the destination's music and the office its own.
    EXPECT_EQ(std::count(runs[0].begin(), runs[0].end(), "music 32"), 2);
}

TEST_F(TransitionTest, SkipTransitionsRunsAnAnimatedStyleQuicklyAndStillStartsTheDestinationMusic)
{
    // Switched on before the transition is created. SetUp() of the next test switches it off
    // again.
    IOSWrapper::setSkipTransitions(true);
    Case* c = Case::getCase(6);
    c->setCurrentStep(3);
    DetectiveTransition* t = start(kTransitionToRoom, true, c, 2, kTransitionTaxiRide);
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->isQuick());
    // Remembered from the start, to show later that the button did not move.
    const float skipY = t->getSkipMenu()->getPositionY();
    bool strip = false;
    runUntil([&] {
        // Evaluated before every frame, so a strip that came and went in between would be caught
        // too. Once true it stays true.
        strip = strip || t->getTaxiNode() || t->getLocationNode() || t->getState() == kTransitionPanelsOpening;
        return t->getState() == kTransitionBuildTarget;
    });
    EXPECT_FALSE(strip);
    EXPECT_EQ(soundCount("music 31"), 1);
    EXPECT_FLOAT_EQ(t->getSkipMenu()->getPositionY(), skipY); // the skip button never comes up
    EXPECT_NE(screenOf<MinigameScene>(runToTarget()), nullptr);
    // The style asks for a taxi ride, but on the quick path no taxi drives and the ride sound is
    // not played.
    EXPECT_EQ(soundCount("effect 102"), 0);
}

TEST_F(TransitionTest, AWalkBuildsTheStripWithTheDetectiveAndStartsTheMusicWithIt)
{
    Case* c = Case::getCase(6);
    c->setCurrentStep(0);
    DetectiveTransition* t = start(kTransitionToBoard, true, c, 2, kTransitionWalk);
    ASSERT_NE(t, nullptr);
    EXPECT_FALSE(t->isQuick());
    runUntil([t] { return t->getState() == kTransitionLoadSheets; });
    // Still silent while the sheets load; the music begins when the strip is built and the panels
    // open.
    EXPECT_EQ(soundCount("music 1"), 0);
    runUntil([t] { return t->getState() == kTransitionPanelsOpening; });
    EXPECT_EQ(soundCount("music 1"), 1);
    EXPECT_GT(t->getStripHeight(), 0.0f);
    SamAnim::SamAnimNode* walker = t->detectiveAnimation();
    ASSERT_NE(walker, nullptr);
    EXPECT_TRUE(walker->isPlaying());
    EXPECT_EQ(walker->handler().label, "walk");
    // Ten frames later the detective must stand further to the right.
    const float x = t->getDetectiveNode()->getPositionX();
    frames(10);
    EXPECT_GT(t->getDetectiveNode()->getPositionX(), x);
    // The skip button comes up to 0.1 H and the text sits above the strip.
    runUntil([t] { return t->getState() == kTransitionPlaying; });
    // A third of a second, time for the button and the text to reach their places.
    frames(10);
    // 0.1 * 768 = 76.8. The text is placed from the middle of the screen, 384, plus three quarters
    // of the strip's height.
    EXPECT_NEAR(t->getSkipMenu()->getPositionY(), 0.1f * kScreenHeight, 0.5f);
    EXPECT_NEAR(t->getTextLabel()->getPositionY(), kScreenHeight / 2 + 0.75f * t->getStripHeight(), 0.5f);
    auto* board = screenOf<MinigameScene>(runToTarget());
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->getMinigameType(), MinigameTypeBoard);
}

TEST_F(TransitionTest, SkippingATaxiRideFreezesTheTaxiAndTheDetectiveAndClosesThePanelsAtOnce)
{
    Case* c = Case::getCase(6);
    c->setCurrentStep(3); // from the suspects' location 2 to the room search at 3
    DetectiveTransition* t = start(kTransitionToRoom, true, c, 2, kTransitionTaxiRide);
    ASSERT_NE(t, nullptr);
    runUntil([t] { return t->getState() == kTransitionPlaying; });
    EXPECT_EQ(t->getTaxiRideKind(), kTaxiRide);
    ASSERT_NE(t->getTaxiNode(), nullptr);
    // 45 frames are 1.5 s.
    frames(45); // the detective has got in and the taxi drives on
    ASSERT_NE(t->taxiAnimation(), nullptr);
    EXPECT_TRUE(t->taxiAnimation()->isPlaying());
    EXPECT_EQ(soundCount("effect 102"), 1);

    // The skip button stands at (0.9 W, 0.1 H).
    tap(0.9f * kScreenWidth, 0.1f * kScreenHeight);
    EXPECT_EQ(t->getState(), kTransitionClosing);
    EXPECT_EQ(soundCount("stop 102"), 1);
    EXPECT_TRUE(t->taxiAnimation()->isPaused());
    // Both positions are taken after the tap, so movement in the frames that follow would show as
    // a difference.
    const engine::CCPoint2D taxi = t->getTaxiNode()->getPosition();
    const engine::CCPoint2D strip = t->getLocationNode()->getPosition();
    frames(5);
    EXPECT_FLOAT_EQ(t->getTaxiNode()->getPositionX(), taxi.x);
    EXPECT_FLOAT_EQ(t->getLocationNode()->getPositionX(), strip.x);
    // With the button hidden the ride cannot be skipped a second time.
    EXPECT_FALSE(t->getSkipMenu()->isVisible());
    // With the five before, 12 frames or 0.4 s have passed, a little more than the 0.3 s the
    // panels need to close.
    frames(7); // 0.3 s after the skip
    EXPECT_EQ(t->getTaxiNode(), nullptr); // the strip is gone
    EXPECT_EQ(t->getState(), kTransitionBuildTarget);
    EXPECT_NE(screenOf<MinigameScene>(runToTarget()), nullptr);
}

TEST_F(TransitionTest, TheRideSoundPlaysOncePerTransitionAndStopsWhenItIsDestroyed)
{
    // Step 2 of case 6: from the city (location 5) to the suspects, a full taxi that starts the sound twice over.
    Case* c = Case::getCase(6);
    c->setCurrentStep(2);
    DetectiveTransition* t = start(kTransitionToSuspects, true, c, 2, kTransitionTaxiRide);
    ASSERT_NE(t, nullptr);
    runUntil([t] { return t->getState() == kTransitionBuildTarget; });
    EXPECT_EQ(t->getTaxiRideKind(), kTaxiRide);
    EXPECT_TRUE(t->rideSoundPlayed());
    EXPECT_EQ(soundCount("effect 102"), 1);
    // Read while the transition is still alive, so that the stop sent on its destruction can be
    // told from earlier ones.
    const int stopsBefore = soundCount("stop 102");
    runToTarget();
    frames(2); // the director lets go of the transition
    EXPECT_EQ(soundCount("effect 102"), 1);
    // Asks for at least one more stop, not for an exact number.
    EXPECT_GT(soundCount("stop 102"), stopsBefore);
}

TEST_F(TransitionTest, TheFirstRideFetchesTheDetectiveWithAnEmptyTaxi)
{
    Case* c = Case::getCase(6);
    c->setCurrentStep(1); // no previous location yet
    DetectiveTransition* t = start(kTransitionToCity, true, c, 2, kTransitionTaxiRide);
    ASSERT_NE(t, nullptr);
    runUntil([t] { return t->getState() == kTransitionPlaying; });
    EXPECT_EQ(t->getTaxiRideKind(), kTaxiFirstRide);
    ASSERT_NE(t->taxiAnimation(), nullptr);
    EXPECT_EQ(t->taxiAnimation()->handler().label, "taxi_empty_drive");
    // The taxi is still empty on its way to the detective, and the ride sound waits until the
    // detective is in.
    EXPECT_EQ(soundCount("effect 102"), 0);
    // 1.3 s are 39 frames, so 45 leave a small margin.
    frames(45); // 0.8 s + 0.5 s: the detective got in
    EXPECT_FALSE(t->getDetectiveNode()->isVisible());
    // After getting in, the detective's own node is hidden and the taxi changes to its full
    // animation.
    EXPECT_EQ(t->taxiAnimation()->handler().label, "taxi_full_drive");
    EXPECT_TRUE(t->taxiAnimation()->isPlaying());
    EXPECT_EQ(soundCount("effect 102"), 1);
}

TEST_F(TransitionTest, MinigameToMinigameNeverLeavesTheCellOnAFreedScene)
{
    Case* c = Case::getCase(6);
    c->setCurrentStep(0);
    engine::CCScene* first = MinigameScene::createForType(c, MinigameTypeBoard, false);
    ASSERT_NE(first, nullptr);
    // The board really runs here, so the first transition has a live minigame to take over from
    // and to free.
    director->runWithScene(first);
    frame();
    ASSERT_EQ(MinigameScene::current(), screenOf<MinigameScene>(first));
    // Game rules read the minigame through the cell on every event and every frame.
    int reads = 0;
    EventRecorder events({kEventNextMinigame, kEventMinigameLoaded});
    // Reading the type goes through the pointer in the cell, so it would touch a freed scene if
    // the cell still named one. An empty cell is allowed.
    events.onEvent = [&](MinigameEvent*) {
        if (MinigameScene* m = MinigameScene::current())
            reads += m->getMinigameType() >= 0;
    };
    c->setCurrentStep(1);
    // The two run one after the other, so the second starts from the minigame that the first has
    // built.
    for (int destination : {kTransitionToCity, kTransitionToSuspects}) {
        DetectiveTransition* t = DetectiveTransition::create(destination, true, c, 2, kTransitionTaxiRide, false);
        ASSERT_NE(t, nullptr);
        director->replaceScene(t);
        frame();
        // The condition doubles as the per-frame reader: it runs before each frame until the
        // target is on.
        runUntil([&] {
            if (MinigameScene* m = MinigameScene::current())
                reads += m->getMinigameType() >= 0;
            return !dynamic_cast<DetectiveTransition*>(director->getRunningScene());
        });
        auto* now = screenOf<MinigameScene>(director->getRunningScene());
        ASSERT_NE(now, nullptr);
        // For these two destinations the code and the minigame type are the same number.
        EXPECT_EQ(now->getMinigameType(), destination);
        EXPECT_EQ(MinigameScene::current(), now);
    }
    // Shows that the cell was filled at least once during the reads; otherwise the test would pass
    // without having read anything.
    EXPECT_GT(reads, 0);
    // From step 1, the two minigames built add one each: 3.
    EXPECT_EQ(c->getCurrentStep(), 3);
}

TEST_F(TransitionTest, ADestinationTheFactoryCannotBuildOpensTheOfficeWithoutACase)
{
    Case* c = Case::getCase(6);
    c->setCurrentStep(0);
    // No screen can be built for destination 4. The transition still has to end somewhere, and
    // falls back to the office.
    DetectiveTransition* t = start(4, true, c, 2, kTransitionPlain);
    ASSERT_NE(t, nullptr);
    auto* office = screenOf<Office>(runToTarget());
    ASSERT_NE(office, nullptr);
    EXPECT_EQ(office->getCase(), nullptr);
    // The mode 2 passed in is dropped along with the case.
    EXPECT_EQ(office->getMode(), 0);
}

TEST_F(TransitionTest, TheMainMenuDestinationBuildsTheMenuAndPlaysItsMusicOnlyWhenAsked)
{
    DetectiveTransition* t = start(kTransitionToMainMenu, true, nullptr, 0, kTransitionPlain);
    ASSERT_NE(t, nullptr);
    runUntil([t] { return t->getState() == kTransitionLoadSheets; });
    // One sheet for the menu, where the office queues two.
    EXPECT_EQ(t->getSheetQueue().size(), 1u);
    EXPECT_EQ(t->getSheetQueue().front(), "ipad/gfx_animations_menu.plist");
    EXPECT_NE(screenOf<MainMenu>(runToTarget()), nullptr);
    // The music number can be asked for without a transition; -1 means that the destination has
    // none.
    EXPECT_EQ(DetectiveTransition::destinationMusic(kTransitionToMainMenu), 33);
    EXPECT_EQ(DetectiveTransition::destinationMusic(kTransitionToIntro), -1);
}

TEST_F(TransitionTest, BackToTheOfficeTheTaxiArrivesFromTheRightOrTheDetectiveWalksAwaySadly)
{
    Case* c = Case::getCase(6);
    c->setCurrentStep(4);
    DetectiveTransition* t = start(kTransitionToCaseOffice, true, c, 2, kTransitionTaxiArrives);
    ASSERT_NE(t, nullptr);
    runUntil([t] { return t->getState() == kTransitionPlaying; });
    EXPECT_FALSE(t->taxiDrivesRight());
    // No detective node is made for this style; the taxi comes alone.
    EXPECT_EQ(t->getDetectiveNode(), nullptr);
    ASSERT_NE(t->taxiAnimation(), nullptr);
    // The taxi picture is mirrored because it drives to the left.
    EXPECT_TRUE(t->taxiAnimation()->isFlipX());
    EXPECT_TRUE(t->taxiAnimation()->isPlaying());
    const float x = t->getTaxiNode()->getPositionX();
    // It begins beyond the right edge of the screen, at more than 1024.
    EXPECT_GT(x, kScreenWidth);
    frames(30);
    EXPECT_LT(t->getTaxiNode()->getPositionX(), x); // driving left, to 0.25 W
    EXPECT_EQ(soundCount("effect 102"), 1);
    auto* office = screenOf<Office>(runToTarget());
    ASSERT_NE(office, nullptr);
    // The office is opened in the mode given to the transition.
    EXPECT_EQ(office->getMode(), 2);

    // Starts from the office that the first transition ended on, with the same case and mode but
    // another style.
    DetectiveTransition* sad = start(kTransitionToCaseOffice, true, c, 2, kTransitionSadWalk);
    ASSERT_NE(sad, nullptr);
    runUntil([sad] { return sad->getState() == kTransitionPanelsOpening; });
    ASSERT_NE(sad->detectiveAnimation(), nullptr);
    EXPECT_TRUE(sad->detectiveAnimation()->isPaused()); // its first frame while the panels open
    EXPECT_EQ(sad->detectiveAnimation()->handler().label, "sad_walk");
    runUntil([sad] { return sad->getState() == kTransitionPlaying; });
    EXPECT_TRUE(sad->detectiveAnimation()->isPlaying());
    // This local hides the fixture's start() from here on.
    const float start = sad->getDetectiveNode()->getPositionX();
    frames(10);
    // The sad walk goes to the left, unlike the plain walk, which goes to the right.
    EXPECT_LT(sad->getDetectiveNode()->getPositionX(), start);
    EXPECT_NE(screenOf<Office>(runToTarget()), nullptr);
}
