"""Writes sprite sheets for the demo content: frames shelf-packed into one PNG with a property list of format 2
beside it.

A frame with a `painter` is drawn by it. Without one, it is a filled rectangle in its family colour with a 2-px
darker border and its basename written in DejaVu Sans, at 24 px or more wherever that fits (smaller only when
24 px cannot fit at all). A frame with `hole` set keeps a transparent window inside a 4-px rim, for art drawn
over another picture. A frame with
`source_size` is trimmed: its pixels stand for the box `source_rect` of a larger untrimmed picture.

    from writers.sheet import Frame, sheet_files, draw_frame
    sheet_files("ipad/gfx_gui", frames)  # {"ipad/gfx_gui.plist": str, "ipad/gfx_gui.png": bytes}
"""
import io
import os
import plistlib
from dataclasses import dataclass
from typing import Callable, Optional, Tuple

from PIL import Image, ImageDraw, ImageFont

FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
MAX_SIDE = 2048
PADDING = 2      # between packed frames: each side's edge repeated once, so filtering never bleeds a neighbour in
MIN_TEXT = 24    # the smallest text size used where it fits
MAX_TEXT = 40


@dataclass
class Frame:
    name: str
    width: int
    height: int
    colour: Tuple[int, int, int]
    hole: bool = False
    source_size: Optional[Tuple[int, int]] = None  # untrimmed picture size; None: the frame is untrimmed
    source_pos: Tuple[int, int] = (0, 0)           # top left of the frame's box in the untrimmed picture
    label: Optional[str] = None                    # text drawn; the basename when None
    painter: Optional[Callable] = None             # draws the picture (frame -> RGBA image); None: the labelled tile


def basename(name):
    base = name.rsplit("/", 1)[-1]
    return base[:-4] if base.lower().endswith(".png") else base


def hex_colour(text):
    text = text.lstrip("#")
    return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4))


def darker(colour, factor=0.6):
    return tuple(int(c * factor) for c in colour)


_fonts = {}


def font(size):
    if size not in _fonts:
        _fonts[size] = ImageFont.truetype(FONT, size)
    return _fonts[size]


def _text_size(draw, text, size):
    left, top, right, bottom = draw.multiline_textbbox((0, 0), text, font=font(size), spacing=2)
    return right - left, bottom - top


