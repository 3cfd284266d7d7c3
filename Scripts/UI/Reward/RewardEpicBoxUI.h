// The epic announcement of the card reveal: a short full-screen clip before an epic card is shown, with
// the card's faction, image and grade. It closes itself when the clip has played.
#pragma once

#include "Externals/OstrelLib/Engine/LUILayerBase.h"
#include "Host/Object.h"
#include "Host/Routine.h"
#include "Scripts/Share/BattleDataEnums.h"

#include <memory>

namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

struct CardData;

class RewardEpicBoxUI : public Host::Cloneable<RewardEpicBoxUI, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(RewardEpicBoxUI)
    static constexpr const char* DraftClip = "RewardEpicBox_Draft";
    static constexpr const char* GetHeroClip = "RewardEpicBox_GetHero";
    static constexpr const char* AppearSound = "boxAppearEpicDelay";

    RewardEpicBoxUI();
    // A copy starts unbound: its node belongs to the layer it is opened as.
    RewardEpicBoxUI(const RewardEpicBoxUI& other);
    ~RewardEpicBoxUI() override;

    // Plays the announcement of cardData (the draft clip for a draft crate), its node installed under
    // parent; ends with the layer closed, at once without a card or a clip.
    Host::Routine Init(Nimbra::NimbraDatayard* parent, std::shared_ptr<const CardData> cardData,
                       bool isDraft);
    // The back key does not leave the announcement.
    void OnBackButton() override {}

    // The faction shown for a card id: that of its two-letter prefix, else the lobby's current one.
    static Faction FactionOf(const std::string& cardId);

    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }

private:
    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
};

}  // namespace Torka
