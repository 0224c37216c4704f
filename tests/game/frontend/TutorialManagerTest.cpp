// The tutorial: its step table read from the workbook, statuses, skip and the save; the presentation of a step
// over the running screen; notes (geometry, taps, events) and pointers.
#include "tests/game/frontend/FrontEndFixture.h"

#include <tinyxml2.h>

#include <string>
#include <vector>

#include "engine/core/CCArray.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCLayer.h"
#include "engine/core/CCScene.h"
#include "engine/core/CCTouchDispatcher.h"
#include "engine/core/CCTransitionFade.h"
#include "engine/render/CCSpriteFrameCache.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"
#include "game/foundation/RequestSaveData.h"
#include "game/frontend/TutorialArrow.h"
#include "game/frontend/TutorialManager.h"
#include "game/frontend/TutorialNote.h"
#include "game/frontend/TutorialPresentation.h"
#include "tests/game/foundation/WorkbookFixture.h"

using namespace engine;
using namespace frontend_test;
using foundation_test::workbookXmlRaw;

namespace {

std::string cell(const std::string& text)
{
    return "<Cell><Data>" + text + "</Data></Cell>";
}

std::string row(const std::vector<std::string>& cells)
{
    std::string xml = "<Row>";
    for (const std::string& text : cells)
        xml += cell(text);
    return xml + "</Row>";
}

// A screen that shows a window and a hand for step 7 and leaves three extra hands under the step-41 tag.
class StepScreen : public CCLayer, public TutorialScreen {
public:
    static StepScreen* create()
    {
        auto* screen = new StepScreen();
        return finishCreate(screen, screen->init());
    }
    void prepareTutorialStep(int stepId, TutorialPieces& pieces) override
    {
        prepared.push_back(stepId);
        if (stepId == 7 || stepId == 103 || stepId == 104)
            pieces.windowAndHand(CCRect2D(20, 20, 40, 30), 1);
        if (stepId == 41)
            for (int i = 0; i < 3; ++i)
                if (CCSprite* hand = CCSprite::createFromFrameName("tutorial_hand.png"))
                    addChild(hand, 32, TutorialManager::kHandsTag);
    }
    int countTag(int tag) const
    {
        int n = 0;
        CCArray* children = getChildren();
        for (uint32_t i = 0; children && i < children->count(); ++i)
            if (static_cast<CCNode*>(children->objectAtIndex(i))->getTag() == tag)
                ++n;
        return n;
    }
    std::vector<int> prepared;
};

struct Recorder : MinigameEventListener {
    std::vector<int> ids;
    std::vector<int> closedSteps;
    bool handleEvent(MinigameEvent* event) override
    {
        ids.push_back(event->getId());
        if (auto* data = event->payloadAs<EventData<int>>(); data && event->getId() == kEventTutorialNoteClosed)
            closedSteps.push_back(data->getValue());
        return false;
    }
    void registerEvents() override
    {
        MinigameEventBus::subscribe(this, kEventTutorialPopupClosed);
        MinigameEventBus::subscribe(this, kEventTutorialNoteClosed);
    }
    ~Recorder() override { MinigameEventBus::unsubscribeAll(this); }
};

class TutorialTest : public FrontEndTest {
protected:
    void SetUp() override
    {
        FrontEndTest::SetUp();
        CCSpriteFrameCache::instance()->addFramesFromFile("gfx_gui.plist");
        tutorial = TutorialManager::sharedManager();
        tutorial->setForcedSkip(false);
    }
    void TearDown() override
    {
        tutorial->unloadSteps();
        tutorial->reset();
        FrontEndTest::TearDown();
    }
    // Reads a "tutorial" worksheet made of the rows (after a header).
    void loadRows(const std::string& rows)
    {
        document.Parse(workbookXmlRaw("<Worksheet ss:Name=\"tutorial\"><Table>" +
                                      row({"id", "key", "placement", "tap"}) + rows + "</Table></Worksheet>")
                           .c_str());
        tutorial->unloadSteps();
        tutorial->loadStepsFrom(&document);
        tutorial->reset();
    }
    StepScreen* stageScreen()
    {
        CCScene* scene = stage();
        StepScreen* screen = StepScreen::create();
        scene->addChild(screen);
        return screen;
    }
    std::string saved()
    {
        tinyxml2::XMLDocument doc;
        tinyxml2::XMLElement* root = doc.NewElement("DetectiveSave");
        doc.InsertEndChild(root);
        MinigameEventBus::post(new MinigameEventRequestSave(new RequestSaveData(root, &doc)));
        tinyxml2::XMLPrinter printer(nullptr, true);
        doc.Print(&printer);
        return printer.CStr();
    }
    void load(const std::string& xml)
    {
        tinyxml2::XMLDocument doc;
        doc.Parse(xml.c_str());
        tutorial->reset();
        MinigameEventBus::post(new MinigameEventRequestLoad(new RequestSaveData(doc.RootElement(), &doc)));
    }

