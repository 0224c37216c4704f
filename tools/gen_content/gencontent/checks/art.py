"""Sprite sheets and particle lists: every frame the data or the code names lies in exactly one sheet, no name
sits in two sheets, frames lie inside their sheet's texture (at most 2048 px a side), and every particle list a
worksheet names exists with a texture beside it or embedded."""
import io
import plistlib
import posixpath

from PIL import Image

from .. import frames

MAX_SIDE = 2048


def _bytes(content):
    return content.encode("utf-8") if isinstance(content, str) else content


def _numbers(text):
    return [float(v) for v in text.replace("{", "").replace("}", "").split(",")]


def _sheet_errors(path, sheet, outputs):
    errors = []
    texture = posixpath.join(posixpath.dirname(path), sheet.get("metadata", {}).get("textureFileName", ""))
    if sheet.get("metadata", {}).get("format") != 2:
        errors.append(f"{path}: not a format 2 sheet")
    if texture not in outputs:
        return errors + [f"{path}: its texture {texture} is not generated"]
    with Image.open(io.BytesIO(_bytes(outputs[texture]))) as image:
        width, height = image.size
    if width > MAX_SIDE or height > MAX_SIDE:
        errors.append(f"{texture}: {width}x{height} is larger than {MAX_SIDE}x{MAX_SIDE}")
    for name, frame in sheet["frames"].items():
        x, y, w, h = _numbers(frame["frame"])
        if x < 0 or y < 0 or x + w > width or y + h > height:
            errors.append(f"{path}: frame {name} leaves its {width}x{height} texture")
        sx, sy, sw, sh = _numbers(frame["sourceColorRect"])
        source_w, source_h = _numbers(frame["sourceSize"])
        if sx < 0 or sy < 0 or sx + sw > source_w or sy + sh > source_h or (sw, sh) != (w, h):
            errors.append(f"{path}: frame {name} has a sourceColorRect outside its sourceSize")
    return errors


def check(context, outputs):
    errors = []
    holders = {}
    for path in sorted(outputs):
        if not path.endswith(".plist") or "/Particles/" in path:
            continue
        sheet = plistlib.loads(_bytes(outputs[path]))
        if "frames" not in sheet:
            continue
        errors.extend(_sheet_errors(path, sheet, outputs))
        for name in sheet["frames"]:
            holders.setdefault(name, []).append(path)
    for name, paths in sorted(holders.items()):
        if len(paths) > 1:
            errors.append(f"frame {name} lies in {len(paths)} sheets: {', '.join(paths)}")
    named = frames.data_named_frames(context, outputs)
    for name in frames.CODE_FRAMES:
        named.setdefault(name, "the code")
    for name, origin in sorted(named.items()):
        if name not in holders:
            errors.append(f"frame {name} (named by {origin}) lies in no sheet")

    for sheet in context.sheet_list:
        for row in sheet.rows:
            for cell in row:
                if isinstance(cell, str) and cell.startswith("Particles/") and cell.endswith(".plist"):
                    if "ipad/" + cell not in outputs:
                        errors.append(f"worksheet {sheet.name} names {cell}, which is not generated")
    for path in sorted(p for p in outputs if "/Particles/" in p and p.endswith(".plist")):
        values = plistlib.loads(_bytes(outputs[path]))
        texture = values.get("textureFileName", "")
        beside = posixpath.join(posixpath.dirname(path), texture)
        if not (texture and beside in outputs) and not values.get("textureImageData"):
            errors.append(f"{path}: neither its texture '{texture}' nor embedded image data")
        if not 20 <= values.get("maxParticles", 0) <= 40 or values.get("emitterType") != 0:
            errors.append(f"{path}: a demo list is in gravity mode with 20-40 particles")
    return errors
