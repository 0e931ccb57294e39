#pragma once

#include <string>
#include <variant>
#include <vector>

// printf-style filling of texts that come from downloaded tables. A format whose conversions
// do not match the arguments given (more of them, a text where a number is passed, "%n",
// "*" widths ...) is returned unchanged as plain text instead of reading past the arguments.
class TextFormat {
public:
    using Arg = std::variant<int, double, std::string>;

    static std::string format(const std::string& format, const std::vector<Arg>& args);
};