    TutorialManager* tutorial = nullptr;
    tinyxml2::XMLDocument document;
};

} // namespace

TEST_F(TutorialTest, TheSheetsRowsBecomeStepsWithPaddedListsAndTheFirstOfTwinIdsWins)
{
    loadRows(row({"140"}) + row({"2", "K2", "5", "1", "a.png;b.png;c.png", "", "4"}) +
             row({"3", "K3", "2", "0", "a.png;b.png;", "2", "7;"}) + row({"4", "K4", "1", "0", ";a.png"}) +
             row({"5", "K5", "3", "1", "a.png", "0.5;2;3", "1;2"}) + row({"6", "K6"}) +
             row({"2", "OTHER", "9", "0"}) + "<Row><Cell/></Row>" + row({"9", "AFTER", "1", "1"}));
    struct Expect {
        int id;
        std::string key;
        int placement;
        bool tap;
        std::vector<std::string> pictures;
        std::vector<int> counters;
        std::vector<float> scales;
    };
    const Expect cases[] = {
        {140, "", 1, false, {}, {}, {}},
        {2, "K2", 5, true, {"a.png", "b.png", "c.png"}, {4, -1, -1}, {1, 1, 1}},
        {3, "K3", 2, false, {"a.png", "b.png", ""}, {7, 0, -1}, {2, 1, 1}},
        {4, "K4", 1, false, {"", "a.png"}, {-1, -1}, {1, 1}},
        // Scales and counters past the pictures are cut.
        {5, "K5", 3, true, {"a.png"}, {1}, {0.5f}},
        // A key without placement and tap flag: placement 1, no tap.
        {6, "K6", 1, false, {}, {}, {}},
    };
    for (const Expect& e : cases) {
        const TutorialStep* step = tutorial->findStep(e.id);
        ASSERT_NE(step, nullptr) << e.id;
        EXPECT_EQ(step->noteKey, e.key) << e.id;
        EXPECT_EQ(step->hasNote, !e.key.empty()) << e.id;
        EXPECT_EQ(step->notePlacement, e.placement) << e.id;
        EXPECT_EQ(step->tapToContinue, e.tap) << e.id;
        EXPECT_EQ(step->pictures, e.pictures) << e.id;
        EXPECT_EQ(step->counters, e.counters) << e.id;
        EXPECT_EQ(step->pictureScales, e.scales) << e.id;
        EXPECT_EQ(step->status, 0);
    }
    EXPECT_EQ(tutorial->findStep(9), nullptr) << "a row without data ends the table";
    EXPECT_EQ(tutorial->getSteps().size(), 6u);
}

TEST_F(TutorialTest, StatusesTriggersAndSkip)
{
    loadRows(row({"140"}) + row({"5", "K5", "5", "0"}));
    EXPECT_EQ(tutorial->stepStatus(77), -100);
    tutorial->setStepStatus(77, 2);
    EXPECT_EQ(tutorial->stepStatus(77), -100) << "unknown ids are ignored";
    EXPECT_FALSE(tutorial->trigger(77));

    StepScreen* screen = stageScreen();
    // A row without a note is marked shown and draws nothing.
    EXPECT_TRUE(tutorial->trigger(140));
    EXPECT_EQ(tutorial->stepStatus(140), 1);
    EXPECT_EQ(tutorial->currentStep, 140);
    EXPECT_EQ(screen->childCount(), 0u);
    EXPECT_FALSE(tutorial->trigger(140)) << "shown once until a screen sets it back to 0";
    tutorial->setStepStatus(140, 0);
    EXPECT_TRUE(tutorial->trigger(140));

    tutorial->skip = true;
    EXPECT_EQ(tutorial->stepStatus(5), 2);
    EXPECT_EQ(tutorial->stepStatus(12345), 2);
    EXPECT_TRUE(tutorial->trigger(5));
    EXPECT_EQ(screen->findChildByTag(TutorialManager::kNoteTag), nullptr);
    tutorial->setStepStatus(5, 3);
    tutorial->reset();
    EXPECT_FALSE(tutorial->skip);
    EXPECT_EQ(tutorial->stepStatus(5), 0);
    EXPECT_TRUE(tutorial->firstEntry);
}

