/*
 * Turns a slash-separated path into a node and a node back into such a path, relative to a root.
 * find goes down one segment at a time through step, while pathOf climbs the parent links and puts
 * stepTo's answers in front of one another. stepTo must write steps that step reads the same way,
 * so a change to the syntax has to touch both.
 */
#include "engine/scene/NodePath.h"

#include "engine/scene/Node.h"

#include <charconv>

namespace engine {
namespace {

// The whole text must be a number: "-3" passes, while "3x", " 3", "+3" and values too large for an
// int fail. out may still be written on failure, as "3x" stores 3.
bool parseInt(const std::string& text, int& out)
{
    if (text.empty())
        return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// One step down from parent; null and a reason when it matches nothing.
Node* step(Node* parent, const std::string& segment, std::string& why)
{
    if (segment.empty()) {
        why = "empty step";
        return nullptr;
    }
    if (segment[0] == '#') {
        int tag = 0;
        if (!parseInt(segment.substr(1), tag)) {
            why = "bad tag in \"" + segment + "\"";
            return nullptr;
        }
        Node* child = parent->getChildByTag(tag);
        if (!child)
            why = "no child with tag " + std::to_string(tag);
        return child;
    }
    // For "Button[2]" open is 6 and the size 9, so the index text is 9 - 6 - 2 = 1 character, "2".
    // A segment such as "[0]" has no class part and is looked up as a name.
    std::size_t open = segment.find('[');
    if (open != std::string::npos && open > 0 && segment.back() == ']') {
        int index = 0;
        if (!parseInt(segment.substr(open + 1, segment.size() - open - 2), index) || index < 0) {
            why = "bad index in \"" + segment + "\"";
            return nullptr;
        }
        const std::string className = segment.substr(0, open);
        int seen = 0;
        for (Node* child : parent->getChildren()) {
            // seen moves on only for children of the right class, so after a failed search it
            // holds their total for the message.
            if (demangledClassName(child) == className && seen++ == index)
                return child;
        }
        why = "only " + std::to_string(seen) + " children of class " + className;
        return nullptr;
    }
    Node* child = parent->getChildByName(segment);
    if (!child)
        why = "no child named \"" + segment + "\"";
    return child;
}

void collect(Node* node, const std::string& className, std::vector<Node*>& out)
{
    for (Node* child : node->getChildren()) {
        if (demangledClassName(child) == className)
            out.push_back(child);
        collect(child, className, out);
    }
}

// The step from node's parent to node.
std::string stepTo(const Node* node)
{
    const Node* parent = node->getParent();
    const std::string& name = node->getName();
    // Refuses names that step would split or could take for a tag or an index. The empty check
    // comes first because back() needs a character.
    bool plainName = !name.empty() && name[0] != '#' && name.find('/') == std::string::npos && name.back() != ']';
    // Among siblings of the same name only the first is found by it; the others get a class index.
    if (plainName && parent->getChildByName(name) == node)
        return name;
    const std::string className = demangledClassName(node);
    int index = 0;
    for (const Node* child : parent->getChildren()) {
        if (child == node)
            break;
        if (demangledClassName(child) == className)
            ++index;
    }
    return className + "[" + std::to_string(index) + "]";
}

} // namespace

std::string NodePath::pathOf(const Node* root, const Node* node)
{
    std::string path;
    for (; node && node != root; node = node->getParent()) {
        // The top of the tree was reached without meeting root, so node lies outside it.
        if (!node->getParent())
            return "";
        path = path.empty() ? stepTo(node) : stepTo(node) + "/" + path;
    }
    return node ? path : "";
}

Node* NodePath::find(Node* root, const std::string& path, std::string* error)
{
    if (!root) {
        if (error)
            *error = "no root";
        return nullptr;
    }
    Node* node = root;
    std::size_t start = 0;
    // A trailing slash leaves start equal to the size, which gives one more, empty segment: "a/"
    // is an error, not "a".
    while (!path.empty() && start <= path.size()) {
        std::size_t slash = path.find('/', start);
        std::string segment = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        std::string why;
        node = step(node, segment, why);
        if (!node) {
            if (error)
                *error = "\"" + path + "\": " + why + " at step \"" + segment + "\"";
            return nullptr;
        }
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    return node;
}

std::vector<Node*> NodePath::findAll(Node* root, const std::string& className)
{
    std::vector<Node*> out;
    if (root)
        collect(root, className, out);
    return out;
}

} // namespace engine
