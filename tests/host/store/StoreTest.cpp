/*
 * Exercises the store against a catalogue and a transactions file in a temporary folder, with
 * in-memory settings that decide how a payment ends. Calls to the store only queue their answers;
 * a test drains the main queue and then looks at what the callback or the recording observer
 * received. The store is a single shared object, so the fixture detaches its observer and clears
 * the queue around each test. Reopening the same two files plays the part of a new launch.
 */
#include "host/dispatch/MainQueue.h"
#include "host/settings/PlatformSettings.h"
#include "host/store/Store.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

using namespace host::store;

namespace {

// Two good products, then one line each with a price that is no number, an unknown kind, and an id
// containing a space.
const char* kCatalogue = "currency = $\n"
                         "# comment\n"
                         "product = demo.sweets1 | 0.99 | consumable | Sweets\n"
                         "product = demo.truck | 2.99 | durable | Truck\n"
                         "product = demo.bad | abc | consumable | Bad price\n"
                         "product = demo.odd | 1.00 | forever | Bad kind\n"
                         "product = two words | 1.00 | durable | Bad id\n";

// Keeps each call as its own batch, so tests can check how transactions were grouped as well as
// what they hold.
struct Recorder : StoreObserver {
    std::vector<std::vector<Transaction>> batches;
    void updatedTransactions(const std::vector<Transaction>& transactions) override { batches.push_back(transactions); }
};

// The settings pointer is shared with the installed settings, so a test can change the payment
// outcome after SetUp.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir.write("catalogue.txt", kCatalogue);
        settings = std::make_shared<host::settings::MemorySettings>();
        host::settings::PlatformSettings::install(settings);
        reload();
    }
    void TearDown() override
    {
        // The store outlives the fixture, so it must not keep a pointer to the recorder; queued
        // work that might refer to this test is thrown away as well.
        Store::standard().removeObserver(&recorder);
        host::dispatch::discardMain();
        host::settings::PlatformSettings::install(nullptr);
    }
    // Simulates a restart: observer and queued answers are gone, and what survives is in the two
    // files. Batches already recorded stay, so tests clear them themselves, and they must add the
    // observer again.
    void reload()
    {
        Store::standard().removeObserver(&recorder);
        host::dispatch::discardMain();
        Store::useFiles(dir.path() + "/catalogue.txt", dir.path() + "/transactions.txt");
    }
    det::test::TempDir dir;
    std::shared_ptr<host::settings::MemorySettings> settings;
    Recorder recorder;
};

} // namespace

TEST_F(StoreTest, CatalogueKeepsOnlyWellFormedProducts)
{
    det::test::writeFuzzSeed("fuzz_store_catalogue", "mixed", kCatalogue);
    det::test::writeFuzzSeed("fuzz_platform_settings", "template",
                             det::test::readFile(det::test::sourceDir() + "/content/host/platform.conf.template"));
    const Catalogue catalogue = Catalogue::parse(kCatalogue);
    EXPECT_EQ(catalogue.currency, "$");
    ASSERT_EQ(catalogue.products.size(), 2u);
    EXPECT_DOUBLE_EQ(catalogue.products[0].price, 0.99);
    EXPECT_TRUE(catalogue.products[0].consumable);
    EXPECT_FALSE(catalogue.find("demo.truck")->consumable);
    EXPECT_EQ(catalogue.find("demo.bad"), nullptr);
}

// Unknown ids are left out of the answer without making it fail: two are asked for, one comes
// back.
TEST_F(StoreTest, ProductsAnswerOnALaterPassWithTheCataloguesOwn)
{
    bool answered = false;
    std::vector<Product> got;
    Store::standard().requestProducts({"demo.truck", "demo.unknown"}, [&](bool ok, const std::vector<Product>& p) {
        answered = ok;
        got = p;
    });
    // The callback must not run inside the request itself, only on the drain.
    EXPECT_FALSE(answered);
    host::dispatch::drainMain();
    EXPECT_TRUE(answered);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].id, "demo.truck");

    // Without a catalogue the request fails.
    Store::useFiles(dir.path() + "/missing.txt", dir.path() + "/transactions.txt");
    // Starts as true, so the final check also proves that the callback ran.
    bool ok = true;
    Store::standard().requestProducts({"demo.truck"}, [&](bool success, const std::vector<Product>&) { ok = success; });
    host::dispatch::drainMain();
    EXPECT_FALSE(ok);
}

