// The game-service sign-in SDK of the device, recorded as "GameService.<call>". The device is signed out:
// authentication fails unless a test scripts a success; friends and achievements are what a test
// scripts. Every answer comes on the next frame, on the main thread. Main thread only.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Host {

class GameServiceSdk
{
public:
    struct Friend
    {
        std::string id;
        std::string name;
    };
    struct Achievement
    {
        std::string id;
        bool completed = false;
        double percent = 0;
    };
    struct SignInAnswer
    {
        bool success = false;
        std::string userId;
        std::string userName;
        std::string avatarUrl;
    };

    GameServiceSdk() = delete;

    // "GameService.Initialize".
    static void Initialize();
    // "GameService.Authenticate"; `onDone(success, message)` on the next frame with the scripted answer;
    // a success signs the user in.
    static void Authenticate(std::function<void(bool success, const std::string& message)> onDone);
    static bool IsAuthenticated();
    // "GameService.SignOut".
    static void SignOut();
    // The signed-in user's id, name and avatar address; empty while signed out.
    static std::string LocalUserId();
    static std::string LocalUserName();
    static std::string LocalUserAvatar();
    // "GameService.LoadFriends"; `onDone(ok, friends)` on the next frame: the scripted list when signed
    // in and one is scripted, else (false, none).
    static void LoadFriends(std::function<void(bool ok, const std::vector<Friend>& friends)> onDone);
    // "GameService.LoadAchievements"; `onDone` on the next frame with the scripted list, or none when
    // signed out or none is scripted.
    static void
    LoadAchievements(std::function<void(const std::optional<std::vector<Achievement>>& achievements)> onDone);
    // "GameService.ReportProgress: <id> <percent>"; `onDone(ok)` on the next frame: ok when signed in.
    static void ReportProgress(std::string_view achievementId, double percent,
                               std::function<void(bool ok)> onDone = {});

    // For tests: the answer of later sign-ins (failure until set), the friends and the achievements.
    static void SetSignInAnswer(SignInAnswer answer);
    static void SetFriends(std::optional<std::vector<Friend>> friends);
    static void SetAchievements(std::optional<std::vector<Achievement>> achievements);
    // Back to a signed-out device with nothing scripted.
    static void Reset();
};

}  // namespace Host
