// The deck tab of DeckTabFixture with commander skills of "US_Cmdr": actives of lines 1 to 4 (line 4
// locked), passives of depths 1 and 2 (depth 2 locked), their unlock rows (active line n: level n + 3,
// 1000 n gold; passive depth n: level 10 + n, 500 n gold), and the skill panel opened over a deck of the
// test's skills.
#pragma once

#include "UI/Deck/DeckTabFixture.h"

#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/Share/GameDataEconomy.h"
#include "Scripts/Share/GameDataTables.h"
#include "Scripts/UI/Deck/DeckCmdrUI.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"

#include <memory>
#include <string>
#include <vector>

namespace TorkaTest {

class DeckCmdrFixture : public DeckTabFixture
{
public:
    static constexpr const char* kA1 = "US_Cmdr_A_One";
    static constexpr const char* kA2 = "US_Cmdr_A_Two";
    static constexpr const char* kA3 = "US_Cmdr_A_Three";
    static constexpr const char* kA4 = "US_Cmdr_A_Four";
    static constexpr const char* kP1a = "US_Cmdr_P_1a";
    static constexpr const char* kP1b = "US_Cmdr_P_1b";
    static constexpr const char* kP2a = "US_Cmdr_P_2a";
    static constexpr const char* kP2b = "US_Cmdr_P_2b";

    void SetUp() override
    {
        DeckTabFixture::SetUp();
        auto& data = *Torka::GetGameData();
        auto& sheet = *data.BattleDatasheet;
        struct Row
        {
            const char* id;
            Torka::CmdrSkillKind kind;
            int32_t line, depth, cp;
        };
        using K = Torka::CmdrSkillKind;
        // Line 4 comes first in the table: the panel orders actives by line.
        for (const Row& row :
             {Row{kA4, K::active, 4, 0, 40}, Row{kA1, K::active, 1, 0, 10}, Row{kP2a, K::passive, 1, 2, 0},
              Row{kA2, K::active, 2, 0, 20}, Row{kP1a, K::passive, 1, 1, 0}, Row{kA3, K::active, 3, 0, 30},
              Row{kP1b, K::passive, 2, 1, 0}, Row{kP2b, K::passive, 2, 2, 0}}) {
            auto skill = std::make_shared<Torka::CmdrSkillData>();
            skill->id = row.id;
            skill->icon = std::string("Icon_") + row.id;
            skill->category = "US_Cmdr";
            skill->kind = row.kind;
            skill->line = row.line;
            skill->depth = row.depth;
            skill->cpCost = row.cp;
            sheet.CmdrSkillData[skill->id] = skill;
        }
        for (int32_t n = 1; n <= 4; ++n) {
            for (const bool active : {true, false}) {
                auto open = std::make_shared<Torka::CmdrOpenData>();
                open->condition = std::string(active ? "activeLine_" : "passiveDepth_") + std::to_string(n);
                open->openLevel = active ? n + 3 : 10 + n;
                open->needGold = active ? 1000 * n : 500 * n;
                data.CmdrOpenData[open->condition] = open;
            }
        }
        auto unlockSound = std::make_shared<Torka::UISoundData>();
        unlockSound->id = "cmdrUnlock";
        unlockSound->sound = "cmdrUnlock";
        data.UISoundData[unlockSound->id] = unlockSound;
        data.GemExchangeData = std::make_shared<Torka::GemExchangeData>();
        data.GemExchangeData->goldPerGem = 100;
    }

    Torka::CmdrData& Cmdr() { return *Us().CmdrData["US_Cmdr"]; }

    // The deck holds `skills`; lines 1 to 3 and the passive depths of the mask are unlocked; the faction
    // has `slots` active slots; the panel is (re)opened.
    void OpenPanel(int32_t slots, std::vector<std::string> skills, int32_t passiveDepths = 0b1)
    {
        Us().ActiveSkillSlotCount = slots;
        Cmdr().OpenedActiveLine = 0b111;
        Cmdr().OpenedPassiveDepth = passiveDepths;
        Deck()->Skills = std::move(skills);
        if (deck == nullptr)
            OpenDeck();
        if (lobby->CurrentFactData() != nullptr)
            lobby->CurrentFactData()->ActiveSkillSlotCount = slots;
        deck->OnAccountUpdated();
        panel = deck->CmdrUI();
        ASSERT_NE(panel, nullptr);
        ASSERT_NE(panel->Datayard(), nullptr);
        panel->OnCloseButton();
        panel->InitPassiveSkilInfo();
        panel->OnOpenButton();
        Frames(2);
    }

    std::shared_ptr<Torka::CmdrSkillData> Skill(const std::string& id) const
    {
        return Torka::GetGameData()->BattleDatasheet->CmdrSkillData.at(id);
    }
    std::vector<std::string> DeckSkills() const
    {
        const auto& data = deck->DeckData();
        return data != nullptr && data->Skills ? *data->Skills : std::vector<std::string>{};
    }
    Nimbra::NimbraValue::Storage Key(const std::string& key) const
    {
        return panel->Datayard()->Get(key).Value();
    }
    Nimbra::NimbraValue::Storage ChildKey(const std::string& child, const std::string& key) const
    {
        Nimbra::NimbraDatayard* node = Nimbra::NimbraTagFindExt::FindDatayard(*panel->Datayard(), child);
        EXPECT_NE(node, nullptr) << child;
        return node != nullptr ? node->Get(key).Value() : Nimbra::NimbraValue::Storage{};
    }
    // Runs the action bound to the key with the arguments.
    static void Call(const Nimbra::NimbraDatayard& node, const std::string& key,
                     std::vector<Nimbra::NimbraValue> args = {})
    {
        const Nimbra::NimbraValue action = node.Get(key);
        ASSERT_NE(action.AsCallable(), nullptr) << key;
        action.AsCallable()->Invoke(args);
    }
    void PanelCall(const std::string& key, std::vector<Nimbra::NimbraValue> args = {}) const
    {
        Call(*panel->Datayard(), key, std::move(args));
    }

    Torka::DeckCmdrUI* panel = nullptr;
};

}  // namespace TorkaTest
