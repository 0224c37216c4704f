"""The shop screen's texts: title, bonus lines, level need, offer captions and the purchase confirmation; the
shop's tabs and list headers; the names and descriptions of the in-app offers."""

CATEGORIES = {0: "Paints", 1: "Furniture", 2: "Decorations", 3: "Tools", 4: "Offers"}
SUBGROUPS = {"DESKS": "Desks", "DRAWERS": "Drawers", "SHELF": "Ornaments", "TOOLS": "Tools", "CANDY": "Candy",
             "COINS": "Coins", "SPECIALS": "Specials"}

# in-app kind: (name, description)
OFFERS = {
    0: ("Like us", "Like our page and get 5 candies."),
    1: ("Handful of candy", "10 candies."),
    2: ("Bag of candy", "25 candies."),
    3: ("Jar of candy", "60 candies."),
    4: ("Fast truck", "Your orders arrive twice as fast."),
    5: ("Subscription", "Your pile holds up to 10 newspapers."),
    6: ("Pouch of coins", "100 coins."),
    7: ("Purse of coins", "220 coins."),
    8: ("Bag of coins", "350 coins."),
    9: ("Test offer", "One candy, for testing."),
    10: ("Box of candy", "150 candies."),
    11: ("Crate of candy", "400 candies."),
    12: ("Sack of coins", "480 coins."),
    13: ("Restore purchases", "Get back what you bought before."),
    14: ("Chest of coins", "620 coins."),
    15: ("Vault of coins", "800 coins."),
    16: ("Candy mountain", "1000 candies."),
    17: ("Candy deal", "20 candies at a special price."),
    18: ("Candy bargain", "50 candies at a special price."),
    19: ("Candy bonanza", "120 candies at a special price."),
    20: ("Candy jackpot", "300 candies at a special price."),
    21: ("Truck and news", "The fast truck and the subscription."),
    22: ("Fast truck deal", "Faster deliveries at a special price."),
    23: ("Newspaper deal", "The subscription at a special price."),
}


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
    for cid, english in sorted(CATEGORIES.items()):
        registry.add(f"SHOP_CATEGORY_{cid}", english, origin=__name__)
    for name, english in sorted(SUBGROUPS.items()):
        registry.add(f"SHOP_SUBGROUP_{name}", english, origin=__name__)
    for kind, (name, description) in sorted(OFFERS.items()):
        registry.add(f"IAP_{kind}_NAME", name, origin=__name__)
        registry.add(f"IAP_{kind}_DESC", description, origin=__name__)
