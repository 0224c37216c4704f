// The terms module's public object. Least form: no dialog, no country lookup and no stores yet; a new object
// tells its delegate once, on a later pass of the main loop, that the criteria are met.
#pragma once
#include <memory>
#include <string>

namespace terms {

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
    virtual void countryIsRealNameSensitive() = 0;
    virtual void countryRequiresImpressum() = 0;
};

class Terms {
public:
    // The delegate is not owned and must outlive the object or be told nothing more: a callback still queued
    // when the object goes is dropped.
    static std::unique_ptr<Terms> initWithDelegate(TermsDelegate* delegate, bool preCOPPA, int termsComplianceLevel,
                                                   const void* uiConfig, bool isChinaOnly);
    ~Terms();
    Terms(const Terms&) = delete;
    Terms& operator=(const Terms&) = delete;

    // The policy pages from the settings file.
    std::string urlForUserAgreement() const;
    std::string urlForPrivacyPolicy() const;
    std::string textForUserAgreementButton() const { return "User Agreement"; }
    std::string textForPrivacyPolicyButton() const { return "Privacy and Cookie Policy"; }

    TermsDelegate* delegate() const { return delegate_; }
    int termsComplianceLevel() const { return level_; }
    bool preCOPPA() const { return preCOPPA_; }

private:
    Terms(TermsDelegate* delegate, bool preCOPPA, int level);

    TermsDelegate* delegate_;
    bool preCOPPA_;
    int level_;
    // Shared with the queued callbacks; cleared when the object goes.
    std::shared_ptr<bool> alive_;
};

} // namespace terms
