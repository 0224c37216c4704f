/*
 * Checks how the minigame event bus delivers, stops and cleans up events, then checks the table of
 * event ids, the payload classes and the text that describes an event. Probe listeners subscribe
 * when constructed and append name and id to one shared log, so the order of delivery can be
 * compared as a list of strings. Posted events mostly carry a counted payload, and the fixture
 * expects the count to be back at zero after each bus test. Listener lists belong to the bus and
 * not to a test, so probes are locals whose destruction takes them off again.
 */
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEventListener.h"
#include "game/foundation/MinigameEventTrace.h"
#include "game/foundation/MinigameEvents.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Test ids far from the game's, so other tests' listeners never interfere.
constexpr MinigameEventId kIdA = 9001;
constexpr MinigameEventId kIdB = 9002;

// Delivery log shared by the probes, with entries such as "A:9001". SetUp clears it, and a test
// that posts in several rounds clears it between them.
std::vector<std::string> g_calls;

// Counts live payloads so tests can see that every event is deleted exactly once.
struct CountedPayload : IEventData {
    // Goes up in the constructor and down in the destructor: above zero at the end means a leak,
    // below zero a second deletion.
    static int live;
    CountedPayload() { ++live; }
    ~CountedPayload() override { --live; }
};
int CountedPayload::live = 0;

// A listener that logs each event, then runs an optional action, then answers with a fixed consume
// flag.
class Probe : public MinigameEventListener {
public:
    explicit Probe(std::string name, std::vector<MinigameEventId> ids = {}, bool consume = false)
        : name_(std::move(name)), ids_(std::move(ids)), consume_(consume)
    {
        // Subscribing has to wait for this constructor: while the base class is being built, a
        // virtual call would not reach registerEvents below, and ids_ would not exist yet.
        startListening();
    }
    bool handleEvent(MinigameEvent* event) override
    {
        // Logged before the action runs, so events posted from inside onEvent appear after this
        // entry.
        g_calls.push_back(name_ + ":" + std::to_string(event->getId()));
        if (onEvent)
            onEvent(event);
        // Returning true ends the delivery, and listeners further down the list do not get the
        // event.
        return consume_;
    }
    void registerEvents() override
    {
        for (MinigameEventId id : ids_)
            MinigameEventBus::subscribe(this, id);
    }
    std::function<void(MinigameEvent*)> onEvent;

private:
    std::string name_;
    std::vector<MinigameEventId> ids_;
    bool consume_;
};

// Hands the event to the bus, which deletes it together with its payload; the caller must not
// touch either afterwards.
void postWithPayload(MinigameEventId id)
{
    MinigameEventBus::post(new MinigameEvent("test", id, new CountedPayload));
}

class MinigameEventBusTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_calls.clear();
        CountedPayload::live = 0;
    }
    // Runs after the test body, when its local probes are already destroyed.
    void TearDown() override { EXPECT_EQ(CountedPayload::live, 0) << "an event or payload was leaked"; }
};

} // namespace

TEST_F(MinigameEventBusTest, PostWithoutListenersDeletesTheEvent)
{
    postWithPayload(kIdA);
    postWithPayload(3); // an id the game does not use
    EXPECT_TRUE(g_calls.empty());
    // A null event is accepted and ignored.
    MinigameEventBus::post(nullptr);
}

TEST_F(MinigameEventBusTest, ListenersRunInSubscriptionOrderUntilOneConsumes)
{
    // B consumes the event, so C, subscribed after it, has no entry in the log.
    Probe a("A", {kIdA}), b("B", {kIdA}, true), c("C", {kIdA});
    postWithPayload(kIdA);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"A:9001", "B:9001"}));
}

TEST_F(MinigameEventBusTest, DoubleSubscriptionKeepsFirstPlace)
{
    Probe a("A", {kIdA}), b("B", {kIdA});
    // A second subscription to the same id returns false and neither adds an entry nor moves A
    // behind B. The count therefore stays at 2, while another id is accepted as new.
    EXPECT_FALSE(MinigameEventBus::subscribe(&a, kIdA));
    EXPECT_TRUE(MinigameEventBus::subscribe(&a, kIdB));
    postWithPayload(kIdA);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"A:9001", "B:9001"}));
    EXPECT_EQ(MinigameEventBus::listenerCount(kIdA), 2);
}

