/*
 * Turns a JSON layout into a tree of nodes or into an action for them. Both entry points load the
 * file through readDocument and then read it with small lookups that give a fallback when a value
 * is absent or of the wrong type. A bad field therefore costs only that field, while a file that
 * can't be read or parsed gives null. makeNode builds each node and calls itself for the children.
 */
#include "engine/ui/LayoutReader.h"

#include "engine/base/Log.h"
#include "engine/base/Numbers.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/ui/ActionTimeline.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <rapidjson/document.h>

namespace engine::ui {
namespace {

// Layouts are small; anything larger or deeper is not one of ours.
constexpr std::size_t kMaxFileBytes = 1 << 20;
// Nodes listed directly in the layout have depth 1. One at depth 32 is still built, but its
// children are left out, which bounds the recursion of makeNode.
constexpr int kMaxDepth = 32;

using Json = rapidjson::Value;

bool readDocument(const std::string& file, rapidjson::Document& doc)
{
    auto* files = FileUtils::getInstance();
    std::string path = files->fullPathForFilename(file);
    if (path.empty()) {
        log("LayoutReader: %s not found", file.c_str());
        return false;
    }
    std::string text = files->getStringFromFile(path);
    // A text of exactly 1048576 bytes still passes.
    if (text.size() > kMaxFileBytes) {
        log("LayoutReader: %s is too large", file.c_str());
        return false;
    }
    // The iterative flag keeps the parser from recursing on nested values, so deep nesting can't
    // exhaust the stack before kMaxDepth comes into play.
    doc.Parse<rapidjson::kParseIterativeFlag>(text.c_str(), text.size());
    if (doc.HasParseError() || !doc.IsObject()) {
        log("LayoutReader: %s is not a layout", file.c_str());
        return false;
    }
    return true;
}

// The result points into the parsed document and is good only while that lives. The object check
// must come first because FindMember may be called only on an object; thanks to it, callers can
// pass values of unknown type, such as a track's key.
const Json* member(const Json& object, const char* name)
{
    if (!object.IsObject())
        return nullptr;
    auto it = object.FindMember(name);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

std::string text(const Json& object, const char* name, const std::string& fallback = "")
{
    const Json* v = member(object, name);
    // Passing the length keeps a string whole even if it contains a null character.
    return v && v->IsString() ? std::string(v->GetString(), v->GetStringLength()) : fallback;
}

double number(const Json& object, const char* name, double fallback)
{
    const Json* v = member(object, name);
    return v && v->IsNumber() ? v->GetDouble() : fallback;
}

// A whole number such as "tag": one beyond an int reads as the nearest limit.
int whole(const Json& object, const char* name, int fallback)
{
    return clampToInt(number(object, name, fallback));
}

// A two-number array such as "position"; false when absent or malformed.
bool pair(const Json& object, const char* name, float& a, float& b)
{
    const Json* v = member(object, name);
    // The length is checked before the elements are indexed. Both outputs are written only on
    // success, so a caller's defaults survive a malformed array such as [10] or [10, "a"].
    if (!v || !v->IsArray() || v->Size() != 2 || !(*v)[0].IsNumber() || !(*v)[1].IsNumber())
        return false;
    a = static_cast<float>((*v)[0].GetDouble());
    b = static_cast<float>((*v)[1].GetDouble());
    return true;
}

// A missing or unknown name aligns to the left, and in vAlignment to the top.
TextHAlignment hAlignment(const std::string& name)
{
    if (name == "center")
        return TextHAlignment::CENTER;
    return name == "right" ? TextHAlignment::RIGHT : TextHAlignment::LEFT;
}

TextVAlignment vAlignment(const std::string& name)
{
    if (name == "center")
        return TextVAlignment::CENTER;
    return name == "bottom" ? TextVAlignment::BOTTOM : TextVAlignment::TOP;
}

// A cached frame wins over a file, and the file is tried when the frame isn't in the cache. The
// size serves only the empty sprite; a sprite with a picture ignores it.
Node* makeSprite(const Json& spec, const Size& size)
{
    std::string frame = text(spec, "frame");
    std::string file = text(spec, "file");
    Sprite* sprite = nullptr;
    if (!frame.empty() && SpriteFrameCache::getInstance()->getSpriteFrameByName(frame))
        sprite = Sprite::createWithSpriteFrameName(frame);
    else if (!file.empty() && FileUtils::getInstance()->isFileExist(file))
        sprite = Sprite::create(file);
    if (!sprite) {
        // A sprite that names no picture at all is accepted as an empty one without a log line.
        if (!file.empty() || !frame.empty())
            log("LayoutReader: picture %s missing", (file.empty() ? frame : file).c_str());
        sprite = Sprite::create();
        sprite->setContentSize(size);
    }
    return sprite;
}

Node* makeNode(const Json& spec, int depth)
{
    std::string type = text(spec, "type", "Node");
    Size size;
    // Without a valid "size" the default-constructed one stays in use.
    pair(spec, "size", size.width, size.height);
    Node* node = nullptr;
    if (type == "Sprite") {
        node = makeSprite(spec, size);
    } else if (type == "Text") {
        auto* label = Text::create(
            text(spec, "text"), text(spec, "font"), static_cast<float>(number(spec, "fontSize", 20)), size);
        label->setAlignment(hAlignment(text(spec, "hAlign")), vAlignment(text(spec, "vAlign")));
        node = label;
    } else if (type == "Button") {
        auto* button = Button::create(text(spec, "normal"), text(spec, "pressed"), text(spec, "disabled"));
        // A button that already has a width keeps its own size; "size" is used only when it has
        // none.
        if (button->getContentSize().width <= 0 && size.width > 0)
            button->setContentSize(size);
        node = button;
    } else {
        if (type != "Node")
            log("LayoutReader: unknown node type %s, made a plain node", type.c_str());
        node = Node::create();
        node->setContentSize(size);
    }
    node->setName(text(spec, "name"));
    node->setTag(whole(spec, "tag", Node::INVALID_TAG));
    Vec2 v;
    if (pair(spec, "position", v.x, v.y))
        node->setPosition(v);
    if (pair(spec, "anchor", v.x, v.y))
        node->setAnchorPoint(v);
    // A number scales both axes alike and an array gives each its own: 0.5 halves both, while [2,
    // 1] doubles only the width. Any other form leaves the scale untouched.
    if (const Json* scale = member(spec, "scale")) {
        if (scale->IsNumber())
            node->setScale(static_cast<float>(scale->GetDouble()));
        else if (pair(spec, "scale", v.x, v.y))
            node->setScale(v.x, v.y);
    }
    if (const Json* visible = member(spec, "visible"); visible && visible->IsBool())
        node->setVisible(visible->GetBool());
    double opacity = number(spec, "opacity", 255);
    // Limited before the cast, because converting a double outside the range of uint8_t is
    // undefined. 300 becomes 255, -5 becomes 0 and 127.9 is cut to 127.
    node->setOpacity(static_cast<uint8_t>(opacity < 0 ? 0 : (opacity > 255 ? 255 : opacity)));

    const Json* children = member(spec, "children");
    if (children && children->IsArray()) {
        if (depth >= kMaxDepth) {
            log("LayoutReader: nodes nested deeper than %d are left out", kMaxDepth);
            return node;
        }
        for (const auto& child : children->GetArray()) {
            if (child.IsObject())
                node->addChild(makeNode(child, depth + 1));
        }
    }
    return node;
}

// A missing or unknown name gives a linear key.
ActionTimeline::Ease easing(const std::string& name)
{
    if (name == "sineIn")
        return ActionTimeline::Ease::SINE_IN;
    if (name == "sineOut")
        return ActionTimeline::Ease::SINE_OUT;
    if (name == "sineInOut")
        return ActionTimeline::Ease::SINE_IN_OUT;
    return ActionTimeline::Ease::LINEAR;
}

} // namespace

Node* LayoutReader::createNode(const std::string& file)
{
    rapidjson::Document doc;
    if (!readDocument(file, doc))
        return nullptr;
    Node* root = Node::create();
    Size size;
    pair(doc, "size", size.width, size.height);
    root->setContentSize(size);
    // A layout without a "nodes" array still gives a root of the stated size, just without
    // children.
    if (const Json* nodes = member(doc, "nodes"); nodes && nodes->IsArray()) {
        for (const auto& spec : nodes->GetArray()) {
            if (spec.IsObject())
                root->addChild(makeNode(spec, 1));
        }
    }
    return root;
}

ActionTimeline* LayoutReader::createTimeline(const std::string& file)
{
    rapidjson::Document doc;
    if (!readDocument(file, doc))
        return nullptr;
    const Json* spec = member(doc, "timeline");
    if (!spec || !spec->IsObject()) {
        log("LayoutReader: %s has no timeline", file.c_str());
        return nullptr;
    }
    // Without "frames" or "fps" the timeline gets 0 frames and 60 frames a second.
    auto* timeline = ActionTimeline::create(
        whole(*spec, "frames", 0), static_cast<float>(number(*spec, "fps", 60)));
    const Json* tracks = member(*spec, "tracks");
    const std::pair<const char*, ActionTimeline::Track> names[] = {
        { "position", ActionTimeline::Track::POSITION },
        { "scale", ActionTimeline::Track::SCALE },
        { "opacity", ActionTimeline::Track::OPACITY },
        { "visible", ActionTimeline::Track::VISIBLE },
    };
    for (const auto& [name, track] : names) {
        // A track that is absent or not an array is passed over, so a timeline without keys is
        // still returned.
        const Json* keys = tracks ? member(*tracks, name) : nullptr;
        if (!keys || !keys->IsArray())
            continue;
        for (const auto& k : keys->GetArray()) {
            ActionTimeline::Key key;
            key.frame = whole(k, "frame", 0);
            key.ease = easing(text(k, "ease"));
            // A key without a value is dropped, while one without a "frame" counts as frame 0.
            const Json* value = member(k, "value");
            if (!value)
                continue;
            // A boolean becomes 1 or 0 in the first slot. A number fills both slots, so a scale
            // key of 1.5 grows both axes, and a two-number array fills them separately. A value of
            // any other form drops the key.
            if (value->IsBool()) {
                key.values[0] = value->GetBool() ? 1.f : 0.f;
            } else if (value->IsNumber()) {
                key.values[0] = key.values[1] = static_cast<float>(value->GetDouble());
            } else if (!pair(k, "value", key.values[0], key.values[1])) {
                continue;
            }
            timeline->addKey(track, key);
        }
    }
    return timeline;
}

} // namespace engine::ui
