// The battle log: two text buffers (normal notes and player input), one line per entry with the tick
// right-aligned in four characters, and the counters of the battle.
#pragma once

#include "Externals/OstrelLib/LEnum.h"
#include "Externals/OstrelLib/LErrors.h"
#include "Externals/OstrelLib/LReflect.h"

#include <fmt/compile.h>
#include <fmt/format.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace Torka {

class BattleDebug
{
public:
#define TORKA_BATTLE_DEBUG_TYPE_LIST(X) X(Normal, 0) X(Input, 1)
    OSTREL_ENUM_IN_CLASS(Type, int32_t, TORKA_BATTLE_DEBUG_TYPE_LIST)

    struct StatT
    {
        int32_t ExecutedCommands = 0;
        int32_t SpawnedActors = 0;
        int32_t MaxActiveActors = 0;
        int32_t ActorGroups = 0;
        int32_t QueryActors = 0;
        int32_t QueryActorsGrid = 0;

        OSTREL_RECORD(
            StatT,
            (ExecutedCommands)(SpawnedActors)(MaxActiveActors)(ActorGroups)(QueryActors)(QueryActorsGrid))
    };

    BattleDebug();

    // Appends "{tick,4}:", the formatted message and CR LF to the log of `type`.
    template <class... Args>
    void Log(Type type, int32_t tick, fmt::format_string<Args...> format, Args&&... args)
    {
        LogCompiled(type, tick, format, std::forward<Args>(args)...);
    }
    // The same with any format fmt takes: one compiled at the call site (FMT_COMPILE) gives the same text
    // without parsing the format at run time, for lines written on every hit. The line is put together
    // apart (on the stack up to 500 characters) and appended once: formatting into the log's string
    // directly grows it once per field.
    template <class CompiledFormat, class... Args>
    void LogCompiled(Type type, int32_t tick, const CompiledFormat& format, Args&&... args)
    {
        static constexpr std::string_view LineEnd = "\r\n";
        fmt::memory_buffer line;
        fmt::format_to(fmt::appender(line), FMT_COMPILE("{:>4}:"), tick);
        fmt::format_to(fmt::appender(line), format, std::forward<Args>(args)...);
        line.append(LineEnd.data(), LineEnd.data() + LineEnd.size());
        Buffer(type).append(line.data(), line.size());
    }

    const std::string& GetMsg(Type type) const
    {
        return const_cast<BattleDebug*>(this)->Buffer(type);
    }

    // Both logs under their headers, then the counters as indented JSON.
    std::string GetAllMsg() const;

    // Keeps the whole log as the last battle's log.
    void OnFinish();

    // The full log text of the last finished battle.
    static std::string& LastBattleLog();

    StatT mStat;

private:
    std::string& Buffer(Type type);

    std::array<std::string, 2> mLogMsg;  // by Type
};

// A bool in the input log: "True" or "False", capitalised, so that the log lines of every client read
// the same.
inline const char* BoolText(bool value)
{
    return value ? "True" : "False";
}

}  // namespace Torka
