/*
 * Holds one value of a changing kind: a number, a flag, a string, or a vector or map of further
 * values. The type tag says which member counts, and the as... methods convert from it, giving a
 * zero or empty result where no conversion exists. Copies are deep, while moves take the contents
 * over. The non-const container accessors change the value itself when it has another type.
 */
#include "engine/base/Value.h"

#include "engine/base/Numbers.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <sstream>

namespace engine {
namespace {

// The const accessors return references, so a value without a container needs a lasting empty one
// to refer to.
const ValueVector kEmptyVector;
const ValueMap kEmptyMap;

std::string realToString(double v)
{
    std::ostringstream out;
    // 15 digits hide the rounding of a double: 0.1 gives "0.1" and 3.0 gives "3". A float is
    // widened first, so 0.1f gives "0.100000001490116".
    out.precision(std::numeric_limits<double>::digits10);
    out << v;
    return out.str();
}

} // namespace

const Value Value::Null;

Value::Value() : mInt(0) {}
Value::Value(int v) : mType(Type::INTEGER), mInt(v) {}
Value::Value(float v) : mType(Type::FLOAT), mFloat(v) {}
Value::Value(double v) : mType(Type::DOUBLE), mDouble(v) {}
Value::Value(bool v) : mType(Type::BOOLEAN), mBool(v) {}
// A null pointer becomes an empty string, which is still of type STRING and so not equal to Null.
Value::Value(const char* v) : mType(Type::STRING), mInt(0), mString(v ? v : "") {}
Value::Value(const std::string& v) : mType(Type::STRING), mInt(0), mString(v) {}
Value::Value(const ValueVector& v)
    : mType(Type::VECTOR), mInt(0), mVector(std::make_unique<ValueVector>(v)) {}
Value::Value(const ValueMap& v) : mType(Type::MAP), mInt(0), mMap(std::make_unique<ValueMap>(v)) {}

Value::Value(const Value& other) : mInt(0) { copyFrom(other); }

Value::Value(Value&& other) noexcept
    : mType(other.mType), mInt(0), mString(std::move(other.mString)),
      mVector(std::move(other.mVector)), mMap(std::move(other.mMap))
{
    std::memcpy(&mDouble, &other.mDouble, sizeof mDouble);
    // The source has lost its string and container, so its tag must no longer promise them.
    other.mType = Type::NONE;
}

Value& Value::operator=(const Value& other)
{
    // Without this test, reset would wipe the source before it is copied.
    if (this != &other) {
        reset();
        copyFrom(other);
    }
    return *this;
}

Value& Value::operator=(Value&& other) noexcept
{
    if (this != &other) {
        mType = other.mType;
        std::memcpy(&mDouble, &other.mDouble, sizeof mDouble);
        mString = std::move(other.mString);
        // Replacing the pointers also frees a container this value held before, even when the
        // source has none.
        mVector = std::move(other.mVector);
        mMap = std::move(other.mMap);
        other.mType = Type::NONE;
    }
    return *this;
}

Value::~Value() = default;

void Value::reset()
{
    mType = Type::NONE;
    mDouble = 0;
    mString.clear();
    mVector.reset();
    mMap.reset();
}

void Value::copyFrom(const Value& other)
{
    mType = other.mType;
    // Copies whichever scalar is active: double is the widest member.
    std::memcpy(&mDouble, &other.mDouble, sizeof mDouble);
    mString = other.mString;
    // Nested values are copied in turn, so the copy shares nothing. An absent container leaves the
    // old one in place, which is why assignment calls reset first.
    if (other.mVector)
        mVector = std::make_unique<ValueVector>(*other.mVector);
    if (other.mMap)
        mMap = std::make_unique<ValueMap>(*other.mMap);
}

int Value::asInt() const
{
    switch (mType) {
    case Type::INTEGER: return mInt;
    case Type::FLOAT: return clampToInt(mFloat);
    case Type::DOUBLE: return clampToInt(mDouble);
    case Type::BOOLEAN: return mBool ? 1 : 0;
    case Type::STRING: {
        // Leading number as atoi reads it, but clamped instead of overflowing.
        long long v = std::strtoll(mString.c_str(), nullptr, 10);
        // "12abc" gives 12, "abc" gives 0 and "3000000000" gives 2147483647. Longer digit runs
        // stop at the long long limits and so end up clamped here too.
        if (v > std::numeric_limits<int>::max())
            return std::numeric_limits<int>::max();
        if (v < std::numeric_limits<int>::min())
            return std::numeric_limits<int>::min();
        return static_cast<int>(v);
    }
    default: return 0;
    }
}

// Large integers lose precision on the way: 16777217 comes back as 16777216.
float Value::asFloat() const { return static_cast<float>(asDouble()); }

double Value::asDouble() const
{
    switch (mType) {
    case Type::INTEGER: return mInt;
    case Type::FLOAT: return mFloat;
    case Type::DOUBLE: return mDouble;
    case Type::BOOLEAN: return mBool ? 1.0 : 0.0;
    // Reads a leading real number, exponent included: "1e3" is 1000 here but 1 in asInt, which
    // stops at the letter.
    case Type::STRING: return std::strtod(mString.c_str(), nullptr);
    default: return 0.0;
    }
}

bool Value::asBool() const
{
    switch (mType) {
    case Type::INTEGER: return mInt != 0;
    case Type::FLOAT: return mFloat != 0.f;
    case Type::DOUBLE: return mDouble != 0.0;
    case Type::BOOLEAN: return mBool;
    // Exact, case-sensitive comparison: any other text is true, even "0.0" or "False".
    case Type::STRING: return !(mString.empty() || mString == "0" || mString == "false");
    default: return false;
    }
}

std::string Value::asString() const
{
    switch (mType) {
    case Type::INTEGER: return std::to_string(mInt);
    case Type::FLOAT: return realToString(mFloat);
    case Type::DOUBLE: return realToString(mDouble);
    case Type::BOOLEAN: return mBool ? "true" : "false";
    case Type::STRING: return mString;
    default: return "";
    }
}

const ValueVector& Value::asValueVector() const
{
    return mVector ? *mVector : kEmptyVector;
}

ValueVector& Value::asValueVector()
{
    // Turns a non-vector into an empty vector so callers can fill it.
    if (!mVector) {
        // Whatever the value held is dropped. Overload choice follows constness, so merely reading
        // a non-const string or map this way empties it; read through a const reference to keep
        // it.
        reset();
        mType = Type::VECTOR;
        mVector = std::make_unique<ValueVector>();
    }
    return *mVector;
}

const ValueMap& Value::asValueMap() const
{
    return mMap ? *mMap : kEmptyMap;
}

ValueMap& Value::asValueMap()
{
    // An existing map is returned as it is; any other content is lost, a vector included.
    if (!mMap) {
        reset();
        mType = Type::MAP;
        mMap = std::make_unique<ValueMap>();
    }
    return *mMap;
}

bool Value::operator==(const Value& other) const
{
    // No conversion between types: the integer 1 and the double 1.0 differ.
    if (mType != other.mType)
        return false;
    switch (mType) {
    case Type::NONE: return true;
    case Type::INTEGER: return mInt == other.mInt;
    case Type::FLOAT: return mFloat == other.mFloat;
    case Type::DOUBLE: return mDouble == other.mDouble;
    case Type::BOOLEAN: return mBool == other.mBool;
    case Type::STRING: return mString == other.mString;
    // The tag VECTOR or MAP guarantees a container, as constructors, copies and accessors set both
    // together. The comparison then goes down through the nested values.
    case Type::VECTOR: return *mVector == *other.mVector;
    case Type::MAP: return *mMap == *other.mMap;
    }
    return false;
}

} // namespace engine
