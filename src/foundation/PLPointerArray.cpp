/*
 * Turns misuse and failed growth of the array template into standard exceptions. Each function
 * ends in a throw, so the template needs no return path after calling one.
 */
#include "foundation/PLPointerArray.h"

namespace PLPointerArrayDetail {

void throwRange(const char* reason)
{
    throw std::out_of_range(reason);
}

void throwRangeAtIndex(const char* operation, std::uint64_t index)
{
    throw std::out_of_range("in " + std::string(operation) + ", index " + std::to_string(index) + " is out of range");
}

void throwInvalidArgument(const char* reason)
{
    throw std::invalid_argument(reason);
}

void throwGrowFailed()
{
    throw std::runtime_error("Unable to grow");
}

} // namespace PLPointerArrayDetail