TEST_F(TutorialTest, TheSaveKeepsTheFlagsAndEveryStepThatWasShown)
{
    loadRows(row({"1", "K1", "1", "0"}) + row({"2", "K2", "1", "0"}) + row({"3", "K3", "1", "0"}));
    EXPECT_NE(saved().find("<Tutorial Skip=\"0\" FirstEntry=\"1\"/>"), std::string::npos) << saved();
    tutorial->setStepStatus(3, 2);
    tutorial->setStepStatus(1, 4);
    tutorial->firstEntry = false;
    const std::string text = saved();
    EXPECT_NE(text.find("<Tutorial Skip=\"0\" FirstEntry=\"0\"><TutorialProgress ID=\"1\" Status=\"4\"/>"
                        "<TutorialProgress ID=\"3\" Status=\"2\"/></Tutorial>"),
              std::string::npos)
        << text;

    load(text);
    EXPECT_FALSE(tutorial->skip);
    EXPECT_FALSE(tutorial->firstEntry);
    EXPECT_EQ(tutorial->stepStatus(1), 4);
    EXPECT_EQ(tutorial->stepStatus(2), 0);
    EXPECT_EQ(tutorial->stepStatus(3), 2);

    load("<DetectiveSave/>");
    EXPECT_TRUE(tutorial->skip) << "a profile without tutorial data plays without it";
    load("<DetectiveSave><Tutorial Skip=\"0\"><TutorialProgress ID=\"99\" Status=\"2\"/></Tutorial></DetectiveSave>");
    EXPECT_FALSE(tutorial->skip);
    EXPECT_TRUE(tutorial->firstEntry) << "kept as reset left it";
    load("<DetectiveSave><Tutorial FirstEntry=\"0\"/></DetectiveSave>");
    EXPECT_TRUE(tutorial->skip) << "no Skip: skipped";
    // The older shape, with the flags as elements.
    load("<DetectiveSave><Tutorial><Skip ID=\"0\" Status=\"0\"/><FirstEntry ID=\"0\" Status=\"0\"/>"
         "<TutorialProgress ID=\"2\" Status=\"1\"/></Tutorial></DetectiveSave>");
    EXPECT_FALSE(tutorial->skip);
    EXPECT_FALSE(tutorial->firstEntry);
    EXPECT_EQ(tutorial->stepStatus(2), 1);

    tutorial->setForcedSkip(true);
    load(text);
    EXPECT_TRUE(tutorial->skip) << "--skip-tutorial wins over the save";
    tutorial->setForcedSkip(false);
}

TEST_F(TutorialTest, APresentedStepReplacesEveryPieceOfTheLastOne)
{
    loadRows(row({"7", "K7", "5", "0"}) + row({"41", "K41", "5", "0"}) + row({"8", "K8", "1", "0"}));
    StepScreen* screen = stageScreen();
    ASSERT_TRUE(tutorial->trigger(7));
    auto* note = dynamic_cast<TutorialNote*>(screen->findChildByTag(TutorialManager::kNoteTag));
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->getZOrder(), 31);
    ASSERT_NE(screen->findChildByTag(TutorialManager::kPointerTag), nullptr);
    EXPECT_EQ(screen->findChildByTag(TutorialManager::kPointerTag)->getZOrder(), 30);
    ASSERT_NE(screen->findChildByTag(TutorialManager::kWindowsTag), nullptr);
    EXPECT_EQ(screen->findChildByTag(TutorialManager::kWindowsTag)->getZOrder(), 29);

    ASSERT_TRUE(tutorial->trigger(41));
    EXPECT_EQ(screen->countTag(TutorialManager::kHandsTag), 3);
    EXPECT_EQ(screen->countTag(TutorialManager::kPointerTag), 0);
    EXPECT_EQ(screen->countTag(TutorialManager::kWindowsTag), 0);
    ASSERT_TRUE(tutorial->trigger(8));
    EXPECT_EQ(screen->countTag(TutorialManager::kHandsTag), 0) << "all three hands go";
    EXPECT_EQ(screen->countTag(TutorialManager::kNoteTag), 1);
    EXPECT_EQ(screen->prepared, (std::vector<int>{7, 41, 8}));
}

