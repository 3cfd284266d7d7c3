// A limit on guessing room keys: the friendly rooms' enter keys and the party rooms' codes are five digits
// and are shared in the corps chat, so a session could otherwise walk through them. After `MaxWrong` wrong
// keys of one session within `WindowSeconds` (counted from the first of them), the session's further
// attempts are refused as wrong without a look at the rooms until that time has passed.
//
// An attempt counts as wrong from its start and is taken back when its key proves right, so that a
// session's requests served at once cannot slip more than `MaxWrong` lookups past the limit.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>

namespace TorkaServer {

class WrongKeyLimit
{
public:
    using ClockFn = std::function<double()>;  // seconds

    static constexpr int MaxWrong = 10;
    static constexpr double WindowSeconds = 60;

    explicit WrongKeyLimit(ClockFn now);

    // Starts an attempt of the session, counted as a wrong key; false (nothing counted) when the session
    // has used up its wrong keys for now and must be refused without a lookup.
    bool Attempt(const std::string& sessionId);
    // The attempt's key named a room: it no longer counts.
    void Right(const std::string& sessionId);

private:
    struct Window
    {
        double Start = 0;
        int Wrong = 0;
    };
    void DropPassed(double now);

    ClockFn mNow;
    std::mutex mMutex;
    std::map<std::string, Window> mWindows;  // by session id
};

}  // namespace TorkaServer
