// The unit-info documents as the server may send them: the text is read as a document, and every root
// child is looked up by its id and built as a card panel (at a card level and at a faction level) and as a
// commander-skill panel, with a skill effect-id list; every row is then written, named and changed by the
// effects, and unit sub-popups are opened a few levels deep. Malformed input may only warn. Broken
// invariants abort: a document expression that calls the published action, a data-sheet value index left
// set after an evaluation.
#include "Host/World.h"
#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaNimbra.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/DetailInfo/Renew/UnitInfoDocument.h"
#include "Scripts/UI/DetailInfo/Renew/UnitPanel.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace Torka;

namespace {

// A binding root with one published action, and a few battle rows the expressions and effects can read.
struct Setup
{
    Setup()
    {
        auto data = std::make_shared<TorkaGameData>();
        data->BattleDatasheet = std::make_shared<BattleDatasheet>();
        auto unit = std::make_shared<UnitData>();
        unit->id = "U";
        unit->hp = {100, 200, 300};
        unit->deployArea = DeployArea::normal;
        data->BattleDatasheet->UnitData[unit->id] = unit;
        auto weapon = std::make_shared<WeaponData>();
        weapon->id = "W";
        weapon->infantry = {10, 20};
        weapon->amplifyMax = 0.5f;
        data->BattleDatasheet->WeaponData[weapon->id] = weapon;
        const EffectType types[] = {EffectType::maxHp,    EffectType::atk,       EffectType::atkSpeed,
                                    EffectType::atkRange, EffectType::moveSpeed, EffectType::deployTime,
                                    EffectType::healUp};
        for (std::size_t i = 0; i < std::size(types); ++i) {
            auto effect = std::make_shared<EffectData>();
            effect->id = "E" + std::to_string(i);
            effect->type = types[i];
            effect->method = i % 2 == 0 ? EffectMethod::ratio : EffectMethod::add;
            effect->value = {0.1f, 0.2f};
            if (i % 3 == 0)
                effect->value2 = {std::string("weapon")};
            effect->target = i % 2 == 0 ? UnitTypeBits::heavy : UnitTypeBits::none;
            data->BattleDatasheet->EffectData[effect->id] = effect;
            effects->push_back(effect->id);
        }
        SetGameData(data);
        root = &TorkaNimbra::CreateNimbraRoot(world.GetScene().CreateObject("UIRoot"));
        SetNimbraRoot(root);
        root->Set("Act", Nimbra::NimbraValue::Function([] { std::abort(); }));
        references = TorkaNimbra::DataSheetParam(*root);
    }

    Host::World world;
    Nimbra::NimbraDatayard* root = nullptr;
    RefDataSheetParam* references = nullptr;
    EffectIdList effects = std::make_shared<std::vector<std::string>>();
};

void CheckIndex(const Setup& setup)
{
    if (setup.references == nullptr || setup.references->mFieldValueIndex != 0)
        std::abort();
}

void Visit(const Setup& setup, const StatRows& rows, int depth);

void Visit(const Setup& setup, const UnitPanel* panel, int depth)
{
    if (panel == nullptr)
        return;
    if (const StatPanelElement* stats = panel->StatPanelElement())
        Visit(setup, *stats, depth);
    if (const WeaponPanelElement* weapons = panel->WeaponPanelElement())
        for (const auto& weapon : weapons->WeaponStorage()) {
            weapon->TabName();
            weapon->WeaponName();
            Visit(setup, *weapon, depth);
        }
}

void Visit(const Setup& setup, const StatRows& rows, int depth)
{
    for (const auto& row : rows.StatStorage()) {
        row->Display();
        row->Name();
        CheckIndex(setup);
    }
    for (CommonStat* row : rows.CommonStatStorage())
        row->AffectStat(row->Value());
    for (PopupStat* row : rows.PopupStatStorage()) {
        row->Desc();
        if (depth < 3 && row->PopupStatType() == EPopupStatType::Unit)
            Visit(setup, row->UnitPanel(setup.effects), depth + 1);
        CheckIndex(setup);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Setup setup;
    if (size > 64 * 1024)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto document = UnitInfoDocument::Parse(text, "UnitInfoXml");
    if (document == nullptr)
        return 0;
    std::vector<std::unique_ptr<UnitPanel>> panels;
    std::vector<std::unique_ptr<CmdrSkillPanel>> skills;
    int built = 0;
    for (const pugi::xml_node child : document->Root().children()) {
        if (child.type() != pugi::node_element || ++built > 16)
            continue;
        const pugi::xml_node element = document->FindElement(child.name(), child.attribute("id").value());
        for (const auto& [cardLevel, factionLevel] : {std::pair{2, 0}, std::pair{0, 2}}) {
            panels.push_back(document->BuildUnitPanel(element, "U", cardLevel, factionLevel, setup.effects));
            CheckIndex(setup);
            skills.push_back(document->BuildCmdrSkillPanel(element, cardLevel, factionLevel, nullptr));
            CheckIndex(setup);
        }
    }
    // The panels keep what they read: the document goes before they are written.
    document.reset();
    for (const auto& panel : panels)
        Visit(setup, panel.get(), 0);
    for (const auto& skill : skills) {
        if (skill == nullptr)
            continue;
        Visit(setup, skill->UnitPanel(), 0);
        if (const WeaponPanelElement* weapons = skill->WeaponPanelElement())
            for (const auto& weapon : weapons->WeaponStorage())
                Visit(setup, *weapon, 0);
    }
    return 0;
}
