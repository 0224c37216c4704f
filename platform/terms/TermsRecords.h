// The terms module's persisted records: the terms state (`TermsSharedData`) with its last country
// configuration (`TermsServerData`), kept under "termsData" of the "Terms_DataStore" store, and the user's
// age compliance (`AgeCompliance` inside `UserSharedData`), kept under "userData" of the store shared with
// the publisher's other modules. Class names and coding keys are the file format.
#pragma once
#include "platform/terms/DataStore.h"
#include "platform/terms/KeyedArchive.h"

#include <cstdint>
#include <optional>
#include <string>

namespace terms {

class StringsBundle;

constexpr const char* kTermsStoreId = "Terms_DataStore";
constexpr const char* kSharedStoreId = "Pellmarrow_Shared_DataStore";

// Seconds since 1970-01-01 UTC of the wall clock.
double secondsNow();
// Tests: a clock of their own in place of the wall clock (none restores it).
void setClockForTests(double (*clock)());

struct TermsServerData {
    std::optional<std::string> termsOfService;
    std::optional<std::string> eula;
    std::optional<std::string> privacyPolicy;
    std::optional<std::string> countryCode = std::string("unknown");
    std::optional<int64_t> version = 0;
    std::optional<int64_t> ageRequired = 13;
    std::optional<double> ageFailureWaitTime = 600.0;
    std::optional<double> chinaAdvisoryDisplaySeconds;
    std::optional<bool> shouldDisplayChinaAdvisory;
    bool requiresReaccept = false;
    bool requiresTermsAccept = true;
    bool realNameSensitive = true;
    bool displayImpressum = false;
    bool euDialogText = false;

    ArchiveValue archived() const;
    // From an archived record: defaults, then every key (a missing or mistyped object key gives none, a
    // missing bool false).
    static TermsServerData unarchived(const ArchiveObject& object);
};

struct TermsSharedData {
    std::optional<std::string> countryCode;
    std::optional<int64_t> versionUserAccepted = 0;
    bool hasAcceptedOnFirstRun = false;
    bool reacceptIsPending = false;
    std::optional<int64_t> ageOfUserOnAccept = 0;
    std::optional<double> dateLastCheckedDate; // seconds since 1970
    std::optional<TermsServerData> lastTermsConfig;
    bool ageGateRequired = true;
    bool termAcceptanceRequired = false;
    bool canPassUnderAge = false;
    std::optional<std::string> htmlConversionControllerFormat; // not archived
    std::optional<int64_t> previousTermsComplianceLevel;
    bool euDialogText = false;

    ArchiveValue archived() const;
    static TermsSharedData unarchived(const ArchiveObject& object);

    // Copies the state stored under "termsData", when there is one (the clean-up format stays).
    void loadStoredConfig(const DataStore& store);
    // Puts this state under "termsData" and queues a write.
    void saveStoredConfig(DataStore& store) const;

    std::string urlForUserAgreement(const std::optional<StringsBundle>& bundle,
                                    const std::optional<StringsBundle>& overrideBundle, bool doCleanup = false) const;
    std::string urlForPrivacyPolicy(const std::optional<StringsBundle>& bundle,
                                    const std::optional<StringsBundle>& overrideBundle, bool doCleanup = false) const;
    // The clean-up service's address of a page (the format must be set).
    std::string makeCleanupUrlString(const std::string& page) const;

    // Seconds (not milliseconds) since the last check; 978,307,200 without one.
    double millisSinceLastCheckedDate() const;
    // 13 without a configuration, else its minimum age (0 when it has none).
    int64_t minimumAgeOfUser() const;
    bool didUserAcceptTermsAboveCriteria() const;

private:
    std::string urlWithKey(const char* key, const char* overrideKey, const std::optional<StringsBundle>& bundle,
                           const std::optional<StringsBundle>& overrideBundle, const std::string& defaultValue,
                           const std::optional<std::string>& cached, bool doCleanup) const;
};

enum AgeComplianceType : uint64_t { AgeComplianceUnknown = 0, AgeComplianceUnder = 1, AgeComplianceOver = 2 };

struct AgeCompliance {
    uint64_t type = AgeComplianceUnknown;
    AgeCompliance() = default;
    explicit AgeCompliance(uint64_t complianceType) : type(complianceType) {}
    const char* name() const;
    ArchiveValue archived() const;
    static AgeCompliance unarchived(const ArchiveObject& object);
};

struct UserSharedData {
    AgeCompliance ageCompliance;
    ArchiveValue archived() const;
    static UserSharedData unarchived(const ArchiveObject& object);
    void loadStoredConfig(const DataStore& store);
    void saveStoredConfig(DataStore& store) const;
};

class PellmarrowSharedDataHandler {
public:
    PellmarrowSharedDataHandler();
    void setUserAgeCompliance(const AgeCompliance& compliance);
    AgeCompliance userAgeCompliance() const { return m_userData.ageCompliance; }
    DataStore& store() { return m_store; }

private:
    DataStore m_store;
    UserSharedData m_userData;
};

} // namespace terms
