"""The loading scene's two logos (files of the bundle, not sheet frames): the publisher's and the developer's,
each its name on a plate; and the main menu's two cross-promotion buttons as files beside their frames."""
from ..art import roles
from ..frames import CROSSPROMO_SIZE
from ..images import png_bytes

LOGOS = [
    "ipad/Loadings/main_interface_logotype_pellmarrow.png",
    "ipad/Loadings/main_interface_logotype_RV.png",
]
CROSSPROMO = ["ipad/main_menu_crosspromo_tl1.png", "ipad/main_menu_crosspromo_tl2.png"]


def files(context):
    out = {path: png_bytes(roles.picture(path.rsplit("/", 1)[-1], 400, 160)) for path in LOGOS}
    for path in CROSSPROMO:
        out[path] = png_bytes(roles.picture(path.rsplit("/", 1)[-1], *CROSSPROMO_SIZE, sheet="gfx_animations_menu"))
    return out