def _layouts(text):
    """The text on one line, then split at "_" into two and three lines."""
    yield text
    parts = text.split("_")
    for lines in (2, 3):
        if len(parts) >= lines:
            per = -(-len(parts) // lines)
            yield "\n".join("_".join(parts[i:i + per]) for i in range(0, len(parts), per))


def fit_text(draw, text, width, height):
    """(text with line breaks, size): the largest size from MAX_TEXT down to MIN_TEXT that fits, on one to three
    lines; below MIN_TEXT only when nothing fits at MIN_TEXT; None when even 8 px does not fit."""
    sizes = list(range(min(MAX_TEXT, max(height - 8, 8)), MIN_TEXT - 1, -2)) + list(range(MIN_TEXT - 2, 7, -2))
    for size in sizes:
        for candidate in _layouts(text):
            w, h = _text_size(draw, candidate, size)
            if w <= width and h <= height:
                return candidate, size
    return None


def draw_frame(frame):
    """The frame's picture (RGBA, frame.width x frame.height): its painter's, or the labelled tile."""
    if frame.painter is not None:
        image = frame.painter(frame)
        if image.size != (frame.width, frame.height) or image.mode != "RGBA":
            raise ValueError(f"{frame.name}: its painter drew {image.mode} {image.size[0]}x{image.size[1]}, "
                             f"not RGBA {frame.width}x{frame.height}")
        if frame.hole and frame.width > 8 and frame.height > 8:
            ImageDraw.Draw(image).rectangle((4, 4, frame.width - 5, frame.height - 5), fill=(0, 0, 0, 0))
        return image
    image = Image.new("RGBA", (frame.width, frame.height), frame.colour + (255,))
    draw = ImageDraw.Draw(image)
    border = darker(frame.colour) + (255,)
    draw.rectangle((0, 0, frame.width - 1, frame.height - 1), outline=border, width=2)
    if frame.hole and frame.width > 8 and frame.height > 8:
        draw.rectangle((4, 4, frame.width - 5, frame.height - 5), fill=(0, 0, 0, 0))
    text = frame.label if frame.label is not None else basename(frame.name)
    margin = 6
    fitted = fit_text(draw, text, frame.width - 2 * margin, frame.height - 2 * margin) if text else None
    if fitted:
        lines, size = fitted
        draw.multiline_text((frame.width / 2, frame.height / 2), lines, font=font(size), fill=(255, 255, 255, 255),
                            anchor="mm", align="center", spacing=2)
    return image


def pack(frames, max_side=MAX_SIDE):
    """Shelf packing, tallest first: ({name: (x, y)}, (width, height)) for the narrowest power-of-two width
    whose height stays within it (or within max_side); ValueError when nothing fits."""
    order = sorted(frames, key=lambda f: (-f.height, -f.width, f.name))
    widest = max(f.width for f in frames) + PADDING
    width = 64
    while width < widest:
        width *= 2
    while width <= max_side:
        places, x, y, shelf = {}, 0, 0, 0
        for f in order:
            if x + f.width + PADDING > width:
                x, y, shelf = 0, y + shelf, 0
            places[f.name] = (x, y)
            x += f.width + PADDING
            shelf = max(shelf, f.height + PADDING)
        height = y + shelf
        if height <= width or (width == max_side and height <= max_side):
            return places, (width, height)
        width *= 2
    raise ValueError(f"{len(frames)} frames do not fit in a {max_side}x{max_side} sheet")


def _pair(a, b):
    return "{%s,%s}" % (_number(a), _number(b))


def _number(value):
    return str(int(value)) if float(value).is_integer() else repr(float(value))


def frame_dictionary(frame, x, y):
    w, h = frame.width, frame.height
    if frame.source_size is None:
        source_w, source_h, left, top = w, h, 0, 0
    else:
        (source_w, source_h), (left, top) = frame.source_size, frame.source_pos
        if left < 0 or top < 0 or left + w > source_w or top + h > source_h:
            raise ValueError(f"{frame.name}: its box leaves the untrimmed {source_w}x{source_h} picture")
    # The offset runs from the untrimmed centre to the box's centre, y up.
    offset_x = left + w / 2 - source_w / 2
    offset_y = source_h / 2 - (top + h / 2)
    return {
        "frame": "{%s,%s}" % (_pair(x, y), _pair(w, h)),
        "offset": _pair(offset_x, offset_y),
        "rotated": False,
        "sourceColorRect": "{%s,%s}" % (_pair(left, top), _pair(w, h)),
        "sourceSize": _pair(source_w, source_h),
    }


def png_bytes(image):
    buffer = io.BytesIO()
    image.save(buffer, format="PNG", optimize=False, compress_level=9)
    return buffer.getvalue()


def _extrude(texture, picture, x, y):
    """Repeats the frame's edge pixels one pixel into the padding around it, so that filtering at the frame's
    border samples the frame's own colour wherever the frame lands in the sheet (tiled pieces join without
    seams, and a repacked sheet draws them the same)."""
    w, h = picture.size
    if x + w < texture.width:
        texture.paste(picture.crop((w - 1, 0, w, h)), (x + w, y))
    if x > 0:
        texture.paste(picture.crop((0, 0, 1, h)), (x - 1, y))
    if y + h < texture.height:
        texture.paste(picture.crop((0, h - 1, w, h)), (x, y + h))
    if y > 0:
        texture.paste(picture.crop((0, 0, w, 1)), (x, y - 1))
    corners = (((w - 1, h - 1), (x + w, y + h)), ((0, 0), (x - 1, y - 1)), ((w - 1, 0), (x + w, y - 1)),
               ((0, h - 1), (x - 1, y + h)))
    for (sx, sy), (tx, ty) in corners:
        if 0 <= tx < texture.width and 0 <= ty < texture.height:
            texture.putpixel((tx, ty), picture.getpixel((sx, sy)))


def sheet_files(path, frames, max_side=MAX_SIDE):
    """{path + ".plist": XML text, path + ".png": PNG bytes} for the frames (names unique, at least one)."""
    if not frames:
        raise ValueError(f"{path}: a sheet needs at least one frame")
    names = [f.name for f in frames]
    if len(set(names)) != len(names):
        raise ValueError(f"{path}: a frame name appears twice")
    places, (width, height) = pack(frames, max_side)
    texture = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    entries = {}
    for frame in sorted(frames, key=lambda f: f.name):
        x, y = places[frame.name]
        picture = draw_frame(frame)
        texture.paste(picture, (x, y))
        _extrude(texture, picture, x, y)
        entries[frame.name] = frame_dictionary(frame, x, y)
    texture_name = os.path.basename(path) + ".png"
    plist = {"frames": entries, "metadata": {"format": 2, "textureFileName": texture_name}}
    text = plistlib.dumps(plist, fmt=plistlib.FMT_XML, sort_keys=True).decode("utf-8")
    return {path + ".plist": text, path + ".png": png_bytes(texture)}
