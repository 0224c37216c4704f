// Control points of a smooth curve through given points, made of cubic Bezier segments; flying items follow such
// curves.
#pragma once
#include <vector>

#include "engine/core/CCGeometry.h"

// For n points, segment i runs from points[i] with controls first[i] and second[i] to points[i + 1]; both lists
// get n - 1 entries (none for fewer than two points).
void computeSmoothPathControlPoints(const engine::CCPoint2D* points, int count, std::vector<engine::CCPoint2D>& first,
                                    std::vector<engine::CCPoint2D>& second);
