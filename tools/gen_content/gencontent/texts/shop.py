"""The shop screen's texts: title, bonus lines, level need, offer captions and the purchase confirmation."""


def strings(registry):
    for key, english in (
        ("SHOP_NAME", "Shop"),
        ("OFC_F_BONUS_1", "Base bonus:"),
        ("OFC_F_BONUS_2", "Your bonus:"),
        ("STORE_NEED", "Needs level "),
        ("FB_LIKE", "Like"),
        ("FB_LIKED", "Liked"),
        ("BUTTON_BOUGHT", "Bought"),
        ("RESTORE_BUTTON", "Restore"),
        ("IN_APP_CONFIRMATION_H", "Visit the shop?"),
        ("IN_APP_CONFIRMATION_T", "You need more to buy this. Open the shop?"),
    ):
        if key not in registry:
            registry.add(key, english, origin=__name__)
