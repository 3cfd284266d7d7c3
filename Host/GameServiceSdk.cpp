/*
 * Answers game service requests from state held in the process, which the setters fill beforehand.
 * Each request is recorded with PlatformSdk and posts a callback that reads the state when it
 * runs, so a sign-out or a new answer made before then decides the outcome.
 */
#include "Host/GameServiceSdk.h"

#include "Host/PlatformSdk.h"

#include <charconv>

namespace Host {

namespace {

// answer is what a sign-in will yield, user what the last one yielded, so setting a new answer
// leaves a signed-in user alone. A list without a value means loading fails, unlike an empty list.
struct GameServiceState
{
    bool signedIn = false;
    GameServiceSdk::SignInAnswer answer;
    GameServiceSdk::SignInAnswer user;
    std::optional<std::vector<GameServiceSdk::Friend>> friends;
    std::optional<std::vector<GameServiceSdk::Achievement>> achievements;
};

GameServiceState& TheGameServiceState()
{
    // Built on first use, so it does not depend on the order in which static objects are
    // initialised.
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
        GameServiceState& state = TheGameServiceState();
        state.signedIn = state.answer.success;
        // A refused sign-in also clears the user left by an earlier one.
        state.user = state.signedIn ? state.answer : SignInAnswer{};
        // Runs after the state is updated, so onDone can already ask for the local user.
        if (onDone)
            onDone(state.signedIn, state.signedIn ? "" : "Signed out");
    });
}

bool GameServiceSdk::IsAuthenticated()
{
    return TheGameServiceState().signedIn;
}

void GameServiceSdk::SignOut()
{
    PlatformSdk::Record("GameService", "SignOut");
    // The prepared answer and lists stay, so a later Authenticate can sign in again.
    TheGameServiceState().signedIn = false;
    TheGameServiceState().user = SignInAnswer{};
}

std::string GameServiceSdk::LocalUserId()
{
    return TheGameServiceState().user.userId;
}

std::string GameServiceSdk::LocalUserName()
{
    return TheGameServiceState().user.userName;
}

std::string GameServiceSdk::LocalUserAvatar()
{
    return TheGameServiceState().user.avatarUrl;
}

void GameServiceSdk::LoadFriends(std::function<void(bool ok, const std::vector<Friend>& friends)> onDone)
{
    PlatformSdk::Record("GameService", "LoadFriends");
    PlatformSdk::Post(0, [onDone = std::move(onDone)] {
        const GameServiceState& state = TheGameServiceState();
        // An empty list that was set gives ok with no friends; an unset list or a signed-out user
        // gives false.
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
        const GameServiceState& state = TheGameServiceState();
        // No value covers both being signed out and having no list set.
        if (onDone)
            onDone(state.signedIn ? state.achievements : std::nullopt);
    });
}

void GameServiceSdk::ReportProgress(std::string_view achievementId, double percent,
                                    std::function<void(bool ok)> onDone)
{
    char text[32];
    // Writes the shortest text that reads back as the same double, at most 24 characters, so the
    // buffer suffices. For id "a" and 50 the record reads "a 50".
    const auto end = std::to_chars(text, text + sizeof text, percent).ptr;
    PlatformSdk::Record("GameService", "ReportProgress",
                        std::string(achievementId) + " " + std::string(text, end));
    PlatformSdk::Post(0, [onDone = std::move(onDone)] {
        // Success depends on the sign-in alone; the id and percent are only recorded, and the
        // achievements list stays unchanged.
        if (onDone)
            onDone(TheGameServiceState().signedIn);
    });
}

void GameServiceSdk::SetSignInAnswer(SignInAnswer answer)
{
    TheGameServiceState().answer = std::move(answer);
}

void GameServiceSdk::SetFriends(std::optional<std::vector<Friend>> friends)
{
    TheGameServiceState().friends = std::move(friends);
}

void GameServiceSdk::SetAchievements(std::optional<std::vector<Achievement>> achievements)
{
    TheGameServiceState().achievements = std::move(achievements);
}

void GameServiceSdk::Reset()
{
    // Signs out as well, and a callback still waiting will read the fresh state.
    TheGameServiceState() = GameServiceState{};
}

}  // namespace Host
