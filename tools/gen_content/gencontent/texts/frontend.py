"""Keys the front end names: the main menu's options button."""


def strings(registry):
    registry.add("MM_OPTIONS", "Options", origin=__name__)
