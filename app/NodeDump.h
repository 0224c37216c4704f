// Writes a node tree one node a line, children indented under their parent, in drawing order:
//   <class> tag=<t> z=<z> pos=(x,y) size=(w,h) box=(x,y,w,h) visible=<0|1> opacity=<o> [text="..."] [kind=<k>]
// pos is the position in the parent, box the bounding box in design points (world space); kind is a board
// piece's.
#pragma once
#include <ostream>

namespace engine {
class CCNode;
}

namespace app {

void dumpNodeTree(engine::CCNode* root, std::ostream& out);

} // namespace app
