// The values of the view binding: what screens publish under their keys and what expressions yield.
// A value is none or one of: text, a 32-bit integer, a float, a truth value, a 64-bit integer, a
// double, an enumeration value, a callable, or any other object (a texture, a material, a scene
// object) held with its text form. The errors of parsing, conversion and evaluation live here too.
#pragma once

#include "Externals/OstrelLib/LEnum.h"

#include <any>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace Nimbra {

class NimbraCallable;

// An enumeration value: its name (its text form) and its number.
struct NimbraEnum
{
    std::string Name;
    int64_t Number = 0;
    friend bool operator==(const NimbraEnum&, const NimbraEnum&) = default;
};

// Any other object: what it holds (read back with As<T>) and its text form.
struct NimbraObject
{
    std::any Holder;
    std::string Text;
    template <class T> const T* As() const { return std::any_cast<T>(&Holder); }
    // Objects of one type with one text form compare equal (what they hold is not compared).
    friend bool operator==(const NimbraObject& a, const NimbraObject& b)
    {
        return a.Holder.type() == b.Holder.type() && a.Text == b.Text;
    }
};

class NimbraValue
{
public:
    using Callable = std::shared_ptr<const NimbraCallable>;
    using Storage = std::variant<std::monostate, std::string, int32_t, float, bool, int64_t, double,
                                 NimbraEnum, Callable, NimbraObject>;

    NimbraValue() = default;
    NimbraValue(std::nullptr_t) {}
    NimbraValue(std::string text) : mValue(std::move(text)) {}
    NimbraValue(std::string_view text) : mValue(std::string(text)) {}
    NimbraValue(const char* text) : mValue(std::string(text)) {}
    NimbraValue(int32_t value) : mValue(value) {}
    NimbraValue(float value) : mValue(value) {}
    NimbraValue(bool value) : mValue(value) {}
    NimbraValue(int64_t value) : mValue(value) {}
    NimbraValue(double value) : mValue(value) {}
    NimbraValue(NimbraEnum value) : mValue(std::move(value)) {}
    NimbraValue(Callable callable)
    {
        if (callable)
            mValue = std::move(callable);
    }
    NimbraValue(NimbraObject object) : mValue(std::move(object)) {}
    // A listed enumeration value keeps its name.
    template <OstrelLib::ListedEnum E>
    NimbraValue(E value)
        : mValue(NimbraEnum{std::string(OstrelLib::LEnum<E>::ToString(value)),
                            static_cast<int64_t>(OstrelLib::LEnum<E>::ToUnderlying(value))})
    {
    }
    // An engine object with its text form.
    template <class T> static NimbraValue Object(T held, std::string text)
    {
        return NimbraValue(NimbraObject{std::any(std::move(held)), std::move(text)});
    }
    // A callable built from a function object; see NimbraCallable::Create.
    template <class F> static NimbraValue Function(F function);

    bool IsNone() const { return std::holds_alternative<std::monostate>(mValue); }
    const Storage& Value() const { return mValue; }
    Storage& MutableValue() { return mValue; }
    template <class T> bool Is() const { return std::holds_alternative<T>(mValue); }
    template <class T> const T* Get() const { return std::get_if<T>(&mValue); }
    const std::string* Text() const { return std::get_if<std::string>(&mValue); }
    const NimbraCallable* AsCallable() const
    {
        const Callable* c = std::get_if<Callable>(&mValue);
        return c != nullptr ? c->get() : nullptr;
    }

private:
    Storage mValue;
};

// The declared type of a callable's parameter.
enum class NimbraParamType : int32_t
{
    Text,
    Int,
    Float,
    Bool,
    Any,
    List
};

// A function object published by a screen, with its declared parameter types and whether it has a
// result. The invoker receives the arguments already converted to the declared types (one per
// parameter; for a single list parameter, the whole list) and returns the result or none.
class NimbraCallable
{
public:
    using Invoker = std::function<NimbraValue(std::vector<NimbraValue>& args)>;

    NimbraCallable(std::vector<NimbraParamType> params, bool hasResult, Invoker invoke)
        : mParams(std::move(params)), mHasResult(hasResult), mInvoke(std::move(invoke))
    {
    }

    // A callable whose parameters and result are those of `function` (a lambda or function pointer):
    // std::string (or a const reference to it) is text, int32_t an integer, float a float, bool a
    // truth value, NimbraValue any value, std::vector<NimbraValue> the list of all arguments; a void
    // result is none.
    template <class F> static std::shared_ptr<const NimbraCallable> Create(F function);

