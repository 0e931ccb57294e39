/*
 * Pins down how a Value converts between types and how it copies and moves. Conversions do not
 * fail: unusable input gives a neutral result such as 0, false or an empty container. The tables
 * print the source value as text, so a failing row can be recognised.
 */
#include "engine/base/Value.h"

#include <gtest/gtest.h>

#include <limits>

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

// Reals lose their fraction toward zero (-2.9 gives -2), and text is read up to the first
// character that does not fit. Numbers too large stop at the int maximum and NaN gives 0, since a
// plain cast of either would be undefined.
TEST(ValueTest, AsIntTruncatesRealsAndReadsLeadingNumbers)
{
    struct Case {
        Value value;
        int expected;
    };
    const Case cases[] = {
        {Value(7), 7},
        {Value(2.9), 2},
        {Value(-2.9), -2},
        {Value(3.99f), 3},
        {Value(true), 1},
        {Value("12abc"), 12},
        {Value("  -4 left"), -4},
        {Value("x12"), 0},
        {Value(""), 0},
        {Value("99999999999"), std::numeric_limits<int>::max()},
        {Value(1e12), std::numeric_limits<int>::max()},
        {Value(std::numeric_limits<double>::quiet_NaN()), 0},
        {Value(), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.value.asInt(), c.expected) << "from '" << c.value.asString() << "'";
}

// Text is compared, not evaluated: "0", "false" and "" are false, while "00" and "no" are true.
TEST(ValueTest, AsBoolIsFalseOnlyForZeroAndFalseTexts)
{
    struct Case {
        Value value;
        bool expected;
    };
    const Case cases[] = {
        {Value(0), false}, {Value("0"), false}, {Value("false"), false}, {Value(""), false},
        {Value(), false},  {Value(0.0), false}, {Value(false), false},   {Value(2), true},
        {Value("1"), true}, {Value("no"), true}, {Value("true"), true},  {Value(0.5), true},
        {Value("00"), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.value.asBool(), c.expected) << "from '" << c.value.asString() << "'";
}

TEST(ValueTest, ContainersCopyDeeplyAndMoveOut)
{
    ValueMap inner{{"n", Value(1)}};
    Value original(ValueMap{{"list", Value(ValueVector{Value("a"), Value(inner)})}});

    Value copy = original;
    // Grows the list inside the copy; a shared list would show three entries in the original too.
    copy.asValueMap()["list"].asValueVector().push_back(Value(3));
    EXPECT_EQ(original.asValueMap().at("list").asValueVector().size(), 2u);
    EXPECT_EQ(copy.asValueMap().at("list").asValueVector().size(), 3u);
    EXPECT_NE(copy, original);

    Value moved = std::move(copy);
    EXPECT_EQ(moved.getType(), Value::Type::MAP);
    // A moved-from Value is null by this class's own rule, so it may still be asked about its
    // type.
    EXPECT_TRUE(copy.isNull());
    EXPECT_EQ(moved.asValueMap().at("list").asValueVector()[1].asValueMap().at("n").asInt(), 1);

    // Reading a container from a scalar gives an empty one.
    const Value scalar(5);
    EXPECT_TRUE(scalar.asValueMap().empty());
    EXPECT_TRUE(scalar.asValueVector().empty());
}

TEST(ValueTest, StringsOfNumbers)
{
    EXPECT_EQ(Value(42).asString(), "42");
    EXPECT_EQ(Value(0.5).asString(), "0.5");
    EXPECT_EQ(Value(true).asString(), "true");
    // Reads the leading number and ignores the unit behind it.
    EXPECT_DOUBLE_EQ(Value("2.5kg").asDouble(), 2.5);
    EXPECT_FLOAT_EQ(Value(7).asFloat(), 7.f);
}
