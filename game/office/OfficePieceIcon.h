// An office piece's picture as an icon: its frames are window-sized canvases with the piece drawn in a small part,
// so icons are fitted and centred by that drawn part, not by the whole frame.
#pragma once

namespace engine {
class CCNode;
}

// Scales the icon to fit a square of the side by what it draws (never enlarged) and anchors it at the middle of
// that drawn part. A node that is not a sprite, or a sprite without a trimmed frame, is fitted whole.
void fitOfficePieceIcon(engine::CCNode* icon, float side);
