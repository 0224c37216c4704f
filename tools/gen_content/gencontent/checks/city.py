"""City maps: every hint list has exactly one target block on the demo map (the block that satisfies all its
condition hints), and every feature a hint names stands on the map."""
from .. import citymap
from ..sheets import city


def check(context, outputs):
    errors = []
    features = citymap.features()
    for map_id, hints in sorted(city.HINTS.items()):
        found = citymap.targets(hints)
        if len(found) != 1:
            errors.append(f"city map {map_id}: {len(found)} target blocks {found}, expected exactly one")
        for hint in hints:
            if hint[0] not in features:
                errors.append(f"city map {map_id}: hint feature {hint[0]} stands on no tile")
    return errors
