"""Hint lists of the city maps ("map"): one row per hint, in list order."""
from ..model import Sheet

PRICE_RESOURCE = 3

# map id -> hints (feature id, kind, condition type, distance, price, owned). Features from 500 up are terrains
# (501 park, 502 river, 503 market, 504 the photo cell), below 500 icons.
HINTS = {
    1: [(501, 1, 0, 1, 1, 0), (19, 1, 1, 1, 1, 0), (502, 1, 2, 1, 2, 0)],
    2: [(503, 1, 0, 1, 1, 0), (502, 1, 1, 1, 2, 0), (7, 1, 3, 3, 2, 0), (501, 1, 4, 1, 3, 0)],
    3: [(501, 1, 0, 2, 1, 0), (19, 1, 1, 1, 1, 0), (502, 1, 2, 3, 2, 0), (3, 1, 3, 2, 2, 0), (503, 1, 4, 1, 2, 0),
        (504, 1, 5, 4, 3, 0), (12, 1, 6, 2, 3, 0), (501, 1, 1, 1, 1, 1), (503, 2, 0, 4, 2, 0)],
    4: [(502, 1, 0, 1, 1, 0), (501, 1, 1, 1, 1, 0), (19, 1, 2, 2, 2, 0)],
}


def sheets():
    rows = []
    for map_id, hints in sorted(HINTS.items()):
        for feature, kind, condition, distance, price, owned in hints:
            rows.append([map_id, "-", feature, kind, condition, "-", distance, "-", price, PRICE_RESOURCE, owned])
    return [Sheet("map", ["mapId", "unused", "featureId", "kind", "conditionType", "unused", "distance", "unused",
                          "price", "priceResource", "owned"], rows)]
