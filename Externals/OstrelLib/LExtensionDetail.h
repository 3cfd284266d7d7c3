// The checks and element helpers that the LExtenstion list, dictionary and visiting operations share.
#pragma once

#include "Externals/OstrelLib/LErrors.h"

#include <concepts>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

namespace OstrelLib::LExtenstion {

namespace Detail {

template <class T> struct IsSharedPtr : std::false_type
{
};
template <class U> struct IsSharedPtr<std::shared_ptr<U>> : std::true_type
{
};
template <class T> struct IsUniquePtr : std::false_type
{
};
template <class U> struct IsUniquePtr<std::unique_ptr<U>> : std::true_type
{
};

// A newly constructed element: a fresh object for an owning pointer, the zero value otherwise.
template <class T> T NewElement()
{
    if constexpr (IsSharedPtr<T>::value)
        return std::make_shared<typename T::element_type>();
    else if constexpr (IsUniquePtr<T>::value)
        return std::make_unique<typename T::element_type>();
    else
        return T{};
}

template <class T> void CheckNotNull(const T& value, const char* name)
{
    if constexpr (std::is_pointer_v<T> || IsSharedPtr<T>::value || IsUniquePtr<T>::value) {
        if (value == nullptr)
            throw ArgumentError(std::string("Value cannot be null. (Parameter '") + name + "')");
    }
}

[[noreturn]] inline void ThrowOverflow()
{
    throw OverflowError("Arithmetic operation resulted in an overflow.");
}

template <class C> int32_t Count(const C& c)
{
    return static_cast<int32_t>(std::size(c));
}

// An index check of the operation named what.
template <class C> void CheckIndex(const C& c, int64_t index, std::string_view what)
{
    if (index < 0 || index >= static_cast<int64_t>(std::size(c)))
        ThrowIndex(what, index, static_cast<int64_t>(std::size(c)));
}

inline void CheckNewLength(int64_t length)
{
    if (length < 0 || length > INT32_MAX)
        ThrowOverflow();
}

template <class F> void CheckCallable(const F& fn)
{
    if constexpr (requires { static_cast<bool>(fn); }) {
        if (!static_cast<bool>(fn))
            throw NullReferenceError("Object reference not set to an instance of an object.");
    }
}

template <class C>
concept Indexable = requires(C& c, std::size_t i)
{
    std::size(c);
    c[i];
};

template <class C, class V>
concept ElementComparable = requires(const C& c, const V& v)
{
    {
        c[0] == v
        } -> std::convertible_to<bool>;
};

template <class C>
concept Dictionary = requires
{
    typename std::remove_cvref_t<C>::mapped_type;
};

}  // namespace Detail

}  // namespace OstrelLib::LExtenstion
