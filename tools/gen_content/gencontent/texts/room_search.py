"""Keys of the room search's intuition messages and its exit popup, and of the main menu's offer to continue an
interrupted case."""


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
