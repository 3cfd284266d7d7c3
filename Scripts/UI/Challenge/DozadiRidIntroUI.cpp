/*
 * Shows the intro before a battle against a unit described by the battle's arcade player data,
 * then hands control back to the match flow. Init fills the binding node from the player, renderer
 * and room setting and plays the versus sound. ShowMatchAnimation plays the clip, and its single
 * finish step closes the layer and calls the caller's callback. Skipping and the back button act
 * on that same clip.
 */
#include "Scripts/UI/Challenge/DozadiRidIntroUI.h"

#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/BattleRoomSetting.h"
#include "Scripts/BattleRender/ClientBattleRenderer.h"
#include "Scripts/Share/ArcadePlayerData.h"
#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/LobbyFunc.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"

namespace Torka {

void DozadiRidIntroUI::Init(Nimbra::NimbraDatayard* dataParent, const BattlePlayer* player,
                            const std::string& arenaName)
{
    mDatayard = &Nimbra::NimbraDatayard::Install(Owner(), dataParent != nullptr ? dataParent : NimbraRoot());
    Nimbra::NimbraDatayard& node = *mDatayard.Get();
    const ClientBattleRenderer* renderer = MatchScreenUtil::RendererOf(player);
    const BattleRoomSetting* setting = MatchScreenUtil::RoomSettingOf(renderer);
    const bool challenge = setting != nullptr && setting->IsChallenge();
    const bool friendly = setting != nullptr && setting->IsFriendlyBattle();
    // The mere presence of a simulator counts here, whether or not it is replaying.
    const bool simulator = GetSimulator() != nullptr;
    node.Set("IsChallengeMode", challenge);
    node.Set("isFriendlyBattle", friendly);
    // Skills are shown only in an ordinary match: a simulator, a friendly battle or a challenge
    // each turns them off.
    SetPlayerInfo(
        node, player,
        {.corpsFlag = true, .showSkill = !simulator && !friendly && !challenge, .leagueLevel = true});
    node.Set("IsNotUserMode", simulator);
    node.Set("Skip", Nimbra::NimbraValue::Function([this] { OnSkipButton(); }));
    node.Set("ArenaNum", player != nullptr ? static_cast<int32_t>(player->BM().Arena()) : 0);
    node.Set("ArenaName", arenaName);
    node.Set("HideName", true);
    node.Set("MapIndex", renderer != nullptr ? renderer->MapIndex() : 0);
    LobbyUtil::PlayUISound("versus", "versus");
}

void DozadiRidIntroUI::SetPlayerInfo(Nimbra::NimbraDatayard& node, const BattlePlayer* player,
                                     const MatchPlayerKeys& keys)
{
    MatchScreenUtil::PublishPlayer(node, "User", "", player, keys);
    const ArcadePlayerData* ace = player != nullptr ? player->BM().PlayerData() : nullptr;
    // With no arcade data, or no card row for its unit, the name and icon keys are not set, while
    // the player's own keys above are already published.
    if (ace == nullptr)
        return;
    const auto& cards = player->BM().Datasheet().CardData;
    const auto card = cards.find(ace->unitId);
    if (card == cards.end() || !card->second)
        return;
    TorkaString* strings = String();
    // Without a string table the card id stands in for the name.
    node.Set("DozadiRidName", strings != nullptr ? strings->UnitName(card->second->id) : card->second->id);
    node.Set("DozadiRidIcon", card->second->image);
}

void DozadiRidIntroUI::ShowMatchAnimation(bool fastEnter, std::function<void()> onFinish)
{
    const auto finish = [this, onFinish = std::move(onFinish)] {
        mAnim.reset();
        // A local copy, so the call after Close does not depend on the layer.
        const std::function<void()> done = onFinish;
        Close(true);
        if (done)
            done();
    };
    Host::ClipPlayer* anim = MatchScreenUtil::LayerAnimation(*this);
    // With no animation the finish step runs at once, so the caller's callback still comes.
    if (anim == nullptr) {
        finish();
        return;
    }
    mAnim = SkippableAnimation::Play(*anim, "DozadiRidIntro", *this, finish);
    // A fast entry starts the clip and then skips it, so it ends through the same finish step as a
    // full run.
    if (fastEnter && mAnim)
        mAnim->Skip(1);
}

void DozadiRidIntroUI::OnSkipButton()
{
    MatchScreenUtil::SkipIntro(mAnim.get());
}

void DozadiRidIntroUI::OnBackButton()
{
    // Back never closes the layer directly; closing is left to the finish step, which also
    // notifies the caller.
    OnSkipButton();
}

}  // namespace Torka
