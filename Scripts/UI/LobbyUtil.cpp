/*
 * Stands between the lobby screens and the process-wide objects: game data, account, device-local
 * data, UI manager and lobby. These are fetched anew on each call and tested for null, so a
 * missing one leads to a fallback value or to nothing being done. The current faction starts from
 * the commander category kept in the local data, and GetCurrentDeckInfo follows the account's
 * category and preset down to a deck, which the card marks and ValidateLastCard then use. The
 * navigation shortcuts close the open layers before they change tab. The forbidden-word set is the
 * one piece of state held here, filled by HaveBanWord and dropped by ResetBanWords.
 */
#include "Scripts/UI/LobbyUtil.h"

#include "Externals/OstrelLib/LExtensionString.h"
#include "Host/Platform.h"
#include "Host/PlatformSdk.h"
#include "Host/UIWidgets.h"
#include "Scripts/Battle/BattleUtilLobby.h"
#include "Scripts/Battle/Const.h"
#include "Scripts/BattleRender/BGMSound.h"
#include "Scripts/BattleRender/SoundGroup.h"
#include "Scripts/Platform/NativeDialog.h"
#include "Scripts/Render/RenderUtil.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/SystemRecords.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/AccountEvents.h"
#include "Scripts/System/LobbyShell.h"
#include "Scripts/System/LocalData.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaSession.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/Deck/DeckUI.h"
#include "Scripts/UI/LobbyFunc.h"
#include "Scripts/UI/LobbyPopups.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/Nimbra/NimbraContext.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"
#include "Scripts/UI/Nimbra/NimbraWidget.h"
#include "Scripts/UI/Profile/ChangeName.h"
#include "Scripts/UI/UIHighlight.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Externals/OstrelLib/LNumberParse.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <set>

