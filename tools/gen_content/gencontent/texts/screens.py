"""Keys the common screens name: the popups' "tap to continue"."""


def strings(registry):
    registry.add("GF_TAP_TO_CONTINUE", "Tap to continue", origin=__name__)
