// The base library's log: its levels and the receivers through which whoever hosts the library
// gets log lines. Log(level, msg) always reaches the receivers; the other entry points are for
// development builds and compile to nothing when OSTREL_RELEASE is defined (they then format
// nothing and reach no receiver).
#pragma once

#include "Externals/OstrelLib/LEnum.h"

#include <fmt/format.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

namespace OstrelLib {

class LDebug
{
public:
    LDebug() = delete;

#define OSTREL_LOG_LEVEL_LIST(X) X(Info, 0) X(Warning, 1) X(Error, 2) X(Assert, 3)
    OSTREL_ENUM_IN_CLASS(LogLevel, int32_t, OSTREL_LOG_LEVEL_LIST)

    using LogCallback = std::function<void(LogLevel level, const std::string& message)>;
    // Names a registered receiver for its removal.
    using CallbackToken = uint64_t;

    // Registers a receiver; safe from any thread. Receivers are called in the order they were added.
    static CallbackToken AddLogCallback(LogCallback callback);
    // Removes a receiver; false when the token names none. Safe from any thread; a Log running on
    // another thread at that moment may still reach it once.
    static bool RemoveLogCallback(CallbackToken token);

    // Calls every registered receiver with (level, msg) on the calling thread.
    static void Log(LogLevel level, const std::string& msg);

    // Read by nothing; kept for hosts that set it.
    static inline std::atomic<bool> ShowDetailLog{false};

    // Development-build entry points. The format forms take fmt format texts.
    static void Log(const std::string& msg)
    {
        Dev(LogLevel::Info, msg);
    }
    static void Warn(const std::string& msg)
    {
        Dev(LogLevel::Warning, msg);
    }
    static void Error(const std::string& msg)
    {
        Dev(LogLevel::Error, msg);
    }
    static void LogU(const std::string& msg)
    {
        Dev(LogLevel::Info, msg);
    }
    template <class A, class... R> static void Log(fmt::format_string<A, R...> format, A&& arg, R&&... rest)
    {
        DevFormat(LogLevel::Info, format, std::forward<A>(arg), std::forward<R>(rest)...);
    }
    template <class A, class... R> static void Warn(fmt::format_string<A, R...> format, A&& arg, R&&... rest)
    {
        DevFormat(LogLevel::Warning, format, std::forward<A>(arg), std::forward<R>(rest)...);
    }
    template <class A, class... R> static void Error(fmt::format_string<A, R...> format, A&& arg, R&&... rest)
    {
        DevFormat(LogLevel::Error, format, std::forward<A>(arg), std::forward<R>(rest)...);
    }
    // A false condition logs at level Assert.
    static void Assert(bool condition)
    {
        Assert(condition, std::string("Assertion failed"));
    }
    static void Assert(bool condition, const std::string& msg)
    {
        if (!condition)
            Dev(LogLevel::Assert, msg);
    }
    template <class A, class... R>
    static void Assert(bool condition, fmt::format_string<A, R...> format, A&& arg, R&&... rest)
    {
        if (!condition)
            DevFormat(LogLevel::Assert, format, std::forward<A>(arg), std::forward<R>(rest)...);
    }
    // Stops in an attached debugger; nothing without one or in a release build.
    static void Break();

private:
    static void Dev([[maybe_unused]] LogLevel level, [[maybe_unused]] const std::string& msg)
    {
#ifndef OSTREL_RELEASE
        Log(level, msg);
#endif
    }
    template <class... Args>
    static void DevFormat([[maybe_unused]] LogLevel level,
                          [[maybe_unused]] fmt::format_string<Args...> format,
                          [[maybe_unused]] Args&&... args)
    {
#ifndef OSTREL_RELEASE
        Log(level, fmt::format(format, std::forward<Args>(args)...));
#endif
    }
};

// Classes of the base library without members of their own.
class LObject
{
};
class LPerformanceCounter
{
};

}  // namespace OstrelLib
