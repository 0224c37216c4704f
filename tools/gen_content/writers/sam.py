#!/usr/bin/python3
"""Writes `.sam` frame animations for the demo content.

A `.sam` file is little-endian: the magic "MAS.", version 1, the frame rate (one byte), the exported
rectangle in 1/20 pixel, the images (name, size, matrix, offset), then every frame's records: objects
leaving the stage, objects added with an image, moves (position, optional matrix or rotation, optional
colour) and an optional label that opens a section. Positions here are in pixels (y down, from the
rectangle's top left), matrices as plain numbers and rotations in radians; the writer converts them to the
file's units and refuses values the format cannot hold, so the content never leans on a reader's repairs.

    from writers.sam import Animation, Image, Frame, Move, sam_bytes, looping_sections

Run as a script with `--sample FILE` to write the sample the engine's tests read back.
"""
import math
import struct
import sys
from dataclasses import dataclass, field
from typing import List, Optional, Sequence, Tuple

MAGIC = b"MAS."
VERSION = 1
TWIPS = 20
IMAGE_MATRIX_UNIT = 65536 * 20
MOVE_MATRIX_UNIT = 65536

ADD_ID_LIMIT = 1 << 11   # additions carry 11 id bits
MOVE_ID_LIMIT = 1 << 10  # moves carry 10 id bits


@dataclass
class Image:
    """An image beside the .sam file; a name without "." is looked up with ".png" appended."""
    name: str
    width: int
    height: int
    matrix: Tuple[float, float, float, float] = (1.0, 0.0, 0.0, 1.0)  # a, b, c, d as the file stores them
    offset: Tuple[float, float] = (0.0, 0.0)                         # pixels


@dataclass
class Move:
    """Places object `id` at (x, y) pixels; `matrix` (a, b, c, d) wins over `rotation` (radians)."""
    id: int
    x: float = 0.0
    y: float = 0.0
    matrix: Optional[Tuple[float, float, float, float]] = None
    rotation: Optional[float] = None
    colour: Optional[Tuple[int, int, int, int]] = None  # red, green, blue, alpha (0-255)
    long_position: bool = False                         # set automatically when int16 does not hold it


@dataclass
class Frame:
    remove: List[int] = field(default_factory=list)
    add: List[Tuple[int, int]] = field(default_factory=list)  # (object id, image index)
    move: List[Move] = field(default_factory=list)
    label: Optional[str] = None


@dataclass
class Animation:
    frame_rate: int
    width: int
    height: int
    images: List[Image] = field(default_factory=list)
    frames: List[Frame] = field(default_factory=list)
    x: int = 0
    y: int = 0


def _check(condition, message):
    if not condition:
        raise ValueError(message)


def _string(text):
    data = text.encode("utf-8")
    _check(len(data) <= 0xFFFF, f"string too long for a .sam file: {text[:40]}...")
    return struct.pack("<H", len(data)) + data


def _int16(value, what):
    _check(-32768 <= value <= 32767, f"{what} {value} does not fit in 16 bits")
    return struct.pack("<h", value)


def _int32(value, what):
    _check(-(1 << 31) <= value < (1 << 31), f"{what} {value} does not fit in 32 bits")
    return struct.pack("<i", value)


def _count(items, what):
    _check(len(items) <= 255, f"{what}: {len(items)} records in one frame, at most 255")
    return struct.pack("<B", len(items))


def _move_bytes(move):
    _check(0 <= move.id < MOVE_ID_LIMIT, f"move of object {move.id}: moves reach ids below {MOVE_ID_LIMIT}")
    x, y = round(move.x * TWIPS), round(move.y * TWIPS)
    long_position = move.long_position or not (-32768 <= x <= 32767 and -32768 <= y <= 32767)
    flags = (move.id >> 8) & 0x03
    if long_position:
        flags |= 0x08
    if move.matrix is not None:
        flags |= 0x10
    elif move.rotation is not None:
        flags |= 0x40
    if move.colour is not None:
        flags |= 0x20
    out = struct.pack("<BB", move.id & 0xFF, flags)
    if move.matrix is not None:
        for value in move.matrix:
            out += _int32(round(value * MOVE_MATRIX_UNIT), "move matrix element")
    elif move.rotation is not None:
        out += _int16(round(move.rotation * 1000), "rotation in 1/1000 radian")
    if long_position:
        out += _int32(x, "x") + _int32(y, "y")
    else:
        out += struct.pack("<hh", x, y)
    if move.colour is not None:
        _check(len(move.colour) == 4 and all(0 <= c <= 255 for c in move.colour), f"colour {move.colour}")
        out += bytes(move.colour)
    return out


