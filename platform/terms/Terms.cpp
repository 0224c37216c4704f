/*
 * Combines the compliance level, the stored acceptance and the server's terms data into one
 * decision, whether a dialog is due, and reports the outcome to the delegate. start() loads the
 * stored record, compares its level with the present one, queues a lookup when the last check is
 * old and derives the dialog flags; a finished lookup or an acceptance later updates the same
 * record, sharedData_. The flags must be derived after the config is set and before the delegate
 * is informed. Callbacks queued for the delegate check alive_ first.
 */
#include "platform/terms/Terms.h"

#include "host/dispatch/MainQueue.h"
#include "platform/terms/AgeVerificationViewController.h"
#include "platform/terms/StringsFile.h"
#include "platform/terms/TermsLog.h"
#include "platform/terms/TermsMaxmind.h"
#include "platform/terms/TermsSettings.h"

#include <cstdlib>

namespace terms {

namespace {

constexpr double kRecheckSeconds = 1209600.0; // 14 days

// Read at each use: small files, and the locale and resource folder of the moment decide.
std::optional<StringsBundle> termsBundle()
{
    return StringsBundle::named("AgeVerification.bundle");
}

std::optional<StringsBundle> overrideBundle()
{
    return StringsBundle::named("AgeVerificationOverride.bundle");
}

std::string bundleText(const char* key, const char* missing)
{
    const std::optional<StringsBundle> bundle = termsBundle();
    return bundle ? bundle->localizedString(key, missing) : std::string(missing);
}

bool ageGated(int level)
{
    return level == TERMS_COMPLIANCE_LEVEL_AGE_SENSITIVE || level == TERMS_COMPLIANCE_LEVEL_AGE_GATED;
}

} // namespace

std::unique_ptr<Terms> Terms::initWithDelegate(TermsDelegate* delegate, bool preCOPPA, int termsComplianceLevel,
                                               const TermsUIConfig* uiConfig, bool isChinaOnly)
{
    auto store = std::make_shared<DataStore>(std::string(kTermsStoreId));
    return initWithDelegate(delegate, preCOPPA, termsComplianceLevel, uiConfig, isChinaOnly,
                            std::make_shared<TermsSharedData>(), store,
                            std::make_shared<PellmarrowSharedDataHandler>(), localeFromEnvironment());
}

std::unique_ptr<Terms> Terms::initWithDelegate(TermsDelegate* delegate, bool preCOPPA, int termsComplianceLevel,
                                               const TermsUIConfig* uiConfig, bool isChinaOnly,
                                               std::shared_ptr<TermsSharedData> sharedData,
                                               std::shared_ptr<DataStore> dataStore,
                                               std::shared_ptr<PellmarrowSharedDataHandler> handler,
                                               const UserLocale& userLocale)
{
    termsLog(kApiTag, "initWithDelegate [del %p][preCOPPA %d][compliance %d][uiConfig %p][isChinaOnly %d]",
             static_cast<void*>(delegate), preCOPPA ? 1 : 0, termsComplianceLevel, static_cast<const void*>(uiConfig),
             isChinaOnly ? 1 : 0);
    termsAssert(delegate != nullptr, "Invalid Terms delegate provided");
    termsAssert(sharedData != nullptr, "Invalid Terms shared data provided");
    termsAssert(dataStore != nullptr, "Invalid Terms datastore provided");
    termsAssert(termsComplianceLevel != TERMS_COMPLIANCE_LEVEL_FULLY_COMPLIANT,
                "This option has been deprecated.  Please use either TERMS_COMPLIANCE_LEVEL_FULLY_COMPLIANT_ADULT_CONTENT "
                "or TERMS_COMPLIANCE_LEVEL_FULLY_COMPLIANT_CHILD_SAFE_CONTENT instead");
    std::unique_ptr<Terms> terms(new Terms(delegate, preCOPPA, termsComplianceLevel, isChinaOnly, std::move(sharedData),
                                           std::move(dataStore), std::move(handler), userLocale));
    terms->uiConfig_ = uiConfig ? *uiConfig : defaultUIConfig();
    terms->start();
    return terms;
}

Terms::Terms(TermsDelegate* delegate, bool preCOPPA, int level, bool isChinaOnly,
             std::shared_ptr<TermsSharedData> data, std::shared_ptr<DataStore> store,
             std::shared_ptr<PellmarrowSharedDataHandler> handler, const UserLocale& locale)
    : delegate_(delegate), preCOPPA_(preCOPPA), level_(level), isChinaOnly_(isChinaOnly), userLocale_(locale),
      sharedData_(std::move(data)), dataStore_(std::move(store)), handler_(std::move(handler)),
      alive_(std::make_shared<bool>(true))
{
}

// The order matters: the stored level must be loaded before it is compared, and a level change
// clears the config and check date that the recheck test and the dialog flags read next.
void Terms::start()
{
    termsLog(kSdkTag, "*** v%s build %s (%s) ***", "1.2", "1", "release");
    termsLog(kSdkTag, "*** Terms session initialised with bundle ID '%s' ***",
             settingValue(setting::kBundleId).c_str());
    sharedData_->loadStoredConfig(*dataStore_);
    processComplianceLevelChange(level_);
    haveInformedClientThatDialogRequired_ = false;
    haveInformedClientCriteriaMetOrNot_ = false;
    if (sharedData_->millisSinceLastCheckedDate() > kRecheckSeconds)
        startDownloadOfLatestAgeVerificationData();
    populateSharedDataWithDialogLogic();
    sharedData_->htmlConversionControllerFormat = "https://" + settingValue(setting::kTermsHost) + "/clean?url=%@";
    // Compliance is written here only when the answer is settled; with a dialog due,
    // userAcceptedTermsForVersion() writes it after the acceptance.
    if (!mustWaitForTermsDataToDownload() && !isDialogRequiredToBeDisplayed())
        updateUserSharedDataAgeCompliance();
    informDelegateIfTermsDialogRequired();
    terminateApp_ = false;
}

Terms::~Terms()
{
    // The object can go mid-lookup (a new one at every main menu): nothing queued may reach it afterwards.
    *alive_ = false;
    if (termsMaxmind_)
        termsMaxmind_->cancelAllOutstandingRequests();
    // The dialog is retained separately and has this object as its delegate, so it must not be
    // left calling into it.
    dismissDialog();
}

// Decides whether an old acceptance still counts when the level differs from the stored one. The
// first run only records the level. From an ungated level (0, 3 or 4) to 1 or 2, the user must
// accept again and the stored age becomes 0; between 1 and 2, only a user with no stored age or
// one below the minimum must. Another change, such as 1 to 3, keeps the acceptance.
void Terms::processComplianceLevelChange(int level)
{
    TermsSharedData& data = *sharedData_;
    if (!data.previousTermsComplianceLevel) {
        data.previousTermsComplianceLevel = level;
        data.saveStoredConfig(*dataStore_);
        return;
    }
    const int64_t previous = *data.previousTermsComplianceLevel;
    if (previous == level)
        return;
    // Worked out before the resets below clear the stored config. With a minimum of 13, a stored
    // age of 12 counts as under and 13 does not.
    const int64_t minimum = data.minimumAgeOfUser();
    const bool under = !data.ageOfUserOnAccept || *data.ageOfUserOnAccept < minimum;
    data.dateLastCheckedDate.reset();
    data.lastTermsConfig.reset();
    data.reacceptIsPending = false;
    const bool previousUngated = previous == 0 || previous == 3 || previous == 4;
    if (previousUngated && ageGated(level)) {
        data.reacceptIsPending = true;
        data.ageOfUserOnAccept = 0;
    } else if ((previous == 1 && level == 2) || (previous == 2 && level == 1)) {
        data.reacceptIsPending = under;
    }
    data.previousTermsComplianceLevel = level;
    data.saveStoredConfig(*dataStore_);
}

// Derives the three dialog flags from level_, preCOPPA_ and the server's config, so it must run
// again whenever the config changes. With a config the server decides on acceptance; without one,
// acceptance is due at levels 0 to 4 unless preCOPPA_ is set.
void Terms::populateSharedDataWithDialogLogic()
{
    TermsSharedData& data = *sharedData_;
    const std::optional<TermsServerData>& config = data.lastTermsConfig;
    if (config)
        data.termAcceptanceRequired = config->requiresTermsAccept;
    else
        data.termAcceptanceRequired = !preCOPPA_ && level_ >= 0 && level_ <= 4;
    // A server age of exactly 0 lifts the gate; a config without an age keeps it.
    data.ageGateRequired = !preCOPPA_ && ageGated(level_) && !(config && config->ageRequired && *config->ageRequired == 0);
    // Level 2 does not let an under-age user pass in either case.
    if (preCOPPA_)
        data.canPassUnderAge = level_ == TERMS_COMPLIANCE_LEVEL_AGE_SENSITIVE;
    else
        data.canPassUnderAge = level_ == 0 || level_ == 1 || level_ == 3 || level_ == 4;
    data.saveStoredConfig(*dataStore_);
}

// The requirement flags can stay set after the first acceptance; from then on only
// reacceptIsPending brings the dialog back.
bool Terms::isDialogRequiredToBeDisplayed() const
{
    const TermsSharedData& data = *sharedData_;
    return (data.termAcceptanceRequired || data.ageGateRequired) &&
           (!data.hasAcceptedOnFirstRun || data.reacceptIsPending);
}

// With preCOPPA_ set and no config, both requirement flags are false, which would read as no
// dialog needed; waiting keeps that from being reported as a result. A config stored by an earlier
// session is enough to go on.
bool Terms::mustWaitForTermsDataToDownload() const
{
    return preCOPPA_ && ageGated(level_) && !sharedData_->lastTermsConfig;
}

// Only level 1 depends on the user's answer. Level 2 gives true even before an acceptance, so
// isDialogRequiredToBeDisplayed() has to be asked first.
bool Terms::wasAgeCriteriaMet() const
{
    termsAssert(level_ <= TERMS_COMPLIANCE_LEVEL_FULLY_COMPLIANT_ADULT_CONTENT, "Unsupported compliance level");
    if (level_ == TERMS_COMPLIANCE_LEVEL_AGE_SENSITIVE)
        return sharedData_->didUserAcceptTermsAboveCriteria();
    return true;
}

// Can differ from wasAgeCriteriaMet(): level 3 meets the criteria but is recorded as under, while
// levels 0, 2 and 4 are recorded as over.
AgeCompliance Terms::ageComplianceForUser() const
{
    termsAssert(level_ <= TERMS_COMPLIANCE_LEVEL_FULLY_COMPLIANT_ADULT_CONTENT, "Unsupported compliance level");
    if (level_ == TERMS_COMPLIANCE_LEVEL_AGE_SENSITIVE)
        return AgeCompliance(wasAgeCriteriaMet() ? AgeComplianceOver : AgeComplianceUnder);
    if (level_ == TERMS_COMPLIANCE_LEVEL_FULLY_COMPLIANT_CHILD_SAFE_CONTENT)
        return AgeCompliance(AgeComplianceUnder);
    return AgeCompliance(AgeComplianceOver);
}

void Terms::updateUserSharedDataAgeCompliance()
{
    if (handler_)
        handler_->setUserAgeCompliance(ageComplianceForUser());
}

// The delegate is not owned, so the client must keep it valid while this object lives; once the
// object is gone, the flag check drops the call.
void Terms::post(void (TermsDelegate::*callback)())
{
    std::weak_ptr<bool> alive = alive_;
    TermsDelegate* delegate = delegate_;
    host::dispatch::postToMain([alive, delegate, callback] {
        const std::shared_ptr<bool> live = alive.lock();
        if (live && *live)
            (delegate->*callback)();
    });
}

// A criteria result can follow a dialog notice once the user accepts, but not the other way round.
// While the lookup is awaited the flags stay clear, so the call from termsUpdatedWithData() can
// still report.
void Terms::informDelegateIfTermsDialogRequired()
{
    if (mustWaitForTermsDataToDownload())
        return;
    if (isDialogRequiredToBeDisplayed()) {
        if (haveInformedClientThatDialogRequired_ || haveInformedClientCriteriaMetOrNot_)
            return;
        haveInformedClientThatDialogRequired_ = true;
        post(&TermsDelegate::ageVerificationPendingDialogDisplay);
        return;
    }
    if (haveInformedClientCriteriaMetOrNot_)
        return;
    haveInformedClientCriteriaMetOrNot_ = true;
    post(wasAgeCriteriaMet() ? &TermsDelegate::ageVerificationCriteriaMet : &TermsDelegate::ageVerificationCriteriaNotMet);
}

// The client is created once and kept, so a retry reuses it and the raw pointer in the queued task
// stays valid while alive_ holds true.
void Terms::startDownloadOfLatestAgeVerificationData()
{
    if (!termsMaxmind_)
        termsMaxmind_.reset(new TermsMaxmind(this, dataStore_.get(), preCOPPA_, level_));
    std::weak_ptr<bool> alive = alive_;
    TermsMaxmind* client = termsMaxmind_.get();
    host::dispatch::postToMain([alive, client] {
        const std::shared_ptr<bool> live = alive.lock();
        if (live && *live)
            client->downloadLatestTerms();
    });
}

bool Terms::isDownloading() const
{
    return termsMaxmind_ && termsMaxmind_->isDownloading();
}

// The record is reloaded first, as a later load could overwrite the new values. The config is
// stored before the flags are derived from it, and the flags before the delegate is informed and
// an open dialog refreshed.
void Terms::termsUpdatedWithData(const TermsServerData& config)
{
    TermsSharedData& data = *sharedData_;
    data.loadStoredConfig(*dataStore_);
    data.reacceptIsPending = config.requiresReaccept;
    if (config.countryCode)
        data.countryCode = config.countryCode;
    data.dateLastCheckedDate = secondsNow();
    data.lastTermsConfig = config;
    populateSharedDataWithDialogLogic();
    data.saveStoredConfig(*dataStore_);
    data.euDialogText = config.euDialogText;
    informDelegateIfTermsDialogRequired();
    if (dialog_)
        dialog_->applyUIChangesFromTerms(data);
    // This notice and the impressum one have no sent flag, so each lookup that reports them posts
    // again; the advisory below is posted once per object.
    if (config.realNameSensitive) {
        if (delegate_->implementsCountryIsRealNameSensitive())
            post(&TermsDelegate::countryIsRealNameSensitive);
        else
            termsLog(kApiTag, "ERROR: TermsDelegate countryIsRealNameSensitive method not implemented.");
    }
    if (config.displayImpressum) {
        if (delegate_->implementsCountryRequiresImpressum())
            post(&TermsDelegate::countryRequiresImpressum);
        else
            termsLog(kApiTag, "ERROR: TermsDelegate countryRequiresImpressum method not implemented.");
    }
    if (isGAPPAdvisoryRequired()) {
        if (!delegate_->implementsGappAdvisoryPendingDialogDisplay()) {
            termsLog(kApiTag, "WARNING: TermsDelegate gappAdvisoryPendingDialogDisplay method not implemented.");
        } else if (!haveInformedClientGappDialogRequired_) {
            haveInformedClientGappDialogRequired_ = true;
            post(&TermsDelegate::gappAdvisoryPendingDialogDisplay);
        }
    }
}

void Terms::termsDownloadFailed()
{
    if (dialog_)
        dialog_->configFailedToDownload();
    // Remembered for a dialog opened later, which showUIUsingViewController() then creates with
    // retry set.
    downloadHasFailed_ = true;
}

void Terms::userRequestedRetryDownload()
{
    if (dialog_)
        dialog_->configDownloadRestarted();
    startDownloadOfLatestAgeVerificationData();
}

// Saves the acceptance before the criteria are judged, because at level 1 the result comes from
// this record. A result already sent is not repeated, though the age compliance is still written.
void Terms::userAcceptedTermsForVersion(std::optional<int64_t> version, int64_t age)
{
    TermsSharedData& data = *sharedData_;
    data.loadStoredConfig(*dataStore_);
    data.ageOfUserOnAccept = age;
    // Without a server config, 0 is stored whatever version the dialog passed.
    data.versionUserAccepted = data.lastTermsConfig ? version : std::optional<int64_t>(0);
    data.hasAcceptedOnFirstRun = true;
    data.reacceptIsPending = false;
    data.saveStoredConfig(*dataStore_);
    if (!haveInformedClientCriteriaMetOrNot_) {
        haveInformedClientCriteriaMetOrNot_ = true;
        post(wasAgeCriteriaMet() ? &TermsDelegate::ageVerificationCriteriaMet
                                 : &TermsDelegate::ageVerificationCriteriaNotMet);
    }
    dismissDialog();
    if (terminateApp_) {
        host::dispatch::postToMain([] {
            termsLog(kSdkTag, "The user has not met criteria to use this application.  The application is being "
                              "terminated");
            std::exit(0);
        });
    }
    updateUserSharedDataAgeCompliance();
}

// Balances the retain() of showUIUsingViewController(); clearing the pointer makes a second call
// do nothing and lets a new dialog be shown.
void Terms::dismissDialog()
{
    if (!dialog_)
        return;
    dialog_->dismiss();
    dialog_->release();
    dialog_ = nullptr;
}

// preCOPPA_ outranks the level: with it set, level 3 gives the preCOPPA nib, not the terms-only
// one.
std::string Terms::dialogNibName() const
{
    if (preCOPPA_)
        return "AgeVerificationViewController_preCOPPA";
    if (level_ == 0 || level_ == 3 || level_ == 4)
        return "AgeVerificationViewController_TermsOnly";
    return "AgeVerificationViewController";
}

void Terms::showUIUsingViewController()
{
    termsLog(kApiTag, "showUIUsingViewController [%s]", "notification layer");
    if (dialog_)
        return;
    // A running lookup means waiting without retry; a recorded failure sets both. Without a client
    // this object has started no lookup, and both stay false.
    bool waiting = false, retry = false;
    if (termsMaxmind_) {
        if (termsMaxmind_->isDownloading())
            waiting = true;
        else
            waiting = retry = downloadHasFailed_;
    }
    dialog_ = AgeVerificationViewController::create(dialogNibName(), termsBundle(), overrideBundle(), waiting, retry);
    if (!dialog_)
        return;
    // The retain keeps the dialog alive behind the raw dialog_ pointer; present() comes last, when
    // delegate, look and data are set.
    dialog_->retain();
    dialog_->setDelegate(this);
    dialog_->applyUIChangesFromConfig(uiConfig_);
    dialog_->setSharedData(*sharedData_);
    dialog_->present();
}

// zh_CN.UTF-8 and zh_SG.UTF-8@hans give true, the second through its script; zh_TW.UTF-8 gives
// false.
bool Terms::doesUserLocaleRequireHealthAdvisoryToBeDisplayed() const
{
    if (userLocale_.language == "zh" && userLocale_.region && *userLocale_.region == "CN")
        return true;
    return userLocale_.script == "Hans";
}

// The first source with an answer wins: isChinaOnly_, then the server, then the locale. A server
// false thus overrides a zh_CN locale.
bool Terms::isGAPPAdvisoryRequired() const
{
    if (isChinaOnly_)
        return true;
    const std::optional<TermsServerData>& config = sharedData_->lastTermsConfig;
    if (config && config->shouldDisplayChinaAdvisory)
        return *config->shouldDisplayChinaAdvisory;
    return doesUserLocaleRequireHealthAdvisoryToBeDisplayed();
}

int64_t Terms::healthAdvisoryDisplayTimeInSeconds() const
{
    const std::optional<TermsServerData>& config = sharedData_->lastTermsConfig;
    // The test is for presence, so a server value of 0 is kept.
    if (config && config->chinaAdvisoryDisplaySeconds)
        return static_cast<int64_t>(*config->chinaAdvisoryDisplaySeconds);
    return 1;
}

void Terms::showGAPPAdvisoryUsingViewController()
{
    termsLog(kApiTag, "showGAPPAdvisoryUsingViewController [%s]", "notification layer");
    HealthAdvisoryViewController::show(termsBundle(), healthAdvisoryDisplayTimeInSeconds());
}

std::string Terms::urlForUserAgreement() const
{
    return sharedData_->urlForUserAgreement(termsBundle(), overrideBundle());
}

std::string Terms::urlForPrivacyPolicy() const
{
    return sharedData_->urlForPrivacyPolicy(termsBundle(), overrideBundle());
}

std::string Terms::textForUserAgreementButton() const
{
    return bundleText("pellmarrow_userAgreementButton", "User Agreement");
}

std::string Terms::textForPrivacyPolicyButton() const
{
    return bundleText("pellmarrow_privacyPolicyButton", "Privacy and Cookie Policy");
}

std::string Terms::textForRealNameSensitiveDialog() const
{
    return bundleText("pellmarrow_realNameSensitive_dialogText", "");
}

// Writes to the store that the shorter initWithDelegate() opens, so it has to run before that
// loads it. The level must match the one passed there: a seed at 3 followed by a start at 1 counts
// as a level change and asks for acceptance again.
void Terms::seedAcceptedStore(int termsComplianceLevel)
{
    DataStore store{std::string(kTermsStoreId)};
    TermsSharedData data;
    data.loadStoredConfig(store);
    data.hasAcceptedOnFirstRun = true;
    data.reacceptIsPending = false;
    data.ageOfUserOnAccept = 0;
    data.versionUserAccepted = 0;
    data.dateLastCheckedDate = secondsNow();
    data.previousTermsComplianceLevel = termsComplianceLevel;
    data.saveStoredConfig(store);
    // The store lives only for this call, so its writes are waited for before it goes.
    store.waitForWrites();
}

} // namespace terms