TEST_F(MinigameEventBusTest, UnsubscribeAndDestructionStopCalls)
{
    // Held by pointer so that it can be destroyed in the middle of the test, while subscribed to
    // two ids.
    auto a = std::make_unique<Probe>("A", std::vector<MinigameEventId>{kIdA, kIdB});
    Probe b("B", {kIdA});
    MinigameEventBus::unsubscribe(&b, 12345); // never subscribed: nothing happens
    MinigameEventBus::unsubscribe(&b, kIdA);
    postWithPayload(kIdA);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"A:9001"}));
    a.reset();
    postWithPayload(kIdA);
    postWithPayload(kIdB);
    // Still the one entry from before: A was destroyed, which removed it from both ids, and B had
    // unsubscribed.
    EXPECT_EQ(g_calls.size(), 1u);
    EXPECT_EQ(MinigameEventBus::listenerCount(kIdA), 0);
}

TEST_F(MinigameEventBusTest, ChangesDuringDeliveryFollowTheWalk)
{
    // A's action changes the listener list while the bus is walking it. The expected log covers
    // two posts: when A unsubscribes itself, the first still gives A, B, C and the second only B,
    // C.
    struct Case {
        const char* label;
        std::function<void(Probe& a, Probe& b, std::unique_ptr<Probe>& c, std::unique_ptr<Probe>& late)> onA;
        std::vector<std::string> expected;
    };
    std::vector<Case> cases = {
        {"A unsubscribes itself", [](Probe& a, Probe&, auto&, auto&) { MinigameEventBus::unsubscribe(&a, kIdA); },
         {"A:9001", "B:9001", "C:9001", "B:9001", "C:9001"}},
        {"A removes B from every id", [](Probe&, Probe& b, auto&, auto&) { MinigameEventBus::unsubscribeAll(&b); },
         {"A:9001", "C:9001", "A:9001", "C:9001"}},
        {"A destroys C", [](Probe&, Probe&, auto& c, auto&) { c.reset(); },
         {"A:9001", "B:9001", "A:9001", "B:9001"}},
        {"A subscribes a new listener",
         [](Probe&, Probe&, auto&, auto& late) {
             // A acts in both posts but creates L once. L joins the end of the list and is reached
             // by the very post that added it.
             if (!late)
                 late = std::make_unique<Probe>("L", std::vector<MinigameEventId>{kIdA});
         },
         {"A:9001", "B:9001", "C:9001", "L:9001", "A:9001", "B:9001", "C:9001", "L:9001"}},
    };
    for (Case& test : cases) {
        SCOPED_TRACE(test.label);
        g_calls.clear();
        Probe a("A", {kIdA}), b("B", {kIdA});
        auto c = std::make_unique<Probe>("C", std::vector<MinigameEventId>{kIdA});
        std::unique_ptr<Probe> late;
        // The action holds references to this pass's locals; all of them stay in scope until both
        // posts are done.
        a.onEvent = [&](MinigameEvent*) { test.onA(a, b, c, late); };
        postWithPayload(kIdA);
        postWithPayload(kIdA);
        EXPECT_EQ(g_calls, test.expected);
    }
    // The probes of every pass are gone by now, so a remaining entry would point to a destroyed
    // listener.
    EXPECT_EQ(MinigameEventBus::listenerCount(kIdA), 0);
}

TEST_F(MinigameEventBusTest, NestedPostCompletesBeforeTheHandlerReturns)
{
    Probe a("A", {kIdA}), b("B", {kIdB}), c("C", {kIdA});
    a.onEvent = [&](MinigameEvent*) {
        postWithPayload(kIdB);
        g_calls.push_back("A-after-nested");
        EXPECT_EQ(CountedPayload::live, 1); // the nested event is gone, the outer one lives
    };
    // This runs inside the nested post, yet it affects the outer one: C is off the list before the
    // walk for the first id gets to it, so C never appears in the log.
    b.onEvent = [&](MinigameEvent*) { MinigameEventBus::unsubscribe(&c, kIdA); };
    postWithPayload(kIdA);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"A:9001", "B:9002", "A-after-nested"}));
}

