"""Layered layouts of the wardrobe items ("det_configurator" names them; read while the workbook loads):
one layer per item, a "none" item has no layer."""
from ..sheets import profile_world

FOLDER = "ipad/"


def layout_xml(name, none_item):
    lines = ['<items description="0,0,0,0,0,0,0,0,0,0,0,0">']
    if not none_item:
        lines.append(f'  <layer image="{name}.png">')
        lines.append('    <item x="0" y="0" rotation="0" depth="0" scaleX="1" scaleY="1" alpha="255" '
                     'anchorX="0.5" anchorY="0.5"/>')
        lines.append("  </layer>")
    lines.append("</items>")
    return "\n".join(lines) + "\n"


def files(context):
    out = {}
    for item, values in sorted(profile_world.WARDROBE_ITEMS.items()):
        name, none_item = values[0], values[7]
        out[FOLDER + profile_world.wardrobe_layout_path(name)] = layout_xml(name, none_item)
    return out
