// The remote-configuration client and the cross-promotion switch it feeds, over the local stand-in.
#include "engine/core/CCLog.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEventListener.h"
#include "game/foundation/MinigameEvents.h"
#include "game/shop/PromoConfig.h"
#include "host/adtrove/RemoteConfigService.h"
#include "host/dispatch/MainQueue.h"
#include "host/settings/PlatformSettings.h"
#include "platform/AdtroveIOS.h"
#include "platform/IOSMultiDelegate.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <memory>

using host::adtrove::RemoteConfigService;

namespace {

class PromoRecorder : public MinigameEventListener {
public:
    PromoRecorder() { registerEvents(); }
    ~PromoRecorder() override { MinigameEventBus::unsubscribeAll(this); }
    bool handleEvent(MinigameEvent* event) override
    {
        if (auto* data = event->payloadAs<EventData<PromoEnum>>())
            values.push_back(data->getValue());
        return false;
    }
    void registerEvents() override { MinigameEventBus::subscribe(this, kEventPromoEnum); }
    std::vector<int> values;
};

class PromoConfigTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        settings = std::make_shared<host::settings::MemorySettings>();
        host::settings::PlatformSettings::install(settings);
        host::dispatch::discardMain();
        RemoteConfigService::shared().resetForTests();
        IOSMultiDelegate::sharedInstance()->resetForTests();
        engine::setLogSink([this](const std::string& line) { log.push_back(line); });
    }
    void TearDown() override
    {
        engine::setLogSink(nullptr);
        PromoConfig::destroyForTests();
        RemoteConfigService::shared().resetForTests();
        IOSMultiDelegate::sharedInstance()->resetForTests();
        host::dispatch::discardMain();
        host::settings::PlatformSettings::install(nullptr);
    }
    // A connected session whose configuration file holds the text.
    void connectWith(const std::string& configuration)
    {
        settings->set("ads.mediation_key", "demo");
        settings->set("remote_config.connected", "1");
        settings->set("remote_config.file", dir.write("remote_config.json", configuration));
    }
    void drain(int passes = 4)
    {
        for (int i = 0; i < passes; ++i)
            host::dispatch::drainMain();
    }

    det::test::TempDir dir;
    std::shared_ptr<host::settings::MemorySettings> settings;
    std::vector<std::string> log;
};

} // namespace

TEST_F(PromoConfigTest, NothingBeforeTheConfigurationArrivesAndNothingLoggedForAnEmptyOne)
{
    connectWith("{}");
    settings->set("remote_config.delay_frames", "2");
    AdtroveIOS client;
    RemoteConfigService::shared().startSession("demo", nullptr);
    EXPECT_EQ(client.getConfigurationValue("mainmenu_crosspromo"), "");
    drain();
    EXPECT_TRUE(client.isConnected());
    log.clear();
    client.logConfiguration();
    EXPECT_TRUE(log.empty());

    RemoteConfigService::shared().resetForTests();
    connectWith("{\"mainmenu_crosspromo\": \"tl1\", \"count\": 3}");
    RemoteConfigService::shared().startSession("demo", nullptr);
    drain(2);
    EXPECT_EQ(client.getConfigurationValue("mainmenu_crosspromo"), ""); // two passes to go
    drain();
    EXPECT_EQ(client.getConfigurationValue("mainmenu_crosspromo"), "tl1");
    EXPECT_EQ(client.getConfigurationValue("count"), ""); // only texts are values
    client.logConfiguration();
    EXPECT_EQ(log, std::vector<std::string>{"Key: mainmenu_crosspromo, value: tl1"});
}

TEST_F(PromoConfigTest, CriteriaMetStartTheSessionAndMakeTheConfiguration)
{
    connectWith("{\"mainmenu_crosspromo\": \"tl1\"}");
    IOSMultiDelegate::sharedInstance()->ageVerificationCriteriaMet();
    ASSERT_NE(PromoConfig::instance(), nullptr);
    EXPECT_TRUE(RemoteConfigService::shared().isSessionStarted());
    drain();
    PromoRecorder recorder;
    PromoConfig::instance()->postPromoEvent();
    EXPECT_EQ(recorder.values, std::vector<int>{1});
}

TEST_F(PromoConfigTest, PromoEventByConnectionAndSetting)
{
    struct Case {
        bool connected;
        const char* configuration;
        int expected;
    };
    const Case cases[] = {
        {false, "{\"mainmenu_crosspromo\": \"tl1\"}", 2},
        {true, "{\"mainmenu_crosspromo\": \"tl1\"}", 1},
        {true, "{\"mainmenu_crosspromo\": \"tl2\"}", 2},
        {true, "{\"mainmenu_crosspromo\": \"none\"}", 0},
        {true, "{\"mainmenu_crosspromo\": \"\"}", 2},
        {true, "{\"mainmenu_crosspromo\": \"TL1\"}", 2},
        {true, "{}", 2},
        {true, "not json", 2},
    };
    for (const Case& c : cases) {
        RemoteConfigService::shared().resetForTests();
        PromoConfig::destroyForTests();
        connectWith(c.configuration);
        settings->set("remote_config.connected", c.connected ? "1" : "0");
        PromoConfig::create();
        RemoteConfigService::shared().startSession("demo", nullptr);
        drain();
        PromoRecorder recorder;
        PromoConfig::instance()->postPromoEvent();
        EXPECT_EQ(recorder.values, std::vector<int>{c.expected}) << c.configuration << " " << c.connected;
    }
}

TEST_F(PromoConfigTest, ForwarderReachesTheClientOnlyWhileItLives)
{
    AdtroveDelegateIOS* forwarder = AdtroveDelegateIOS::sharedInstance();
    {
        AdtroveIOS client;
        EXPECT_EQ(forwarder->response(), &client);
        forwarder->sessionStarted();
        forwarder->gameConfigurationReceived();
        EXPECT_TRUE(client.connectedFlag());
        EXPECT_TRUE(client.configurationReceivedFlag());
    }
    EXPECT_EQ(forwarder->response(), nullptr);
    forwarder->sessionStarted(); // nobody to call: nothing happens
    const int amount = 7;
    forwarder->rewardedAdCompleted(&amount, nullptr, nullptr, nullptr);
}

TEST(RemoteConfiguration, ReaderKeepsTextsOfAnObjectOnly)
{
    host::adtrove::Configuration out;
    EXPECT_TRUE(host::adtrove::parseConfiguration("{\"a\": \"1\", \"b\": 2, \"c\": null, \"d\": [\"x\"]}", out));
    EXPECT_EQ(out, (host::adtrove::Configuration{{"a", "1"}}));
    for (const std::string bad : {"", "[]", "\"tl1\"", "{\"a\": ", "{\"a\": \"\xff\"}"}) {
        EXPECT_FALSE(host::adtrove::parseConfiguration(bad, out)) << bad;
        EXPECT_TRUE(out.empty());
    }
    const std::string huge = "{\"a\": \"" + std::string(host::adtrove::kMaxConfigurationBytes, 'x') + "\"}";
    EXPECT_FALSE(host::adtrove::parseConfiguration(huge, out));
    det::test::writeFuzzSeed("fuzz_remote_config", "demo", "{\"mainmenu_crosspromo\": \"tl1\"}");
}
