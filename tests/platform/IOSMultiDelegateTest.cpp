#include "engine/core/CCLog.h"
#include "engine/render/CCFileUtils.h"
#include "game/foundation/Settings.h"
#include "game/shop/PromoConfig.h"
#include "host/dispatch/MainQueue.h"
#include "host/settings/PlatformSettings.h"
#include "host/store/Store.h"
#include "platform/IOSMultiDelegate.h"
#include "platform/IOSWrapper.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>

using host::store::Product;
using host::store::Store;
using host::store::Transaction;

namespace {

class DelegateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::CCFileUtils::setDocumentsRoot(dir.path());
        dir.write("catalogue.txt", "currency = $\nproduct = org.example.demo.sweets1 | 0.99 | consumable | S\n"
                                   "product = org.example.demo.truck | 2.99 | durable | T\n");
        settings = std::make_shared<host::settings::MemorySettings>();
        host::settings::PlatformSettings::install(settings);
        Store::useFiles(dir.path() + "/catalogue.txt", dir.path() + "/transactions.txt");
        delegate = IOSMultiDelegate::sharedInstance();
        delegate->resetForTests();
        host::dispatch::discardMain();
        IOSWrapper::resetAnalyticsSession();
        engine::setLogSink([this](const std::string& line) { log.push_back(line); });
    }
    void TearDown() override
    {
        engine::setLogSink(nullptr);
        host::dispatch::discardMain();
        delegate->resetForTests();
        IOSWrapper::resetAnalyticsSession();
        PromoConfig::destroyForTests();
        host::settings::PlatformSettings::install(nullptr);
        engine::CCFileUtils::purge();
    }
    bool logged(const std::string& text) const
    {
        for (const std::string& line : log)
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }
    static Transaction transaction(const char* id, int state, const char* product)
    {
        Transaction t;
        t.id = id;
        t.state = state;
        t.productId = product;
        t.originalProductId = product;
        return t;
    }

    det::test::TempDir dir;
    std::shared_ptr<host::settings::MemorySettings> settings;
    IOSMultiDelegate* delegate = nullptr;
    std::vector<std::string> log;
};

} // namespace

TEST_F(DelegateTest, TwoProductRequestsInARowStartOneAndCallOnlyTheFirst)
{
    int first = 0;
    int second = 0;
    size_t products = 0;
    delegate->requestProductsWithCompletionHandler([&](bool ok, const std::vector<Product>& list) {
        first += ok ? 1 : 100;
        products = list.size();
    });
    delegate->requestProductsWithCompletionHandler([&](bool, const std::vector<Product>&) { ++second; });
    host::dispatch::drainMain();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(products, 2u);
    EXPECT_TRUE(logged("Found product: org.example.demo.truck T 2.99"));
    EXPECT_FALSE(delegate->isProductRequestRunning());
}

TEST_F(DelegateTest, ACancelledPurchaseIsAFailureButNoTransactionError)
{
    settings->set("store.outcome", "cancel");
    std::string error = "none";
    bool success = true;
    delegate->buyProduct(
        [&](bool ok, const std::string&, const std::string& text) {
            success = ok;
            error = text;
        },
        Product{"org.example.demo.sweets1", "S", 0.99, true});
    host::dispatch::drainMain();
    EXPECT_FALSE(success);
    EXPECT_EQ(error, "The payment was cancelled.");
    EXPECT_TRUE(logged("failedTransaction..."));
    EXPECT_FALSE(logged("Transaction error"));

    settings->set("store.outcome", "fail");
    delegate->buyProduct([&](bool ok, const std::string&, const std::string&) { success = ok; },
                         Product{"org.example.demo.sweets1", "S", 0.99, true});
    host::dispatch::drainMain();
    EXPECT_TRUE(logged("Transaction error: Cannot connect to the store."));
}

TEST_F(DelegateTest, ABatchCompletesItsPurchaseOnceAndRestoresOnlyRestoredTransactions)
{
    int purchases = 0;
    std::vector<Transaction> restored;
    delegate->buyProduct([&](bool ok, const std::string& id, const std::string&) { purchases += ok && !id.empty(); },
                         Product{"org.example.demo.sweets1", "S", 0.99, true});
    host::dispatch::discardMain(); // the store's own answer is replaced by the batch below
    delegate->restoreCompletedTransactions(
        [&](bool ok, const std::vector<Transaction>& list, const std::string&) {
            if (ok)
                restored = list;
        });
    delegate->updatedTransactions({transaction("p1", host::store::TransactionPurchased, "org.example.demo.sweets1"),
                                   transaction("r1", host::store::TransactionRestored, "org.example.demo.truck"),
                                   transaction("r2", host::store::TransactionRestored, "org.example.demo.truck")});
    EXPECT_EQ(purchases, 1);
    ASSERT_EQ(restored.size(), 2u);
    EXPECT_EQ(restored[0].id, "r1");
    EXPECT_EQ(restored[1].id, "r2");

    // A restore failure without a waiting restore calls nothing.
    delegate->restoreCompletedTransactionsFailedWithError("offline");
    EXPECT_TRUE(logged("restoreCompletedTransactionsFailedWithError offline"));
}

