"""The terms module's files: "AgeVerification.bundle" with the dialog's texts in four languages (the default
policy addresses are example.invalid pages) and its images, and the template of the platform settings file with the terms module's keys. Secrets and hosts stay empty: an
empty key leaves its service off (the country then comes from the device's region)."""

from ..art import roles
from ..art.draw import Canvas, darker
from ..images import png_bytes

BUNDLE_STRINGS = """/* Default addresses of the two policies, used when neither the override bundle nor the last
   country configuration gives one. */
"pellmarrow_defaultUserAgreementUrl" = "https://legal.example.invalid/user-agreement/en";
"pellmarrow_defaultPrivacyPolicyUrl" = "https://legal.example.invalid/privacy/en";
"""

# The dialog's texts by language; both declarations hold both link phrases.
DIALOG_TEXTS = {
    "en": {
        "pellmarrow_userAgreementButton": "User Agreement",
        "pellmarrow_privacyPolicyButton": "Privacy and Cookie Policy",
        "pellmarrow_realNameSensitive_dialogText": "",
        "pellmarrow_acceptButtonNoTerms": "CONTINUE",
        "pellmarrow_acceptButton EU": "I AGREE",
        "pellmarrow_acceptButton ROW": "ACCEPT",
        "pellmarrow_ageLabel": "Please enter your age",
        "pellmarrow_iAcceptLabel EU": "By tapping I AGREE you accept the User Agreement and confirm that you have read the Privacy Policy.",
        "pellmarrow_iAcceptLabel ROW": "By tapping ACCEPT you accept the User Agreement and the Privacy Policy.",
        "pellmarrow_inlineLink_privacyPolicy": "Privacy Policy",
        "pellmarrow_inlineLink_userAgreement": "User Agreement",
        "pellmarrow_declaration_fontSize": "13",
        "pellmarrow_textDirection": "ltr",
        "pellmarrow_criteriaNotMetDescription": "Sorry, you do not meet the age requirement to play this game.",
        "pellmarrow_loading": "LOADING",
        "pellmarrow_unableToConnect": "Unable to connect, please check your internet connection.",
        "pellmarrow_retry": "RETRY",
        "pellmarrow_healthAdvisoryDialogTitle": "Health Advisory",
        "pellmarrow_healthAdvisoryDialogText": "Play in moderation and take regular breaks.",
    },
    "de": {
        "pellmarrow_userAgreementButton": "Nutzungsvereinbarung",
        "pellmarrow_privacyPolicyButton": "Datenschutz- und Cookie-Richtlinie",
        "pellmarrow_realNameSensitive_dialogText": "",
        "pellmarrow_acceptButtonNoTerms": "WEITER",
        "pellmarrow_acceptButton EU": "ICH STIMME ZU",
        "pellmarrow_acceptButton ROW": "AKZEPTIEREN",
        "pellmarrow_ageLabel": "Bitte gib dein Alter ein",
        "pellmarrow_iAcceptLabel EU": "Mit ICH STIMME ZU akzeptierst du die Nutzungsvereinbarung und bestätigst, die Datenschutzrichtlinie gelesen zu haben.",
        "pellmarrow_iAcceptLabel ROW": "Mit AKZEPTIEREN akzeptierst du die Nutzungsvereinbarung und die Datenschutzrichtlinie.",
        "pellmarrow_inlineLink_privacyPolicy": "Datenschutzrichtlinie",
        "pellmarrow_inlineLink_userAgreement": "Nutzungsvereinbarung",
        "pellmarrow_declaration_fontSize": "13",
        "pellmarrow_textDirection": "ltr",
        "pellmarrow_criteriaNotMetDescription": "Leider erfüllst du die Altersvorgabe für dieses Spiel nicht.",
        "pellmarrow_loading": "LADEN",
        "pellmarrow_unableToConnect": "Keine Verbindung. Bitte prüfe deine Internetverbindung.",
        "pellmarrow_retry": "ERNEUT",
        "pellmarrow_healthAdvisoryDialogTitle": "Gesundheitshinweis",
        "pellmarrow_healthAdvisoryDialogText": "Spiele in Maßen und mache regelmäßig Pausen.",
    },
    "pl": {
        "pellmarrow_userAgreementButton": "Umowa użytkownika",
        "pellmarrow_privacyPolicyButton": "Polityka prywatności i plików cookie",
        "pellmarrow_realNameSensitive_dialogText": "",
        "pellmarrow_acceptButtonNoTerms": "DALEJ",
        "pellmarrow_acceptButton EU": "ZGADZAM SIĘ",
        "pellmarrow_acceptButton ROW": "AKCEPTUJĘ",
        "pellmarrow_ageLabel": "Podaj swój wiek",
        "pellmarrow_iAcceptLabel EU": "Dotykając ZGADZAM SIĘ, akceptujesz Umowę użytkownika i potwierdzasz, że przeczytałeś Politykę prywatności.",
        "pellmarrow_iAcceptLabel ROW": "Dotykając AKCEPTUJĘ, akceptujesz Umowę użytkownika i Politykę prywatności.",
        "pellmarrow_inlineLink_privacyPolicy": "Politykę prywatności",
        "pellmarrow_inlineLink_userAgreement": "Umowę użytkownika",
        "pellmarrow_declaration_fontSize": "13",
        "pellmarrow_textDirection": "ltr",
        "pellmarrow_criteriaNotMetDescription": "Niestety nie spełniasz wymagań wiekowych tej gry.",
        "pellmarrow_loading": "ŁADOWANIE",
        "pellmarrow_unableToConnect": "Brak połączenia. Sprawdź połączenie z internetem.",
        "pellmarrow_retry": "PONÓW",
        "pellmarrow_healthAdvisoryDialogTitle": "Zalecenie zdrowotne",
        "pellmarrow_healthAdvisoryDialogText": "Graj z umiarem i rób regularne przerwy.",
    },
    "zh": {
        "pellmarrow_userAgreementButton": "用户协议",
        "pellmarrow_privacyPolicyButton": "隐私和 Cookie 政策",
        "pellmarrow_realNameSensitive_dialogText": "",
        "pellmarrow_acceptButtonNoTerms": "继续",
        "pellmarrow_acceptButton EU": "我同意",
        "pellmarrow_acceptButton ROW": "接受",
        "pellmarrow_ageLabel": "请输入您的年龄",
        "pellmarrow_iAcceptLabel EU": "点击“我同意”即表示您接受用户协议并确认已阅读隐私政策。",
        "pellmarrow_iAcceptLabel ROW": "点击“接受”即表示您接受用户协议和隐私政策。",
        "pellmarrow_inlineLink_privacyPolicy": "隐私政策",
        "pellmarrow_inlineLink_userAgreement": "用户协议",
        "pellmarrow_declaration_fontSize": "13",
        "pellmarrow_textDirection": "ltr",
        "pellmarrow_criteriaNotMetDescription": "抱歉，您不符合本游戏的年龄要求。",
        "pellmarrow_loading": "加载中",
        "pellmarrow_unableToConnect": "无法连接，请检查您的网络连接。",
        "pellmarrow_retry": "重试",
        "pellmarrow_healthAdvisoryDialogTitle": "健康游戏忠告",
        "pellmarrow_healthAdvisoryDialogText": "适度游戏益脑，沉迷游戏伤身。",
    },
}

