#include "platform/terms/Terms.h"

#include "host/dispatch/MainQueue.h"
#include "platform/terms/TermsLog.h"
#include "platform/terms/TermsSettings.h"

namespace terms {

std::unique_ptr<Terms> Terms::initWithDelegate(TermsDelegate* delegate, bool preCOPPA, int termsComplianceLevel,
                                               const void*, bool)
{
    termsAssert(delegate != nullptr, "Terms: a delegate is required");
    termsAssert(termsComplianceLevel >= TERMS_COMPLIANCE_LEVEL_AGE_SENSITIVE &&
                    termsComplianceLevel <= TERMS_COMPLIANCE_LEVEL_FULLY_COMPLIANT_ADULT_CONTENT,
                "Terms: unsupported compliance level");
    return std::unique_ptr<Terms>(new Terms(delegate, preCOPPA, termsComplianceLevel));
}

Terms::Terms(TermsDelegate* delegate, bool preCOPPA, int level)
    : delegate_(delegate), preCOPPA_(preCOPPA), level_(level), alive_(std::make_shared<bool>(true))
{
    std::weak_ptr<bool> alive = alive_;
    host::dispatch::postToMain([alive, delegate] {
        if (alive.lock())
            delegate->ageVerificationCriteriaMet();
    });
}

Terms::~Terms()
{
    *alive_ = false;
}

std::string Terms::urlForUserAgreement() const
{
    return settingValue(setting::kUserAgreementUrl);
}

std::string Terms::urlForPrivacyPolicy() const
{
    return settingValue(setting::kPrivacyPolicyUrl);
}

} // namespace terms