TEST_F(TutorialTest, ATapNoteTakesEveryTouchAndClosingPostsBothEventsThenChains103To104)
{
    loadRows(row({"103", "TUT_103", "5", "1"}) + row({"104", "K104", "5", "1"}) + row({"8", "K8", "5", "1"}));
    StepScreen* screen = stageScreen();
    Recorder recorder;
    recorder.registerEvents();
    ASSERT_TRUE(tutorial->trigger(103));
    auto* note = dynamic_cast<TutorialNote*>(screen->findChildByTag(TutorialManager::kNoteTag));
    ASSERT_NE(note, nullptr);
    frames(20);
    EXPECT_EQ(note->getScale(), 1.0f);
    note->setScale(0.1f);  // the note would cover the whole small test window
    // Outside: a pulse, nothing reaches the screen, the note stays.
    tap(1, 1);
    EXPECT_NE(note->findActionByTag(TutorialNote::kPulseTag), nullptr);
    EXPECT_TRUE(recorder.ids.empty());
    frames(10);
    const CCPoint2D centre = note->getPosition();
    tap(centre.x, centre.y);
    EXPECT_EQ((recorder.ids), (std::vector<int>{kEventTutorialPopupClosed, kEventTutorialNoteClosed}));
    EXPECT_EQ(recorder.closedSteps, (std::vector<int>{103}));
    // Linked: the window and the hand went with the note; 104 came at once.
    EXPECT_EQ(tutorial->currentStep, 104);
    EXPECT_EQ(screen->countTag(TutorialManager::kNoteTag), 1);
    EXPECT_EQ(screen->countTag(TutorialManager::kPointerTag), 1);
    EXPECT_EQ(screen->countTag(TutorialManager::kWindowsTag), 1);

    // A tap note removed by the next step lets go of the touches.
    CCTouchDispatcher* dispatcher = CCDirector::instance()->getTouchDispatcher();
    auto* second = dynamic_cast<TutorialNote*>(screen->findChildByTag(TutorialManager::kNoteTag));
    ASSERT_NE(second, nullptr);
    second->retain();
    ASSERT_TRUE(tutorial->trigger(8));
    frames(1);
    EXPECT_EQ(dispatcher->findHandler(dispatcher->getTargetedHandlers(), second), nullptr);
    second->release();
}

