/*
 * Prints a node tree as text by walking it depth first, one line per node. Each line is put
 * together from the node's own geometry and from whichever optional interfaces it turns out to
 * have, then the children follow in sorted order, one level deeper. The tree is only read, so a
 * dump leaves the scene's own child order alone.
 */
#include "app/NodeDump.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/CCArray.h"
#include "engine/core/CCLabelProtocol.h"
#include "engine/core/CCNode.h"
#include "engine/core/CCRGBAProtocol.h"
#include "game/minigames/board/Puzzle.h"

namespace app {

namespace {

// Names the object's runtime class, not the pointer's static type. The demangler allocates its
// result with malloc, hence std::free as deleter; if it fails, the raw name is used.
std::string className(const engine::CCNode* node) {
    const char* mangled = typeid(*node).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    // The longer prefix comes first: otherwise "engine::extension::X" would match "engine::" and
    // come out as "extension::X".
    for (const char* prefix : {"engine::extension::", "engine::", "app::"})
        if (name.rfind(prefix, 0) == 0) return name.substr(std::char_traits<char>::length(prefix));
    return name;
}

// Escapes quotes, backslashes and newlines so that a label's text can't end its field early or
// break the one-line-per-node layout. The text must not be null; dump() passes an empty string
// instead.
std::string quoted(const char* text) {
    std::string out = "\"";
    for (const char* p = text; *p; ++p) {
        if (*p == '"' || *p == '\\') out += '\\';
        if (*p == '\n')
            out += "\\n";
        else
            out += *p;
    }
    return out + "\"";
}

// Six significant digits without trailing zeros: 0.5 stays "0.5", 1234567 becomes "1.23457e+06".
std::string number(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6g", static_cast<double>(v));
    return buf;
}

void dump(engine::CCNode* node, int depth, std::ostream& out) {
    const engine::CCPoint2D p = node->getPosition();
    const engine::CCSize2D s = node->getContentSize();
    // The bounding box of the content rectangle in world space.
    const engine::CCPoint2D corners[] = {node->localToWorld({0, 0}), node->localToWorld({s.width, 0}),
                                         node->localToWorld({0, s.height}), node->localToWorld({s.width, s.height})};
    // All four corners are needed because a rotated node's extremes can lie at any of them: a 10
    // by 10 square turned by 45 degrees gets a box about 14.14 wide.
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const auto& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    out << std::string(static_cast<size_t>(depth) * 2, ' ') << className(node) << " tag=" << node->getTag()
        << " z=" << node->getZOrder() << " pos=(" << number(p.x) << "," << number(p.y) << ") size=(" << number(s.width)
        << "," << number(s.height) << ") box=(" << number(minX) << "," << number(minY) << "," << number(maxX - minX)
        << "," << number(maxY - minY) << ") visible=" << (node->isVisible() ? 1 : 0);
    // These fields appear only for nodes that implement the interface, so a line may lack them.
    if (auto* rgba = dynamic_cast<engine::CCRGBAProtocol*>(node)) out << " opacity=" << int(rgba->getDisplayedOpacity());
    if (auto* label = dynamic_cast<engine::CCLabelProtocol*>(node))
        out << " text=" << quoted(label->getString() ? label->getString() : "");
    if (auto* piece = dynamic_cast<const Puzzle*>(node)) out << " kind=" << piece->getKind();
    out << "\n";

    engine::CCArray* children = node->getChildren();
    if (!children) return;
    // Drawing order, without touching the tree: z order, then order of arrival.
    std::vector<engine::CCNode*> ordered;
    for (uint32_t i = 0; i < children->count(); ++i)
        if (auto* child = dynamic_cast<engine::CCNode*>(children->objectAtIndex(i))) ordered.push_back(child);
    // Sorts a copied list of pointers; children equal in both keys keep their array order.
    std::stable_sort(ordered.begin(), ordered.end(), [](engine::CCNode* a, engine::CCNode* b) {
        if (a->getZOrder() != b->getZOrder()) return a->getZOrder() < b->getZOrder();
        return a->getArrivalOrder() < b->getArrivalOrder();
    });
    for (engine::CCNode* child : ordered) dump(child, depth + 1, out);
}

} // namespace

void dumpNodeTree(engine::CCNode* root, std::ostream& out) {
    // A null root writes nothing.
    if (root) dump(root, 0, out);
}

} // namespace app