TEST_F(DelegateTest, CriteriaMetTwiceStartsTheSessionsOnce)
{
    EXPECT_FALSE(IOSWrapper::isAnalyticsSessionBegun());
    // Accepted in an earlier run: no dialog.
    terms::Terms::seedAcceptedStore(terms::TERMS_COMPLIANCE_LEVEL_FULLY_COMPLIANT_ADULT_CONTENT);
    delegate->StartTerms();
    delegate->StartTerms(); // the main menu opened again: the first session is replaced
    EXPECT_FALSE(IOSWrapper::isAnalyticsSessionBegun()); // never inside the call
    EXPECT_EQ(host::dispatch::drainMain(), 2u);
    EXPECT_TRUE(delegate->isStarted());
    EXPECT_TRUE(IOSWrapper::isAnalyticsSessionBegun());
    PromoConfig* config = PromoConfig::instance();
    ASSERT_NE(config, nullptr);

    delegate->StartTerms();
    delegate->ageVerificationCriteriaMet();
    host::dispatch::drainMain();
    EXPECT_EQ(PromoConfig::instance(), config);
    EXPECT_EQ(det::test::readFile(dir.path() + "/analytics.jsonl"), "{\"session\":\"begin\"}\n");
}

TEST_F(DelegateTest, AnAdvertKeyIsNeverLogged)
{
    settings->set("ads.mediation_key", "12345678-1234-1234-1234-123456789abc");
    settings->set("analytics.key", "ABCDEFGHIJKLMNOPQRST");
    delegate->ageVerificationCriteriaMet();
    host::dispatch::drainMain(); // the session's answer
    EXPECT_TRUE(logged("Ad mediation session started"));
    for (const std::string& line : log) {
        EXPECT_EQ(line.find("12345678"), std::string::npos);
        EXPECT_EQ(line.find("ABCDEFGH"), std::string::npos);
    }
    EXPECT_EQ(det::test::readFile(dir.path() + "/analytics.jsonl").find("ABCDEFGH"), std::string::npos);
}

TEST_F(DelegateTest, ANotificationAcrossMidnightMovesToTheNextDay)
{
    setenv("TZ", "UTC", 1);
    tzset();
    const std::time_t at = 1700006370; // 2023-11-14 23:59:30 UTC
    EXPECT_EQ(IOSMultiDelegate::GetNotificationLaunchDateForSeconds(90, at), at + 90);   // 00:01:00 next day
    EXPECT_EQ(IOSMultiDelegate::GetNotificationLaunchDateForSeconds(3 * 86400, at), at + 3 * 86400);
    const std::time_t fired = static_cast<std::time_t>(IOSMultiDelegate::GetNotificationLaunchDateForSeconds(90, at));
    std::tm parts{};
    gmtime_r(&fired, &parts);
    EXPECT_EQ(parts.tm_hour, 0);
    EXPECT_EQ(parts.tm_min, 1);
    EXPECT_EQ(parts.tm_sec, 0);
    EXPECT_EQ(parts.tm_mday, 15);
}

TEST_F(DelegateTest, TheAdvertisingUserIdHashesTheUpperCasedIdentifier)
{
    EXPECT_EQ(IOSWrapper::advertisingUserIdFor("ab"), 1090545169u);
    EXPECT_EQ(IOSWrapper::advertisingUserIdFor("AB"), 1090545169u);
    EXPECT_EQ(IOSWrapper::advertisingUserIdFor(""), 0u);
}

TEST_F(DelegateTest, ACountryAskingForAnImpressumMarksAGermanUserAndSavesIt)
{
    Settings::create();
    Settings::getInstance()->setGermanUser(false);
    terms::Terms::seedAcceptedStore(terms::TERMS_COMPLIANCE_LEVEL_FULLY_COMPLIANT_ADULT_CONTENT);
    delegate->StartTerms();
    terms::TermsServerData germany;
    germany.countryCode = "DE";
    germany.displayImpressum = true;
    delegate->getTerms()->termsUpdatedWithData(germany);
    EXPECT_FALSE(Settings::getInstance()->isGermanUser()) << "never inside the update";
    host::dispatch::drainMain();
    EXPECT_TRUE(Settings::getInstance()->isGermanUser());
    Settings::destroyForTests();
    Settings::create();
    Settings::getInstance()->load();
    EXPECT_TRUE(Settings::getInstance()->isGermanUser()) << "kept in the settings file";
    Settings::destroyForTests();
}
