"""Keys of the in-app status frame and the rate request."""


def strings(registry):
    for key, english in (
        ("IAP_CONNECTING", "Connecting..."),
        ("INAPP_HEADER_ERROR", "Purchase failed"),
        ("INAPP_HEADER_SUCCESS", "Thank you!"),
        ("INAPP_HEADER_FB", "Reward"),
        ("INAPP_TEXT_FB", "Thanks for liking us! Your candies are waiting."),
        ("INAPP_RESTORE_FAILED", "The store did not answer. Please try again later."),
        ("INAPP_TEXT_SUCCESS_SWEETS", "Your candies have been added."),
        ("INAPP_TEXT_SUCCESS_TRUCK", "The delivery truck now brings your orders faster."),
        ("INAPP_TEXT_SUCCESS_NEWSPAPER", "Your newspaper subscription has started."),
        ("INAPP_TEXT_SUCCESS_BUNDLE", "The truck and the newspaper subscription are yours."),
        ("INAPP_TEXT_SUCCESS_RESTORE", "Your purchases have been restored."),
        ("MM_RATE_GAME", "Rate the game"),
    ):
        registry.add(key, english, origin=__name__)
