/*
 * Parses JSON text into a rapidjson document while limiting how deeply it may nest. The reader
 * sends its events to DepthLimitedHandler, which counts open objects and arrays and forwards the
 * events to the document. After any error the document is null and the returned result holds the
 * error.
 */
#include "engine/platform/JsonReader.h"

#include "engine/base/Log.h"

#include <rapidjson/memorystream.h>
#include <rapidjson/encodedstream.h>
#include <rapidjson/reader.h>

namespace engine {
namespace {

// Passes every event on to the document and stops the reader past the depth limit.
class DepthLimitedHandler {
public:
    explicit DepthLimitedHandler(rapidjson::Document& document) : mDocument(document) {}

    bool Null() { return mDocument.Null(); }
    bool Bool(bool b) { return mDocument.Bool(b); }
    bool Int(int i) { return mDocument.Int(i); }
    bool Uint(unsigned u) { return mDocument.Uint(u); }
    bool Int64(int64_t i) { return mDocument.Int64(i); }
    bool Uint64(uint64_t u) { return mDocument.Uint64(u); }
    bool Double(double d) { return mDocument.Double(d); }
    bool RawNumber(const char* text, rapidjson::SizeType length, bool copy)
    {
        return mDocument.RawNumber(text, length, copy);
    }
    bool String(const char* text, rapidjson::SizeType length, bool copy)
    {
        return mDocument.String(text, length, copy);
    }
    bool Key(const char* text, rapidjson::SizeType length, bool copy) { return mDocument.Key(text, length, copy); }
    // The depth is checked before the document sees the event; returning false makes the reader
    // stop with an error.
    bool StartObject() { return enter() && mDocument.StartObject(); }
    bool EndObject(rapidjson::SizeType members)
    {
        // Closing gives the level back, so only nesting counts: [[],[]] reaches 2, not 3.
        --mDepth;
        return mDocument.EndObject(members);
    }
    bool StartArray() { return enter() && mDocument.StartArray(); }
    bool EndArray(rapidjson::SizeType elements)
    {
        --mDepth;
        return mDocument.EndArray(elements);
    }

    bool isTooDeep() const { return mTooDeep; }

private:
    bool enter()
    {
        if (++mDepth <= JsonReader::kMaxDepth)
            return true;
        mTooDeep = true;
        return false;
    }

    rapidjson::Document& mDocument;
    int mDepth = 0;
    bool mTooDeep = false;
};

} // namespace

rapidjson::ParseResult JsonReader::parse(rapidjson::Document& document, const char* text, std::size_t size)
{
    // Clears old contents first, since Populate leaves the document's value alone when the
    // generator fails.
    document.SetNull();
    rapidjson::ParseResult result;
    bool tooDeep = false;
    auto generator = [&](rapidjson::Document& target) {
        // Null text is read as empty input, which is a parse error.
        rapidjson::MemoryStream memory(text ? text : "", text ? size : 0);
        // This wrapper skips a UTF-8 byte order mark at the start.
        rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream> stream(memory);
        DepthLimitedHandler handler(target);
        rapidjson::Reader reader;
        // Iterative parsing keeps the reader from using call stack for each level of the input.
        result = reader.Parse<rapidjson::kParseIterativeFlag>(stream, handler);
        tooDeep = handler.isTooDeep();
        // Tells Populate whether to take over the finished value.
        return !result.IsError();
    };
    document.Populate(generator);
    if (tooDeep)
        log("JSON nested deeper than %d levels; refused", kMaxDepth);
    if (result.IsError())
        document.SetNull();
    return result;
}

} // namespace engine