    const std::vector<NimbraParamType>& Params() const { return mParams; }
    bool HasResult() const { return mHasResult; }
    NimbraValue Invoke(std::vector<NimbraValue>& args) const { return mInvoke(args); }

private:
    std::vector<NimbraParamType> mParams;
    bool mHasResult;
    Invoker mInvoke;
};

// A text that does not parse: the text, the 1-based column of the fault and the reason. Linking adds
// the object path and the field of the widget that holds it.
class NimbraParseError : public std::runtime_error
{
public:
    NimbraParseError(std::string text, int32_t column, std::string reason);
    const std::string& Text() const { return mText; }
    int32_t Column() const { return mColumn; }
    // The reason with its column ("expected '}' at column 3"); a missing function is named alone.
    const std::string& Reason() const { return mReason; }
    const std::string& Field() const { return mField; }
    void SetField(std::string field) { mField = std::move(field); }

private:
    std::string mText;
    int32_t mColumn;
    std::string mReason;
    std::string mField;
};

// A value that cannot be read as the number or truth value needed.
class NimbraConversionError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A function given fewer arguments than it reads.
class NimbraEvalError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

namespace NimbraCallableDetail {

template <class T> struct Param;
template <> struct Param<std::string>
{
    static constexpr NimbraParamType kType = NimbraParamType::Text;
    static std::string Take(NimbraValue& v) { return std::move(std::get<std::string>(v.MutableValue())); }
};
template <> struct Param<int32_t>
{
    static constexpr NimbraParamType kType = NimbraParamType::Int;
    static int32_t Take(NimbraValue& v) { return std::get<int32_t>(v.Value()); }
};
template <> struct Param<float>
{
    static constexpr NimbraParamType kType = NimbraParamType::Float;
    static float Take(NimbraValue& v) { return std::get<float>(v.Value()); }
};
template <> struct Param<bool>
{
    static constexpr NimbraParamType kType = NimbraParamType::Bool;
    static bool Take(NimbraValue& v) { return std::get<bool>(v.Value()); }
};
template <> struct Param<NimbraValue>
{
    static constexpr NimbraParamType kType = NimbraParamType::Any;
    static NimbraValue Take(NimbraValue& v) { return std::move(v); }
};

template <class F> struct Signature : Signature<decltype(&F::operator())>
{
};
template <class C, class R, class... A> struct Signature<R (C::*)(A...) const>
{
    using Result = R;
    using Args = std::tuple<std::decay_t<A>...>;
};
template <class C, class R, class... A> struct Signature<R (C::*)(A...)> : Signature<R (C::*)(A...) const>
{
};
template <class R, class... A> struct Signature<R (*)(A...)>
{
    using Result = R;
    using Args = std::tuple<std::decay_t<A>...>;
};

template <class R, class Call> NimbraValue Wrap(Call&& call)
{
    if constexpr (std::is_void_v<R>) {
        call();
        return {};
    } else {
        return NimbraValue(call());
    }
}

template <class F, class R, class... A>
std::shared_ptr<const NimbraCallable> Make(F function, std::tuple<A...>*)
{
    constexpr bool hasResult = !std::is_void_v<R>;
    if constexpr (sizeof...(A) == 1 && (std::is_same_v<A, std::vector<NimbraValue>> && ...)) {
        return std::make_shared<const NimbraCallable>(
            std::vector<NimbraParamType>{NimbraParamType::List}, hasResult,
            [function](std::vector<NimbraValue>& args) { return Wrap<R>([&] { return function(args); }); });
    } else {
        return std::make_shared<const NimbraCallable>(std::vector<NimbraParamType>{Param<A>::kType...},
                                                      hasResult, [function](std::vector<NimbraValue>& args) {
                                                          return Wrap<R>([&] {
                                                              return [&]<std::size_t... I>(
                                                                  std::index_sequence<I...>)
                                                              {
                                                                  return function(Param<A>::Take(args[I])...);
                                                              }
                                                              (std::index_sequence_for<A...>{});
                                                          });
                                                      });
    }
}

}  // namespace NimbraCallableDetail

template <class F> std::shared_ptr<const NimbraCallable> NimbraCallable::Create(F function)
{
    using Sig = NimbraCallableDetail::Signature<F>;
    return NimbraCallableDetail::Make<F, typename Sig::Result>(std::move(function),
                                                               static_cast<typename Sig::Args*>(nullptr));
}

template <class F> NimbraValue NimbraValue::Function(F function)
{
    return NimbraValue(NimbraCallable::Create(std::move(function)));
}

}  // namespace Nimbra
