#pragma once

#include <string>

namespace engine {
class Node;
}

namespace engine::ui {

class ActionTimeline;

// Reads our layout files: JSON {"size", "nodes", "timeline"} where each node has a "type"
// (Node, Sprite, Text, Button), "name", "tag", "position", "anchor", "size", "visible",
// "opacity", "scale", "children" and by type "file" or "frame", "text", "font", "fontSize",
// "hAlign", "vAlign", or "normal", "pressed", "disabled". Files go through the search paths.
class LayoutReader {
public:
    LayoutReader() = delete;

    // The layout's root node (content size "size", anchored at its bottom-left), released at
    // the end of the frame unless kept. Null and a log line for a missing or broken file.
    // An unknown type gives a plain node with its name; a missing picture an empty sprite of
    // the node's "size".
    static Node* createNode(const std::string& file);
    // The layout's "timeline" as an action to run on a node; null (logged) without one.
    static ActionTimeline* createTimeline(const std::string& file);
};

} // namespace engine::ui
