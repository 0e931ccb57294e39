#include "engine/base/Log.h"
#include "engine/platform/JsonReader.h"

#include <gtest/gtest.h>

#include <string>

using engine::JsonReader;

namespace {

// depth arrays, each holding the next, with an object of one member at the bottom.
std::string nested(int depth)
{
    return std::string(depth, '[') + R"({"a":1})" + std::string(depth, ']');
}

rapidjson::ParseResult parse(rapidjson::Document& document, const std::string& text)
{
    return JsonReader::parse(document, text.data(), text.size());
}

TEST(JsonReaderTest, ReadsWhatRapidjsonReads)
{
    const std::string text = R"({"s": "x\u00e9", "i": -3, "u": 4000000000, "d": 1.5e3, "b": true,
                                 "n": null, "a": [1, [2, {"k": "v"}]], "o": {}})";
    rapidjson::Document document;
    ASSERT_FALSE(parse(document, text).IsError());
    rapidjson::Document expected;
    expected.Parse(text.c_str());
    EXPECT_TRUE(document == expected);
    EXPECT_EQ(document["a"][1][1]["k"], "v");
}

TEST(JsonReaderTest, BrokenTextIsAnErrorWithANullDocument)
{
    for (const char* text : {"", "{", R"({"a": 1} x)", "[1,]", "\xff"}) {
        rapidjson::Document document;
        document.SetObject();
        EXPECT_TRUE(parse(document, text).IsError()) << text;
        EXPECT_TRUE(document.IsNull()) << text;
    }
}

TEST(JsonReaderTest, NestingPastTheLimitIsRefusedAndLogged)
{
    // Up to the limit itself: the arrays plus the object at the bottom.
    {
        rapidjson::Document document;
        engine::LogCapture capture;
        EXPECT_FALSE(parse(document, nested(JsonReader::kMaxDepth - 1)).IsError());
        EXPECT_TRUE(document.IsArray());
        EXPECT_FALSE(capture.contains("nested"));
    }
    // One level more, and far more: a recursive parser runs out of stack on the latter.
    for (int depth : {JsonReader::kMaxDepth, 1000000}) {
        rapidjson::Document document;
        engine::LogCapture capture;
        const rapidjson::ParseResult result = parse(document, nested(depth));
        EXPECT_EQ(result.Code(), rapidjson::kParseErrorTermination) << depth;
        EXPECT_TRUE(document.IsNull()) << depth;
        EXPECT_TRUE(capture.contains("JSON nested deeper than 128 levels; refused")) << depth;
    }
    // Objects count as arrays do, and an unclosed deep text is refused the same way.
    std::string objects;
    for (int i = 0; i < 200000; ++i)
        objects += R"({"k":)";
    rapidjson::Document document;
    EXPECT_EQ(parse(document, objects).Code(), rapidjson::kParseErrorTermination);
}

} // namespace
