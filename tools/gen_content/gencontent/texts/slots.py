"""The slot machine's and the promotional offer's texts."""


def strings(registry):
    for key, english in (
        # The sell button's key is the text itself, space included.
        ("SELL CHIPS", "Sell chips"),
        ("PROMO_ONE_TIME_OFFER", "One-time offer"),
        ("PROMO_LAST_OFFER", "Last chance"),
        ("PROMO_OLD_PRICE", "Was"),
        ("PROMO_OFF", "off"),
        ("PROMO_SAVE", "Save"),
        ("PROMO_BUNDLE", "Both in one bundle!"),
        ("PROMO_BUY_FOR", "Buy for"),
    ):
        if key not in registry:
            registry.add(key, english, origin=__name__)
