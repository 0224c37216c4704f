"""Texts of the city map: the hint rows' invitation, the condition texts of the seven hint types (the first and
second half around the distance, and the "A" text of the types that say it for distance 0), the count and
"more hints" rows, and the bubble's line for a hint whose feature is still hidden."""

TEXTS = [
    ("CITY_HINT", "Buy a hint"),
    ("CITY_HINT_UPGRADE", "Buy this hint"),
    ("CITY_COND_MORE", "More hints to discover"),
    ("CITY_COND99", "Places with this sign:"),
    ("CITY_COND0_1", "Exactly"), ("CITY_COND0_2", "blocks from"), ("CITY_COND0_1A", "On a block with"),
    ("CITY_COND1_1", "More than"), ("CITY_COND1_2", "blocks from every"), ("CITY_COND1_1A", "Not on a block with"),
    ("CITY_COND2_1", "Less than"), ("CITY_COND2_2", "blocks from"),
    ("CITY_COND3_1", "At least"), ("CITY_COND3_2", "blocks from every"),
    ("CITY_COND4_1", "At most"), ("CITY_COND4_2", "blocks from"),
    ("CITY_COND5_1", "Exactly"), ("CITY_COND5_2", "blocks from the nearest"),
    ("CITY_COND5_1A", "On a block with"),
    ("CITY_COND6_1", "Not exactly"), ("CITY_COND6_2", "blocks from some"),
    ("HINT_NOICON", "Search more of the city to find this sign"),
]


def strings(registry):
    for key, english in TEXTS:
        registry.add(key, english, origin=__name__)
