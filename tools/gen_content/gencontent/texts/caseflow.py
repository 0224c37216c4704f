"""Keys the case flow names: the transition's loading text and skip button, the dialogue frame's skip."""


def strings(registry):
    registry.add("L_LOADING", "Loading...", de="Wird geladen...", pl="Wczytywanie...",
                 origin=__name__)
    registry.add("T_SKIP", "Skip", de="Weiter", pl="Pomiń", origin=__name__)
    registry.add("D_SKIP", "Skip", de="Überspringen", pl="Pomiń", origin=__name__)
