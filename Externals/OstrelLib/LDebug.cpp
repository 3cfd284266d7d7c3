/*
 * Keeps the log receivers in one shared, immutable list and passes messages to them. Adding or
 * removing a receiver builds a new list and retries until it replaces the one it was built from.
 * Logging loads the list once and walks that snapshot; a null list means no receivers.
 */
#include "Externals/OstrelLib/LDebug.h"

#include <csignal>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace OstrelLib {

namespace {

struct Receiver
{
    LDebug::CallbackToken token;
    LDebug::LogCallback callback;
};
using ReceiverList = std::vector<Receiver>;

// The receivers, replaced as a whole: writers copy the list, change the copy and store it with a
// compare-and-exchange against the list they read, so readers never see a list being changed.
std::atomic<std::shared_ptr<const ReceiverList>>& Receivers()
{
    static std::atomic<std::shared_ptr<const ReceiverList>> receivers;
    return receivers;
}

std::atomic<LDebug::CallbackToken>& NextToken()
{
    static std::atomic<LDebug::CallbackToken> next{1};
    return next;
}

#ifndef OSTREL_RELEASE
// On Linux the TracerPid line holds the tracing process's id, 0 for none. The label is 10
// characters long, so "TracerPid:\t0" parses as 0 and gives false.
bool DebuggerAttached()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("TracerPid:", 0) == 0)
            return std::stol(line.substr(10)) != 0;
    return false;
}
#endif

}  // namespace

LDebug::CallbackToken LDebug::AddLogCallback(LogCallback callback)
{
    const CallbackToken token = NextToken().fetch_add(1);
    auto& receivers = Receivers();
    std::shared_ptr<const ReceiverList> current = receivers.load();
    std::shared_ptr<const ReceiverList> next;
    do {
        auto list = current ? std::make_shared<ReceiverList>(*current) : std::make_shared<ReceiverList>();
        // Copied, not moved: a failed exchange reloads `current` and runs this body again, which
        // needs the callback intact.
        list->push_back({token, callback});
        next = std::move(list);
    } while (!receivers.compare_exchange_weak(current, next));
    return token;
}

bool LDebug::RemoveLogCallback(CallbackToken token)
{
    auto& receivers = Receivers();
    std::shared_ptr<const ReceiverList> current = receivers.load();
    std::shared_ptr<const ReceiverList> next;
    do {
        if (!current)
            return false;
        auto list = std::make_shared<ReceiverList>();
        for (const Receiver& receiver : *current)
            if (receiver.token != token)
                list->push_back(receiver);
        // Equal sizes mean no entry had this token, so nothing is stored.
        if (list->size() == current->size())
            return false;
        next = list->empty() ? nullptr : std::move(list);
    } while (!receivers.compare_exchange_weak(current, next));
    return true;
}

void LDebug::Log(LogLevel level, const std::string& msg)
{
    // Holding this reference keeps the list alive while a callback adds or removes receivers; such
    // changes show from the next Log.
    const std::shared_ptr<const ReceiverList> list = Receivers().load();
    if (!list)
        return;
    for (const Receiver& receiver : *list)
        receiver.callback(level, msg);
}

void LDebug::Break()
{
#ifndef OSTREL_RELEASE
    // Without a debugger, SIGTRAP's default action would end the process.
    if (DebuggerAttached())
        std::raise(SIGTRAP);
#endif
}

}  // namespace OstrelLib
