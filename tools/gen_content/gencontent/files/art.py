"""Sprite sheets (a property list and a PNG each, under ipad/), the texture shown for a frame no sheet holds,
and the tutorial's pictures, which the tutorial names both as frames and as files."""
from PIL import Image

from writers.sheet import draw_frame, sheet_files

from .. import frames
from ..images import png_bytes


def error_texture():
    """64 px magenta and black checker of 8 px squares."""
    image = Image.new("RGBA", (64, 64), (0, 0, 0, 255))
    for y in range(0, 64, 8):
        for x in range(0, 64, 8):
            if (x // 8 + y // 8) % 2 == 0:
                image.paste((255, 0, 255, 255), (x, y, x + 8, y + 8))
    return png_bytes(image)


def files(context):
    out = {"ipad/error_texture.png": error_texture()}
    for sheet, sheet_frames in frames.registry(context).items():
        out.update(sheet_files(f"ipad/{sheet}", sheet_frames))
    for name in frames.file_pictures(context):
        out[f"ipad/{name}"] = png_bytes(draw_frame(frames.make_frame(name, "gfx_gui", {})))
    return out
