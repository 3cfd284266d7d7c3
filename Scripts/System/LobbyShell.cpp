#include "Scripts/System/LobbyShell.h"

#include "Host/Platform.h"
#include "Scripts/Share/SystemRecords.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaSession.h"

#include <map>
#include <utility>

namespace Torka {

namespace {

struct ShellState
{
    OstrelLib::CallLog calls;
    OstrelLib::LEvent<const std::string&, bool> onNotify;
    LobbyShell::TextSource textSource;
    YesNoPopupUI::Callback popupCallback;
    bool popupOpen = false;
    bool uiBlocked = false;
    int32_t blockCount = 0;
    std::map<std::string, CorpsBasicInfo> corps;
};

ShellState& State()
{
    static ShellState state;
    return state;
}

}  // namespace

void LobbyShell::Record(std::string line)
{
    State().calls.Record(std::move(line));
}
const std::vector<std::string>& LobbyShell::Calls()
{
    return State().calls.Calls();
}
OstrelLib::CallLog& LobbyShell::Log()
{
    return State().calls;
}
void LobbyShell::Reset()
{
    State() = ShellState{};
}

std::string LobbyShell::Text(std::string_view key, std::string_view fallback)
{
    if (const auto& source = State().textSource) {
        std::string text = source(key);
        if (!text.empty())
            return text;
    }
    return std::string(fallback);
}
void LobbyShell::SetTextSource(TextSource source)
{
    State().textSource = std::move(source);
}

void LobbyUtil::ShowNotify(const std::string& message, bool failSound)
{
    LobbyShell::Record("ShowNotify: " + message + (failSound ? " [fail]" : ""));
    State().onNotify.Raise(message, failSound);
}
OstrelLib::LEvent<const std::string&, bool>& LobbyUtil::OnNotify()
{
    return State().onNotify;
}
namespace {
std::function<void(const std::string&)>& UISoundPlayer()
{
    static std::function<void(const std::string&)> player;
    return player;
}
}  // namespace

void LobbyUtil::PlayUISound(const std::string& id, const std::string& clipPathHint)
{
    std::string sound = clipPathHint;
    if (const auto& gameData = GetGameData(); gameData != nullptr && !id.empty()) {
        const auto row = gameData->UISoundData.find(id);
        if (row != gameData->UISoundData.end() && row->second)
            sound = row->second->sound;
    }
    if (!sound.empty() && UISoundPlayer())
        UISoundPlayer()(sound);
}

void LobbyUtil::SetUISoundPlayer(std::function<void(const std::string&)> player)
{
    UISoundPlayer() = std::move(player);
}

LobbyUtil::ENotchType LobbyUtil::IsDiffrentFromSafeArea()
{
    const Host::ScreenRect area = Host::Device::SafeArea();
    int32_t notch = 0;
    if (area.y > 0)
        notch |= static_cast<int32_t>(ENotchType::Top);
    if (area.y + area.height < static_cast<float>(Host::Device::ScreenHeight()))
        notch |= static_cast<int32_t>(ENotchType::Bottom);
    return static_cast<ENotchType>(notch);
}

void LobbyUtil::ShowGenericError()
{
    LobbyShell::Record("ShowGenericError: " +
                       LobbyShell::Text("System.Message.GenericError", "System.Message.GenericError") +
                       " [fail]");
}
void LobbyUtil::NotifyServerDown(int32_t remainSeconds)
{
    LobbyShell::Record("NotifyServerDown: " + std::to_string(remainSeconds));
}

void LobbyUtil::ValidateCmdrLocalData()
{
    LobbyShell::Record("ValidateCmdrLocalData");
}

void LobbyFunc::BlockUI(float /*delaySeconds*/)
{
    State().uiBlocked = true;
    State().blockCount += 1;
}
void LobbyFunc::UnblockUI()
{
    State().uiBlocked = false;
}
bool LobbyFunc::IsBlocked()
{
    return State().uiBlocked;
}
int32_t LobbyFunc::BlockCount()
{
    return State().blockCount;
}

void CorpsCache::Update(const std::vector<CorpsBasicInfo>& infos)
{
    for (const CorpsBasicInfo& info : infos)
        State().corps[info.Id] = info;
}
const CorpsBasicInfo* CorpsCache::Find(const std::string& corpsId)
{
    const auto found = State().corps.find(corpsId);
    return found != State().corps.end() ? &found->second : nullptr;
}
void CorpsCache::Reset()
{
    State().corps.clear();
}

void ServerDownUI::Init(const std::string& info)
{
    LobbyShell::Record("ServerDownUI: " + info);
}

void YesNoPopupUI::Show(const std::string& title, const std::string& message, const std::string& yesText,
                        const std::string& noText, Callback callback)
{
    LobbyShell::Record("YesNoPopup: " + title + " | " + message + " | " + yesText +
                       (noText.empty() ? "" : " | " + noText));
    State().popupCallback = std::move(callback);
    State().popupOpen = true;
}
bool YesNoPopupUI::Press(bool yes)
{
    ShellState& s = State();
    if (!s.popupOpen)
        return false;
    s.popupOpen = false;
    if (auto callback = std::exchange(s.popupCallback, {}))
        callback(yes);
    return true;
}

void IntroUI::Show()
{
    if (TorkaSession* session = Session())
        session->SetLogin(false, nullptr);
    LobbyShell::Record("IntroUI.Show");
}
void IntroUI::Clear()
{
    // No title screen is open headless: nothing to close.
}

LobbyUI::LobbyUI() = default;
LobbyUI::~LobbyUI() = default;

void LobbyUI::HeartBeat()
{
    mOnHeartBeat.Raise(++mBeat);
}

}  // namespace Torka
