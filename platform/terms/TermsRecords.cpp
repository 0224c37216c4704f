/*
 * Converts the terms state, the server configuration and the user's age record to and from archive
 * objects, and keeps the first and last of these in a DataStore under one key each. Loading looks
 * up the key, checks the class of the stored object and reads its fields through Fields, which
 * treats missing and mistyped values alike; saving archives the whole record, sets it in the store
 * and then writes the store. The terms state also chooses the addresses of the legal pages and
 * compares the user's age with the required one. The current time comes from a clock that tests
 * can replace.
 */
#include "platform/terms/TermsRecords.h"

#include "platform/terms/StringsFile.h"
#include "platform/terms/TermsLog.h"
#include "platform/terms/TermsSettings.h"

#include <chrono>

namespace terms {

namespace {

// These keys locate the records in stored files, so a changed key makes existing data look absent.
constexpr const char* kTermsDataKey = "termsData";
constexpr const char* kUserDataKey = "userData";

// Typed reads of a record's fields: a value of the wrong type counts as missing and is logged.
class Fields {
public:
    // Keeps a reference, not a copy, so the archive object must outlive this reader.
    explicit Fields(const ArchiveObject& object) : m_object(object) {}

    // A stored null counts as missing and is not logged. The archived methods write such nulls for
    // empty optionals, so those come back empty without a complaint.
    const ArchiveValue* present(const char* key) const
    {
        const ArchiveValue* value = m_object.find(key);
        return value && !value->isNull() ? value : nullptr;
    }

    std::optional<std::string> text(const char* key) const
    {
        const ArchiveValue* value = present(key);
        if (!value)
            return std::nullopt;
        if (value->kind != ArchiveValue::Kind::Text)
            return mistyped<std::string>(key);
        return value->text;
    }

    std::optional<int64_t> integer(const char* key) const
    {
        const ArchiveValue* value = present(key);
        if (!value)
            return std::nullopt;
        const std::optional<int64_t> number = value->integerNumber();
        return number ? number : mistyped<int64_t>(key);
    }

    std::optional<double> real(const char* key) const
    {
        const ArchiveValue* value = present(key);
        if (!value)
            return std::nullopt;
        const std::optional<double> number = value->number();
        return number ? number : mistyped<double>(key);
    }

    // Reads the flag as a number: 0 is false and any other number is true. A missing value stays
    // empty, so callers can tell "not set" from "false".
    std::optional<bool> optionalFlag(const char* key) const
    {
        const std::optional<double> number = real(key);
        if (!number)
            return std::nullopt;
        return *number != 0;
    }

    // For flags without a "not set" state; a missing or mistyped value becomes false.
    bool flag(const char* key) const { return optionalFlag(key).value_or(false); }

    std::optional<double> date(const char* key) const
    {
        const ArchiveValue* value = present(key);
        if (!value)
            return std::nullopt;
        if (value->kind != ArchiveValue::Kind::Date)
            return mistyped<double>(key);
        return value->real;
    }

    const ArchiveObject* record(const char* key, const char* className) const
    {
        const ArchiveValue* value = present(key);
        if (!value)
            return nullptr;
        const ArchiveObject* object = value->objectOfClass(className);
        // Called only for its log line. The result is dropped, so the template argument does not
        // matter here.
        if (!object)
            mistyped<bool>(key);
        return object;
    }

private:
    // T is only the type of the empty result, chosen so that it fits the optional returned by the
    // calling method.
    template <typename T>
    std::optional<T> mistyped(const char* key) const
    {
        termsLog(kSdkTag, "Archive: '%s' of %s has the wrong type; ignored", key, m_object.className.c_str());
        return std::nullopt;
    }

