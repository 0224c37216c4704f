"""The terms module's files: the default policy addresses of "AgeVerification.bundle" (example.invalid pages)
and the template of the platform settings file with the terms module's keys. Secrets and hosts stay empty: an
empty key leaves its service off (the country then comes from the device's region)."""

BUNDLE_STRINGS = """/* Default addresses of the two policies, used when neither the override bundle nor the last
   country configuration gives one. */
"pellmarrow_defaultUserAgreementUrl" = "https://legal.example.invalid/user-agreement/en";
"pellmarrow_defaultPrivacyPolicyUrl" = "https://legal.example.invalid/privacy/en";
"""

SETTINGS_TEMPLATE = """# Settings of the outside services. Copy to $XDG_CONFIG_HOME/detective/platform.conf (or name a file with
# --platform-config) and fill in what you have. One "key = value" a line; an empty key turns its service off.
# Never commit a filled-in copy.

# Geo-IP country service (HTTPS, basic authentication).
geoip.host =
geoip.account_id =
geoip.licence_key =

# Terms service: the page clean-up service and the terms server.
terms.host =
# Pages on this privacy-certification site are shown without the clean-up service.
terms.certification_domain = certified.example.invalid
# Policy pages used when the bundles give none.
terms.user_agreement_url = https://legal.example.invalid/user-agreement/en
terms.privacy_policy_url = https://legal.example.invalid/privacy/en

# HTTPS requests: certificates to trust instead of the system's, and time-outs in milliseconds.
https.ca_file =
https.connect_timeout_ms = 10000
https.total_timeout_ms = 30000

# Analytics (20 upper-case letters and digits) and advert mediation (a UUID) application keys. Analytics are
# recorded in analytics.jsonl in the data folder either way; the key is never written there.
analytics.key =
ads.mediation_key =

# Store: the product identifiers' prefix (empty: the demo's) and how a payment is answered: pay, cancel,
# fail, or prompt (the player chooses on screen). Empty: every payment fails.
store.product_prefix =
store.outcome =

# Rewarded video: the application key (8 hexadecimal digits; empty turns videos off), whether one is
# available (1) and the candies it gives.
video.app_key =
video.available =
video.reward =

# Outside pages (http or https only). links.open = 1 lets the desktop's browser open them (never under CI).
links.open =
links.rate_game =
links.crosspromo1_store =
links.crosspromo2_store =
links.social_page =
links.impressum =

# Game service: the signed-in player's name (empty: nobody signs in), "view" to sign in on its own page, and
# the leaderboard of solved cases. Scores and achievements are kept in gamecenter.json in the data folder.
gamecenter.player =
gamecenter.sign_in =
gamecenter.leaderboard =

# Cloud copy of the profile: the folder standing in for the cloud container (empty: no cloud account) and how
# many frames a transfer takes.
icloud.folder =
icloud.delay_frames =

# Remote configuration (with the advert mediation session): connected (1), the configuration file (JSON
# object of texts) and how many frames it takes to arrive.
remote_config.connected =
remote_config.file =
remote_config.delay_frames =

# File mirror (FTPS, TLS required): host[:port], the download folder, the account, and the certificates to
# trust instead of the system's.
ftp.host =
ftp.folder =
ftp.user =
ftp.password =
ftp.ca_file =
"""


def files(context):
    return {
        "ipad/AgeVerification.bundle/en.strings": BUNDLE_STRINGS,
        "host/platform.conf.template": SETTINGS_TEMPLATE,
    }