TEST(MinigameEventIds, TableIsCompleteAndEventClassesCarryTheirIdAndLabel)
{
    int count = 0;
    const MinigameEventInfo* infos = minigameEventInfos(&count);
    EXPECT_EQ(count, 117);
    std::set<int> ids;
    std::set<std::string> classes;
    for (int i = 0; i < count; ++i) {
        // insert reports false for a value already in the set, which makes a repeated id fail and
        // names its constant.
        EXPECT_TRUE(ids.insert(infos[i].id).second) << infos[i].constant;
        EXPECT_TRUE(classes.insert(infos[i].eventClass).second) << infos[i].eventClass;
        EXPECT_GE(infos[i].id, 1);
        EXPECT_LE(infos[i].id, 145);
    }
    // 117 different ids between 1 and 145 leave 28 without an entry; 19 of them are checked here.
    // A lookup for such an id gives null.
    for (int unused : {3, 11, 13, 18, 20, 46, 47, 62, 71, 79, 94, 98, 99, 110, 111, 128, 131, 136, 144})
        EXPECT_EQ(findMinigameEventInfo(unused), nullptr) << unused;
    ASSERT_NE(findMinigameEventInfo(kEventRequestLoad), nullptr);
    EXPECT_STREQ(findMinigameEventInfo(kEventRequestLoad)->payload, "RequestSaveData");

    MinigameEventRequestSave save(new RequestSaveData(nullptr, nullptr));
    EXPECT_EQ(save.getId(), 10);
    EXPECT_EQ(save.getName(), "Request Save");
    EXPECT_NE(save.payloadAs<MinigameEventRequestSave::Payload>(), nullptr);
    MinigameEventAbilityActivated activated;
    EXPECT_EQ(activated.getId(), 6);
    EXPECT_EQ(activated.getName(), "");
    EXPECT_EQ(activated.getPayload(), nullptr);
}

// The three arguments are the value and two condition parameters. Default construction sets both
// parameters to -1 and the value to its empty form, here a null pointer.
TEST(MinigameEventIds, SpecialEventDataDefaultsItsConditionParameters)
{
    MinigameEventFurnitureDelivered delivered(new SpecialEventData<int>(57, 57, 1));
    auto* data = delivered.payloadAs<MinigameEventFurnitureDelivered::Payload>();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->getValue(), 57);
    EXPECT_EQ(data->getSecondParameter(), 1);
    // Listeners switch on the id: the same payload class serves several ids.
    auto* asEventData = delivered.payloadAs<EventData<int>>();
    ASSERT_NE(asEventData, nullptr);
    SpecialEventData<void*> started;
    EXPECT_EQ(started.getFirstParameter(), -1);
    EXPECT_EQ(started.getSecondParameter(), -1);
    EXPECT_EQ(started.getValue(), nullptr);
}

TEST(MinigameEventTrace, DescribesIdAndCommonPayloads)
{
    MinigameEventFurnitureDelivered delivered(new SpecialEventData<int>(57, 57, 1));
    // The value comes first, then the two condition parameters. Plain EventData, as in the next
    // case, has no condition part.
    EXPECT_EQ(describeMinigameEvent(delivered), "event 39 kEventFurnitureDelivered payload=int=57 condition=57,1");
    EventNextMinigame next(new EventData<bool>(true));
    EXPECT_EQ(describeMinigameEvent(next), "event 26 kEventNextMinigame payload=bool=true");
    MinigameEvent unused("x", 3, nullptr);
    EXPECT_EQ(describeMinigameEvent(unused), "event 3 (unused id) payload=none");

    // The bus shows every post to its observer before delivery.
    static std::vector<std::string> seen;
    // The vector is static so that a lambda without captures can reach it. It also survives a
    // repeated run of the test, hence the clear.
    seen.clear();
    MinigameEventBus::setPostObserver([](const MinigameEvent& event) { seen.push_back(describeMinigameEvent(event)); });
    MinigameEventBus::post(new MinigameEventDialogSectionFinished(new EventData<std::string>("CaseStart")));
    // The observer stays set until it is replaced, so it is removed before other tests post
    // events.
    MinigameEventBus::setPostObserver(nullptr);
    EXPECT_EQ(seen, (std::vector<std::string>{"event 49 kEventDialogSectionFinished payload=text=CaseStart"}));
}