    const ArchiveObject& m_object;
};

// This and the two helpers below turn an empty optional into an explicit null entry, so the key is
// present in the archive even when there is no value.
ArchiveValue textValue(const std::optional<std::string>& text)
{
    return text ? ArchiveValue::ofText(*text) : ArchiveValue::none();
}

ArchiveValue integerValue(const std::optional<int64_t>& number)
{
    return number ? ArchiveValue::ofInteger(*number) : ArchiveValue::none();
}

ArchiveValue realValue(const std::optional<double>& number)
{
    return number ? ArchiveValue::ofReal(*number) : ArchiveValue::none();
}

} // namespace

namespace {
// Null means that the system clock is used.
double (*g_testClock)() = nullptr;
}

// Passing null brings back the system clock; until then the replacement applies to every caller of
// secondsNow.
void setClockForTests(double (*clock)())
{
    g_testClock = clock;
}

// Seconds with a fraction, counted from the system clock's epoch. That clock can be adjusted, so a
// later call may return a smaller value.
double secondsNow()
{
    if (g_testClock)
        return g_testClock();
    using namespace std::chrono;
    return duration_cast<duration<double>>(system_clock::now().time_since_epoch()).count();
}

// ---- TermsServerData ----

ArchiveValue TermsServerData::archived() const
{
    // The class name and keys must stay equal to those that unarchived and TermsSharedData's
    // loading use. A key renamed on one side only makes the field read as missing.
    ArchiveObject object;
    object.className = "TermsServerData";
    object.add("termsOfService", textValue(termsOfService));
    object.add("eula", textValue(eula));
    object.add("privacyPolicy", textValue(privacyPolicy));
    object.add("countryCode", textValue(countryCode));
    object.add("version", integerValue(version));
    object.add("ageRequired", integerValue(ageRequired));
    object.add("ageFailureWaitTime", realValue(ageFailureWaitTime));
    object.add("chinaAdvisoryDisplaySeconds", realValue(chinaAdvisoryDisplaySeconds));
    object.add("shouldDisplayChinaAdvisory",
               shouldDisplayChinaAdvisory ? ArchiveValue::ofBool(*shouldDisplayChinaAdvisory) : ArchiveValue::none());
    object.add("requiresReaccept", ArchiveValue::ofBool(requiresReaccept));
    object.add("requiresTermsAccept", ArchiveValue::ofBool(requiresTermsAccept));
    object.add("realNameSensitive", ArchiveValue::ofBool(realNameSensitive));
    object.add("displayImpressum", ArchiveValue::ofBool(displayImpressum));
    object.add("euDialogText", ArchiveValue::ofBool(euDialogText));
    return ArchiveValue::ofObject(std::move(object));
}

// Never rejects an object: each unusable field becomes empty or false on its own, and the others
// are still read.
TermsServerData TermsServerData::unarchived(const ArchiveObject& object)
{
    const Fields fields(object);
    TermsServerData data;
    data.termsOfService = fields.text("termsOfService");
    data.eula = fields.text("eula");
    data.privacyPolicy = fields.text("privacyPolicy");
    data.countryCode = fields.text("countryCode");
    data.version = fields.integer("version");
    data.ageRequired = fields.integer("ageRequired");
    data.ageFailureWaitTime = fields.real("ageFailureWaitTime");
    data.chinaAdvisoryDisplaySeconds = fields.real("chinaAdvisoryDisplaySeconds");
    data.shouldDisplayChinaAdvisory = fields.optionalFlag("shouldDisplayChinaAdvisory");
    data.requiresReaccept = fields.flag("requiresReaccept");
    data.requiresTermsAccept = fields.flag("requiresTermsAccept");
    data.realNameSensitive = fields.flag("realNameSensitive");
    data.displayImpressum = fields.flag("displayImpressum");
    data.euDialogText = fields.flag("euDialogText");
    return data;
}

// ---- TermsSharedData ----

ArchiveValue TermsSharedData::archived() const
{
    ArchiveObject object;
    object.className = "TermsSharedData";
    // Unlike TermsServerData, empty optionals are left out here instead of being written as null;
    // reading treats both the same. htmlConversionControllerFormat is not archived at all, which
    // is why loadStoredConfig has to carry it over.
    if (countryCode)
        object.add("countryCode", ArchiveValue::ofText(*countryCode));
    if (versionUserAccepted)
        object.add("versionUserAccepted", ArchiveValue::ofInteger(*versionUserAccepted));
    object.add("hasAcceptedOnFirstRun", ArchiveValue::ofBool(hasAcceptedOnFirstRun));
    object.add("reacceptIsPending", ArchiveValue::ofBool(reacceptIsPending));
    if (ageOfUserOnAccept)
        object.add("ageOfUserOnAccept", ArchiveValue::ofInteger(*ageOfUserOnAccept));
    if (dateLastCheckedDate)
        object.add("dateLastCheckedDate", ArchiveValue::ofDate(*dateLastCheckedDate));
    if (lastTermsConfig)
        object.add("lastTermsConfig", lastTermsConfig->archived());
    object.add("ageGateRequired", ArchiveValue::ofBool(ageGateRequired));
    object.add("termAcceptanceRequired", ArchiveValue::ofBool(termAcceptanceRequired));
    object.add("canPassUnderAge", ArchiveValue::ofBool(canPassUnderAge));
    if (previousTermsComplianceLevel)
        object.add("previousTermsComplianceLevel", ArchiveValue::ofInteger(*previousTermsComplianceLevel));
    object.add("euDialogText", ArchiveValue::ofBool(euDialogText));
    return ArchiveValue::ofObject(std::move(object));
}

TermsSharedData TermsSharedData::unarchived(const ArchiveObject& object)
{
    const Fields fields(object);
    TermsSharedData data;
    data.countryCode = fields.text("countryCode");
    data.versionUserAccepted = fields.integer("versionUserAccepted");
    data.hasAcceptedOnFirstRun = fields.flag("hasAcceptedOnFirstRun");
    data.reacceptIsPending = fields.flag("reacceptIsPending");
    data.ageOfUserOnAccept = fields.integer("ageOfUserOnAccept");
    data.dateLastCheckedDate = fields.date("dateLastCheckedDate");
    // A nested record of another class is logged and leaves lastTermsConfig empty, while the rest
    // of the state still loads. minimumAgeOfUser then falls back to 13.
    if (const ArchiveObject* config = fields.record("lastTermsConfig", "TermsServerData"))
        data.lastTermsConfig = TermsServerData::unarchived(*config);
    data.ageGateRequired = fields.flag("ageGateRequired");
    data.termAcceptanceRequired = fields.flag("termAcceptanceRequired");
    data.canPassUnderAge = fields.flag("canPassUnderAge");
    data.previousTermsComplianceLevel = fields.integer("previousTermsComplianceLevel");
    data.euDialogText = fields.flag("euDialogText");
    return data;
}

// Without a usable record the current members stay as they are, so a first run keeps its defaults.
// With one, all archived members are replaced, and changes not yet saved are lost.
void TermsSharedData::loadStoredConfig(const DataStore& store)
{
    const auto it = store.dictionary().find(kTermsDataKey);
    if (it == store.dictionary().end())
        return;
    const ArchiveObject* stored = it->second.objectOfClass("TermsSharedData");
    if (!stored) {
        termsLog(kSdkTag, "Store: 'termsData' is not a terms state; ignored");
        return;
    }
    // The assignment below replaces the whole object, including this format, which the archive
    // does not hold. Without the copy, loading would clear it and a later makeCleanupUrlString
    // would stop the program.
    const std::optional<std::string> format = htmlConversionControllerFormat;
    *this = unarchived(*stored);
    htmlConversionControllerFormat = format;
}

// Replaces the entire stored state, not single fields, so load before changing and saving, or
// earlier values are overwritten. The record is set first because the write takes its content from
// the store.
void TermsSharedData::saveStoredConfig(DataStore& store) const
{
    store.set(kTermsDataKey, archived());
    store.writeToFileAndWait(false);
}

// Picks an address in a fixed order: the override bundle, the cached server value, the normal
// bundle, then the default. An empty cached value is passed over. With no override and a cached
// address present, the normal bundle is never asked.
std::string TermsSharedData::urlWithKey(const char* key, const char* overrideKey,
                                        const std::optional<StringsBundle>& bundle,
                                        const std::optional<StringsBundle>& overrideBundle,
                                        const std::string& defaultValue, const std::optional<std::string>& cached,
                                        bool doCleanup) const
{
    // "undef" marks an override that is not there. It is also the default handed to the bundle, so
    // a missing bundle and a missing key take the same way below.
    std::string text = overrideBundle ? overrideBundle->localizedString(overrideKey, "undef") : "undef";
    if (text.empty() || text == "undef") {
        if (cached && !cached->empty())
            text = *cached;
        else
            text = bundle ? bundle->localizedString(key, defaultValue) : defaultValue;
    }
    // An address that contains the certification domain anywhere in its text is left as it is;
    // others are wrapped by makeCleanupUrlString, which needs the format to be set beforehand.
    if (doCleanup && text.find(settingValue(setting::kCertificationDomain)) == std::string::npos)
        text = makeCleanupUrlString(text);
    return text;
}

// The cached value is the configuration's termsOfService; its eula field is not used here.
std::string TermsSharedData::urlForUserAgreement(const std::optional<StringsBundle>& bundle,
                                                 const std::optional<StringsBundle>& overrideBundle,
                                                 bool doCleanup) const
{
    return urlWithKey("pellmarrow_defaultUserAgreementUrl", "pellmarrow_UserAgreementUrl", bundle, overrideBundle,
                      settingValue(setting::kUserAgreementUrl),
                      lastTermsConfig ? lastTermsConfig->termsOfService : std::nullopt, doCleanup);
}

std::string TermsSharedData::urlForPrivacyPolicy(const std::optional<StringsBundle>& bundle,
                                                 const std::optional<StringsBundle>& overrideBundle,
                                                 bool doCleanup) const
{
    return urlWithKey("pellmarrow_defaultPrivacyPolicyUrl", "pellmarrow_privacyPolicyUrl", bundle, overrideBundle,
                      settingValue(setting::kPrivacyPolicyUrl),
                      lastTermsConfig ? lastTermsConfig->privacyPolicy : std::nullopt, doCleanup);
}

std::string TermsSharedData::makeCleanupUrlString(const std::string& page) const
{
    // The format must be set before an address is asked for with doCleanup, because an empty one
    // aborts the program.
    termsAssert(htmlConversionControllerFormat && !htmlConversionControllerFormat->empty(),
                "No htmlConversionControllerFormat specified in makeCleanupUrlString:");
    std::string result = *htmlConversionControllerFormat;
    const size_t slot = result.find("%@");
    // Only the first "%@" is filled, and the 2 is its length. The page is percent-encoded so that
    // its own separators do not break up the surrounding address. A format without the slot is
    // returned unchanged, without the page.
    if (slot != std::string::npos)
        result.replace(slot, 2, percentEncoded(page));
    return result;
}

double TermsSharedData::millisSinceLastCheckedDate() const
{
    if (!dateLastCheckedDate)
        return kArchiveDateOrigin;
    // Both times are in seconds, and so is the difference.
    return secondsNow() - *dateLastCheckedDate;
}

// No configuration and a configuration without an age are different cases: the first gives 13, the
// second gives 0, which any recorded age from 0 up meets.
int64_t TermsSharedData::minimumAgeOfUser() const
{
    if (!lastTermsConfig)
        return 13;
    return lastTermsConfig->ageRequired.value_or(0);
}

// Reaching the limit exactly is enough: with no configuration, 13 passes and 12 does not. A user
// without a recorded age never passes. The limit is the current one, so a new configuration can
// change the answer for the same user.
bool TermsSharedData::didUserAcceptTermsAboveCriteria() const
{
    return ageOfUserOnAccept && *ageOfUserOnAccept >= minimumAgeOfUser();
}

// ---- AgeCompliance, UserSharedData ----

const char* AgeCompliance::name() const
{
    switch (type) {
    case AgeComplianceUnder: return "under";
    case AgeComplianceOver: return "over";
    default: return "unknown";
    }
}

ArchiveValue AgeCompliance::archived() const
{
    ArchiveObject object;
    object.className = "AgeCompliance";
    // Values above 2 are stored as 0, so the archive only holds what unarchived accepts. The type
    // is unsigned, so no lower bound is needed.
    object.add("ageCompliance", ArchiveValue::ofInteger(static_cast<int64_t>(type <= 2 ? type : 0)));
    return ArchiveValue::ofObject(std::move(object));
}

AgeCompliance AgeCompliance::unarchived(const ArchiveObject& object)
{
    AgeCompliance compliance;
    const std::optional<int64_t> value = Fields(object).integer("ageCompliance");
    // The stored number is signed, so both ends are checked before the cast; -1 would otherwise
    // become a huge unsigned value. A rejected or missing number keeps the default type.
    if (value && *value >= 0 && *value <= 2)
        compliance.type = static_cast<uint64_t>(*value);
    return compliance;
}

ArchiveValue UserSharedData::archived() const
{
    ArchiveObject object;
    object.className = "UserSharedData";
    object.add("userAgeCriteria", ageCompliance.archived());
    return ArchiveValue::ofObject(std::move(object));
}

UserSharedData UserSharedData::unarchived(const ArchiveObject& object)
{
    UserSharedData data;
    // If the nested record is missing or has another class, the default compliance stays.
    if (const ArchiveObject* compliance = Fields(object).record("userAgeCriteria", "AgeCompliance"))
        data.ageCompliance = AgeCompliance::unarchived(*compliance);
    return data;
}

void UserSharedData::loadStoredConfig(const DataStore& store)
{
    const auto it = store.dictionary().find(kUserDataKey);
    if (it == store.dictionary().end())
        return;
    // A stored object of another class leaves the current compliance untouched and is only logged.
    if (const ArchiveObject* stored = it->second.objectOfClass("UserSharedData"))
        ageCompliance = unarchived(*stored).ageCompliance;
    else
        termsLog(kSdkTag, "Store: 'userData' is not a user record; ignored");
}

void UserSharedData::saveStoredConfig(DataStore& store) const
{
    store.set(kUserDataKey, archived());
    store.writeToFileAndWait(false);
}

// The store is built in the initializer list, so it is ready when the user record is read from it.
PellmarrowSharedDataHandler::PellmarrowSharedDataHandler() : m_store(std::string(kSharedStoreId))
{
    m_userData.loadStoredConfig(m_store);
}

// Changes the copy in memory first, because saving archives that copy; each call also writes the
// store.
void PellmarrowSharedDataHandler::setUserAgeCompliance(const AgeCompliance& compliance)
{
    m_userData.ageCompliance = compliance;
    m_userData.saveStoredConfig(m_store);
}

} // namespace terms
