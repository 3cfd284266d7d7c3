/*
 * Fills the binding node of the 2v2 versus screen from one BattlePlayer and runs the intro clip
 * over it. Init installs the node before anything else, because SetPlayerBlock and SetAllyDeck
 * look up their child nodes under it and return without writing when it or the child is missing.
 * The other three players are reached from the given one. ShowMatchAnimation and the skip paths
 * share mAnim and leave the handling of the clip to MatchScreenUtil.
 */
#include "Scripts/UI/TeamPlayIntroUI.h"

#include "Externals/OstrelLib/LEnum.h"
#include "Host/UIWidgets.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/BattleRender/ClientBattleRenderer.h"
#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/Share/MatchInfoData.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/LobbyFunc.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"

#include <cmath>
#include <cstdio>

namespace Torka {

void TeamPlayIntroUI::Init(Nimbra::NimbraDatayard* dataParent, const BattlePlayer* player,
                           const std::string& arenaName)
{
    mDatayard = &Nimbra::NimbraDatayard::Install(Owner(), dataParent != nullptr ? dataParent : NimbraRoot());
    Nimbra::NimbraDatayard& node = *mDatayard.Get();
    const ClientBattleRenderer* renderer = MatchScreenUtil::RendererOf(player);
    node.Set("IsNotUserMode", GetSimulator() != nullptr);
    // The function stays in the node, so it holds a Ref and asks it for the layer on each press
    // instead of keeping a raw this.
    node.Set("Skip", Nimbra::NimbraValue::Function([self = Host::Ref<TeamPlayIntroUI>(this)] {
                 if (TeamPlayIntroUI* intro = self.Get())
                     intro->OnSkipButton();
             }));
    node.Set("ArenaNum", player != nullptr ? static_cast<int32_t>(player->BM().Arena()) : 0);
    node.Set("ArenaName", arenaName);
    node.Set("MapIndex", renderer != nullptr ? renderer->MapIndex() : 0);
    LobbyUtil::PlayUISound("versus", "versus");

    // Each step passes null on: a null player leaves all four blocks unset, and an enemy without a
    // partner leaves only Enemy2 unset.
    const BattlePlayer* ally = player != nullptr ? player->AllyPlayer() : nullptr;
    const BattlePlayTeam* opponents = player != nullptr ? player->OpponentPlayTeam() : nullptr;
    const BattlePlayer* enemy = opponents != nullptr ? opponents->PrimaryPlayer() : nullptr;
    const BattlePlayer* enemyAlly = enemy != nullptr ? enemy->AllyPlayer() : nullptr;
    SetPlayerBlock("Ally1", player);
    SetPlayerBlock("Ally2", ally);
    SetPlayerBlock("Enemy1", enemy);
    SetPlayerBlock("Enemy2", enemyAlly);
    SetAllyDeck(ally);
}

void TeamPlayIntroUI::SetPlayerBlock(const std::string& child, const BattlePlayer* player)
{
    Nimbra::NimbraDatayard* node =
        mDatayard.Get() != nullptr ? mDatayard.Get()->FindDatayard(child) : nullptr;
    if (node == nullptr || player == nullptr)
        return;
    node->Set("Faction", std::string(OstrelLib::LEnum<Faction>::ToString(player->Faction())));
    node->Set("Category", player->Category());
    node->Set("Name", Host::Label::EscapeMarkup(player->UserName()));
    // Only the player's own text is escaped, so markup typed into a name shows as plain
    // characters; the localized text for no corps goes in as it is.
    node->Set("CorpsName", player->CorpsName().empty() ? TextOrEmpty("Corps.Text.NoCorps")
                                                       : Host::Label::EscapeMarkup(player->CorpsName()));
    node->Set("Level", player->UserLevel());
    node->Set("HaveTorkaPass", player->HaveTorkaPass());
}

void TeamPlayIntroUI::SetAllyDeck(const BattlePlayer* ally)
{
    Nimbra::NimbraDatayard* root = mDatayard.Get();
    Nimbra::NimbraDatayard* node = root != nullptr ? root->FindDatayard("AllyDeck") : nullptr;
    const RunningDeckData* deck = ally != nullptr ? ally->DeckData().get() : nullptr;
    if (root == nullptr || node == nullptr || deck == nullptr)
        return;
    node->Set("Category", ally->Category());
    node->Set("Faction", ally->Faction());
    int32_t totalMp = 0;
    // Card keys count from 1, so Cards[0] fills CardImage_1. A null card still writes its keys,
    // with an empty image and rarity none; it adds no cost but counts in the divisor of the
    // average.
    for (std::size_t i = 0; i < deck->Cards.size(); ++i) {
        const CardData* card = deck->Cards[i].get();
        const std::string n = std::to_string(i + 1);
        node->Set("CardImage_" + n, card != nullptr ? card->image : std::string());
        node->Set("CardLevel_" + n, i < deck->CardLevels.size() ? deck->CardLevels[i] : 0);
        node->Set("CardRarity_" + n, card != nullptr ? card->rarity : CardRarity::none);
        node->Set("GradeColor_" + n, card != nullptr ? LobbyUtil::RarityColor(card->rarity) : std::string());
        if (card != nullptr)
            totalMp += card->mpCost;
    }
    const CardData* first = deck->Cards.empty() ? nullptr : deck->Cards.front().get();
    node->Set("IsActiveAce", first != nullptr && first->id.ends_with("_Ace"));
    const double average =
        deck->Cards.empty() ? 0.0 : static_cast<double>(totalMp) / static_cast<double>(deck->Cards.size());
    char text[32];
    // Rounding first sends halves up: 26 cost over 8 cards is 3.25, 32.5 rounds to 33, and the
    // text is 3.3. The format alone would give 3.2 where printf rounds exact ties to even.
    std::snprintf(text, sizeof(text), "%.1f", std::round(average * 10.0) / 10.0);
    const TorkaString* strings = String();
    node->Set("AverageMp", strings != nullptr ? strings->ApplyDecimalSeparator(text) : std::string(text));
    // Counts only the active skills, from 0, so the keys have no gaps: passive, active, active
    // fills ActiveSkill_0 and ActiveSkill_1. These keys go on the root, not on AllyDeck.
    int32_t index = 0;
    for (const auto& skill : deck->Skills) {
        if (skill == nullptr || skill->kind != CmdrSkillKind::active)
            continue;
        root->Set("ActiveSkill_" + std::to_string(index), skill->id);
        root->Set("ActiveSkillIcon_" + std::to_string(index), skill->icon);
        ++index;
    }
}

void TeamPlayIntroUI::ShowMatchAnimation(bool fastEnter, std::function<void()> onFinish)
{
    MatchScreenUtil::PlayIntroClip(*this, ClipName, fastEnter, mAnim, std::move(onFinish));
}

void TeamPlayIntroUI::OnSkipButton()
{
    // Before ShowMatchAnimation has run mAnim is still empty, and a press then passes null.
    MatchScreenUtil::SkipIntro(mAnim.get());
}

void TeamPlayIntroUI::OnBackButton()
{
    OnSkipButton();
}

}  // namespace Torka
