"""The city map "Maps/city_demo.tmx" with its two tilesets (map cells and icons) under ipad/Maps/."""
from PIL import Image

from writers.tmx import Layer, Tileset, tmx_map

from .. import citymap as cm
from ..art import icons, scenes
from ..images import png_bytes

FOLDER = "ipad/Maps/"
ICON_GLYPHS = ["pin", "house", "tree", "truck", "book", "phone", "camera", "key", "coin", "stall", "eye", "flag"]


def _iso_cell(kind):
    """An isometric cell whose diamond fills the whole 128 x 96 cell, as the map's tile size asks."""
    tile = scenes.iso_tile(cm.TILE_W, cm.TILE_W * 3 // 4, kind)
    stretched = tile.resize((cm.TILE_W, cm.TILE_H * 3 // 2), Image.LANCZOS)
    return stretched.crop((0, cm.TILE_H // 2, cm.TILE_W, cm.TILE_H * 3 // 2))


def _map_cells():
    columns, rows = cm.MAP_CELLS
    sheet = Image.new("RGBA", (columns * cm.TILE_W, rows * cm.TILE_H), (0, 0, 0, 0))
    cells = {cm.STREET, cm.FOG, cm.COST, *cm.BUILDINGS, *cm.TERRAIN_CELLS.values()}
    for cell in sorted(cells):
        if cell == cm.COST:
            continue  # the cost layer is hidden; its cell only carries the property
        kind = cm.cell_kind(cell)
        sheet.alpha_composite(_iso_cell(kind), ((cell % columns) * cm.TILE_W, (cell // columns) * cm.TILE_H))
    return sheet


def _icon_cells():
    columns, rows = cm.ICON_CELLS
    sheet = Image.new("RGBA", (columns * cm.TILE_W, rows * cm.TILE_H), (0, 0, 0, 0))
    side = 56
    for k in range(1, columns * rows):
        picture = icons.icon(side, side, "city", ICON_GLYPHS[k % len(ICON_GLYPHS)], str(k))
        x = (k % columns) * cm.TILE_W + (cm.TILE_W - side) // 2
        y = (k // columns) * cm.TILE_H + 8
        sheet.alpha_composite(picture, (x, y))
    return sheet


def tmx():
    w, h = cm.WIDTH, cm.HEIGHT
    map_props = {cell: {"Terrain": str(t)} for t, cell in cm.TERRAIN_CELLS.items()}
    map_props[cm.COST] = {"Cost": "1"}
    icon_props = {k: {"Icon": str(k)} for k in range(1, cm.ICON_CELLS[0] * cm.ICON_CELLS[1])}
    tilesets = [
        Tileset("gfx_prototype_map", 1, "gfx_prototype_map.png", 1024, 1536, cm.TILE_W, cm.TILE_H, map_props),
        Tileset("gfx_prototype_map_icons", cm.ICONS_FIRST_GID, "gfx_prototype_map_icons.png", 1024, 288,
                cm.TILE_W, cm.TILE_H, icon_props),
    ]

    def grid(gid_at):
        return [[gid_at(x, y) for x in range(w)] for y in range(h)]

    layers = [
        Layer("Street", grid(lambda x, y: cm.STREET + 1)),
        Layer("Buildings", grid(lambda x, y: cm.building_cell(x, y) + 1)),
        Layer("Icons", grid(lambda x, y: cm.ICONS_FIRST_GID + cm.ICONS[(x, y)] if (x, y) in cm.ICONS else 0)),
        Layer("Fog", grid(lambda x, y: 0 if (x, y) in cm.CLEAR else cm.FOG + 1)),
        Layer("Cost", grid(lambda x, y: cm.COST + 1)),
    ]
    return tmx_map("isometric", w, h, cm.TILE_W, cm.TILE_H, tilesets, layers)


def files(context):
    return {
        FOLDER + "city_demo.tmx": tmx(),
        FOLDER + "gfx_prototype_map.png": png_bytes(_map_cells()),
        FOLDER + "gfx_prototype_map_icons.png": png_bytes(_icon_cells()),
    }
