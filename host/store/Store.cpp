/*
 * Plays a payment queue from two text files, one with the products and one with the purchases.
 * addPayment() gets an outcome from a setting or from the prompt, and settle() turns it into a
 * transaction, saves it if it was paid and passes it to deliver(). deliver() posts it to the main
 * queue, where the observers receive it. A paid transaction stays in the file, and is handed out
 * again by addObserver(), until finishTransaction() removes it.
 */
#include "host/store/Store.h"

#include "host/dispatch/MainQueue.h"
#include "host/files/DataFiles.h"
#include "host/settings/PlatformSettings.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace host::store {

namespace {

std::string trimmed(const std::string& text)
{
    return host::settings::trimmedSettingText(text);
}

std::vector<std::string> fields(const std::string& text, char separator)
{
    std::vector<std::string> out;
    std::string field;
    std::istringstream in(text);
    // An empty field in the middle is kept but one after the last separator is not: "a||b" gives
    // three fields and "a|b|" gives two. A product line with no title therefore fails the count of
    // four.
    while (std::getline(in, field, separator))
        out.push_back(trimmed(field));
    return out;
}

bool readWhole(const std::string& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    text = bytes.str();
    return true;
}

// The transactions file separates words by blanks, so a product id with a space in it could not be
// read back from there.
bool plainWord(const std::string& word)
{
    return !word.empty() && word.find_first_of(" \t\r\n") == std::string::npos;
}

// Kept apart from the Store object, so a prompt can be set before the store exists and survives
// useFiles().
Store::PaymentPrompt& promptSlot()
{
    static Store::PaymentPrompt prompt;
    return prompt;
}

} // namespace

Catalogue Catalogue::parse(const std::string& text)
{
    Catalogue catalogue;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        const std::string content = trimmed(line);
        const size_t equals = content.find('=');
        if (content.empty() || content[0] == '#' || equals == std::string::npos)
            continue;
        const std::string key = trimmed(content.substr(0, equals));
        const std::string value = trimmed(content.substr(equals + 1));
        if (key == "currency") {
            catalogue.currency = value;
            continue;
        }
        const std::vector<std::string> parts = fields(value, '|');
        if (key != "product" || parts.size() != 4 || !plainWord(parts[0]))
            continue;
        char* end = nullptr;
        const double price = std::strtod(parts[1].c_str(), &end);
        // Refuses text with no number, text with something after it, such as "5x", and values out
        // of range. The negated range test also refuses NaN, for which both comparisons are false.
        if (end == parts[1].c_str() || *end != '\0' || !(price >= 0.0 && price < 1e9))
            continue;
        if (parts[2] != "consumable" && parts[2] != "durable")
            continue;
        catalogue.products.push_back({parts[0], parts[3], price, parts[2] == "consumable"});
    }
    return catalogue;
}

// The first of several products with the same id wins. The pointer leads into products and is lost
// when the catalogue is reloaded.
const Product* Catalogue::find(const std::string& id) const
{
    for (const Product& product : products)
        if (product.id == id)
            return &product;
    return nullptr;
}

TransactionsFile TransactionsFile::parse(const std::string& text)
{
    TransactionsFile file;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string kind, first, second, extra;
        // A read that finds no word leaves its string empty, so the tests below count words.
        // "pending t1 gold" passes, while a fourth word lands in extra and the line is skipped.
        words >> kind >> first >> second >> extra;
        if (kind == "pending" && !first.empty() && !second.empty() && extra.empty()) {
            Transaction transaction;
            transaction.id = first;
            transaction.productId = second;
            // The file needs no state, because only paid transactions are written to it.
            transaction.state = TransactionPurchased;
            file.unfinished.push_back(transaction);
        } else if (kind == "bought" && !first.empty() && second.empty()) {
            // Keeping each product once makes a restore give one transaction per product.
            if (std::find(file.bought.begin(), file.bought.end(), first) == file.bought.end())
                file.bought.push_back(first);
        }
    }
    return file;
}

std::string TransactionsFile::text() const
{
    std::string out;
    for (const Transaction& transaction : unfinished)
        out += "pending " + transaction.id + " " + transaction.productId + "\n";
    for (const std::string& product : bought)
        out += "bought " + product + "\n";
    return out;
}

Store& Store::standard()
{
    // Not deleted, since callbacks waiting in the main queue hold its address. The catalogue path
    // is still empty here, so products are unavailable until useFiles() is called.
    static Store* store = [] {
        auto* made = new Store();
        made->transactionsPath_ = host::files::dataFilePath("store_transactions.txt");
        made->load();
        return made;
    }();
    return *store;
}

void Store::useFiles(const std::string& cataloguePath, const std::string& transactionsPath)
{
    // Observers stay registered but are not told of purchases in the new file. Call this before
    // addObserver() to have those delivered.
    Store& store = standard();
    store.cataloguePath_ = cataloguePath;
    store.transactionsPath_ = transactionsPath;
    store.load();
}

void Store::load()
{
    std::string text;
    catalogueRead_ = !cataloguePath_.empty() && readWhole(cataloguePath_, text);
    catalogue_ = catalogueRead_ ? Catalogue::parse(text) : Catalogue();
    text.clear();
    file_ = readWhole(transactionsPath_, text) ? TransactionsFile::parse(text) : TransactionsFile();
    serial_ = 0;
}

bool Store::save() const
{
    return host::files::replaceFile(transactionsPath_, file_.text(), "Store");
}

