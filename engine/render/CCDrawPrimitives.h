// The two solid primitives the clipping node and debug drawing need: a filled rectangle and a
// filled polygon in one uniform colour, drawn with the current matrices. The program is taken on
// first use and given back by drawPrimitivesFree (the director's purge). Main thread only.
#pragma once
#include "engine/core/CCColor.h"
#include "engine/core/CCGeometry.h"

namespace engine {

// Corners origin, (destination.x, origin.y), destination, (origin.x, destination.y).
void fillRect(const CCPoint2D& origin, const CCPoint2D& destination, const CCColorRGBAF& colour);
// One triangle fan through the points; nothing for null points or a count of 0.
void fillPolygon(const CCPoint2D* points, unsigned count, const CCColorRGBAF& colour);
void drawPrimitivesFree();

} // namespace engine
