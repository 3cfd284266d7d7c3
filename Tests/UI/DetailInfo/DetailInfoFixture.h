// The deck tab of DeckTabFixture (so stat rows may show their next level's gain) with the project's texts
// and a few of the test's own, stat models built from small unit-info documents, and the stat sub-popup
// as the layer the widgets are laid out on.
#pragma once

#include "UI/Deck/DeckTabFixture.h"

#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/Share/StringTableDepot.h"
#include "Scripts/System/TorkaUtil.h"
#include "Scripts/UI/DetailInfo/DetailInfoPopup.h"
#include "Scripts/UI/DetailInfo/DetailInfoUI.h"
#include "Scripts/UI/DetailInfo/Renew/UnitInfoDocument.h"
#include "Scripts/UI/DetailInfo/Renew/UnitPanel.h"
#include "Scripts/UI/DetailInfo/StatView.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace TorkaTest {

class DetailInfoFixture : public DeckTabFixture
{
protected:
    void SetUp() override
    {
        DeckTabFixture::SetUp();
        const auto file = Torka::Test::kDataDir / "Strings" / "strings.csv";
        std::string csv = Torka::Test::ReadText(file);
        for (const char* row : {"Card.StatValue.perSecond,/s,/s", "Card.StatValue.noDamage,-,-",
                                "Card.KeyPoint.KP_Test,Hold the line,Hold the line"}) {
            const std::string id = std::string(row).substr(0, std::string(row).find(',') + 1);
            if (csv.find("\n" + id) == std::string::npos)
                csv += (csv.ends_with('\n') ? "" : "\n") + std::string(row) + "\n";
        }
        ASSERT_TRUE(Torka::TorkaUtil::Save(Torka::TorkaUtil::StringTableFile,
                                           Torka::StringTableDepot::FromCsv(csv, file.string())));
        Torka::String()->Init();
        Torka::UnitInfoDocument::ResetCache();
    }
    void TearDown() override
    {
        Torka::UnitInfoDocument::ResetCache();
        DeckTabFixture::TearDown();
    }

    // The unit panel of the document's "Card" element `id` at the card level.
    std::unique_ptr<Torka::UnitPanel> Panel(const std::string& xml, const std::string& id, int32_t level)
    {
        document = Torka::UnitInfoDocument::Parse(xml, "UnitInfoXml");
        EXPECT_NE(document, nullptr);
        if (document == nullptr)
            return nullptr;
        return document->BuildUnitPanel(document->FindElement("Card", id), id, level, 0, effects);
    }
    // A weapon row of the battle data.
    static Torka::WeaponData& AddWeapon(const std::string& id, float atkSpeed, int32_t projectileCount)
    {
        auto row = std::make_shared<Torka::WeaponData>();
        row->id = id;
        row->atkSpeed = atkSpeed;
        row->projectileCount = projectileCount;
        Torka::GetGameData()->BattleDatasheet->WeaponData[id] = row;
        return *row;
    }
    // The stat sub-popup opened over the deck tab, its unit form with both blocks shown and empty.
    Torka::DetailInfoPopup& OpenPopup()
    {
        Torka::DetailInfoPopup* popup = Torka::DetailInfoPopup::Open();
        EXPECT_NE(popup, nullptr);
        popup->Init(deck->Datayard(), false);
        for (const char* shown : {"HasUnitStat", "HasWeapon"})
            popup->Datayard()->Set(shown, true);
        popup->Datayard()->Set("PopupIndex", 0);
        return *popup;
    }
    static Host::SceneObject* Tag(Host::SceneObject& object, const std::string& tag)
    {
        return Nimbra::NimbraTagFindExt::FindNimbraTag(object, tag);
    }
    // The text a stat widget shows.
    static std::string StatValue(Host::SceneObject& widget)
    {
        auto* node = widget.GetComponent<Nimbra::NimbraDatayard>();
        if (node == nullptr)
            return "<no datayard>";
        const Nimbra::NimbraValue::Storage value = node->Get("StatValue").Value();
        const auto* text = std::get_if<std::string>(&value);
        return text != nullptr ? *text : "<none>";
    }

    Torka::EffectIdList effects = std::make_shared<std::vector<std::string>>();
    std::shared_ptr<Torka::UnitInfoDocument> document;
};

}  // namespace TorkaTest