def sam_bytes(animation):
    """The bytes of one .sam file."""
    _check(0 <= animation.frame_rate <= 255, f"frame rate {animation.frame_rate} does not fit in a byte")
    _check(len(animation.images) <= 256, "a frame's image index is one byte: at most 256 images")
    _check(1 <= len(animation.frames) <= 32767, f"{len(animation.frames)} frames; 1 to 32767 allowed")
    out = MAGIC + struct.pack("<i", VERSION) + struct.pack("<B", animation.frame_rate)
    for value, what in ((animation.x, "x"), (animation.y, "y"), (animation.width, "width"),
                        (animation.height, "height")):
        out += _int32(round(value * TWIPS), f"rectangle {what}")
    out += _int16(len(animation.images), "image count")
    for image in animation.images:
        a, b, c, d = image.matrix
        out += _string(image.name)
        out += _int16(image.width, "image width") + _int16(image.height, "image height")
        for value in (a, b, c, d):
            out += _int32(round(value * IMAGE_MATRIX_UNIT), "image matrix element")
        out += _int16(round(image.offset[0] * TWIPS), "image x") + _int16(round(image.offset[1] * TWIPS), "image y")
    out += _int16(len(animation.frames), "frame count")

    on_stage = set()
    labels = set()
    for number, frame in enumerate(animation.frames):
        flags = (1 if frame.remove else 0) | (2 if frame.add else 0) | (4 if frame.move else 0)
        flags |= 8 if frame.label is not None else 0
        out += struct.pack("<B", flags)
        if frame.remove:
            out += _count(frame.remove, f"frame {number} removals")
            for object_id in frame.remove:
                out += _int16(object_id, "removed object id")
                on_stage.discard(object_id)
        if frame.add:
            out += _count(frame.add, f"frame {number} additions")
            for object_id, image_index in frame.add:
                _check(0 <= object_id < ADD_ID_LIMIT, f"frame {number}: object id {object_id} needs more than 11 bits")
                _check(0 <= image_index < len(animation.images),
                       f"frame {number}: object {object_id} names image {image_index} of {len(animation.images)}")
                out += struct.pack("<BBB", object_id & 0xFF, (object_id >> 8) & 0x07, image_index)
                on_stage.add(object_id)
        if frame.move:
            out += _count(frame.move, f"frame {number} moves")
            for move in frame.move:
                _check(move.id in on_stage, f"frame {number}: move of object {move.id}, which is not on stage")
                out += _move_bytes(move)
        if frame.label is not None:
            _check(frame.label != "" and frame.label not in labels,
                   f"frame {number}: label {frame.label!r} is empty or used twice")
            labels.add(frame.label)
            out += _string(frame.label)
    return out


def looping_sections(width, height, images: Sequence[Image], labels: Sequence[str], frames_per_section=6,
                     frame_rate=12, bob=4.0):
    """A placeholder animation: every image is one object centred in the rectangle; each section moves the
    objects up and back by `bob` pixels (section k also shifts sideways by k pixels, so sections differ)."""
    _check(labels, "at least one section")
    animation = Animation(frame_rate=frame_rate, width=width, height=height, images=list(images))
    ids = list(range(1, len(images) + 1))
    for section, label in enumerate(labels):
        for step in range(frames_per_section):
            frame = Frame(label=label if step == 0 else None)
            if section == 0 and step == 0:
                frame.add = [(object_id, index) for index, object_id in enumerate(ids)]
            lift = bob * math.sin(math.pi * step / max(1, frames_per_section - 1))
            for index, object_id in enumerate(ids):
                image = images[index]
                frame.move.append(Move(object_id, x=(width - image.width) / 2 + section,
                                       y=(height - image.height) / 2 - lift))
            animation.frames.append(frame)
    return animation


def sample():
    """The sample the engine's tests read back: every record kind the writer produces."""
    animation = Animation(frame_rate=12, width=51.2, height=40, images=[
        Image("sam_sample_1.png", 16, 8, offset=(1.5, -2)),
        Image("sam_sample_2", 4, 4, matrix=(2.0, 0.0, 0.0, 0.5)),
    ])
    animation.frames = [
        Frame(add=[(1, 0), (1500, 1)], move=[Move(1, x=1, y=-2)], label="idle"),
        Frame(move=[Move(1, x=3000, y=2, matrix=(2.0, 0.0, 0.0, 1.0), colour=(10, 20, 30, 40))]),
        Frame(move=[Move(1, rotation=1.571)], label="turn"),
        Frame(remove=[1500]),
    ]
    return animation


def main(argv):
    if len(argv) == 3 and argv[1] == "--sample":
        with open(argv[2], "wb") as out:
            out.write(sam_bytes(sample()))
        return 0
    sys.stderr.write(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
