"""Writes TMX tile maps (the Tiled editor's XML): layers as base64 over zlib of little-endian 32-bit GIDs, tilesets
embedded with their image and the properties of single tiles, and object groups of rectangles with their
properties (pixel positions, y down from the map's top left, as Tiled stores them).

    from writers.tmx import Tileset, Layer, tmx_map
    tmx_map("isometric", 8, 8, 128, 96, [Tileset("cells", 1, "cells.png", 1024, 1536, 128, 96, {9: {"Terrain": "501"}})],
            [Layer("Street", [[1] * 8] * 8)])
"""
import base64
import struct
import zlib
from dataclasses import dataclass, field
from typing import Dict, List
from xml.sax.saxutils import quoteattr


@dataclass
class Tileset:
    name: str
    first_gid: int
    image: str                 # path beside the map
    image_width: int
    image_height: int
    tile_width: int
    tile_height: int
    properties: Dict[int, Dict[str, str]] = field(default_factory=dict)  # local tile id -> properties


@dataclass
class Layer:
    name: str
    rows: List[List[int]]      # rows[y][x], GID 0 = empty
    visible: bool = True


@dataclass
class MapObject:
    name: str
    x: int
    y: int
    width: int
    height: int
    type: str = ""
    properties: Dict[str, str] = field(default_factory=dict)


@dataclass
class ObjectGroup:
    name: str
    objects: List[MapObject]


def _properties(out, indent, properties):
    if not properties:
        return
    out.append(f"{indent}<properties>")
    for key, value in sorted(properties.items()):
        out.append(f"{indent} <property name={quoteattr(key)} value={quoteattr(value)}/>")
    out.append(f"{indent}</properties>")


def _data(rows):
    raw = b"".join(struct.pack("<I", gid) for row in rows for gid in row)
    return base64.b64encode(zlib.compress(raw, 9)).decode("ascii")


def tmx_map(orientation, width, height, tile_width, tile_height, tilesets, layers, object_groups=()):
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           f'<map version="1.0" orientation="{orientation}" width="{width}" height="{height}" '
           f'tilewidth="{tile_width}" tileheight="{tile_height}">']
    for ts in tilesets:
        out.append(f' <tileset firstgid="{ts.first_gid}" name={quoteattr(ts.name)} tilewidth="{ts.tile_width}" '
                   f'tileheight="{ts.tile_height}">')
        out.append(f'  <image source={quoteattr(ts.image)} width="{ts.image_width}" height="{ts.image_height}"/>')
        for tile_id in sorted(ts.properties):
            out.append(f'  <tile id="{tile_id}">')
            _properties(out, "   ", ts.properties[tile_id])
            out.append('  </tile>')
        out.append(' </tileset>')
    for layer in layers:
        assert len(layer.rows) == height and all(len(row) == width for row in layer.rows), layer.name
        visible = "" if layer.visible else ' visible="0"'
        out.append(f' <layer name={quoteattr(layer.name)} width="{width}" height="{height}"{visible}>')
        out.append(f'  <data encoding="base64" compression="zlib">{_data(layer.rows)}</data>')
        out.append(' </layer>')
    for group in object_groups:
        out.append(f' <objectgroup name={quoteattr(group.name)}>')
        for obj in group.objects:
            kind = f" type={quoteattr(obj.type)}" if obj.type else ""
            out.append(f'  <object name={quoteattr(obj.name)}{kind} x="{obj.x}" y="{obj.y}" width="{obj.width}" '
                       f'height="{obj.height}">')
            _properties(out, "   ", obj.properties)
            out.append('  </object>')
        out.append(' </objectgroup>')
    out.append('</map>')
    return "\n".join(out) + "\n"
