// The terms module's public object: decides whether the terms dialog (with or without an age gate) is due,
// shows it when its client asks, records the acceptance, tells the client whether the age criteria are met,
// looks up the user's country at most once every 14 days and writes the user's age compliance into the store
// shared with the publisher's other modules. Every callback reaches the client on a later pass of the main loop.
#pragma once
#include "platform/terms/Locale.h"
#include "platform/terms/TermsHTTPDelegate.h"
#include "platform/terms/TermsRecords.h"
#include "platform/terms/TermsUIConfig.h"

#include <cstdint>
#include <memory>
#include <string>

namespace terms {

class AgeVerificationViewController;
class TermsMaxmind;

enum TermsComplianceLevel {
    TERMS_COMPLIANCE_LEVEL_FULLY_COMPLIANT = 0,
    TERMS_COMPLIANCE_LEVEL_AGE_SENSITIVE = 1,
    TERMS_COMPLIANCE_LEVEL_AGE_GATED = 2,
    TERMS_COMPLIANCE_LEVEL_FULLY_COMPLIANT_CHILD_SAFE_CONTENT = 3,
    TERMS_COMPLIANCE_LEVEL_FULLY_COMPLIANT_ADULT_CONTENT = 4,
};

// The client's callbacks, always queued to the main thread.
class TermsDelegate {
public:
    virtual ~TermsDelegate() = default;
    virtual void ageVerificationPendingDialogDisplay() = 0;
    virtual void ageVerificationCriteriaMet() = 0;
    virtual void ageVerificationCriteriaNotMet() = 0;
    // Optional: a client without them gets a log line instead.
    virtual bool implementsCountryIsRealNameSensitive() const { return false; }
    virtual void countryIsRealNameSensitive() {}
    virtual bool implementsCountryRequiresImpressum() const { return false; }
    virtual void countryRequiresImpressum() {}
    virtual bool implementsGappAdvisoryPendingDialogDisplay() const { return false; }
    virtual void gappAdvisoryPendingDialogDisplay() {}
};

// What the dialog tells its owner.
class AgeVerificationViewControllerDelegate {
public:
    virtual ~AgeVerificationViewControllerDelegate() = default;
    virtual void userAcceptedTermsForVersion(std::optional<int64_t> version, int64_t age) = 0;
    virtual void userRequestedRetryDownload() = 0;
};

class Terms : public AgeVerificationViewControllerDelegate, public TermsHTTPDelegate {
public:
    // The game's creation: the terms store "Terms_DataStore", the shared store and the environment's locale.
    static std::unique_ptr<Terms> initWithDelegate(TermsDelegate* delegate, bool preCOPPA, int termsComplianceLevel,
                                                   const TermsUIConfig* uiConfig, bool isChinaOnly);
    // The designated one (tests give their own stores and locale).
    static std::unique_ptr<Terms> initWithDelegate(TermsDelegate* delegate, bool preCOPPA, int termsComplianceLevel,
                                                   const TermsUIConfig* uiConfig, bool isChinaOnly,
                                                   std::shared_ptr<TermsSharedData> sharedData,
                                                   std::shared_ptr<DataStore> dataStore,
                                                   std::shared_ptr<PellmarrowSharedDataHandler> handler,
                                                   const UserLocale& userLocale);
    ~Terms() override;
    Terms(const Terms&) = delete;
    Terms& operator=(const Terms&) = delete;

    // Shows the dialog modally over everything; nothing while this object's dialog is shown.
    void showUIUsingViewController();
    // Shows the health advisory for healthAdvisoryDisplayTimeInSeconds.
    void showGAPPAdvisoryUsingViewController();

    std::string urlForUserAgreement() const;
    std::string urlForPrivacyPolicy() const;
    std::string urlForTOS() const { return urlForUserAgreement(); }
    std::string urlForEULA() const { return urlForUserAgreement(); }
    std::string textForUserAgreementButton() const;
    std::string textForPrivacyPolicyButton() const;
    std::string textForRealNameSensitiveDialog() const;
    std::string textForTOSButton() const { return textForUserAgreementButton(); }
    std::string textForEULAButton() const { return textForUserAgreementButton(); }

    bool wasAgeCriteriaMet() const;
    AgeCompliance ageComplianceForUser() const;
    bool isDialogRequiredToBeDisplayed() const;
    bool mustWaitForTermsDataToDownload() const;
    bool isGAPPAdvisoryRequired() const;
    int64_t healthAdvisoryDisplayTimeInSeconds() const;
    // Posts the dialog-due notice or the criteria result, at most once each per object.
    void informDelegateIfTermsDialogRequired();

    // The dialog's callbacks.
    void userAcceptedTermsForVersion(std::optional<int64_t> version, int64_t age) override;
    void userRequestedRetryDownload() override;
    // The country client's.
    void termsUpdatedWithData(const TermsServerData& data) override;
    void termsDownloadFailed() override;

    TermsDelegate* delegate() const { return delegate_; }
    int termsComplianceLevel() const { return level_; }
    bool preCOPPA() const { return preCOPPA_; }
    const TermsSharedData& sharedData() const { return *sharedData_; }
    AgeVerificationViewController* dialog() const { return dialog_; }
    bool isDownloading() const;
    bool downloadHasFailed() const { return downloadHasFailed_; }
    // A new default look: the bundle's pictures.
    static TermsUIConfig defaultUIConfig() { return TermsUIConfig::initWithDefaultConfig(); }
    const TermsUIConfig& uiConfig() const { return uiConfig_; }
    // The nib the dialog is built from.
    std::string dialogNibName() const;

    // Marks the terms store of the documents folder as accepted now (age 0, version 0, checked now), as a
    // user who accepted at the compliance level would have left it.
    static void seedAcceptedStore(int termsComplianceLevel);

private:
    Terms(TermsDelegate* delegate, bool preCOPPA, int level, bool isChinaOnly, std::shared_ptr<TermsSharedData> data,
          std::shared_ptr<DataStore> store, std::shared_ptr<PellmarrowSharedDataHandler> handler,
          const UserLocale& locale);
    void start();
    void processComplianceLevelChange(int level);
    void populateSharedDataWithDialogLogic();
    void startDownloadOfLatestAgeVerificationData();
    void updateUserSharedDataAgeCompliance();
    void post(void (TermsDelegate::*callback)());
    bool doesUserLocaleRequireHealthAdvisoryToBeDisplayed() const;
    void dismissDialog();

    TermsDelegate* delegate_;
    bool preCOPPA_;
    int level_;
    bool isChinaOnly_;
    UserLocale userLocale_;
    TermsUIConfig uiConfig_;
    std::shared_ptr<TermsSharedData> sharedData_;
    std::shared_ptr<DataStore> dataStore_;
    std::shared_ptr<PellmarrowSharedDataHandler> handler_;
    std::unique_ptr<TermsMaxmind> termsMaxmind_;
    AgeVerificationViewController* dialog_ = nullptr;
    bool haveInformedClientThatDialogRequired_ = false;
    bool haveInformedClientCriteriaMetOrNot_ = false;
    bool haveInformedClientGappDialogRequired_ = false;
    bool downloadHasFailed_ = false;
    bool terminateApp_ = false;
    // Shared with the queued callbacks; cleared when the object goes.
    std::shared_ptr<bool> alive_;
};

} // namespace terms
