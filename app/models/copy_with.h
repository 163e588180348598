#pragma once

#include <optional>

namespace velmoria {

// The rule of every copyWith: a given change replaces its field; none keeps the current value,
// so copyWith never clears a field.
template<typename T>
void replaceIfGiven(T& field, const std::optional<T>& change)
{
    if (change)
        field = *change;
}

template<typename T>
void replaceIfGiven(std::optional<T>& field, const std::optional<T>& change)
{
    if (change)
        field = change;
}

} // namespace velmoria
