/*
 * Tells whether a check left warnings, whatever isValid says.
 */
#include "validation_result.h"

namespace velmoria {

bool ValidationResult::hasWarnings() const
{
    return !warnings.isEmpty();
}

} // namespace velmoria
