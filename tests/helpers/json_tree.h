/*
 * Walks both trees in step, depth first, and returns at the first mismatch, with a path that
 * starts at "$" and grows with each recursive call. Types are compared before anything else, so
 * the later switch on the expected type holds for both values.
 */
#pragma once

// Compares two Json trees more strictly than ==: the type of every number (signed, unsigned,
// real), the bits of every real and the order of every key count.
#include "models/json_reader.h"

#include <bit>
#include <cstdint>
#include <optional>
#include <string>

namespace velmoria::test {

// Where the trees first differ and how; nothing when they are the same.
inline std::optional<std::string> firstTreeDifference(const Json& actual, const Json& expected,
                                                      const std::string& path = "$")
{
    const auto kind = [](const Json& value) -> std::string {
        switch (value.type()) {
        case Json::value_t::number_integer:
            return "signed integer";
        case Json::value_t::number_unsigned:
            return "unsigned integer";
        case Json::value_t::number_float:
            return "real";
        // type_name() says just "number" for all three number types, hence the separate names
        // above.
        default:
            return value.type_name();
        }
    };
    // The replace handler keeps dump() from throwing on invalid UTF-8, so a difference can still
    // be reported.
    const auto text = [](const Json& value) {
        return value.dump(-1, ' ', false, Json::error_handler_t::replace);
    };
    const auto differ = [&] {
        return path + ": " + kind(actual) + " " + text(actual) + " for " + kind(expected) + " " +
               text(expected);
    };
    // == would let signed 17 equal unsigned 17; here that gives "$.age: signed integer 17 for
    // unsigned integer 17".
    if (actual.type() != expected.type())
        return differ();
    switch (expected.type()) {
    case Json::value_t::object: {
        // Equal sizes let the loop below test one iterator's end for both.
        if (actual.size() != expected.size())
            return differ();
        auto field = actual.begin();
        for (auto wanted = expected.begin(); wanted != expected.end(); ++wanted, ++field) {
            if (field.key() != wanted.key())
                return path + ": key \"" + field.key() + "\" for \"" + wanted.key() + "\"";
            if (auto difference =
                    firstTreeDifference(field.value(), wanted.value(), path + "." + wanted.key()))
                return difference;
        }
        return std::nullopt;
    }
    case Json::value_t::array:
        if (actual.size() != expected.size())
            return differ();
        for (std::size_t i = 0; i < expected.size(); ++i)
            if (auto difference =
                    firstTreeDifference(actual[i], expected[i], json::elementKey(path, i)))
                return difference;
        return std::nullopt;
    case Json::value_t::number_float:
        // Comparing bits tells 0.0 from -0.0, and lets a NaN match an identical NaN, which ==
        // never does.
        if (std::bit_cast<std::uint64_t>(actual.get<double>()) !=
            std::bit_cast<std::uint64_t>(expected.get<double>()))
            return differ();
        return std::nullopt;
    default:
        if (actual != expected)
            return differ();
        return std::nullopt;
    }
}

} // namespace velmoria::test
