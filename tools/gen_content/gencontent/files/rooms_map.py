"""The room-search layout "Maps/rooms_demo.tmx" with its tileset under ipad/Maps/: ten rooms of types 1-10 on a
12 x 9 grid of 64-px tiles, linked by every passage kind the search knows."""
from PIL import Image

from writers.tmx import Layer, MapObject, ObjectGroup, Tileset, tmx_map

from ..art import gui, scenes
from ..images import png_bytes

FOLDER = "ipad/Maps/"
TILE = 64
WIDTH, HEIGHT = 12, 9
COLUMNS, ROWS = 6, 2          # tileset cells: 1-10 the floor of each room type, 11 the paper background
BACKGROUND_CELL = 11

# room id -> (x, y) of its top-left tile; every room is 3 x 3 tiles and room k has type k.
ROOMS = {5: (0, 0), 2: (3, 0), 1: (6, 0), 3: (9, 0), 7: (3, 3), 4: (6, 3), 6: (9, 3), 10: (0, 6), 9: (3, 6),
         8: (6, 6)}
ROOM_SIDE = 3
START = 1

# Links by property; room 2 names room 1 both as open and as locked (the open kind is read first and stays).
LINKS = {
    1: {"Neighbors": "2,3,4", "SecretNeighbors": "9"},
    2: {"Neighbors": "1", "LockedNeighbors": "1,5"},
    3: {"Neighbors": "1", "ByWindow": "6"},
    4: {"Neighbors": "1,7,8"},
    5: {"LockedNeighbors": "2"},
    6: {"ByWindow": "3"},
    7: {"Neighbors": "4,8", "Alarm": "30", "AlarmColor": "R"},
    8: {"Neighbors": "4,7,9"},
    9: {"Neighbors": "8,10", "SecretNeighbors": "1"},
    10: {"Neighbors": "9"},
}


# Case 5's tutorial plan: the walk goes from the start room to 8, 7, 6, back to 8 and on to 4, whose pieces hold
# the target item; rooms take the ids of their places in the plan's list. The plan's left column stays empty: the
# tab bar covers it.
TUTORIAL_ROOMS = {1: (3, 0), 2: (6, 0), 3: (9, 0), 8: (3, 3), 7: (6, 3), 6: (9, 3), 4: (3, 6), 5: (6, 6)}
TUTORIAL_LINKS = {
    1: {"Neighbors": "2,8"},
    2: {"Neighbors": "1,3"},
    3: {"Neighbors": "2"},
    4: {"Neighbors": "8,5"},
    5: {"Neighbors": "4"},
    6: {"Neighbors": "7,8"},
    7: {"Neighbors": "8,6"},
    8: {"Neighbors": "1,7,6,4"},
}


def room_at(x, y, rooms=None):
    for room, (rx, ry) in (rooms or ROOMS).items():
        if rx <= x < rx + ROOM_SIDE and ry <= y < ry + ROOM_SIDE:
            return room
    return None


def _tiles():
    sheet = Image.new("RGBA", (COLUMNS * TILE, ROWS * TILE), (0, 0, 0, 0))
    for room_type in range(1, 11):
        cell = room_type - 1
        sheet.alpha_composite(scenes.room_scene(TILE, TILE, room_type), ((cell % COLUMNS) * TILE, (cell // COLUMNS) * TILE))
    from types import SimpleNamespace
    paper = gui.paint_panel(SimpleNamespace(name="rooms_background.png", width=TILE, height=TILE))
    cell = BACKGROUND_CELL - 1
    sheet.alpha_composite(paper, ((cell % COLUMNS) * TILE, (cell // COLUMNS) * TILE))
    return sheet


def tmx(rooms=None, links=None):
    rooms, links = rooms or ROOMS, links or LINKS
    objects = []
    for room in sorted(rooms):
        x, y = rooms[room]
        properties = {"ID": str(room), "Type": str(room), **links[room]}
        objects.append(MapObject(f"Room {room}", x * TILE, y * TILE, ROOM_SIDE * TILE, ROOM_SIDE * TILE,
                                 "StartLocation" if room == START else "", properties))

    def grid(gid_at):
        return [[gid_at(x, y) for x in range(WIDTH)] for y in range(HEIGHT)]

    tilesets = [Tileset("rooms_tiles", 1, "rooms_tiles.png", COLUMNS * TILE, ROWS * TILE, TILE, TILE)]
    layers = [
        Layer("Floor", grid(lambda x, y: room_at(x, y, rooms) or 0)),
        Layer("Background", grid(lambda x, y: BACKGROUND_CELL)),
    ]
    return tmx_map("orthogonal", WIDTH, HEIGHT, TILE, TILE, tilesets, layers, [ObjectGroup("LogicalRooms", objects)])


def files(context):
    return {
        FOLDER + "rooms_demo.tmx": tmx(),
        FOLDER + "rooms_tutorial.tmx": tmx(TUTORIAL_ROOMS, TUTORIAL_LINKS),
        FOLDER + "rooms_tiles.png": png_bytes(_tiles()),
    }
