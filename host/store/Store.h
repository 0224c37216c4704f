// The store in place of the platform's payment queue. Products come from a catalogue file of the bundle
// ("host/store_catalogue.txt"); a payment is answered by the setting "store.outcome" ("pay", "cancel" or
// "fail"), or, when that is "prompt", by whoever the game installed to ask the player. A purchased
// transaction is written to "store_transactions.txt" in the data folder and stays there until it is finished,
// so it is delivered again at the next launch. Every answer reaches the observer through the main queue,
// never inside the call that caused it. Main thread only.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace host::store {

struct Product {
    std::string id;
    std::string title;
    double price = 0.0;
    bool consumable = true;
};

// "currency = SYMBOL" and one "product = ID | PRICE | consumable|durable | TITLE" a line; "#" starts a
// comment. Lines that do not parse are skipped.
struct Catalogue {
    std::string currency;
    std::vector<Product> products;

    static Catalogue parse(const std::string& text);
    const Product* find(const std::string& id) const;
};

enum TransactionState {
    TransactionPurchasing = 0,
    TransactionPurchased = 1,
    TransactionFailed = 2,
    TransactionRestored = 3,
};

// The error code of a payment the player cancelled.
constexpr int kErrorPaymentCancelled = 2;

struct Transaction {
    std::string id;
    std::string productId;
    int state = TransactionPurchasing;
    // A restored transaction: the product of the purchase it restores.
    std::string originalProductId;
    int errorCode = 0;
    std::string errorText;
};

// The transactions file: "pending ID PRODUCT" for a purchase not finished yet, "bought PRODUCT" for a durable
// product bought before (what a restore gives back). Lines that do not parse are skipped.
struct TransactionsFile {
    std::vector<Transaction> unfinished;
    std::vector<std::string> bought;

    static TransactionsFile parse(const std::string& text);
    std::string text() const;
};

class StoreObserver {
public:
    virtual ~StoreObserver() = default;
    virtual void updatedTransactions(const std::vector<Transaction>& transactions) = 0;
};

enum class PaymentOutcome { Pay, Cancel, Fail };

class Store {
public:
    static Store& standard();
    // Points the store at its catalogue and its transactions file and reloads both (start-up; tests).
    static void useFiles(const std::string& cataloguePath, const std::string& transactionsPath);

    // Adds the observer; the unfinished purchases of an earlier run are delivered to it again.
    void addObserver(StoreObserver* observer);
    void removeObserver(StoreObserver* observer);

    // The catalogue's products among the ids; the answer is false when the catalogue could not be read.
    using ProductsAnswer = std::function<void(bool ok, const std::vector<Product>& products)>;
    void requestProducts(const std::vector<std::string>& ids, ProductsAnswer answer);
    const std::string& currency() const { return catalogue_.currency; }

    // Starts a purchase; its transaction reaches the observer when the outcome is known.
    void addPayment(const std::string& productId);
    // Restored transactions for every durable product bought before; nothing at all when there is none.
    void restoreCompletedTransactions();
    // Forgets the transaction; a purchase is then no longer delivered at launch.
    void finishTransaction(const std::string& transactionId);

    // The outcome of a payment when "store.outcome" is "prompt": the asker calls back with the player's choice.
    using PaymentPrompt = std::function<void(const Product& product, std::function<void(PaymentOutcome)> answer)>;
    static void setPaymentPrompt(PaymentPrompt prompt);

    const std::vector<Transaction>& unfinished() const { return file_.unfinished; }

private:
    Store() = default;
    void load();
    bool save() const;
    void settle(const std::string& productId, PaymentOutcome outcome);
    void deliver(std::vector<Transaction> transactions);
    std::string newTransactionId();

    Catalogue catalogue_;
    bool catalogueRead_ = false;
    TransactionsFile file_;
    std::vector<StoreObserver*> observers_;
    std::string cataloguePath_;
    std::string transactionsPath_;
    unsigned serial_ = 0;
};

} // namespace host::store
