/*
 * Fills a format one conversion at a time, so snprintf never sees the whole untrusted text. format
 * parses and rebuilds each specification, checks it against the next argument's type and hands it
 * to formatOne. On a mismatch it gives up the partial output and returns the input text; surplus
 * arguments are ignored.
 */
#include "TextFormat.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Large enough for any width the game's texts use, small enough to bound the output.
constexpr int kMaxFieldDigits = 3;

// A downloaded number may lie outside what an integer conversion can show: the nearest limit.
long long clampToLongLong(double value)
{
    // NaN fails both comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(value))
        return 0;
    // 2^63 is the first double above LLONG_MAX; -2^63 is LLONG_MIN itself.
    if (value >= 9223372036854775808.0)
        return LLONG_MAX;
    if (value <= -9223372036854775808.0)
        return LLONG_MIN;
    return static_cast<long long>(value);
}

std::string formatOne(const std::string& spec, const TextFormat::Arg& arg, char conversion)
{
    char buffer[2048];
    int length = -1;
    if (std::strchr("diouxXc", conversion)) {
        long long value = std::holds_alternative<int>(arg)
            ? std::get<int>(arg)
            : clampToLongLong(std::get<double>(arg));
        // The value is passed as long long, so the length modifier must say so: "%03d" becomes
        // "%03lld", and 7 prints as "007".
        std::string full = spec.substr(0, spec.size() - 1) + "ll" + conversion;
        // "%c" takes an int, so it keeps the specification without "ll".
        if (conversion == 'c')
            length = std::snprintf(buffer, sizeof buffer, spec.c_str(), static_cast<int>(value));
        else
            length = std::snprintf(buffer, sizeof buffer, full.c_str(), value);
    } else if (conversion == 's') {
        const std::string& text = std::get<std::string>(arg);
        length = std::snprintf(buffer, sizeof buffer, spec.c_str(), text.c_str());
        // Width and precision are at most 999, so a result of 2048 or more means the text itself
        // is that long, with no padding or cut applied. It can be returned as it is.
        if (length >= static_cast<int>(sizeof buffer))
            return text;
    } else {
        double value = std::holds_alternative<double>(arg) ? std::get<double>(arg)
                                                            : std::get<int>(arg);
        length = std::snprintf(buffer, sizeof buffer, spec.c_str(), value);
    }
    if (length < 0)
        return "";
    // snprintf reports the full length wanted, which may exceed what the buffer holds; the last
    // byte is its terminator.
    return std::string(buffer, std::min<std::size_t>(length, sizeof buffer - 1));
}

} // namespace

std::string TextFormat::format(const std::string& text, const std::vector<Arg>& args)
{
    std::string out;
    std::size_t next = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out.push_back(text[i]);
            continue;
        }
        // "%%" gives one percent sign and uses up no argument.
        if (i + 1 < text.size() && text[i + 1] == '%') {
            out.push_back('%');
            ++i;
            continue;
        }
        // %[flags][width][.precision][length]conversion, with plain digits only.
        std::size_t j = i + 1;
        std::string spec = "%";
        while (j < text.size() && std::strchr("-+ #0", text[j]))
            spec.push_back(text[j++]);
        int digits = 0;
        // The loop may take a fourth digit so that the check below can see the excess: "%999d"
        // passes, while "%1000d" returns the text unchanged.
        while (j < text.size() && text[j] >= '0' && text[j] <= '9' && digits <= kMaxFieldDigits)
            spec.push_back(text[j++]), ++digits;
        if (digits > kMaxFieldDigits)
            return text;
        if (j < text.size() && text[j] == '.') {
            spec.push_back(text[j++]);
            digits = 0;
            while (j < text.size() && text[j] >= '0' && text[j] <= '9' && digits <= kMaxFieldDigits)
                spec.push_back(text[j++]), ++digits;
        }
        if (digits > kMaxFieldDigits)
            return text;
        // Length modifiers are dropped: the value's own type decides.
        while (j < text.size() && std::strchr("hlqjzt", text[j]))
            ++j;
        // Covers a text that ends inside a conversion as well as one with too few arguments.
        if (j >= text.size() || next >= args.size()) {
            engine::log("text format \"%s\" wants more values than given; shown as is",
                        text.c_str());
            return text;
        }
        char conversion = text[j];
        const Arg& arg = args[next];
        bool number = !std::holds_alternative<std::string>(arg);
        // An int and a double are interchangeable here, since formatOne converts between them; a
        // string fits "%s" alone. "%n" and "*" match no group and are refused.
        bool fits = (std::strchr("diouxXc", conversion) && number)
            || (std::strchr("fFeEgGaA", conversion) && number)
            || (conversion == 's' && !number);
        if (!fits) {
            engine::log("text format \"%s\" does not match its values; shown as is", text.c_str());
            return text;
        }
        spec.push_back(conversion);
        out += formatOne(spec, arg, conversion);
        ++next;
        // j is on the conversion letter; the loop's own increment steps past it.
        i = j;
    }
    return out;
}
