#include "Scripts/System/LobbyShell.h"

#include "Scripts/Share/Corps.h"
#include "Scripts/Share/SystemRecords.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaSession.h"

#include <map>
#include <utility>

namespace Torka {

namespace {

// What a headless program shows: each dialog recorded, the block a flag, the confirm dialog answered by
// PressYesNo.
class RecordingDialogs final : public ILobbyDialogs
{
public:
    void ShowNotify(const std::string& message, bool failSound) override
    {
        LobbyShell::RecordNotify(message, failSound);
    }
    void ShowGenericError() override { LobbyShell::RecordGenericError(); }
    void NotifyServerDown(int32_t remainSeconds) override
    {
        LobbyShell::Record("NotifyServerDown: " + std::to_string(remainSeconds));
    }
    void ValidateCmdrLocalData() override { LobbyShell::Record("ValidateCmdrLocalData"); }
    void BlockUI(float /*showMsgDelay*/) override { mBlocked = true; }
    void UnblockUI() override { mBlocked = false; }
    bool IsUIBlocked() const override { return mBlocked; }
    void ShowYesNo(const std::string& title, const std::string& message, const std::string& yesText,
                   const std::string& noText, YesNoCallback callback) override
    {
        LobbyShell::RecordYesNo(title, message, yesText, noText);
        mCallback = std::move(callback);
        mOpen = true;
    }
    // The flag is cleared and the callback taken out before it runs, so a callback may open the
    // next confirm dialog without this call wiping it. A second press without a new dialog returns
    // false.
    bool PressYesNo(bool yes) override
    {
        if (!std::exchange(mOpen, false))
            return false;
        if (YesNoCallback callback = std::exchange(mCallback, {}))
            callback(yes);
        return true;
    }

private:
    bool mBlocked = false;
    bool mOpen = false;
    YesNoCallback mCallback;
};

// The title and the maintenance screen until their screens exist (a headless program has no maintenance
// screen).
class RecordingScreens final : public ILobbyScreens
{
public:
    void ShowIntro() override
    {
        if (TorkaSession* session = Session())
            session->SetLogin(false, nullptr);
        LobbyShell::Record("IntroUI.Show");
    }
    // No title screen is open headless: nothing to close.
    void ClearIntro() override {}
    void ShowServerDown(const std::string& info) override { LobbyShell::Record("ServerDownUI: " + info); }
};

std::map<std::string, std::shared_ptr<const CorpsBasicInfo>>& TheCorpsCache()
{
    static std::map<std::string, std::shared_ptr<const CorpsBasicInfo>> cache;
    return cache;
}

// Everything Reset discards in one assignment; a new member here is reset with the rest.
struct ShellState
{
    OstrelLib::CallLog calls;
    OstrelLib::LEvent<const std::string&, bool> onNotify;
    LobbyShell::TextSource textSource;
    RecordingDialogs recordingDialogs;
    RecordingScreens recordingScreens;
};

ShellState& TheShellState()
{
    static ShellState state;
    return state;
}

// Kept apart from ShellState so that Reset cannot drop it.
struct Installed
{
    std::shared_ptr<ILobbyDialogs> dialogs;
    std::shared_ptr<ILobbyScreens> screens;
};

Installed& Install()
{
    static Installed installed;
    return installed;
}

}  // namespace

// A new object replaces the pointer, so a caller still holding the old record keeps reading
// unchanged values. When an id occurs twice in the list, the later entry wins.
void CorpsCache::Update(const std::vector<CorpsBasicInfo>& basicInfo)
{
    for (const CorpsBasicInfo& info : basicInfo)
        TheCorpsCache()[info.Id] = std::make_shared<const CorpsBasicInfo>(info);
}

void CorpsCache::Update(const CorpsCoreInfo& coreInfo)
{
    // Read before the inner Update replaces the entry: a corps cached with score 1500 keeps 1500
    // in its new record.
    const std::shared_ptr<const CorpsBasicInfo> known = Find(coreInfo.Id);
    Update(
        std::vector<CorpsBasicInfo>{coreInfo.GetBasicInfo(known != nullptr ? known->AverageSkillScore : 0)});
}

std::shared_ptr<const CorpsBasicInfo> CorpsCache::Get(const std::string& corpsId)
{
    if (corpsId.empty())
        return nullptr;
    if (std::shared_ptr<const CorpsBasicInfo> found = Find(corpsId))
        return found;
    // Since it is not stored, Find still returns null for this id and UpdateScore still ignores
    // it.
    auto placeholder = std::make_shared<CorpsBasicInfo>();
    placeholder->Id = corpsId;
    placeholder->Name = "Unknown";
    placeholder->MemberCount = 1;
    return placeholder;
}

std::shared_ptr<const CorpsBasicInfo> CorpsCache::Find(const std::string& corpsId)
{
    const auto& cache = TheCorpsCache();
    // Uses find, because operator[] would add a null entry for an unknown id, which UpdateScore
    // would then dereference.
    const auto found = cache.find(corpsId);
    return found != cache.end() ? found->second : nullptr;
}

void CorpsCache::UpdateScore(const std::string& corpsId, int32_t corpsScore)
{
    auto& cache = TheCorpsCache();
    const auto found = cache.find(corpsId);
    if (found == cache.end())
        return;
    // Stored records are const and may be shared, so the score is changed on a copy that then
    // takes the old one's place.
    auto changed = std::make_shared<CorpsBasicInfo>(*found->second);
    changed->AverageSkillScore = corpsScore;
    found->second = std::move(changed);
}

void LobbyShell::Record(std::string line)
{
    TheShellState().calls.Record(std::move(line));
}
void LobbyShell::OverrideLobbyBgMap(int32_t mapIndex, const std::string& arenaName)
{
    if (ILobbyUI* lobby = Lobby())
        lobby->TemporarilyOverrideLobbyBgMap(mapIndex, arenaName);
    else
        Record("BattleUI.TemporarilyOverrideLobbyBgMap: " + std::to_string(mapIndex) + " " + arenaName);
}
const std::vector<std::string>& LobbyShell::Calls()
{
    return TheShellState().calls.Calls();
}
OstrelLib::CallLog& LobbyShell::Log()
{
    return TheShellState().calls;
}
void LobbyShell::Reset()
{
    TheShellState() = ShellState{};
}

ILobbyDialogs& LobbyShell::Dialogs()
{
    if (Install().dialogs)
        return *Install().dialogs;
    return TheShellState().recordingDialogs;
}
void LobbyShell::SetDialogs(std::shared_ptr<ILobbyDialogs> dialogs)
{
    Install().dialogs = std::move(dialogs);
}
ILobbyScreens& LobbyShell::Screens()
{
    if (Install().screens)
        return *Install().screens;
    return TheShellState().recordingScreens;
}
void LobbyShell::SetScreens(std::shared_ptr<ILobbyScreens> screens)
{
    Install().screens = std::move(screens);
}
ILobbyScreens& LobbyShell::StandInScreens()
{
    return TheShellState().recordingScreens;
}

void LobbyShell::RecordNotify(const std::string& message, bool failSound)
{
    // Recorded first, so a handler that reads Calls() finds this notice already there.
    Record("ShowNotify: " + message + (failSound ? " [fail]" : ""));
    TheShellState().onNotify.Raise(message, failSound);
}
void LobbyShell::RecordGenericError()
{
    // The key is its own fallback: without a text source the line ends in
    // "System.Message.GenericError [fail]".
    Record("ShowGenericError: " + Text("System.Message.GenericError", "System.Message.GenericError") +
           " [fail]");
}
void LobbyShell::RecordYesNo(const std::string& title, const std::string& message, const std::string& yesText,
                             const std::string& noText)
{
    Record("YesNoPopup: " + title + " | " + message + " | " + yesText +
           (noText.empty() ? "" : " | " + noText));
}
OstrelLib::LEvent<const std::string&, bool>& LobbyShell::OnNotify()
{
    return TheShellState().onNotify;
}

std::string LobbyShell::Text(std::string_view key, std::string_view fallback)
{
    if (const auto& source = TheShellState().textSource) {
        std::string text = source(key);
        // An empty text counts as missing, so the fallback is used for it too.
        if (!text.empty())
            return text;
    }
    return std::string(fallback);
}
void LobbyShell::SetTextSource(TextSource source)
{
    TheShellState().textSource = std::move(source);
}

}  // namespace Torka
