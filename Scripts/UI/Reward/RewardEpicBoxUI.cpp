/*
 * Publishes the card on the layer's node, plays a sound and one of two clips, and closes the layer
 * after the clip's length. Init is a routine that waits once, and after that wait it reaches the
 * layer only through a weak reference.
 */
#include "Scripts/UI/Reward/RewardEpicBoxUI.h"

#include "Externals/OstrelLib/LEnum.h"
#include "Host/ClipPlayer.h"
#include "Host/SceneObject.h"
#include "Scripts/Battle/BattleUtilFaction.h"
#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/System/LobbyShell.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"

#include <string>
#include <utility>

namespace Torka {

RewardEpicBoxUI::RewardEpicBoxUI() = default;

RewardEpicBoxUI::RewardEpicBoxUI(const RewardEpicBoxUI& other) : Cloneable(other) {}

RewardEpicBoxUI::~RewardEpicBoxUI() = default;

Faction RewardEpicBoxUI::FactionOf(const std::string& cardId)
{
    const Faction faction = BattleUtil::GetFactionPrefix(cardId);
    if (faction != Faction::none)
        return faction;
    const ILobbyUI* lobby = Lobby();
    return lobby != nullptr ? lobby->CurrentFaction() : Faction::none;
}

Host::Routine RewardEpicBoxUI::Init(Nimbra::NimbraDatayard* parent, std::shared_ptr<const CardData> cardData,
                                    bool isDraft)
{
    Nimbra::NimbraDatayard& node =
        Nimbra::NimbraDatayard::Install(Owner(), parent != nullptr ? parent : NimbraRoot());
    mDatayard = &node;
    // A null card publishes empty texts; the wait below depends on the clip alone.
    const std::string cardId = cardData != nullptr ? cardData->id : std::string();
    node.Set("Faction", FactionOf(cardId));
    node.Set("Image", cardData != nullptr ? cardData->image : std::string());
    node.Set("Grade", cardData != nullptr
                          ? std::string(OstrelLib::LEnum<CardRarity>::ToString(cardData->rarity))
                          : std::string());

    LobbyUtil::PlayUISound(AppearSound);
    const char* clip = isDraft ? DraftClip : GetHeroClip;
    // Stays 0 without a clip player or a state for the clip, which skips the wait and closes the
    // layer directly.
    float length = 0;
    if (auto* player = Owner().GetComponent<Host::ClipPlayer>()) {
        if (Host::ClipState* state = player->GetState(clip)) {
            // Rewound so that the clip runs in full and matches the length waited for.
            state->time = 0;
            length = state->Length();
        }
        player->Play(clip);
    }
    // The layer may be closed by the show's Clear while the clip plays.
    Host::Ref<RewardEpicBoxUI> self(this);
    if (length > 0)
        co_yield Host::Wait::Seconds(length);
    // The layer may be gone after the wait, so no member is touched except through self.
    if (RewardEpicBoxUI* layer = self.Get())
        layer->Close(true);
}

}  // namespace Torka
