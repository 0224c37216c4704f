"""Checks that the English texts the player reads in tight places fit them, measured with the fonts the game
draws them in (DejaVu stands in for the code's font names): each tutorial note in its bubble, and each
ability's name and description in the skills panel's title, in a tab bar row and, for the solve abilities, in
the tab bar's objective line. The measures follow the code's layout at 1024 x 768 points."""
from ..art.draw import font
from ..sheets import abilities

# Tutorial notes: the small bubble (400 x 120) takes a text of at most three lines of the large one's wrap
# width when the note shows no pictures; the large one (440 x 250) starts its text at 86 % of its height, sets
# its pictures (160 x 120 at their scale) between the text and the carry-on line, which stands at 8 % of the
# height.
SMALL_NOTE, LARGE_NOTE = (400, 120), (440, 250)
SMALL_WRAP, LARGE_WRAP = 0.8 * SMALL_NOTE[0], 0.84 * LARGE_NOTE[0]
NOTE_SIZE, TAP_SIZE = 18, 16
PICTURE_HEIGHT = 120
# Runs past three lines on purpose, to keep the note's wrapping in use.
WRAPPING_TEST_NOTES = {103}

# Abilities: the skills panel's title (typewriter, 34) inside a 370-point panel; a tab bar row's name (bold 20)
# and description (18) right of the icon, 314 points wide; a tool's price plate and a skill's "Left: N" stand
# at the row's bottom right, over a second description line beyond 244 points.
TITLE_SIZE, TITLE_WIDTH = 34, 330
ROW_NAME_SIZE, ROW_TEXT_SIZE, ROW_WIDTH, ROW_SECOND_LINE = 20, 18, 314, 244
# The solve abilities' name and description stand on one line each (20) right of the final ability's button.
OBJECTIVE_SIZE, OBJECTIVE_WIDTH = 20, 300
SOLVE_ABILITIES = {33, 34, 35}


def wrap(text, face, width):
    """The lines of a text wrapped at word ends, as the game's labels wrap it."""
    lines = []
    for word in text.split():
        if lines and face.getlength(lines[-1] + " " + word) <= width:
            lines[-1] += " " + word
        else:
            lines.append(word)
    return lines


def line_height(face):
    ascent, descent = face.getmetrics()
    return ascent + descent - 1


def note_errors(step, text, tap, scales, counted):
    face = font("sans", NOTE_SIZE)
    lines = wrap(text, face, LARGE_WRAP)
    if not counted and len(lines) <= 3:
        small = wrap(text, face, SMALL_WRAP)
        if len(small) > 3:
            return [f"tutorial note {step} takes {len(small)} lines of its small bubble, which holds 3: {text!r}"]
        return []
    width, height = LARGE_NOTE
    text_bottom = 0.86 * height - len(lines) * line_height(face)
    tap_top = 0.08 * height + line_height(font("sans", TAP_SIZE)) if tap else 0
    pictures = max((PICTURE_HEIGHT * scale for scale in scales), default=0)
    if text_bottom - tap_top < pictures:
        return [f"tutorial note {step}: its {len(lines)} lines and pictures of {pictures:g} points overrun its "
                f"bubble ({text_bottom - tap_top:g} points between the text and the carry-on line): {text!r}"]
    return []


def ability_errors(aid, kind, name, description):
    errors = []
    title = font("serif_condensed", TITLE_SIZE).getlength(name)
    if title > TITLE_WIDTH:
        errors.append(f"ability {aid}: its name {name!r} is {title:g} points wide in the skills panel's title "
                      f"({TITLE_WIDTH} fit)")
    if aid in SOLVE_ABILITIES:
        for what, text, kind_of_face in (("name", name, "bold"), ("description", description, "sans")):
            width = font(kind_of_face, OBJECTIVE_SIZE).getlength(text)
            if width > OBJECTIVE_WIDTH:
                errors.append(f"ability {aid}: its {what} {text!r} is {width:g} points wide on the tab bar's "
                              f"objective line ({OBJECTIVE_WIDTH} fit)")
        return errors
    width = font("bold", ROW_NAME_SIZE).getlength(name)
    if width > ROW_WIDTH:
        errors.append(f"ability {aid}: its name {name!r} is {width:g} points wide in a tab bar row "
                      f"({ROW_WIDTH} fit)")
    face = font("sans", ROW_TEXT_SIZE)
    lines = wrap(description, face, ROW_WIDTH)
    room = 1 if kind == abilities.TOOL else 2
    if len(lines) > room or (len(lines) == 2 and face.getlength(lines[1]) > ROW_SECOND_LINE):
        errors.append(f"ability {aid}: its description {description!r} overruns a tab bar row "
                      f"({'one line' if room == 1 else f'two lines, the second {ROW_SECOND_LINE} points'} fit)")
    return errors


def check(context, outputs):
    errors = []
    strings = context.strings
    for row in context.sheets["tutorial"].rows:
        step, key, tap, scales, counters = row[0], row[1], row[3], row[5], row[6]
        if step in WRAPPING_TEST_NOTES or key not in strings:
            continue
        errors += note_errors(step, strings.text(key), tap == 1,
                              [float(s) for s in scales.split(";")] if scales else [], bool(counters))
    for row in context.sheets["abilities"].rows:
        aid, kind, name_key, description_key = row[0], row[1], row[7], row[8]
        if name_key in strings and description_key in strings:
            errors += ability_errors(aid, kind, strings.text(name_key), strings.text(description_key))
    return errors
