#include "Host/GameServiceSdk.h"

#include "Host/PlatformSdk.h"

#include <charconv>

namespace Host {

namespace {

struct GameServiceState
{
    bool signedIn = false;
    GameServiceSdk::SignInAnswer answer;
    GameServiceSdk::SignInAnswer user;
    std::optional<std::vector<GameServiceSdk::Friend>> friends;
    std::optional<std::vector<GameServiceSdk::Achievement>> achievements;
};

GameServiceState& State()
{
    static GameServiceState state;
    return state;
}

}  // namespace

void GameServiceSdk::Initialize()
{
    PlatformSdk::Record("GameService", "Initialize");
}

void GameServiceSdk::Authenticate(std::function<void(bool success, const std::string& message)> onDone)
{
    PlatformSdk::Record("GameService", "Authenticate");
    PlatformSdk::Post(0, [onDone = std::move(onDone)] {
        GameServiceState& state = State();
        state.signedIn = state.answer.success;
        state.user = state.signedIn ? state.answer : SignInAnswer{};
        if (onDone)
            onDone(state.signedIn, state.signedIn ? "" : "Signed out");
    });
}

bool GameServiceSdk::IsAuthenticated()
{
    return State().signedIn;
}

void GameServiceSdk::SignOut()
{
    PlatformSdk::Record("GameService", "SignOut");
    State().signedIn = false;
    State().user = SignInAnswer{};
}

std::string GameServiceSdk::LocalUserId()
{
    return State().user.userId;
}

std::string GameServiceSdk::LocalUserName()
{
    return State().user.userName;
}

std::string GameServiceSdk::LocalUserAvatar()
{
    return State().user.avatarUrl;
}

void GameServiceSdk::LoadFriends(std::function<void(bool ok, const std::vector<Friend>& friends)> onDone)
{
    PlatformSdk::Record("GameService", "LoadFriends");
    PlatformSdk::Post(0, [onDone = std::move(onDone)] {
        const GameServiceState& state = State();
        const bool ok = state.signedIn && state.friends.has_value();
        if (onDone)
            onDone(ok, ok ? *state.friends : std::vector<Friend>{});
    });
}

void GameServiceSdk::LoadAchievements(
    std::function<void(const std::optional<std::vector<Achievement>>& achievements)> onDone)
{
    PlatformSdk::Record("GameService", "LoadAchievements");
    PlatformSdk::Post(0, [onDone = std::move(onDone)] {
        const GameServiceState& state = State();
        if (onDone)
            onDone(state.signedIn ? state.achievements : std::nullopt);
    });
}

void GameServiceSdk::ReportProgress(std::string_view achievementId, double percent,
                                    std::function<void(bool ok)> onDone)
{
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, percent).ptr;
    PlatformSdk::Record("GameService", "ReportProgress",
                        std::string(achievementId) + " " + std::string(text, end));
    PlatformSdk::Post(0, [onDone = std::move(onDone)] {
        if (onDone)
            onDone(State().signedIn);
    });
}

void GameServiceSdk::SetSignInAnswer(SignInAnswer answer)
{
    State().answer = std::move(answer);
}

void GameServiceSdk::SetFriends(std::optional<std::vector<Friend>> friends)
{
    State().friends = std::move(friends);
}

void GameServiceSdk::SetAchievements(std::optional<std::vector<Achievement>> achievements)
{
    State().achievements = std::move(achievements);
}

void GameServiceSdk::Reset()
{
    State() = GameServiceState{};
}

}  // namespace Host
