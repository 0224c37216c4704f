// The terms dialog on the notification node: the age slider and the accept button, the refused age's lockdown,
// the overlays with retry, and taps reaching the dialog above the running scene.
#include "TermsTestSupport.h"

#include "engine/core/CCDirector.h"
#include "engine/core/CCModalLayers.h"
#include "platform/terms/AgeVerificationViewController.h"
#include "platform/terms/Terms.h"
#include "support/DirectorFixture.h"

using namespace terms;

namespace {

double g_now = 1000.0;
double testClock()
{
    return g_now;
}

class Accepting : public AgeVerificationViewControllerDelegate {
public:
    void userAcceptedTermsForVersion(std::optional<int64_t> version, int64_t age) override
    {
        accepted.push_back({version, age});
    }
    void userRequestedRetryDownload() override { ++retries; }
    std::vector<std::pair<std::optional<int64_t>, int64_t>> accepted;
    int retries = 0;
};

class TermsDialogTest : public det::test::HeadlessDirectorTest {
protected:
    static void SetUpTestSuite() { openContext(1024, 768); }
    static void TearDownTestSuite() { closeContext(); }
    void SetUp() override
    {
        HeadlessDirectorTest::SetUp();
        stage();
        setClockForTests(&testClock);
        g_now = 1000.0;
        dir.write("bundle/en.strings", "\"pellmarrow_acceptButton ROW\" = \"ACCEPT\";\n"
                                       "\"pellmarrow_iAcceptLabel ROW\" = \"I accept the Terms.\";\n"
                                       "\"pellmarrow_loading\" = \"LOADING\";\n");
        bundle = StringsBundle::atPath(dir.path() + "/bundle");
    }
    void TearDown() override
    {
        if (dialog) {
            dialog->dismiss();
            dialog->release();
        }
        setClockForTests(nullptr);
        HeadlessDirectorTest::TearDown();
    }
    AgeVerificationViewController& open(const std::string& nib, const TermsSharedData& data, bool waiting = false,
                                        bool retry = false)
    {
        dialog = AgeVerificationViewController::create(nib, bundle, std::nullopt, waiting, retry);
        dialog->retain();
        dialog->setDelegate(&delegate);
        dialog->setSharedData(data);
        dialog->present();
        return *dialog;
    }
    static TermsSharedData gated(std::optional<int64_t> minimum, bool canPassUnderAge)
    {
        TermsSharedData data;
        data.ageGateRequired = true;
        data.canPassUnderAge = canPassUnderAge;
        if (minimum) {
            TermsServerData config;
            config.ageRequired = minimum;
            config.version = 4;
            data.lastTermsConfig = config;
        }
        return data;
    }

