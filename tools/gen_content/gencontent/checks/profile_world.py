"""Checks of the player's world and the sound table: every id a row names exists, every sound id has a row
and a file, and the shapes the loaders rely on hold."""
from ..sheets import profile_world, sounds


def ids(sheet, column=0):
    return {row[column] for row in sheet.rows}


def check(context, outputs):
    errors = []
    s = context.sheets

    slots = ids(s["office_categories"])
    if slots != set(range(28)):
        errors.append(f"office_categories: slots are {sorted(slots)}, expected 0..27")
    office_items = ids(s["office_def"])
    for row in s["office_def"].rows:
        if row[5] not in slots:
            errors.append(f"office_def: item {row[0]} names slot {row[5]}, which does not exist")
    paints = ids(s["paints_def"])
    wardrobe = ids(s["det_configurator"])
    for item, (furniture, _tools, parts, paint_ids) in profile_world.OFFICE_UNLOCKS.items():
        for text, known, what in ((furniture, office_items, "office item"), (parts, wardrobe, "wardrobe item"),
                                  (paint_ids, paints, "paint")):
            if text == profile_world.NONE:
                continue
            for piece in str(text).split(";"):
                if int(piece) not in known:
                    errors.append(f"office_def: item {item} unlocks {what} {piece}, which does not exist")

    categories = ids(s["det_configurator_cat"])
    colours = ids(s["det_colors"])
    for row in s["det_configurator"].rows:
        if row[2] not in categories:
            errors.append(f"det_configurator: item {row[0]} names category {row[2]}, which does not exist")
        if row[15] != -1 and row[15] not in colours:
            errors.append(f"det_configurator: item {row[0]} names colour {row[15]}, which does not exist")
        if "ipad/" + row[5] not in outputs:
            errors.append(f"det_configurator: item {row[0]} names layout {row[5]}, which is not generated")
    for row in s["det_configurator_cat"].rows:
        for default in (row[8], row[9]):
            if default not in wardrobe:
                errors.append(f"det_configurator_cat: category {row[0]} defaults to item {default}, "
                              "which does not exist")

    conditions = ids(s["action_conditions_def"])
    for row in s["action_conditions_def"].rows:
        if len(row) != 10:
            errors.append(f"action_conditions_def: row {row[0]} has {len(row)} cells, expected 10")
        if row[8] != -1 and row[8] not in conditions:
            errors.append(f"action_conditions_def: row {row[0]} chains to {row[8]}, which does not exist")

    if len(s["boss_decisions"].rows) < 3:
        errors.append("boss_decisions: fewer than 3 rows")
    for row in s["boss_decisions"].rows:
        if row[4] not in (1, 2, 3):
            errors.append(f"boss_decisions: row {row[0]} names answer {row[4]}, expected 1 to 3")
    for row in s["slots_rewards_def"].rows:
        if row[1] != 0 and row[2] <= 0:
            errors.append(f"slots_rewards_def: prize {row[0]} pays {row[2]}, expected more than 0")

    sound_ids = {}
    for row in s["sounds_definitions"].rows:
        sound_ids.setdefault(row[1], []).append(row[2])
    for sound_id in range(1, sounds.LAST_SOUND_ID + 1):
        if sound_id not in sound_ids:
            errors.append(f"sounds_definitions: no row for sound id {sound_id}")
    for sound_id, names in sound_ids.items():
        extension = ".mp3" if sound_id == 97 else ".aac"
        for name in names:
            if f"ipad/Sound_Export_iOS/{name}{extension}" not in outputs:
                errors.append(f"sounds_definitions: no file for {name}{extension} (sound id {sound_id})")
    return errors