// A payment always ends in one batch, whether it succeeds or not. Cancelling differs from other
// failures by its error code, and the error text is empty exactly when the purchase went through.
TEST_F(StoreTest, PaymentOutcomesComeFromTheSettings)
{
    Store::standard().addObserver(&recorder);
    struct Case {
        const char* outcome;
        const char* product;
        int state;
        int errorCode;
    };
    const Case cases[] = {
        {"pay", "demo.sweets1", TransactionPurchased, 0},
        {"cancel", "demo.sweets1", TransactionFailed, kErrorPaymentCancelled},
        {"fail", "demo.sweets1", TransactionFailed, 0},
        {"", "demo.sweets1", TransactionFailed, 0}, // no outcome set: the store is off
        {"pay", "demo.unknown", TransactionFailed, 0},
    };
    for (const Case& c : cases) {
        settings->set("store.outcome", c.outcome);
        Store::standard().addPayment(c.product);
        EXPECT_TRUE(recorder.batches.empty()) << "never inside the call";
        host::dispatch::drainMain();
        ASSERT_EQ(recorder.batches.size(), 1u) << c.outcome;
        const Transaction& t = recorder.batches[0][0];
        EXPECT_EQ(t.state, c.state) << c.outcome;
        EXPECT_EQ(t.errorCode, c.errorCode) << c.outcome;
        EXPECT_EQ(t.errorText.empty(), c.state == TransactionPurchased) << c.outcome;
        // Emptied here so that the next round can check that nothing arrives during addPayment.
        recorder.batches.clear();
    }
}

// A purchase counts as delivered only once finishTransaction is called. Two are paid and the first
// is finished, so after the restart only the second comes back, with its old id.
TEST_F(StoreTest, UnfinishedPurchasesAreDeliveredAgainAtTheNextLaunch)
{
    settings->set("store.outcome", "pay");
    Store::standard().addObserver(&recorder);
    Store::standard().addPayment("demo.sweets1");
    Store::standard().addPayment("demo.truck");
    host::dispatch::drainMain();
    ASSERT_EQ(recorder.batches.size(), 2u);
    const std::string first = recorder.batches[0][0].id;
    const std::string second = recorder.batches[1][0].id;
    EXPECT_NE(first, second);
    Store::standard().finishTransaction(first);

    reload(); // the next launch
    recorder.batches.clear();
    Store::standard().addObserver(&recorder);
    host::dispatch::drainMain();
    ASSERT_EQ(recorder.batches.size(), 1u);
    ASSERT_EQ(recorder.batches[0].size(), 1u);
    EXPECT_EQ(recorder.batches[0][0].id, second);
    EXPECT_EQ(recorder.batches[0][0].productId, "demo.truck");
    EXPECT_EQ(recorder.batches[0][0].state, TransactionPurchased);

    // A new purchase of this run takes an id of its own.
    Store::standard().addPayment("demo.sweets1");
    host::dispatch::drainMain();
    // Ids must not start over after a restart, or this purchase could clash with the one still
    // waiting in the file.
    EXPECT_NE(recorder.batches.back()[0].id, second);
}

TEST_F(StoreTest, RestoreGivesBackDurableProductsOnlyAndNothingWhenThereIsNone)
{
    Store::standard().addObserver(&recorder);
    Store::standard().restoreCompletedTransactions();
    host::dispatch::drainMain();
    EXPECT_TRUE(recorder.batches.empty()); // like the platform: no answer at all

    settings->set("store.outcome", "pay");
    Store::standard().addPayment("demo.sweets1");
    Store::standard().addPayment("demo.truck");
    host::dispatch::drainMain();
    // Finishing both leaves nothing to deliver again, so what arrives after the restart comes from
    // the restore alone.
    for (const auto& batch : recorder.batches)
        Store::standard().finishTransaction(batch[0].id);
    recorder.batches.clear();
    reload();
    // Asked for before the observer is added; this works because the answer waits for the drain.
    Store::standard().restoreCompletedTransactions();
    Store::standard().addObserver(&recorder);
    host::dispatch::drainMain();
    ASSERT_EQ(recorder.batches.size(), 1u);
    ASSERT_EQ(recorder.batches[0].size(), 1u);
    EXPECT_EQ(recorder.batches[0][0].state, TransactionRestored);
    EXPECT_EQ(recorder.batches[0][0].originalProductId, "demo.truck");
    // A restored product does not become an unfinished purchase.
    EXPECT_TRUE(Store::standard().unfinished().empty());
}

// A pending line needs exactly an id and a product, so t2 has too few words and t3 too many.
// Repeated bought lines count once, a bought line without a product is skipped, and so are unknown
// words and blank lines.
TEST_F(StoreTest, TheTransactionsFileSkipsWhatItCannotRead)
{
    const std::string text = "pending t1 demo.truck\npending t2\npending t3 a b\nbought demo.truck\n"
                             "bought demo.truck\nbought\nother t9 x\n\n";
    det::test::writeFuzzSeed("fuzz_store_transactions", "mixed", text);
    const TransactionsFile file = TransactionsFile::parse(text);
    ASSERT_EQ(file.unfinished.size(), 1u);
    EXPECT_EQ(file.unfinished[0].id, "t1");
    EXPECT_EQ(file.bought, std::vector<std::string>{"demo.truck"});
    // Writing the parsed state out and reading it again must change nothing.
    EXPECT_EQ(TransactionsFile::parse(file.text()).text(), file.text());
}