# The look's default pictures (name, width, height).
BUNDLE_IMAGES = (("button_bg_accept", 96, 48), ("background", 64, 256), ("input_box", 72, 48),
                 ("seekthumb", 40, 40), ("white_track", 32, 12))


def dark_panel(width, height):
    """The dialog's background: a plain dark panel with a rim, on which the look's white, outlined texts read;
    plain in the middle, so it stretches without streaks."""
    colour = (52, 42, 36)
    c = Canvas(width, height)
    c.rect(0, 0, width, height, fill=colour, radius=10)
    c.rect(0, 0, width, height, outline=darker(colour, 0.5), width=3, radius=10)
    c.rect(4, 4, width - 4, height - 4, outline=(150, 118, 84), width=1, radius=8)
    return c.result()


def strings_file(language):
    lines = []
    for key, text in DIALOG_TEXTS[language].items():
        escaped = text.replace("\\", "\\\\").replace('"', '\\"')
        lines.append(f'"{key}" = "{escaped}";')
    return "\n".join(lines) + "\n"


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
    out = {"host/platform.conf.template": SETTINGS_TEMPLATE}
    for language in DIALOG_TEXTS:
        text = strings_file(language)
        out[f"ipad/AgeVerification.bundle/{language}.strings"] = (BUNDLE_STRINGS + text) if language == "en" else text
    for name, width, height in BUNDLE_IMAGES:
        if name == "background":
            picture = dark_panel(width, height)
        else:
            picture = roles.picture(name + ".png", width, height)
        out[f"ipad/AgeVerification.bundle/images/{name}.png"] = png_bytes(picture)
    return out
