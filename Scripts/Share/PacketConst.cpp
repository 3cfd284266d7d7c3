#include "Scripts/Share/PacketConst.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

namespace Torka {

namespace {

bool SameWithoutCase(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

using D = ServerCommDest;

// clang-format off
constexpr CommandInfo kCommands[] = {
    {"Login", D::Gateway, "C_Login", "S_Login"},
    {"Server", D::Gateway, "C_Server", "S_Server"},
    {"Session", D::Lobby, "C_Session", "S_Session"},
    {"RefreshDatasheet", D::Lobby, "C_Datasheet", "S_Datasheet"},
    {"StringTable", D::Lobby, "C_StringTable", "S_StringTable"},
    {"LoadAccount", D::Lobby, "C_LoadAccount", "S_LoadAccount"},
    {"DeleteAccount", D::Lobby, "C_LoadAccount", "S_LoadAccount"},
    {"DeviceLink", D::Lobby, "C_DeviceLink", "S_DeviceLink"},
    {"PushTokenRefresh", D::Lobby, "C_PushToken", "S_PushToken"},
    {"DebugLog", D::Lobby, "C_DebugLog", "S_DebugLog"},
    {"Dev", D::Lobby, "C_Dev", "S_Dev"},
    {"EnterMatch", D::Primary, "C_EnterMatch", "S_EnterMatch"},
    {"LeaveMatch", D::Lobby, "C_LeaveMatch", "S_LeaveMatch"},
    {"EnterFriendlyMatch", D::Lobby, "C_EnterFriendlyMatch", "S_EnterFriendlyMatch"},
    {"EnterWatchRoom", D::Lobby, "C_EnterWatch", "S_EnterWatch"},
    {"EnterAnyWatchRoom", D::Lobby, "C_EnterWatch", "S_EnterWatch"},
    {"ExitWatchRoom", D::Lobby, "C_ExitWatch", "S_ExitWatch"},
    {"Replay", D::Lobby, "C_Replay", "S_Replay"},
    {"FeaturedReplay", D::Lobby, "C_FeaturedReplay", "S_FeaturedReplay"},
    {"ReplayFeaturedIncrementViews", D::Lobby, "C_FeaturedReplayViewCount", "S_FeaturedReplayViewCount"},
    {"MatchChallenge", D::Lobby, "C_MatchChallenge", "S_MatchChallenge"},
    {"TakeChallenge", D::Lobby, "C_TakeChallenge", "S_TakeChallenge"},
    {"RotationChallenge", D::Lobby, "C_RotationChallenge", "S_RotationChallenge"},
    {"CloseChallenge", D::Lobby, "C_CloseChallenge", "S_CloseChallenge"},
    {"ViewAdsChallengeMode", D::Lobby, "C_ViewAdsChallengeMode", "S_ViewAdsChallengeMode"},
    {"EnterDozadiRid", D::Lobby, "C_EnterDozadiRid", "S_EnterDozadiRid"},
    {"SaveDozadiRid", D::Lobby, "C_SaveDozadiRid", "S_SaveDozadiRid"},
    {"TakeDozadiRid", D::Lobby, "C_TakeDozadiRid", "S_TakeDozadiRid"},
    {"Tutorial", D::Lobby, "C_Tutorial", "S_Tutorial"},
    {"TutorialSkip", D::Lobby, "C_TutorialSkip", "S_TutorialSkip"},
    // Cards, rewards, shop and events.
    {"Deck", D::Lobby, "C_Deck", "S_Deck"},
    {"LendLease", D::Lobby, "C_LendLease", "S_LendLease"},
    {"AceRefresh", D::Lobby, "C_RefreshAce", "S_RefreshAce"},
    {"ChoiceAceCard", D::Lobby, "C_ChoiceAce", "S_ChoiceAce"},
    {"BuyAdditionalAceCard", D::Lobby, "C_BuyAdditionalAceCard", "S_BuyAdditionalAceCard"},
    {"ReselectAceCard", D::Lobby, "C_ReselectAceCard", "S_ReselectAceCard"},
    {"ActivateSkin", D::Lobby, "C_ActivateSkin", "S_ApplySkin"},
    {"OpenCmdr", D::Lobby, "C_OpenCmdr", "S_OpenCmdr"},
    {"Upgrade", D::Lobby, "C_UpgradeCard", "S_UpgradeCard"},
    {"ClearNewCards", D::Lobby, "C_ClearNewCards", "S_ClearNewCards"},
    {"PickupCardSetting", D::Lobby, "C_PickupCard", "S_PickupCard"},
    {"OpenVictoryRewardBox", D::Lobby, "C_OpenVictoryRewardBox", "S_OpenVictoryRewardBox"},
    {"TakeVictoryReward", D::Lobby, "C_TakeVictoryReward", "S_TakeReward"},
    {"TakeVictoryRewardCommanderPass", D::Lobby, "C_TakeVictoryRewardCommanderPass", "S_TakeReward"},
    {"TakeFreeBoxReward", D::Lobby, "C_TakeFreeReward", "S_TakeReward"},
    {"TakeMedalBoxReward", D::Lobby, "C_TakeMedalReward", "S_TakeReward"},
    {"ConfirmReward", D::Lobby, "C_ConfirmReward", "S_ConfirmReward"},
    {"FetchReward", D::Lobby, "C_FetchReward", "S_FetchReward"},
    {"ReopenBox", D::Lobby, "C_ReopenBox", "S_ReopenBox"},
    {"ChoiceSelect", D::Lobby, "C_ChoiceSelect", "S_ChoiceSelect"},
    {"DraftSelect", D::Lobby, "C_DraftSelect", "S_DraftSelect"},
    {"ViewAds2", D::Lobby, "C_ViewAds", "S_ViewAds"},
    {"ViewAds", D::Lobby, "C_ViewAds", "S_ViewAds"},
    {"ViewCommanderPassAds", D::Lobby, "C_ViewCommanderPassAds", "S_ViewCommanderPassAds"},
    {"CommanderPassAdsPickUp", D::Lobby, "C_CommanderPassAdsPickUp", "S_CommanderPassAdsPickUp"},
    {"ViewAdsBattleWin", D::Lobby, "C_ViewAdsBattleWin", "S_ViewAdsBattleWin"},
    {"ViewAdsShopBox", D::Lobby, "C_ViewAdsShopBox", "S_ViewAdsShopBox"},
    {"BuyBox", D::Lobby, "C_BuyBox", "S_BuyBox"},
    {"BuyCardShop", D::Lobby, "C_BuyCardShop", "S_BuyCardShop"},
    {"BuyGold", D::Lobby, "C_BuyGold", "S_BuyGold"},
    {"RefreshShopList", D::Lobby, "C_RefreshShop", "S_RefreshShop"},
    {"RefreshSpecialDeal", D::Lobby, "C_RefreshSpecialDeal", "S_RefreshSpecialDeal"},
    {"RefreshEventInfo", D::Lobby, "C_RefreshEventInfo", "S_RefreshEventInfo"},
    {"UpdateLendLeaseEpicEvent", D::Lobby, "C_UpdateLendLeaseEpicEvent", "S_UpdateLendLeaseEpicEvent"},
    {"ClaimBoxReward", D::Lobby, "C_ClaimBoxReward", "S_ClaimBoxReward"},
    {"ClaimWinterTokenCollectReward", D::Lobby, "C_ClaimWinterTokenCollectReward", "S_ClaimWinterTokenCollectReward"},
    {"BuyWinterTokenShop", D::Lobby, "C_BuyWinterTokenShop", "S_BuyWinterTokenShop"},
    {"AttendanceCheck", D::Lobby, "C_AttendanceCheck", "S_AttendanceCheck"},
    {"AttendanceCheat3", D::Lobby, "C_AttendanceCheck", "S_AttendanceCheck"},
    {"AttendanceCheat4", D::Lobby, "C_AttendanceCheck", "S_AttendanceCheck"},
    {"AttendanceCheat5", D::Lobby, "C_AttendanceCheck", "S_AttendanceCheck"},
    {"AttendanceCheat6", D::Lobby, "C_AttendanceCheck", "S_AttendanceCheck"},
    {"TakeAttendanceReward", D::Lobby, "C_TakeAttendanceReward", "S_TakeAttendanceReward"},
    {"UpdateDailyQuest", D::Lobby, "C_UpdateDailyQuest", "S_UpdateDailyQuest"},
    {"TakeDailyQuestReward", D::Lobby, "C_TakeDailyQuestReward", "S_TakeDailyQuestReward"},
    {"Achieve", D::Lobby, "C_Achieve", "S_Achieve"},
    {"LeagueReward", D::Lobby, "C_LeagueReward", "S_LeagueReward"},
    {"TakeMail", D::Lobby, "C_TakeMail", "S_TakeMail"},
    {"DeleteMail", D::Lobby, "C_DeleteMail", "S_DeleteMail"},
    {"PromotionClick", D::Lobby, "C_CrossPromotion", "S_CrossPromotion"},
    {"PromotionReward", D::Lobby, "C_CrossPromotion", "S_CrossPromotion"},
};
// clang-format on

}  // namespace

std::string PacketConst::CommandPath(int32_t build, std::string_view path)
{
    std::string lower(path);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return fmt::format("/{}/{}/{}", ProtocolPrefix, build, lower);
}

std::string PacketConst::UserAgent(int32_t build)
{
    return fmt::format("TRK/{}", build);
}

std::optional<std::vector<uint8_t>> PacketConst::ParseKeyHex(std::string_view hex)
{
    if (hex.size() != 32)
        return std::nullopt;
    std::vector<uint8_t> key;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        unsigned value = 0;
        for (std::size_t j = i; j < i + 2; ++j) {
            const char c = hex[j];
            const int digit = c >= '0' && c <= '9'   ? c - '0'
                              : c >= 'a' && c <= 'f' ? c - 'a' + 10
                              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                     : -1;
            if (digit < 0)
                return std::nullopt;
            value = value * 16 + static_cast<unsigned>(digit);
        }
        key.push_back(static_cast<uint8_t>(value));
    }
    return key;
}

std::string PacketConst::KeyToHex(std::span<const uint8_t> key)
{
    std::string out;
    for (uint8_t b : key)
        out += fmt::format("{:02x}", b);
    return out;
}

std::span<const CommandInfo> CommandTable::All()
{
    return kCommands;
}

const CommandInfo* CommandTable::Find(std::string_view path)
{
    for (const CommandInfo& c : kCommands)
        if (SameWithoutCase(c.Path, path))
            return &c;
    return nullptr;
}

ServerCommDest CommandTable::DestOf(std::string_view path)
{
    const CommandInfo* c = Find(path);
    return c ? c->Dest : ServerCommDest::Lobby;
}

}  // namespace Torka
