// The lobby shell's services that the server client calls: notices, the maintenance screen, the confirm
// dialog, the title screen, the lobby with its once-a-second heartbeat, and the session's log-out. Their
// screens come with the lobby; until then each call is recorded, in order, as one line of
// LobbyShell::Calls() (what a person would have seen), and the lobby's heartbeat is a real event.
#pragma once

#include "Externals/OstrelLib/LEvent.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Torka {

struct CorpsBasicInfo;

class LobbyShell
{
public:
    LobbyShell() = delete;
    static void Record(std::string line);
    static const std::vector<std::string>& Calls();
    static void Reset();

    // The string table's text of `key`, or `fallback` when the table has none (no table is loaded yet
    // unless a text source is set).
    static std::string Text(std::string_view key, std::string_view fallback);
    using TextSource = std::function<std::string(std::string_view key)>;
    static void SetTextSource(TextSource source);
};

class LobbyUtil
{
public:
    // A notice layer at depth 1000; `failSound` plays the "fail" sound. Recorded as
    // "ShowNotify: <message>" (+ " [fail]").
    static void ShowNotify(const std::string& message, bool failSound);
    // The generic error notice "System.Message.GenericError" with the "fail" sound.
    static void ShowGenericError();
    // Queues the inline notice of the remaining seconds to maintenance.
    static void NotifyServerDown(int32_t remainSeconds);
    // Repairs the kept commander choice (recorded as "ValidateCmdrLocalData").
    static void ValidateCmdrLocalData();
};

// Blocking of all UI input; the wait label shows after the delay. Not recorded among the calls: a count
// of blocks and the unblock state are kept.
class LobbyFunc
{
public:
    static void BlockUI(float delaySeconds);
    static void UnblockUI();
    static bool IsBlocked();
    static int32_t BlockCount();
};

// The corps cache of the social screens: basic information by corps id.
class CorpsCache
{
public:
    static void Update(const std::vector<CorpsBasicInfo>& infos);
    static const CorpsBasicInfo* Find(const std::string& corpsId);
    static void Reset();
};

class ServerDownUI
{
public:
    // The maintenance screen, a UI layer at depth 600, with the server's text.
    static void Init(const std::string& info);
};

class YesNoPopupUI
{
public:
    using Callback = std::function<void(bool yes)>;
    // The confirm dialog; an empty `noText` shows one button.
    static void Show(const std::string& title, const std::string& message, const std::string& yesText,
                     const std::string& noText, Callback callback);
    // Presses a button of the open dialog (what a tap does); false when none is open.
    static bool Press(bool yes);
};

class IntroUI
{
public:
    // Re-enters the title screen (marks the session logged out; it logs in again).
    static void Show();
    // Closes the title screen at once.
    static void Clear();
};

// The lobby (slot Torka::Lobby()): its heartbeat event (beat number, once a second while logged in) and
// the battle tab's "ServerDownNotified" item.
class LobbyUI
{
public:
    LobbyUI();
    ~LobbyUI();
    LobbyUI(const LobbyUI&) = delete;
    LobbyUI& operator=(const LobbyUI&) = delete;

    OstrelLib::LEvent<int32_t>& OnHeartBeat() { return mOnHeartBeat; }
    // Raises the next heartbeat (beat numbers count from 1).
    void HeartBeat();
    int32_t Beat() const { return mBeat; }

    bool ServerDownNotified = false;

private:
    OstrelLib::LEvent<int32_t> mOnHeartBeat;
    int32_t mBeat = 0;
};

}  // namespace Torka
