"""Keys of the room search's intuition messages and its exit popup, and of the main menu's offer to continue an
interrupted case; the room names and the names of the items hidden in them."""

# Rooms by what they hold: the hall is where a search starts, the gallery has the alarm, the balcony is reached
# through a window.
ROOMS = {1: "Hall", 2: "Study", 3: "Storeroom", 4: "Living room", 5: "Bedroom", 6: "Balcony", 7: "Gallery",
         8: "Library"}
# Evidence first, then the loot (candy, slot chips, cash, a tool, a parcel that holds the glove, a secret note).
ITEMS = {1: "Torn glove", 2: "Muddy boot", 3: "Train ticket", 4: "Old photo", 5: "Love letter", 6: "Pocket watch",
         7: "Lost key", 8: "Cufflink", 9: "Diary", 50: "Secret ledger", 214: "Ticking bomb",
         60: "Bag of candy", 61: "Slot chips", 62: "Bundle of cash", 63: "Spare tool", 64: "Wrapped parcel",
         65: "Strange note"}


def strings(registry):
    for key, english in (
        ("SEARCH_BINGO", "Bingo!"),
        ("SEARCH_BETTER", "Getting warmer"),
        ("SEARCH_MAX", "Can't tell more"),
        ("SEARCH_NOCHANGE", "Nothing new"),
        ("SEARCH_WORSE", "Getting colder"),
        ("P_EMERGENCY_H", "Leave the search?"),
        ("P_EMERGENCY_T", "If you leave now, the evidence stays hidden."),
        ("P_EMERGENCY_X", "Leave"),
        ("P_EMERGENCY_C", "Keep searching"),
        ("ALARM_GOOD", "Alarm disarmed!"),
        ("ALARM_BAD", "Wrong wire!"),
        ("ALARM_INFO", "Hold a wire to cut it"),
        ("SEARCH_HERE", "Here"),
        ("SEARCH_NOTHERE", "Not here"),
        ("P_CONTINUE", "Case in progress"),
        ("MM_CASE_RUNNING", "A case is still running. Pick up where you left off?"),
        ("MM_CONTINUE_CASE", "Continue"),
    ):
        registry.add(key, english, origin=__name__)
    for room, name in sorted(ROOMS.items()):
        registry.add(f"ROOM_{room}", name, origin=__name__)
    for item, name in sorted(ITEMS.items()):
        registry.add(f"ITEM_{item}", name, origin=__name__)
