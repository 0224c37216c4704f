"""The art can be read by eye: any two piece kinds differ in hue and glyph and still look apart at half size;
every suspect layout has a layer for each feature value of its description, and the layers of different values
of a feature look different; the main menu's text keeps its contrast over the backdrop around the items."""
import io
import itertools
import re

from PIL import Image, ImageChops, ImageStat

from .. import frames
from ..art import pieces, roles
from ..art.draw import contrast, hex_rgb
from ..files import layouts, menu_animations

MIN_HUE_DISTANCE = 15     # CIE76 distance between the tiles of two kinds
MIN_HALF_SIZE_DIFFERENCE = 12  # mean difference per channel (0-255) of two pieces at 45 px
MIN_LAYER_CHANGE = 0.03   # share of the pixels that differ plainly between two values of one feature's layer
MIN_CONTRAST = 4.5
MENU_TEXT = menu_animations.MENU_TEXT_COLOUR
# Around each menu item: the item's box (its centre from the plates' targets, at most 260 x 56) and 10 px more.
MENU_ITEM_BOX = (280, 76)


def _piece_errors(context):
    errors = []
    sheet = context.sheets["puzzle_def"]
    kind_column, image_column = sheet.header.index("kind"), sheet.header.index("imageName")
    kinds = {}
    for row in sheet.rows:
        parsed = pieces.parse(row[image_column])
        if parsed is None:
            errors.append(f"piece kind {row[kind_column]}: its picture {row[image_column]} has no art")
            continue
        kinds[row[kind_column]] = parsed[0]
    half = {kind: pieces.piece_picture(number, 90).resize((45, 45), Image.LANCZOS)
            for kind, number in kinds.items()}
    for (a, na), (b, nb) in itertools.combinations(sorted(kinds.items()), 2):
        glyph_a, hue_a, _ = pieces.PIECES[na]
        glyph_b, hue_b, _ = pieces.PIECES[nb]
        if glyph_a == glyph_b:
            errors.append(f"piece kinds {a} and {b} share the glyph {glyph_a}")
        distance = pieces.colour_distance(hex_rgb(hue_a), hex_rgb(hue_b))
        if distance < MIN_HUE_DISTANCE:
            errors.append(f"piece kinds {a} and {b}: hues only {distance:.1f} apart")
        difference = _mean_difference(half[a], half[b])
        if difference < MIN_HALF_SIZE_DIFFERENCE:
            errors.append(f"piece kinds {a} and {b} look alike at half size ({difference:.1f})")
    return errors


def _mean_difference(a, b):
    return sum(ImageStat.Stat(ImageChops.difference(a, b)).mean) / 4


def _changed_share(a, b):
    """The share of pixels where two pictures differ by more than 48 in some channel (alpha included)."""
    difference = ImageChops.difference(a, b)
    plain = [band.point(lambda v: 255 if v > 48 else 0) for band in difference.split()]
    changed = plain[0]
    for band in plain[1:]:
        changed = ImageChops.lighter(changed, band)
    return changed.histogram()[255] / (a.width * a.height)


# Feature group -> the layer that shows its value (hair shows length, type and colour in one picture).
FEATURE_LAYERS = {0: "suspect_head_{0}", 1: "suspect_body_{1}", 2: "suspect_height_{2}", 3: "suspect_nose_{3}",
                  4: "suspect_mouth_{4}", 5: "suspect_hair_{5}_{6}_{7}", 6: "suspect_hair_{5}_{6}_{7}",
                  7: "suspect_hair_{5}_{6}_{7}", 8: "suspect_hat_{8}", 9: "suspect_faceup_{9}",
                  10: "suspect_facedown_{10}", 11: "suspect_facemiddle_{11}"}


def _layout_errors(outputs):
    errors = []
    for path, content in sorted(outputs.items()):
        if not (path.startswith("ipad/suspects_definitions/npc_") and path.endswith(".xml")):
            continue
        text = content if isinstance(content, str) else content.decode("utf-8")
        description = re.search(r'description="([^"]*)"', text)
        if not description:
            continue
        values = [int(v) for v in description.group(1).split(",")]
        images = set(re.findall(r'image="([^"]+)"', text))
        for group, pattern in FEATURE_LAYERS.items():
            if values[group] > 0 and pattern.format(*values) + ".png" not in images:
                errors.append(f"{path}: no layer shows feature {group} = {values[group]}")
    return errors


def _size(prefix):
    return next(size for p, size in frames.LAYER_SIZES if prefix.startswith(p))


def _value_picture_errors():
    """Layers of different values of one feature must look different (all values, used or not)."""
    errors = []
    groups = {"suspect_head": 3, "suspect_body": 2, "suspect_height": 3, "suspect_nose": 3, "suspect_mouth": 3,
              "suspect_hat": 2, "suspect_faceup": 4, "suspect_facedown": 4, "suspect_facemiddle": 3}
    top = layouts.FEATURE_MAX
    pictures = {prefix: [roles.picture(f"{prefix}_{v}.png", *_size(prefix)) for v in range(1, count + 1)]
                for prefix, count in groups.items()}
    # Hair: each of length, type and colour changed alone from a middle choice.
    base = (2, 1, 5)
    for index, count in ((0, top[5]), (1, top[6]), (2, top[7])):
        variants = []
        for v in range(1, count + 1):
            choice = list(base)
            choice[index] = v
            variants.append(roles.picture("suspect_hair_{}_{}_{}.png".format(*choice), *_size("suspect_hair")))
        pictures[f"suspect_hair (part {index})"] = variants
    for prefix, images in pictures.items():
        for (i, a), (j, b) in itertools.combinations(enumerate(images, 1), 2):
            if _changed_share(a, b) < MIN_LAYER_CHANGE:
                errors.append(f"{prefix}: values {i} and {j} look alike")
    return errors


def _menu_errors(outputs):
    path = menu_animations.FOLDER + "sam_mainmenu_bg_1.png"
    if path not in outputs:
        return [f"{path} is not generated"]
    backdrop = Image.open(io.BytesIO(outputs[path])).convert("RGB")
    errors = []
    w, h = MENU_ITEM_BOX
    for object_id, (x, y) in sorted(menu_animations.PLATE_TARGETS.items()):
        # The plates' targets are the items' centres, y up from the bottom of the 768-row picture.
        row = menu_animations.HEIGHT - y
        box = (x - w // 2, row - h // 2, x + w // 2, row + h // 2)
        colours = backdrop.crop(box).getcolors(w * h)
        worst = min(contrast(colour, MENU_TEXT) for _, colour in colours)
        if worst < MIN_CONTRAST:
            errors.append(f"{path}: the menu text reaches only {worst:.2f}:1 around item {object_id} {box}")
    return errors


def check(context, outputs):
    return _piece_errors(context) + _layout_errors(outputs) + _value_picture_errors() + _menu_errors(outputs)
