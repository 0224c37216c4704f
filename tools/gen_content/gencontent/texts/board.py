"""Keys the puzzle board's scene names: the moves panel's title and the fever banner."""


def strings(registry):
    registry.add("T_MOVES", "Moves", de="Züge", pl="Ruchy", origin=__name__)
    registry.add("MONEY_TIME", "MONEY TIME!", de="GELDZEIT!", pl="CZAS NA KASĘ!", origin=__name__)
