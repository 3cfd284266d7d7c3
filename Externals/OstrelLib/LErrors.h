// The base library's failures. Every error the library and the battle raise is one of these,
// so a tick guard can catch std::exception and log what went wrong.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace OstrelLib {

// A bad index or a value outside the range an operation accepts.
struct OutOfRangeError : std::out_of_range
{
    using std::out_of_range::out_of_range;
};

// An argument an operation cannot work with (an unknown enum name, a malformed expression).
struct ArgumentError : std::invalid_argument
{
    using std::invalid_argument::invalid_argument;
};

// A key added twice to a dictionary or index.
struct DuplicateKeyError : ArgumentError
{
    using ArgumentError::ArgumentError;
};

// A lookup by key that must find its key.
struct KeyNotFoundError : std::out_of_range
{
    using std::out_of_range::out_of_range;
};

// A required object that is absent.
struct NullReferenceError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// An operation not valid in the object's current state (a container changed during a walk).
struct InvalidOperationError : std::logic_error
{
    using std::logic_error::logic_error;
};

// A value that is not of the type the caller asked for.
struct InvalidCastError : std::logic_error
{
    using std::logic_error::logic_error;
};

// An operation the object does not offer.
struct NotSupportedError : std::logic_error
{
    using std::logic_error::logic_error;
};

// An operation that exists in the interface but is never to be reached.
struct NotImplementedError : std::logic_error
{
    using std::logic_error::logic_error;
};

// Text that does not have the form a parser expects.
struct FormatError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// A number that does not fit the type it is converted to.
struct OverflowError : std::range_error
{
    using std::range_error::range_error;
};

// The OutOfRangeError of an index outside a sequence: "WHAT: index INDEX is outside the COUNT entries".
[[noreturn]] inline void ThrowIndex(std::string_view what, int64_t index, int64_t count)
{
    throw OutOfRangeError(std::string(what) + ": index " + std::to_string(index) + " is outside the " +
                          std::to_string(count) + " entries");
}

}  // namespace OstrelLib
