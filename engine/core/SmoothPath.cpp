/*
 * Finds cubic Bezier controls that join the segments smoothly, treating x and y as two independent
 * systems. The first controls come from the tridiagonal solver, and the second ones are then
 * derived from them. For x values 0, 1, 2 the right sides are 2 and 5, which gives first controls
 * 1/3 and 4/3 and second controls 2/3 and 5/3.
 */
#include "engine/core/SmoothPath.h"

using engine::CCPoint2D;

namespace {

// Forward elimination and back substitution of the curve's tridiagonal system (1 off the diagonal).
std::vector<double> solveSmoothPathSystem(const std::vector<double>& rhs)
{
    // Needs at least one entry, as x[0] is written unconditionally; the caller passes two or more.
    const size_t n = rhs.size();
    std::vector<double> x(n), t(n);
    double b = 2.0;
    x[0] = rhs[0] / b;
    for (size_t i = 1; i < n; ++i) {
        t[i] = 1.0 / b;
        // The diagonal is 2, then 4, and 3.5 in the last row, which is halved like its right side
        // to keep the off-diagonal 1.
        b = (i < n - 1 ? 4.0 : 3.5) - t[i];
        x[i] = (rhs[i] - x[i - 1]) / b;
    }
    for (size_t i = 1; i < n; ++i)
        x[n - i - 1] -= t[n - i] * x[n - i];
    return x;
}

} // namespace

void computeSmoothPathControlPoints(const CCPoint2D* points, int count, std::vector<CCPoint2D>& first,
                                    std::vector<CCPoint2D>& second)
{
    first.clear();
    second.clear();
    if (!points || count < 2)
        return;
    const int m = count - 1;
    if (m == 1) {
        // A single segment is a straight line with controls at its thirds: x from 0 to 3 gives 1
        // and 2.
        const CCPoint2D c((2.0f * points[0].x + points[1].x) / 3.0f, (2.0f * points[0].y + points[1].y) / 3.0f);
        first.push_back(c);
        second.push_back(CCPoint2D(2.0f * c.x - points[0].x, 2.0f * c.y - points[0].y));
        return;
    }
    std::vector<double> rx(m), ry(m);
    for (int i = 1; i < m - 1; ++i) {
        rx[i] = 4.0 * points[i].x + 2.0 * points[i + 1].x;
        ry[i] = 4.0 * points[i].y + 2.0 * points[i + 1].y;
    }
    rx[0] = points[0].x + 2.0 * points[1].x;
    ry[0] = points[0].y + 2.0 * points[1].y;
    rx[m - 1] = (8.0 * points[m - 1].x + points[m].x) / 2.0;
    ry[m - 1] = (8.0 * points[m - 1].y + points[m].y) / 2.0;
    const std::vector<double> x = solveSmoothPathSystem(rx);
    const std::vector<double> y = solveSmoothPathSystem(ry);
    for (int i = 0; i < m; ++i) {
        first.push_back(CCPoint2D(static_cast<float>(x[i]), static_cast<float>(y[i])));
        // Mirroring the next first control about the shared point keeps the tangent continuous
        // there.
        if (i < m - 1)
            second.push_back(CCPoint2D(static_cast<float>(2.0 * points[i + 1].x - x[i + 1]),
                                       static_cast<float>(2.0 * points[i + 1].y - y[i + 1])));
        else
            second.push_back(CCPoint2D(static_cast<float>((points[m].x + x[m - 1]) / 2.0),
                                       static_cast<float>((points[m].y + y[m - 1]) / 2.0)));
    }
}
