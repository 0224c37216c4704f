"""The demo city map ("Maps/city_demo.tmx"): which terrain, icon and fog stand on each block, the tileset cells
that draw them, and the hint test the game runs over it, so that the generator can check each hint list."""

WIDTH = HEIGHT = 8
TILE_W, TILE_H = 128, 96
MAP_CELLS = (1024 // TILE_W, 1536 // TILE_H)     # 8 x 16 cells in "gfx_prototype_map.png"
ICON_CELLS = (1024 // TILE_W, 288 // TILE_H)     # 8 x 3 cells in "gfx_prototype_map_icons.png"
ICONS_FIRST_GID = MAP_CELLS[0] * MAP_CELLS[1] + 1

# Cells of the map tileset: id -> (drawing, properties).
STREET, FOG, COST, PHOTO = 0, 12, 13, 126
BUILDINGS = (1, 2, 3, 4)
TERRAIN_CELLS = {501: 9, 502: 10, 503: 11, 504: PHOTO}

# (x, y) -> terrain id: a river running down the map, four parks, three markets and the photo block.
TERRAIN = {
    (2, 0): 502, (2, 1): 502, (3, 2): 502, (3, 3): 502, (3, 4): 502, (3, 5): 502, (3, 6): 502, (4, 7): 502,
    (5, 2): 501, (7, 4): 501, (2, 2): 501, (7, 6): 501,
    (1, 5): 503, (4, 4): 503, (4, 1): 503,
    (1, 0): 504,
}
# (x, y) -> icon id; the icon that the hints name, plus a few that no hint does.
ICONS = {(2, 3): 19, (0, 6): 3, (4, 0): 7, (6, 6): 12, (6, 1): 1, (0, 3): 5, (5, 5): 9, (7, 0): 21}
CLEAR = {(2, 3), (6, 3)}


def cell_kind(cell):
    if cell == STREET:
        return "street"
    if cell == FOG:
        return "fog"
    for terrain, terrain_cell in TERRAIN_CELLS.items():
        if cell == terrain_cell:
            return {501: "park", 502: "river", 503: "market", 504: "photo"}[terrain]
    return "building" if cell in BUILDINGS or cell == COST else "terrain"


def building_cell(x, y):
    terrain = TERRAIN.get((x, y))
    if terrain:
        return TERRAIN_CELLS[terrain]
    return BUILDINGS[(x * 3 + y) % len(BUILDINGS)]


def features():
    """Feature id -> tiles, in the game's scan order: terrains (x outer, y inner), then icons."""
    table = {}
    for x in range(WIDTH):
        for y in range(HEIGHT):
            if (x, y) in TERRAIN:
                table.setdefault(TERRAIN[(x, y)], []).append((x, y))
    for x in range(WIDTH):
        for y in range(HEIGHT):
            if (x, y) in ICONS:
                table.setdefault(ICONS[(x, y)], []).append((x, y))
    return table


def satisfies(block, hint_feature, condition, distance, table):
    """The condition test without the discovery rule."""
    tiles = table.get(hint_feature)
    if not tiles:
        return False
    on_feature = TERRAIN.get(block) == hint_feature
    if condition in (0, 1, 3, 5, 6) and distance >= 1 and on_feature:
        return False
    ds = [max(abs(tx - block[0]), abs(ty - block[1])) for tx, ty in tiles]
    if condition == 0:
        return distance in ds
    if condition == 1:
        return all(d > distance for d in ds)
    if condition == 2:
        return any(d < distance for d in ds)
    if condition == 3:
        return all(d >= distance for d in ds)
    if condition == 4:
        return any(d <= distance for d in ds)
    if condition == 5:
        return all(d >= distance for d in ds) and distance in ds
    if condition == 6:
        return any(d != distance for d in ds)
    return False


def targets(hints):
    """Blocks that satisfy every kind-1 hint; hints are (feature, kind, condition, distance, ...)."""
    table = features()
    return [(x, y) for x in range(WIDTH) for y in range(HEIGHT)
            if all(satisfies((x, y), h[0], h[2], h[3], table) for h in hints if h[1] == 1)]
