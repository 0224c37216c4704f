"""The loading scene's two logos (files of the bundle, not sheet frames): the publisher's and the developer's,
each its name on a plate."""
from ..art import roles
from ..images import png_bytes

LOGOS = [
    "ipad/Loadings/main_interface_logotype_pellmarrow.png",
    "ipad/Loadings/main_interface_logotype_RV.png",
]


def files(context):
    return {path: png_bytes(roles.picture(path.rsplit("/", 1)[-1], 400, 160)) for path in LOGOS}
