"""Keys the puzzle board's scene names: the moves panel's title."""


def strings(registry):
    registry.add("T_MOVES", "Moves", de="Züge", pl="Ruchy", origin=__name__)
