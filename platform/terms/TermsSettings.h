// The terms module's keys in the platform settings file. Empty hosts or credentials leave their service off.
#pragma once
#include "host/net/HttpsClient.h"

#include <string>

namespace terms {

namespace setting {
constexpr const char* kGeoIpHost = "geoip.host";
constexpr const char* kGeoIpAccountId = "geoip.account_id";
constexpr const char* kGeoIpLicenceKey = "geoip.licence_key";
constexpr const char* kTermsHost = "terms.host";
constexpr const char* kBundleId = "app.bundle_id";
constexpr const char* kCertificationDomain = "terms.certification_domain";
constexpr const char* kUserAgreementUrl = "terms.user_agreement_url";
constexpr const char* kPrivacyPolicyUrl = "terms.privacy_policy_url";
constexpr const char* kCaFile = "https.ca_file";
constexpr const char* kConnectTimeoutMs = "https.connect_timeout_ms";
constexpr const char* kTotalTimeoutMs = "https.total_timeout_ms";
} // namespace setting

std::string settingValue(const char* key);

// Certificates, time-outs and the body cap of the module's requests.
host::net::HttpsOptions httpsOptionsFromSettings();

// Percent-encodes every byte but the unreserved characters of an address (A-Z a-z 0-9 - . _ ~).
std::string percentEncoded(const std::string& text);

} // namespace terms