std::string Store::newTransactionId()
{
    // Unique within the file: a later run starts counting again but skips the ids still pending.
    for (;;) {
        // With t1 still pending from an earlier run, the first id handed out is t2.
        const std::string id = "t" + std::to_string(++serial_);
        const bool used = std::any_of(file_.unfinished.begin(), file_.unfinished.end(),
                                      [&id](const Transaction& t) { return t.id == id; });
        if (!used)
            return id;
    }
}

void Store::addObserver(StoreObserver* observer)
{
    if (!observer || std::find(observers_.begin(), observers_.end(), observer) != observers_.end())
        return;
    observers_.push_back(observer);
    // The list goes to all registered observers, not just the new one, so an observer can see the
    // same transaction more than once.
    if (!file_.unfinished.empty())
        deliver(file_.unfinished);
}

void Store::removeObserver(StoreObserver* observer)
{
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

void Store::deliver(std::vector<Transaction> transactions)
{
    host::dispatch::postToMain([this, transactions = std::move(transactions)] {
        // A callback may add or remove observers, which would break a loop over the member itself.
        // The copy keeps the loop valid, and the search skips an observer removed by an earlier
        // callback in the same round. One added meanwhile is not called until the next delivery.
        const std::vector<StoreObserver*> observers = observers_;
        for (StoreObserver* observer : observers)
            if (std::find(observers_.begin(), observers_.end(), observer) != observers_.end())
                observer->updatedTransactions(transactions);
    });
}

void Store::requestProducts(const std::vector<std::string>& ids, ProductsAnswer answer)
{
    if (!answer)
        return;
    // The products are copied in the order of the ids, and unknown ids are left out. The answer
    // thus reflects the catalogue at the time of the call, even if it is reloaded before the queue
    // runs.
    std::vector<Product> found;
    for (const std::string& id : ids)
        if (const Product* product = catalogue_.find(id))
            found.push_back(*product);
    const bool ok = catalogueRead_;
    host::dispatch::postToMain([answer = std::move(answer), ok, found = std::move(found)] { answer(ok, found); });
}

void Store::addPayment(const std::string& productId)
{
    const std::string outcome = host::settings::PlatformSettings::current().value("store.outcome");
    const Product* product = catalogue_.find(productId);
    // An unknown product skips the prompt and goes straight to settle(), which fails it. With no
    // prompt installed, "prompt" matches neither word below and counts as a failure, as does an
    // unset setting.
    if (outcome == "prompt" && product && promptSlot()) {
        // The callback keeps the id and not the product, because the answer may come after the
        // catalogue was reloaded; settle() looks it up again.
        promptSlot()(*product, [this, productId](PaymentOutcome chosen) { settle(productId, chosen); });
        return;
    }
    settle(productId, outcome == "pay" ? PaymentOutcome::Pay
                      : outcome == "cancel" ? PaymentOutcome::Cancel
                                            : PaymentOutcome::Fail);
}

void Store::settle(const std::string& productId, PaymentOutcome outcome)
{
    Transaction transaction;
    transaction.id = newTransactionId();
    transaction.productId = productId;
    const Product* product = catalogue_.find(productId);
    // Tested first, so a product missing from the catalogue fails even when the outcome is Pay.
    if (!product) {
        transaction.state = TransactionFailed;
        transaction.errorText = "This product is not for sale.";
    } else if (outcome == PaymentOutcome::Pay) {
        transaction.state = TransactionPurchased;
        file_.unfinished.push_back(transaction);
        // Durable products are also noted as bought, once each, and that note outlives
        // finishTransaction() so that a restore can find it.
        if (!product->consumable &&
            std::find(file_.bought.begin(), file_.bought.end(), productId) == file_.bought.end())
            file_.bought.push_back(productId);
        // Saved before delivery: if the program stops in between, the purchase is still pending in
        // the file and is delivered at the next run.
        save();
    } else if (outcome == PaymentOutcome::Cancel) {
        transaction.state = TransactionFailed;
        transaction.errorCode = kErrorPaymentCancelled;
        transaction.errorText = "The payment was cancelled.";
    } else {
        transaction.state = TransactionFailed;
        // The error code stays 0 here, which is how an observer tells this failure from a
        // cancelled payment.
        transaction.errorText = "Cannot connect to the store.";
    }
    deliver({transaction});
}

void Store::restoreCompletedTransactions()
{
    std::vector<Transaction> restored;
    for (const std::string& productId : file_.bought) {
        Transaction transaction;
        // Each restored transaction gets a fresh id. It is not added to the unfinished ones, so it
        // is neither saved nor delivered again.
        transaction.id = newTransactionId();
        transaction.productId = productId;
        transaction.originalProductId = productId;
        transaction.state = TransactionRestored;
        restored.push_back(transaction);
    }
    if (!restored.empty())
        deliver(std::move(restored));
}

void Store::finishTransaction(const std::string& transactionId)
{
    const auto it = std::find_if(file_.unfinished.begin(), file_.unfinished.end(),
                                 [&transactionId](const Transaction& t) { return t.id == transactionId; });
    // Failed and restored transactions end here, since only paid ones are in the list; finishing
    // them changes nothing.
    if (it == file_.unfinished.end())
        return;
    file_.unfinished.erase(it);
    save();
}

void Store::setPaymentPrompt(PaymentPrompt prompt)
{
    // An empty function removes the prompt.
    promptSlot() = std::move(prompt);
}

} // namespace host::store
