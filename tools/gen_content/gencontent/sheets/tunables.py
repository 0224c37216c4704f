"""The game's single numbers ("var_data", first data row only) and the daily bonus rewards."""
from ..model import Sheet

# Column -> value; columns 4-6 and 26-27 are read past.
VAR_DATA = {
    0: 10, 1: 10, 2: 6, 3: 4, 4: 0, 5: 0, 6: 0, 7: 2, 8: 1, 9: 2, 10: 0.1, 11: 5, 12: 10, 13: 5, 14: 3, 15: 60,
    16: 1.5, 17: 1.5, 18: 5, 19: 5, 20: 30, 21: 3, 22: 600, 23: 10, 24: 0.2, 25: 0.8, 26: 0, 27: 0, 28: 3, 29: 5,
}

VAR_DATA_HEADER = [
    "roomEnterCost", "furnitureSearchCost", "searchedFurnitureCost", "specialRoomEnterCost", "unused4", "unused5",
    "unused6", "questionsStart", "questionsPerPhoto", "citySearchCost", "cityCandyChance", "candyPerNewspaper",
    "SlotsStarCap", "SlotsChipPrice", "toolLimitBase", "secondsPerCandy", "skillPriceFactor", "cashInFactor",
    "boughtMoves", "movesCandyFactor", "boughtSearchTime", "searchTimeCandyPrice", "officeCandyInterval",
    "feverCoinMoney", "spawnBoost", "deliverAllFactor", "unused26", "unused27", "officeEventPeriod",
    "officeEventDelay",
]

# Day n's reward: (amount, kind as 1 money / 2 candy).
DAILY_BONUS = [(50, 1), (1, 2), (100, 1), (2, 2), (5, 2)]


def sheets():
    return [
        Sheet("var_data", VAR_DATA_HEADER, [[VAR_DATA[c] for c in range(30)]]),
        Sheet("daily_bonus", ["day", "amount", "kind"],
              [[f"day{n + 1}", amount, kind] for n, (amount, kind) in enumerate(DAILY_BONUS)]),
    ]
