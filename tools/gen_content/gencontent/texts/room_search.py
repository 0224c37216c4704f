"""Keys of the room search's intuition messages."""


def strings(registry):
    for key, english in (
        ("SEARCH_BINGO", "Bingo!"),
        ("SEARCH_BETTER", "Getting warmer"),
        ("SEARCH_MAX", "Can't tell more"),
        ("SEARCH_NOCHANGE", "Nothing new"),
        ("SEARCH_WORSE", "Getting colder"),
    ):
        registry.add(key, english, origin=__name__)