namespace Torka {

namespace {

// The flag is kept apart from the set because an empty set is a valid result: a game without
// forbidden words must not walk its list again at each check.
struct BanWords
{
    bool built = false;
    std::set<std::string> words;  // lower case
};
BanWords& Bans()
{
    static BanWords bans;
    return bans;
}

std::string TrimmedCopy(std::string_view text)
{
    // The parameter is unsigned char because std::isspace is undefined for negative values, which
    // bytes of UTF-8 text become where plain char is signed.
    const auto space = [](unsigned char c) { return std::isspace(c) != 0; };
    while (!text.empty() && space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && space(text.back()))
        text.remove_suffix(1);
    return std::string(text);
}

// Closes every normal layer above the lobby at once (every normal layer without a lobby).
void CloseLayersAboveLobby()
{
    if (OstrelLib::Engine::LUILayerManager* manager = UIManager()) {
        const LobbyUI* lobby = LobbyUtil::CurrentLobbyUI();
        manager->CloseOpenNormalLayers(lobby, true);
    }
}

}  // namespace

void LobbyUtil::ShowNotify(const std::string& message, bool failSound, Host::Vector3 offset,
                           std::optional<float> delay)
{
    LobbyShell::RecordNotify(message, failSound);
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    if (manager != nullptr && manager->NormalTm() != nullptr) {
        if (delay.has_value())
            manager->AddLayer<LobbyNotifyMessageUI>(1000, "NotifyMessage_delay")
                ->Init_delay(message, offset, delay);
        else
            manager->AddLayer<LobbyNotifyMessageUI>(1000, "NotifyMessage")->Init(message, offset);
    }
    // Outside the layer test, so a failure is still heard when there was no UI manager to show the
    // notice.
    if (failSound)
        PlayUISound("fail", "fail");
}

void LobbyUtil::ShowGenericError()
{
    LobbyShell::RecordGenericError();
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    if (manager != nullptr && manager->NormalTm() != nullptr) {
        // Without a TorkaString object the text is taken from LobbyShell::Text, so the notice does
        // not depend on the strings being loaded.
        const TorkaString* strings = String();
        const std::string text = strings != nullptr ? strings->GenericErrorMessage()
                                                    : LobbyShell::Text("System.Message.GenericError",
                                                                       "System.Message.GenericError");
        manager->AddLayer<LobbyNotifyMessageUI>(1000, "NotifyMessage")->Init(text, {});
    }
    PlayUISound("fail", "fail");
}

void LobbyUtil::PlayUISound(const std::string& id, const std::string& clipPathHint)
{
    RenderUtil::PlayUISound(id, clipPathHint);
}

void LobbyUtil::SetUISoundPlayer(std::function<void(const std::string&)> player)
{
    RenderUtil::SetUISoundPlayer(std::move(player));
}

void LobbyUtil::StopUISound(const std::string& id, float fadeTime)
{
    const auto& gameData = GetGameData();
    if (gameData == nullptr)
        return;
    const auto row = gameData->UISoundData.find(id);
    // The table holds pointers, so a row can be present and still be null; both cases leave the
    // sound alone.
    if (row != gameData->UISoundData.end() && row->second)
        SoundGroup::StopSound(row->second->sound, fadeTime);
}

void LobbyUtil::PlayLobbyBGM(Faction faction)
{
    // Tested before the faction, so switching music off also stops it when the faction is none.
    // Without the flag, a faction of none returns below and leaves the music that is playing
    // untouched.
    if (const auto& local = GetLocalData();
        local != nullptr && LocalBitFlagsExt::IsOn(*local, LocalBitFlags::NoBgm)) {
        BGMSound::Stop();
        return;
    }
    if (faction == Faction::none)
        return;
    const auto& gameData = GetGameData();
    if (gameData == nullptr || gameData->BGMSoundData == nullptr)
        return;
    const auto& lobby = gameData->BGMSoundData->lobby;
    // Factions count from 1 and the list from 0, so faction value 1 reads entry 0. A value of 0 or
    // less wraps to a huge unsigned index, which the size test below rejects, so no separate lower
    // bound is needed.
    const auto entry = static_cast<std::size_t>(static_cast<int32_t>(faction) - 1);
    if (entry < lobby.size() && !lobby[entry].empty())
        BGMSound::Start(lobby[entry]);
}

void LobbyUtil::NotifyServerDown(int32_t remainSeconds)
{
    // The inline notice strip comes with the lobby's action queue; until then the notice is recorded.
    if (remainSeconds > 0)
        LobbyShell::Record("NotifyServerDown: " + std::to_string(remainSeconds));
}

std::vector<Ribbon> LobbyUtil::GetNewRibbons(int32_t local, int32_t remote)
{
    std::vector<Ribbon> ribbons;
    // Bits set locally but missing remotely are dropped, not reported. With local 5 (binary 101)
    // and remote 6 (binary 110), fresh is 2, and the result is the single ribbon of value 2.
    const auto fresh = static_cast<uint32_t>(remote) & ~static_cast<uint32_t>(local);
    // The mask is unsigned, so after bit 31 the shift gives 0 and ends the loop after 32 rounds;
    // with a signed mask that end would not be reached this way.
    for (uint32_t bit = 1; bit != 0; bit <<= 1)
        if ((fresh & bit) != 0)
            ribbons.push_back(static_cast<Ribbon>(static_cast<int32_t>(bit)));
    return ribbons;
}

void LobbyUtil::NotifyGetNewRibbon(Ribbon ribbon)
{
    // The ribbon's enum name is part of the text id, so renaming an enumerator also needs its text
    // entry renamed. The text found is then put into the notice as a parameter.
    const std::string name =
        TextOrEmpty("Profile.Ribbons." + std::string(OstrelLib::LEnum<Ribbon>::ToString(ribbon)));
    const OstrelLib::LStringParam param("Ribbon", name);
    LobbyShell::Record("NotifyGetNewRibbon: " + TextOrEmpty("Profile.Ribbons.NoticeGetRibbon", &param));
}

std::string LobbyUtil::GetFactionDefaultCategory(Faction faction)
{
    if (const BattleDatasheet* sheet = LobbyUtil::BattleSheet())
        for (const auto& [id, row] : sheet->CmdrCategoryData)
            if (row != nullptr && row->faction == faction)
                return row->category;
    return {};
}

std::shared_ptr<CmdrCategoryData> LobbyUtil::GetCategoryData(const std::string& category)
{
    const BattleDatasheet* sheet = LobbyUtil::BattleSheet();
    // The emptiness test is what allows begin() to be read in the fallback below.
    if (sheet == nullptr || sheet->CmdrCategoryData.empty())
        return nullptr;
    const auto found = sheet->CmdrCategoryData.find(category);
    // An unknown id yields the first row and not null, so a caller cannot use this to test whether
    // a category exists.
    return found != sheet->CmdrCategoryData.end() ? found->second : sheet->CmdrCategoryData.begin()->second;
}

Faction LobbyUtil::GetCategoryFaction(const std::string& category)
{
    // Answered before any look-up, so an empty id gives US even while no game data is loaded.
    if (category.empty())
        return Faction::US;
    const auto row = GetCategoryData(category);
    return row != nullptr ? row->faction : Faction::none;
}

Faction LobbyUtil::CurrentFaction()
{
    const auto& local = GetLocalData();
    // Missing local data is passed on as an empty id and therefore also ends up as US.
    return GetCategoryFaction(local != nullptr ? local->CurrentCategory : std::string());
}

std::string LobbyUtil::GetLastCmdrCategory(Faction faction)
{
    const auto& local = GetLocalData();
    const auto& account = GetAccount();
    // Both objects are needed: the local data remembers the choice and the account shows that the
    // commander is still owned. If either is missing, the faction's first category is used.
    if (local != nullptr && account != nullptr) {
        const auto found =
            local->FactionCategory.find(std::string(OstrelLib::LEnum<Faction>::ToString(faction)));
        if (found != local->FactionCategory.end() && !found->second.empty() &&
            account->GetCmdrData(found->second) != nullptr)
            return found->second;
    }
    const auto first = BattleUtil::FirstCategory(faction);
    return first != nullptr ? first->category : std::string();
}

int32_t LobbyUtil::GetLastCmdrPreset(const Account& account, const std::string& cmdr)
{
    const std::shared_ptr<CmdrData> data = account.GetCmdrData(cmdr);
    if (data == nullptr)
        return 0;
    const auto& local = GetLocalData();
    if (local == nullptr)
        return 0;
    const auto found = local->CategoryPreset.find(cmdr);
    const int32_t preset = found != local->CategoryPreset.end() ? found->second : 0;
    // A stored value of 0 or below is handed back unchanged and skips the deck test. Only positive
    // presets are checked: with three decks, 1 and 2 are kept if their deck is not null, and 3
    // becomes 0.
    if (preset <= 0)
        return preset;
    return preset < static_cast<int32_t>(data->DeckData.size()) &&
                   data->DeckData[static_cast<std::size_t>(preset)] != nullptr
               ? preset
               : 0;
}

LobbyUtil::CurrentDeckInfo LobbyUtil::GetCurrentDeckInfo(const Account& account)
{
    // Each look-up below runs only if the one before it succeeded, so a deck in the result implies
    // a commander and a faction. The faction is a plain pointer into the account's data and must
    // not be kept beyond it, while commander and deck are shared.
    const std::string category = AccountExt::GetCmdrCategory(account);
    CurrentDeckInfo info;
    info.faction = account.GetFactionData(category);
    if (info.faction != nullptr)
        info.cmdr = info.faction->GetCmdr(category);
    if (info.cmdr != nullptr)
        info.deck = info.cmdr->GetDeckData(AccountExt::GetCurrentPreset(account));
    return info;
}

std::optional<std::vector<std::string>> LobbyUtil::skillIdForCardAffect(const std::string& cardId)
{
    const LobbyUI* lobby = LobbyUtil::CurrentLobbyUI();
    const auto& account = GetAccount();
    if (lobby == nullptr || lobby->GetTab(LobbyTab::Deck) == nullptr || account == nullptr)
        return std::nullopt;
    // The temporary deck info lives until the end of this full expression, so the raw deck pointer
    // stays valid throughout the call.
    return skillIdForCardAffect(GetCurrentDeckInfo(*account).deck.get(), cardId);
}

std::optional<std::vector<std::string>> LobbyUtil::skillIdForCardAffect(const DeckData* deck,
                                                                        const std::string& cardId)
{
    // 1.
    if (deck == nullptr || !deck->Skills.has_value())
        return std::nullopt;
    const BattleDatasheet* sheet = LobbyUtil::BattleSheet();
    std::vector<std::string> ids;
    // 2.
    for (const std::string& skillId : *deck->Skills) {
        if (sheet == nullptr)
            break;
        // A skill id without a row is passed over, so one outdated id does not hide the marks of
        // the others.
        const auto skill = sheet->CmdrSkillData.find(skillId);
        if (skill == sheet->CmdrSkillData.end() || skill->second == nullptr)
            continue;
        const std::string& marks = skill->second->showMarkForUnitId;
        std::size_t start = 0;
        // The bound includes the end of the text, because a trailing separator leaves start equal
        // to the size; that last round sees an empty part, skips it and leaves the loop.
        while (start <= marks.size()) {
            const std::size_t end = marks.find_first_of(",\n", start);
            const std::string_view part = std::string_view(marks).substr(
                start, end == std::string::npos ? std::string::npos : end - start);
            // The whole part must match, not a piece of it. For the marks "u1, u2" plus a line
            // feed and "u1", the card "u1" adds the skill id twice and "u2" adds it once, its
            // leading blank being trimmed.
            if (!part.empty() && TrimmedCopy(part) == cardId)
                ids.push_back(skillId);
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
    }
    // 3.
    if (ids.empty())
        return std::nullopt;
    return ids;
}

int32_t LobbyUtil::GetMaxLevel(CardRarity rarity)
{
    const auto& gameData = GetGameData();
    if (gameData == nullptr)
        return 0;
    const std::string name(OstrelLib::LEnum<CardRarity>::ToString(rarity));
    // The name may stand anywhere in the key. With keys "common_1", "common_2" and "rare_1", the
    // rarity named "common" gets 2. The count serves as the highest level, so this relies on one
    // row per level.
    return static_cast<int32_t>(
        std::count_if(gameData->CardLevelData.begin(), gameData->CardLevelData.end(),
                      [&name](const auto& row) { return row.first.find(name) != std::string::npos; }));
}

int32_t LobbyUtil::GetAdjustLevel(CardRarity rarity, int32_t level)
{
    // The inner max keeps the upper bound at 1 or more, since std::clamp needs its bounds in order
    // and GetMaxLevel is 0 without game data. With a maximum of 13, level 20 becomes 13 and level
    // 0 becomes 1.
    return std::clamp(level, 1, std::max(1, GetMaxLevel(rarity)));
}

int32_t LobbyUtil::GetAdjustLevel(const std::string& cardId, int32_t level)
{
    CardRarity rarity = CardRarity::common;
    if (const BattleDatasheet* sheet = LobbyUtil::BattleSheet())
        if (const auto card = sheet->CardData.find(cardId); card != sheet->CardData.end() && card->second)
            rarity = card->second->rarity;
    return GetAdjustLevel(rarity, level);
}

std::string LobbyUtil::GetUnitSymbolName(const std::string& cardId)
{
    if (const BattleDatasheet* sheet = LobbyUtil::BattleSheet())
        if (const auto card = sheet->CardData.find(cardId); card != sheet->CardData.end() && card->second)
            if (card->second->unitData != nullptr)
                return card->second->unitData->unitSymbol;
    return {};
}

LobbyUI* LobbyUtil::CurrentLobbyUI()
{
    // The cast gives null both without a lobby and for a lobby that is some other ILobbyUI.
    // LobbyFaction needs only the interface, so it can name a faction where this function returns
    // null.
    return dynamic_cast<LobbyUI*>(Lobby());
}

Faction LobbyUtil::LobbyFaction()
{
    const ILobbyUI* lobby = Lobby();
    return lobby != nullptr ? lobby->CurrentFaction() : Faction::none;
}

AccountFaction* LobbyUtil::LobbyFactData()
{
    const LobbyUI* lobby = LobbyUtil::CurrentLobbyUI();
    return lobby != nullptr ? lobby->CurrentFactData().get() : nullptr;
}

AccountFaction* LobbyUtil::AccountLobbyFactionData()
{
    const std::shared_ptr<Account>& account = GetAccount();
    // Differs from CurrentFactionData only in the source of the faction: here the lobby on screen,
    // there the category stored on the device. The two can disagree, so they are not
    // interchangeable.
    return account != nullptr ? account->GetFactionData(LobbyFaction()) : nullptr;
}

AccountFaction* LobbyUtil::CurrentFactionData()
{
    const std::shared_ptr<Account>& account = GetAccount();
    return account != nullptr ? account->GetFactionData(CurrentFaction()) : nullptr;
}

AccountFaction* LobbyUtil::LobbyOrCurrentFactionData()
{
    if (AccountFaction* own = LobbyFactData())
        return own;
    return CurrentFactionData();
}

ArenaType LobbyUtil::CurrentFactionArena()
{
    const AccountFaction* faction = CurrentFactionData();
    return faction != nullptr ? faction->ArenaNum : ArenaType::arena_0;
}

int32_t LobbyUtil::AccountTimeZone()
{
    const std::shared_ptr<Account>& account = GetAccount();
    return account != nullptr ? account->TimeZone : 0;
}

Host::SceneObject* LobbyUtil::PressedWidgetObject()
{
    Nimbra::NimbraDatayard* root = NimbraRoot();
    // Root, context and widget can each be absent, and each is tested before the next is read.
    Nimbra::NimbraWidget* widget =
        root != nullptr && root->Context() ? root->Context()->ActiveWidget() : nullptr;
    return widget != nullptr ? &widget->Owner() : nullptr;
}

void LobbyUtil::PlayButtonSound(bool first)
{
    if (OstrelLib::Engine::LUILayerManager* manager = UIManager())
        first ? manager->PlayUISound1() : manager->PlayUISound2();
}

std::string LobbyUtil::CardCountText(int32_t count)
{
    const OstrelLib::LStringParam param = OstrelLib::LStringParam::Create("CardCount", count);
    return TextOrId("System.Text.CardCount", &param);
}

bool LobbyUtil::SessionExpired()
{
    const TorkaSession* session = Session();
    // No session counts as not expired, so false does not prove that a session exists.
    return session != nullptr && session->IsExpired();
}

std::string LobbyUtil::FactionName(Faction faction)
{
    return std::string(OstrelLib::LEnum<Faction>::ToString(faction));
}

std::string LobbyUtil::RarityName(CardRarity rarity)
{
    return std::string(OstrelLib::LEnum<CardRarity>::ToString(rarity));
}

int32_t LobbyUtil::NumberOr0(std::string_view text)
{
    text = OstrelLib::LNumberParse::TrimBlanks(text);
    int32_t value = 0;
    // The parse must both succeed and use up the whole text. "42" gives 42 and "-7" gives -7;
    // "42x" stops early and gives 0, "99999999999" is out of range and gives 0, and "+5" gives 0
    // because from_chars takes no plus sign. A result of 0 therefore does not tell a real zero
    // from bad text.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc{} && end == text.data() + text.size() ? value : 0;
}

Host::SceneObject* LobbyUtil::FindDescendant(Host::SceneObject& root, std::string_view name)
{
    for (int32_t i = 0; i < root.ChildCount(); ++i) {
        Host::SceneObject& child = root.GetChild(i);
        // A child is compared before its own subtree, and that subtree is searched before the next
        // sibling. If root holds A and B, and A also holds a B, the inner one is returned. The
        // root's own name is not compared.
        if (child.Name() == name)
            return &child;
        if (Host::SceneObject* found = FindDescendant(child, name))
            return found;
    }
    return nullptr;
}

const BattleDatasheet* LobbyUtil::BattleSheet()
{
    const auto& data = GetGameData();
    // A plain pointer into the game data, which does not keep the sheet alive; use it at once and
    // do not store it.
    return data != nullptr ? data->BattleDatasheet.get() : nullptr;
}

std::shared_ptr<CardData> LobbyUtil::FindCard(const std::string& cardId)
{
    const std::shared_ptr<TorkaGameData>& data = GetGameData();
    if (data == nullptr || data->BattleDatasheet == nullptr)
        return nullptr;
    const auto found = data->BattleDatasheet->CardData.find(cardId);
    // A row that is itself null is returned as it is, so callers test the one result for both
    // cases. The other look-ups that return a shared row work the same way.
    return found != data->BattleDatasheet->CardData.end() ? found->second : nullptr;
}

std::shared_ptr<CardMaxLevelData> LobbyUtil::FindCardMaxLevel(CardRarity rarity)
{
    const std::shared_ptr<TorkaGameData>& data = GetGameData();
    if (data == nullptr)
        return nullptr;
    const auto found = data->CardMaxLevelData.find(rarity);
    return found != data->CardMaxLevelData.end() ? found->second : nullptr;
}

int32_t LobbyUtil::CardStartLevel(CardRarity rarity)
{
    const std::shared_ptr<TorkaGameData>& data = GetGameData();
    if (data == nullptr)
        return 1;
    const auto found = data->CardStartLevelData.find(rarity);
    return found != data->CardStartLevelData.end() && found->second != nullptr ? found->second->level : 1;
}

std::string LobbyUtil::RarityColor(CardRarity rarity)
{
    const std::shared_ptr<TorkaGameData>& data = GetGameData();
    if (data == nullptr)
        return {};
    const auto found = data->CardRarityColorData.find(rarity);
    return found != data->CardRarityColorData.end() && found->second != nullptr ? found->second->color
                                                                                : std::string();
}

std::shared_ptr<BoxGradeData> LobbyUtil::FindBoxGrade(const std::string& grade)
{
    const std::shared_ptr<TorkaGameData>& data = GetGameData();
    if (data == nullptr)
        return nullptr;
    const auto found = data->BoxGradeData.find(grade);
    return found != data->BoxGradeData.end() ? found->second : nullptr;
}

std::shared_ptr<SkinData> LobbyUtil::FindSkin(int32_t skinId)
{
    const std::shared_ptr<TorkaGameData>& data = GetGameData();
    if (data == nullptr)
        return nullptr;
    const auto found = data->SkinData.find(skinId);
    return found != data->SkinData.end() ? found->second : nullptr;
}

std::shared_ptr<ArenaData> LobbyUtil::FindArena(ArenaType arena)
{
    const auto& data = GetGameData();
    if (data == nullptr)
        return nullptr;
    const auto found = data->ArenaData.find(arena);
    return found != data->ArenaData.end() ? found->second : nullptr;
}

std::string LobbyUtil::GetArenaLevelCapString(ArenaType arenaType)
{
    const auto& gameData = GetGameData();
    if (gameData == nullptr)
        return {};
    // 1.
    const auto cap = gameData->LevelCapData.find(arenaType);
    // Without a cap there is no number to show, so this ends the call. A missing arena row below
    // only costs the league title.
    if (cap == gameData->LevelCapData.end() || cap->second == nullptr)
        return {};
    // 2.
    const auto arena = gameData->ArenaData.find(arenaType);
    // A missing arena row leads to LeagueLevel::none, whose name then goes into the title's text
    // id like any other.
    const LeagueLevel league = arena != gameData->ArenaData.end() && arena->second != nullptr
                                   ? arena->second->leagueLevel
                                   : LeagueLevel::none;
    std::string arenaName =
        TextOrEmpty("SeasonRank." + std::string(OstrelLib::LEnum<LeagueLevel>::ToString(league)) + ".Title");
    // Reached when that title has no text. For an arena of value 3, the name becomes the text of
    // "System.Text.Arena", a blank and "3".
    if (arenaName.empty())
        arenaName = TextOrEmpty("System.Text.Arena") + " " + std::to_string(static_cast<int32_t>(arenaType));
    // 3.
    const auto param =
        OstrelLib::LStringParam::Create("arenaName", arenaName, "level", cap->second->cardLevelCap);
    return TextOrEmpty("System.Text.CardLevelCap_Info", &param);
}

Alliance LobbyUtil::GetAlliance(Faction faction)
{
    switch (faction) {
    case Faction::US:
    case Faction::SU:
        return Alliance::AP;
    case Faction::GE:
    case Faction::GO:
        return Alliance::AN;
    default:
        return Alliance::none;
    }
}

Faction LobbyUtil::GetRepresentativeFaction(Alliance alliance)
{
    // Not a full inverse of GetAlliance, as each alliance stands for two factions: US comes back
    // as US, but SU goes to AP and comes back as US, and GO comes back as GE.
    switch (alliance) {
    case Alliance::AN:
        return Faction::GE;
    case Alliance::AP:
        return Faction::US;
    default:
        return Faction::none;
    }
}

std::pair<std::string, std::string> LobbyUtil::SplitLeagueLevel(std::string_view leagueLevel)
{
    const std::size_t zero = leagueLevel.find('0');
    if (zero == std::string_view::npos)
        return {std::string(leagueLevel), std::string()};
    // The zero itself goes into neither half. If it is the last character, the second substr
    // starts exactly at the end, which is allowed and gives an empty string.
    return {std::string(leagueLevel.substr(0, zero)), std::string(leagueLevel.substr(zero + 1))};
}

void LobbyUtil::RefreshAccount(std::function<void()> onSuccess, std::function<void(int32_t)> onError,
                               bool blockUI)
{
    ServerComm* comm = GetServerComm();
    // Returns before the input is blocked, so no block is left behind; neither callback runs in
    // this case, and a caller must not wait for one.
    if (comm == nullptr)
        return;
    if (blockUI)
        LobbyFunc::BlockUI(Waiting::LoadingMsgSec);
    comm->Send<S_LoadAccount>(
        "LoadAccount", C_LoadAccount{},
        [onSuccess = std::move(onSuccess)](const S_LoadAccount& reply, const std::any&) {
            // Applied before the callback, so onSuccess already reads the new account through
            // GetAccount.
            AccountExt::ApplyToTorkaAccount(reply.Account);
            if (onSuccess)
                onSuccess();
        },
        [onError = std::move(onError)](int32_t code, const std::any&) {
            if (onError)
                onError(code);
        },
        [blockUI](const std::any&) {
            // Uses the same captured flag that decided on the block, so a call that did not block
            // never releases a block set by someone else. The success and error handlers above
            // leave the input alone.
            if (blockUI)
                LobbyFunc::UnblockUI();
        });
}

void LobbyUtil::VibrateDevice()
{
    Host::Device::Vibrate();
}

void LobbyUtil::SetScreenSleepMode(bool neverSleep)
{
    Host::DeviceScreen::SetNeverSleep(neverSleep);
}

Host::Routine LobbyUtil::ShowExternalStoragePermissionRationale()
{
    // The wait ends when the dialog has gone away, by its one button or by the back key.
    auto closed = std::make_shared<bool>(false);
    // The flag is shared and the close callback holds its own reference, so the callback can still
    // write to it if the routine is destroyed while the dialog is open.
    NativeDialog dialog(TextOrEmpty("Authority.ExternalMemory.Title"),
                        TextOrEmpty("Authority.ExternalMemory.Content"),
                        TextOrEmpty("Authority.Button.Agree"), std::string());
    dialog.Show({}, {}, {}, [closed] { *closed = true; });
    // Yields once per round, so the flag is polled each time the routine is resumed and the game
    // keeps running meanwhile.
    while (!*closed)
        co_yield nullptr;
}

void LobbyUtil::ValidateCmdrLocalData()
{
    LobbyShell::Record("ValidateCmdrLocalData");
    const auto& local = GetLocalData();
    const auto& account = GetAccount();
    if (local == nullptr || account == nullptr)
        return;
    // An empty category skips the look-up and counts as no faction, the same as an id for which
    // GetCmdrFaction finds none.
    const Faction faction =
        local->CurrentCategory.empty() ? Faction::none : BattleUtil::GetCmdrFaction(local->CurrentCategory);
    // 2.
    if (faction == Faction::none) {
        // Without a faction there is no first category to fall back on, so the stored presets are
        // dropped along with the choice.
        local->CurrentCategory.clear();
        local->CategoryPreset.clear();
        return;
    }
    // 1.
    if (account->GetCmdrData(local->CurrentCategory) == nullptr)
        if (const auto first = BattleUtil::FirstCategory(faction))
            local->CurrentCategory = first->category;
    // Runs over the presets of all commanders, not only the current one, and applies the same
    // upper limit as GetLastCmdrPreset.
    for (auto it = local->CategoryPreset.begin(); it != local->CategoryPreset.end();) {
        const std::shared_ptr<CmdrData> cmdr = it->second > 0 ? account->GetCmdrData(it->first) : nullptr;
        // Presets of 0 or below are kept without asking the account. For a commander with two
        // decks, preset 1 stays and preset 2 is erased; a positive preset of a commander the
        // account does not own is erased as well.
        const bool invalid =
            it->second > 0 && (cmdr == nullptr || it->second >= static_cast<int32_t>(cmdr->DeckData.size()));
        // erase returns the iterator after the removed entry, so both branches move forward and
        // the loop header has no increment of its own. Stepping an erased iterator would be
        // undefined.
        it = invalid ? local->CategoryPreset.erase(it) : std::next(it);
    }
}

void LobbyUtil::ValidateLastCard(Account& account)
{
    // 1.
    const CurrentDeckInfo info = GetCurrentDeckInfo(account);
    // Without a deck nothing is changed, and the lease is not given back either.
    if (info.faction == nullptr || info.deck == nullptr)
        return;
    // 2.
    if (!info.deck->Cards.has_value())
        info.deck->Cards.emplace();
    std::vector<std::string>& cards = *info.deck->Cards;
    std::string spare;
    // The search covers the whole list, including the card now in the last slot, so the slot does
    // not simply get its own card back. With A in the deck, K at 0 copies and M at 2, the
    // inventory order A, K, M gives M.
    for (const auto& [id, packed] : info.faction->CardInven)
        if (CardInvenInfo::FromUInt(packed).CardCount != 0 && std::ranges::find(cards, id) == cards.end()) {
            spare = id;
            break;
        }
    // Fills a short list with empty ids up to the full deck size, so that back() exists and is the
    // last slot. Longer lists are not cut.
    if (cards.size() < static_cast<std::size_t>(Const::DeckCardCount))
        cards.resize(Const::DeckCardCount);
    // Written even if no spare card was found; the empty id then clears the slot, so the leased
    // card does not stay in the deck once its lease is returned below.
    cards.back() = spare;
    // 3.
    info.faction->LendLeaseInfo.ReturnLeaseCard(AccountExt::GetCmdrCategory(account),
                                                AccountExt::GetCurrentPreset(account));
}

void LobbyUtil::ClosePopupAndGoToShop(const std::string& itemType, const std::string& errorSysMsg)
{
    CloseLayersAboveLobby();
    if (LobbyUI* lobby = LobbyUtil::CurrentLobbyUI())
        lobby->OnGoToShopButton(itemType);
    // Shown last, because a notice is itself a layer and must not exist yet when the open layers
    // are closed. Without a TorkaString object the message id is shown as it stands.
    if (!errorSysMsg.empty()) {
        TorkaString* strings = String();
        ShowNotify(strings != nullptr ? strings->SystemMessage(errorSysMsg) : errorSysMsg, true);
    }
}

void LobbyUtil::ClosePopupAndGoToDeck(LobbyTabPage* deckUI)
{
    CloseLayersAboveLobby();
    LobbyUI* lobby = LobbyUtil::CurrentLobbyUI();
    if (lobby != nullptr)
        lobby->ChangeTab(LobbyTab::Deck);
    // Done before the commit below, so that CommitDeckChanges runs with the last slot already
    // refilled. It needs only an account, not a lobby.
    if (const auto& account = GetAccount())
        ValidateLastCard(*account);
    auto* deck = dynamic_cast<DeckUI*>(deckUI);
    // A page that is null or not a DeckUI fails the cast, and the lobby's own deck tab is used
    // instead.
    if (deck == nullptr && lobby != nullptr)
        deck = lobby->GetTab<DeckUI>();
    if (deck != nullptr)
        deck->CommitDeckChanges();
}

std::shared_ptr<ChangeName> LobbyUtil::ShowChangeNamePopup(std::function<void(bool changed)> callBack,
                                                           bool canCancel, Nimbra::NimbraDatayard* datayard)
{
    // A node given by the caller wins. Without a lobby the pointer stays null and is passed on to
    // the flow like that.
    if (datayard == nullptr)
        if (const LobbyUI* lobby = LobbyUtil::CurrentLobbyUI())
            datayard = lobby->Datayard();
    auto flow = std::make_shared<ChangeName>(datayard, std::move(callBack));
    flow->Show();
    // Must follow Show, since the pop-up whose close button is disabled is the one that Show
    // opened.
    if (!canCancel)
        if (PopupUI* popup = flow->GetPopupUI())
            popup->DisableCloseByButton();
    return flow;
}

bool LobbyUtil::HaveBanWord(const std::string& msg)
{
    BanWords& bans = Bans();
    // 1. Built on first use, before the empty test.
    if (!bans.built) {
        bans.built = true;
        if (const auto& gameData = GetGameData())
            for (const std::string& word : gameData->ForbiddenWords)
                bans.words.insert(OstrelLib::LExtenstion::ToLowerAscii(word));
    }
    // 2.
    if (msg.empty())
        return false;
    // 3.
    std::size_t start = 0;
    while (start <= msg.size()) {
        const std::size_t end = msg.find_first_of(" \t\n", start);
        const std::string_view part =
            std::string_view(msg).substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Whole parts are compared, with both sides lowered by the same function. If "bad" is
        // forbidden, "so BAD" is caught, but "badly" is not.
        if (bans.words.contains(OstrelLib::LExtenstion::ToLowerAscii(TrimmedCopy(part))))
            return true;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return false;
}

void LobbyUtil::ResetBanWords()
{
    // Replacing the whole object clears the flag together with the words, so the next HaveBanWord
    // reads the list from the game data again. Clearing only the words would leave the set empty
    // for good.
    Bans() = BanWords{};
}

bool LobbyUtil::CheckContinuousWhiteSpace(const std::string& msg)
{
    // Only the space character counts: "a  b" is found, while a space followed by a tab is not.
    return msg.find("  ") != std::string::npos;
}

LobbyUtil::ENotchType LobbyUtil::IsDiffrentFromSafeArea()
{
    const Host::ScreenRect area = Host::Device::SafeArea();
    int32_t notch = 0;
    if (area.y > 0)
        notch |= static_cast<int32_t>(ENotchType::Top);
    // The bits add up to Both. For a screen 2000 high and an area from y = 100 with height 1800,
    // Top is set as 100 > 0 and Bottom as 1900 < 2000, which gives 3. An area that fills the
    // screen gives None.
    if (area.y + area.height < static_cast<float>(Host::Device::ScreenHeight()))
        notch |= static_cast<int32_t>(ENotchType::Bottom);
    return static_cast<ENotchType>(notch);
}

void LobbyUtil::BasicAdjustResolutionAnchor(const Host::Component& comp)
{
    const auto notch = static_cast<int32_t>(IsDiffrentFromSafeArea());
    const auto fit = [&comp](const char* tag, bool top) {
        Host::SceneObject* object = Nimbra::NimbraTagFindExt::FindNimbraTag(comp.Owner(), tag);
        Host::Widget* widget = object != nullptr ? object->GetComponent<Host::Widget>() : nullptr;
        if (widget == nullptr)
            return;
        // The offsets are changed relative to their present values, so a second call for the same
        // component shifts its widgets again, the top one by 140 in total. Call it once for each
        // built layout.
        if (top)
            widget->AnchorOffsets.w -= 70;
        else
            widget->AnchorOffsets.y += 50;
        widget->UpdateAnchors();
    };
    if ((notch & static_cast<int32_t>(ENotchType::Top)) != 0)
        fit("iosX_Top", true);
    if ((notch & static_cast<int32_t>(ENotchType::Bottom)) != 0)
        fit("iosX_Bottom", false);
}

}  // namespace Torka
