/*
 * Writes a node tree as text by walking it depth first. dump starts append at the root, and append
 * puts down the node's own line from line() before it recurses into the children, in the order
 * getChildren() gives them.
 */
#include "engine/testing/SceneDump.h"

#include "engine/scene/Node.h"

#include <cstdio>

namespace engine::testing {
namespace {

std::string number(float value)
{
    char buffer[32];
    // Negative zero equals 0, so it prints as 0 and not -0, which keeps dumps comparable.
    std::snprintf(buffer, sizeof buffer, "%.6g", value == 0 ? 0.0 : static_cast<double>(value));
    return buffer;
}

void append(const Node* node, int depth, std::string& out)
{
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
    out += SceneDump::line(node);
    out += '\n';
    for (const Node* child : node->getChildren())
        append(child, depth + 1, out);
}

} // namespace

std::string SceneDump::line(const Node* node)
{
    std::string text = demangledClassName(node);
    text += " name=\"" + node->getName() + "\"";
    text += " tag=" + std::to_string(node->getTag());
    text += " z=" + std::to_string(node->getLocalZOrder());
    text += " pos=(" + number(node->getPositionX()) + "," + number(node->getPositionY()) + ")";
    text += node->isVisible() ? " visible" : " hidden";
    // A multi-line text stays on its node's line.
    std::string detail;
    for (char c : node->getDumpDetail()) {
        if (c == '\n')
            detail += "\\n";
        else
            detail += c;
    }
    if (!detail.empty())
        text += " " + detail;
    return text;
}

// A null root gives an empty string; line() has no such check and needs a node.
std::string SceneDump::dump(const Node* root)
{
    std::string out;
    if (root)
        append(root, 0, out);
    return out;
}

} // namespace engine::testing