    det::test::TempDir dir;
    std::optional<StringsBundle> bundle;
    Accepting delegate;
    AgeVerificationViewController* dialog = nullptr;
};

TEST_F(TermsDialogTest, TheSliderSetsTheAgeAndTheAcceptButton)
{
    AgeVerificationViewController& d = open("AgeVerificationViewController", gated(std::nullopt, true));
    ASSERT_TRUE(d.hasSlider());
    EXPECT_EQ(d.ageFieldText(), "0");
    EXPECT_FALSE(d.acceptEnabled());
    EXPECT_EQ(d.acceptOpacity(), 128);
    d.accept();
    EXPECT_TRUE(delegate.accepted.empty());
    d.setSliderValue(30);
    EXPECT_EQ(d.ageFieldText(), "30+");
    EXPECT_TRUE(d.acceptEnabled());
    EXPECT_EQ(d.acceptOpacity(), 255);
    d.setSliderValue(12.9f);
    EXPECT_EQ(d.age(), 12);
    // Level one lets an under-age user pass.
    d.accept();
    ASSERT_EQ(delegate.accepted.size(), 1u);
    EXPECT_EQ(delegate.accepted[0].second, 12);
}

TEST_F(TermsDialogTest, ARefusedAgeLocksTheScreenUntilAReturnAfterTheWait)
{
    AgeVerificationViewController& d = open("AgeVerificationViewController", gated(16, false));
    d.setSliderValue(15);
    d.accept();
    EXPECT_TRUE(delegate.accepted.empty());
    EXPECT_TRUE(d.isErrorDialogShown());
    EXPECT_TRUE(d.areWeUnderLockdown());
    g_now += 599;
    AgeVerificationViewController::applicationWillEnterForeground();
    EXPECT_TRUE(d.isErrorDialogShown());
    g_now += 2;
    AgeVerificationViewController::applicationWillEnterForeground();
    EXPECT_FALSE(d.isErrorDialogShown());
    d.setSliderValue(16);
    d.accept();
    ASSERT_EQ(delegate.accepted.size(), 1u);
    EXPECT_EQ(delegate.accepted[0], std::make_pair(std::optional<int64_t>(4), int64_t(16)));
}

TEST_F(TermsDialogTest, AMinimumOfMinusOneMeansThirteen)
{
    AgeVerificationViewController& d = open("AgeVerificationViewController", gated(-1, false));
    d.setSliderValue(12);
    EXPECT_FALSE(d.userHasMetAgeCriteriaIfNeeded());
    d.setSliderValue(13);
    EXPECT_TRUE(d.userHasMetAgeCriteriaIfNeeded());
}

TEST_F(TermsDialogTest, TheTermsOnlyDialogShowsItsTextsAndIsTappedAboveTheScene)
{
    TermsSharedData data;
    data.ageGateRequired = false;
    AgeVerificationViewController& d = open("AgeVerificationViewController_TermsOnly", data);
    EXPECT_FALSE(d.hasSlider());
    EXPECT_EQ(d.acceptTitle(), "ACCEPT");
    EXPECT_EQ(d.declarationText(), "I accept the Terms.");
    ASSERT_NE(director->getNotificationNode(), nullptr);
    frame();
    // The accept button stands centred, 60 points above the panel's foot.
    tap(512, (768 - 420) / 2.0f + 60);
    ASSERT_EQ(delegate.accepted.size(), 1u);
    EXPECT_EQ(delegate.accepted[0].second, 0);
    d.dismiss();
    EXPECT_EQ(director->getNotificationNode(), nullptr);
}

TEST_F(TermsDialogTest, TheOverlaysWaitForTheConfigurationAndOfferRetry)
{
    TermsSharedData data;
    AgeVerificationViewController& d = open("AgeVerificationViewController_TermsOnly", data, true, false);
    EXPECT_EQ(d.overlay(), AgeVerificationViewController::Overlay::Loading);
    d.configFailedToDownload();
    EXPECT_EQ(d.overlay(), AgeVerificationViewController::Overlay::Failure);
    frame();
    tap(512, 768 / 2.0f - 75 + 30); // the retry button
    EXPECT_EQ(delegate.retries, 1);
    d.configDownloadRestarted();
    EXPECT_EQ(d.overlay(), AgeVerificationViewController::Overlay::Loading);
    d.applyUIChangesFromTerms(data);
    EXPECT_EQ(d.overlay(), AgeVerificationViewController::Overlay::None);
}

TEST_F(TermsDialogTest, ModalLayersShareOneHolderAndTheAdvisoryLeavesAfterItsSeconds)
{
    TermsSharedData termsOnly;
    termsOnly.ageGateRequired = false;
    AgeVerificationViewController& d = open("AgeVerificationViewController_TermsOnly", termsOnly);
    engine::CCNode* holder = director->getNotificationNode();
    ASSERT_NE(holder, nullptr);
    // Another modal layer (the message box) joins the holder and leaves without taking the dialog along.
    engine::CCLayer* other = engine::CCLayer::create();
    engine::CCModalLayers::add(other, 1);
    EXPECT_EQ(director->getNotificationNode(), holder);
    EXPECT_EQ(holder->childCount(), 2u);
    engine::CCModalLayers::remove(other);
    EXPECT_EQ(director->getNotificationNode(), holder);
    EXPECT_EQ(d.getParent(), holder);

    // The advisory stands over the dialog for its seconds, then goes by itself.
    HealthAdvisoryViewController* advisory = HealthAdvisoryViewController::show(bundle, 1);
    ASSERT_NE(advisory, nullptr);
    EXPECT_EQ(advisory->getParent(), holder);
    // A tap meant for the accept button lands on the advisory.
    frame();
    tap(512, (768 - 420) / 2.0f + 60);
    EXPECT_TRUE(delegate.accepted.empty());
    frames(27);
    EXPECT_EQ(advisory->getParent(), holder);
    frames(4);
    EXPECT_EQ(holder->childCount(), 1u);
    d.dismiss();
    EXPECT_EQ(director->getNotificationNode(), nullptr);
}

} // namespace