TEST_F(TutorialTest, NotesStandByTheirPlacementAndShortOnesUseTheSmallBackground)
{
    const CCSize2D win(1000, 500), note(200, 100);
    const float mx = 88, my = 45.5f;
    const CCPoint2D expected[] = {{0, 0},
                                  {mx + 100, my + 50}, {500, my + 50}, {1000 - mx - 100, my + 50},
                                  {mx + 100, 250}, {500, 250}, {1000 - mx - 100, 250},
                                  {mx + 100, 500 - my - 50}, {500, 500 - my - 50}, {1000 - mx - 100, 500 - my - 50}};
    for (int placement = 0; placement <= 9; ++placement) {
        const CCPoint2D at = TutorialNote::placementCentre(placement, note, win);
        EXPECT_FLOAT_EQ(at.x, expected[placement].x) << placement;
        EXPECT_FLOAT_EQ(at.y, expected[placement].y) << placement;
    }

    loadRows(row({"1", "K", "5", "0"}) + row({"2", "TUT_103", "5", "1"}) +
             row({"3", "K", "5", "0", "tutorial_clock.png;tutorial_door.png", "1;2", "120"}));
    TutorialNote* small = TutorialNote::create(const_cast<TutorialStep*>(tutorial->findStep(1)));
    TutorialNote* large = TutorialNote::create(const_cast<TutorialStep*>(tutorial->findStep(2)));
    TutorialNote* pictured = TutorialNote::create(const_cast<TutorialStep*>(tutorial->findStep(3)));
    ASSERT_TRUE(small && large && pictured);
    EXPECT_TRUE(small->usesSmallBackground());
    EXPECT_FALSE(large->usesSmallBackground()) << "more than three lines";
    EXPECT_FALSE(pictured->usesSmallBackground()) << "pictures need the large one";
    EXPECT_EQ(small->getTapLabel(), nullptr);
    EXPECT_NE(large->getTapLabel(), nullptr);
    EXPECT_EQ(small->getScale(), 0.5f);
    CCNode* pictures = pictured->findChildByTag(TutorialNote::kPicturesTag);
    ASSERT_NE(pictures, nullptr);
    CCNode* clock = pictures->findChildByTag(0);
    CCNode* door = pictures->findChildByTag(1);
    ASSERT_TRUE(clock && door);
    EXPECT_FLOAT_EQ(door->getPositionX(), clock->getContentSize().width) << "side by side, no gap";
    EXPECT_FLOAT_EQ(pictures->getContentSize().width,
                    clock->getContentSize().width + 2 * door->getContentSize().width);
    EXPECT_EQ(clock->childCount(), 1u) << "the counter 120";
    EXPECT_EQ(door->childCount(), 0u) << "no counter";

    // Pop-in only from scale 0.5 and only once.
    TutorialNote::popIn(small);
    EXPECT_NE(small->findActionByTag(TutorialNote::kPopInTag), nullptr);
    small->stopActionByTag(TutorialNote::kPopInTag);
    small->setScale(1.0f);
    TutorialNote::popIn(small);
    EXPECT_EQ(small->findActionByTag(TutorialNote::kPopInTag), nullptr);
}

TEST_F(TutorialTest, HandsTiltAndArrowsStandBesideTheirTarget)
{
    const CCRect2D target(100, 100, 40, 20);
    TutorialArrow* hand = TutorialArrow::createHand(target, 1);
    ASSERT_NE(hand, nullptr);
    EXPECT_FLOAT_EQ(hand->getRotation(), -20.0f);
    const struct {
        int side;
        CCPoint2D at;
        float rotation;
    } arrows[] = {{0, {140, 110}, 90}, {1, {120, 100}, 0}, {2, {100, 110}, 270}, {3, {120, 120}, 0}};
    for (const auto& a : arrows) {
        TutorialArrow* arrow = TutorialArrow::createArrow(a.side, target);
        ASSERT_NE(arrow, nullptr);
        EXPECT_FLOAT_EQ(arrow->getPositionX(), a.at.x) << a.side;
        EXPECT_FLOAT_EQ(arrow->getPositionY(), a.at.y) << a.side;
        EXPECT_FLOAT_EQ(arrow->getRotation(), a.rotation) << a.side;
    }
    TutorialArrow* loose = TutorialArrow::createArrow(4, target);
    ASSERT_NE(loose, nullptr);
    EXPECT_FLOAT_EQ(loose->getPositionX(), 0.0f);
    EXPECT_FLOAT_EQ(loose->getPositionY(), 0.0f);
}

TEST_F(TutorialTest, AStepShownDuringATransitionLandsOnTheIncomingScreen)
{
    loadRows(row({"7", "K7", "5", "0"}));
    stageScreen();
    CCScene* incoming = CCScene::create();
    StepScreen* next = StepScreen::create();
    incoming->addChild(next);
    CCDirector::instance()->replaceScene(CCTransitionFade::create(1.0f, incoming));
    frames(3);
    ASSERT_NE(dynamic_cast<CCTransitionScene*>(CCDirector::instance()->getRunningScene()), nullptr);
    ASSERT_TRUE(tutorial->trigger(7));
    EXPECT_NE(next->findChildByTag(TutorialManager::kNoteTag), nullptr);
    EXPECT_NE(next->findChildByTag(TutorialManager::kWindowsTag), nullptr);
    frames(70);
    EXPECT_EQ(CCDirector::instance()->getRunningScene(), incoming);
    EXPECT_NE(next->findChildByTag(TutorialManager::kNoteTag), nullptr) << "still there once the transition is over";
}
