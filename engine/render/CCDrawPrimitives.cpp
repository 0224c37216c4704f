/*
 * Fills polygons in one colour through a shader program kept in g_primitives. fillRect builds four
 * corners and passes them to fillPolygon, which calls preparePrimitives to fetch the program on
 * the first draw. drawPrimitivesFree gives the program back, and a later draw fetches it again.
 */
#include "engine/render/CCDrawPrimitives.h"

#include "engine/render/CCGLProgram.h"
#include "engine/render/CCGLStateCache.h"
#include "engine/render/CCShaderCache.h"

namespace engine {

namespace {

static_assert(sizeof(CCPoint2D) == 2 * sizeof(float), "points go to GL as two floats each");

struct PrimitiveState {
    CCGLProgram* program = nullptr;
    GLint colorLocation = -1;
    GLint pointSizeLocation = -1;
    bool initialised = false;
};

PrimitiveState g_primitives;

// A failed lookup leaves initialised false, so the next draw tries again. The retain keeps the
// program alive while the cached uniform locations are in use.
bool preparePrimitives()
{
    if (g_primitives.initialised) return true;
    CCGLProgram* program = CCShaderCache::instance()->getProgram(kShaderPositionUColor);
    if (!program) return false;
    program->retain();
    g_primitives.program = program;
    g_primitives.colorLocation = program->uniformLocation("u_color");
    g_primitives.pointSizeLocation = program->uniformLocation("u_pointSize");
    g_primitives.initialised = true;
    return true;
}

} // namespace

void fillRect(const CCPoint2D& origin, const CCPoint2D& destination, const CCColorRGBAF& colour)
{
    // The corners run round the edge, as the fan needs: (0,0) to (4,2) gives (0,0), (4,0), (4,2),
    // (0,2), drawn as triangles 0-1-2 and 0-2-3.
    const CCPoint2D corners[4] = {origin, CCPoint2D(destination.x, origin.y), destination,
                                  CCPoint2D(origin.x, destination.y)};
    fillPolygon(corners, 4, colour);
}

void fillPolygon(const CCPoint2D* points, unsigned count, const CCColorRGBAF& colour)
{
    if (!points || count == 0 || !preparePrimitives()) return;
    CCGLProgram* program = g_primitives.program;
    program->activate();
    program->setBuiltinUniforms();
    program->setUniformVec4(g_primitives.colorLocation, colour.r, colour.g, colour.b, colour.a);
    glStateEnableVertexAttribs(kVertexAttribFlagPosition);
    // Stride 0 means tightly packed pairs. GL reads points directly from memory during the draw
    // call, which requires that no array buffer is bound.
    glVertexAttribPointer(kVertexAttribPosition, 2, GL_FLOAT, GL_FALSE, 0, points);
    // Every triangle shares points[0], so a convex outline is filled exactly, while a concave one
    // may be covered outside its edge. Fewer than three points draw nothing.
    glDrawArrays(GL_TRIANGLE_FAN, 0, static_cast<GLsizei>(count));
    glStateAddDrawCalls(1);
}

void drawPrimitivesFree()
{
    CC_SAFE_RELEASE(g_primitives.program);
    // Resetting the whole state clears initialised too; otherwise the next draw would use the
    // released program.
    g_primitives = PrimitiveState();
}

} // namespace engine
