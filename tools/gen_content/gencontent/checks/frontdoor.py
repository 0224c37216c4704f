"""The main menu leans on its foreground animation: without "mainmenu.sam" its items would never come in, and
its section "01" must place exactly two instances of the plate (options, then start) for the items to ride."""
from ..files import menu_animations


def _section_plates(animation, label):
    """Object ids showing the plate at some frame of the section, in the order they are first placed."""
    plate = next((i for i, image in enumerate(animation.images) if image.name == menu_animations.PLATE), None)
    on_stage = {}
    placed = []
    inside = False
    for frame in animation.frames:
        if frame.label is not None:
            if inside:
                break
            inside = frame.label == label
        for object_id in frame.remove:
            on_stage.pop(object_id, None)
        for object_id, image in frame.add:
            on_stage[object_id] = image
        if not inside:
            continue
        for move in frame.move:
            if on_stage.get(move.id) == plate and plate is not None and move.id not in placed:
                placed.append(move.id)
    return placed


def check(context, outputs):
    errors = []
    path = menu_animations.FOLDER + "mainmenu.sam"
    if path not in outputs:
        errors.append(f"{path} is not generated: the main menu's items would never come in")
    placed = _section_plates(menu_animations.menu(), "01")
    if len(placed) != 2:
        errors.append(f"{path}: section \"01\" places {len(placed)} instances of {menu_animations.PLATE}, not 2")
    return errors
