#pragma once

#include <string>
#include <vector>

namespace engine {
class Node;
}

namespace engine {

// Finds nodes below a root by a path of direct-child steps separated by "/":
//   "name"     the first child with that name
//   "#tag"     the first child with that tag ("#0" is an ordinary tag)
//   "Class[i]" the i-th child (from 0) whose class is Class, as demangledClassName gives it
// "AgreementLayer/Button[0]". The empty path is the root itself.
class NodePath {
public:
    // Null when a step matches nothing or the path is malformed; why is in `error` when given.
    static Node* find(Node* root, const std::string& path, std::string* error = nullptr);
    // Every descendant of root (not root itself) of that class, in draw order.
    static std::vector<Node*> findAll(Node* root, const std::string& className);
    // A path from root that finds node: its name where that finds it, else "Class[i]".
    // "" for root itself or a node outside root's tree.
    static std::string pathOf(const Node* root, const Node* node);
};

} // namespace engine
