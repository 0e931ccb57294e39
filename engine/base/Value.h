#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Value;
using ValueVector = std::vector<Value>;
using ValueMap = std::unordered_map<std::string, Value>;
using ValueMapIntKey = std::unordered_map<int, Value>;

// A variant of the property-list kinds.
class Value {
public:
    enum class Type { NONE, INTEGER, FLOAT, DOUBLE, BOOLEAN, STRING, VECTOR, MAP };

    Value();
    explicit Value(int v);
    explicit Value(float v);
    explicit Value(double v);
    explicit Value(bool v);
    explicit Value(const char* v);
    explicit Value(const std::string& v);
    explicit Value(const ValueVector& v);
    explicit Value(const ValueMap& v);
    Value(const Value& other);
    Value(Value&& other) noexcept;
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;
    ~Value();

    Type getType() const { return mType; }
    bool isNull() const { return mType == Type::NONE; }

    // asInt truncates reals and reads a leading number of a string ("12abc" -> 12, "x" -> 0).
    int asInt() const;
    float asFloat() const;
    double asDouble() const;
    // false only for 0, "0", "false", "" and NONE.
    bool asBool() const;
    std::string asString() const;
    // Empty containers when the value holds something else.
    const ValueVector& asValueVector() const;
    ValueVector& asValueVector();
    const ValueMap& asValueMap() const;
    ValueMap& asValueMap();

    bool operator==(const Value& other) const;
    bool operator!=(const Value& other) const { return !(*this == other); }

    static const Value Null;

private:
    void reset();
    void copyFrom(const Value& other);

    Type mType = Type::NONE;
    union {
        int mInt;
        float mFloat;
        double mDouble;
        bool mBool;
    };
    std::string mString;
    std::unique_ptr<ValueVector> mVector;
    std::unique_ptr<ValueMap> mMap;
};

} // namespace engine
