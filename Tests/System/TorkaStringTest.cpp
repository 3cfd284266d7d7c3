// Localisation: the active language and its store (data6.dat, the cooked asset, none), the language
// codes, data-sheet references in texts, the time texts and the string delta.
#include "Scripts/System/TorkaString.h"
#include "Externals/OstrelLib/LCipher.h"
#include "Externals/OstrelLib/LDateTime.h"
#include "Host/DataFolder.h"
#include "Host/World.h"
#include "Scripts/BattleRender/SceneData.h"
#include "Scripts/Share/DatasheetCook.h"
#include "Scripts/Share/TorkaServices.h"
#include "Scripts/System/LobbyShell.h"
#include "Scripts/System/ScreenHooks.h"
#include "Scripts/System/TorkaAssets.h"
#include "Scripts/System/TorkaContext.h"
#include "Scripts/System/TorkaUtil.h"
#include "System/FakeLobbyUI.h"
#include "System/SystemFixture.h"

#include <gtest/gtest.h>

namespace TorkaTest {
namespace {

using namespace Torka;

// Patterns that name their key, so a text shows which one was picked.
StringTableDepot TimeDepot()
{
    // Only the Online row and the rifleman's name have Korean text, so those two can tell a KOR
    // table from an ENG one. The last two rows form a pair, a key and the same key with "GE"
    // added, for the faction lookup.
    return StringTableDepot::FromCsv("Id,ENG,KOR\n"
                                     "System.Message.SecondAfterOpen,S{S},\n"
                                     "System.Message.MinSecAfterOpen,MS{M}:{SS},\n"
                                     "System.Message.MinAfterOpen,M{TM},\n"
                                     "System.Message.HourAfterOpen,H{TH},\n"
                                     "System.Message.HourMinAfterOpen,HM{TH}:{MM},\n"
                                     "System.Message.DayAfterOpen,D{D},\n"
                                     "System.Message.DayHourAfterOpen,DH{D}:{H},\n"
                                     "System.Message.Online,here,접속\n"
                                     "System.Message.1HBelow,B{TM},\n"
                                     "System.Message.LongTime,long,\n"
                                     "System.Message.Prev,ago,\n"
                                     "Unit.Name.US_Rifleman,Riflemen,소총수\n"
                                     "Hp,{$UnitData.US_Rifleman.hp},\n"
                                     "Shot3,{$WeaponData.W_Rifle.infantry#3},\n"
                                     "Shot5,[{$WeaponData.W_Rifle.infantry#5}],\n"
                                     "Missing,{$UnitData.Nobody.hp},\n"
                                     "Named,{unit:UnitName} {other:UnitName},\n"
                                     "AI.Name,Enemy,\n"
                                     "AI.NameGE,Feind,\n",
                                     "strings.csv");
}

// The world's one root object, "Torka", carries the asset, scene-data and context components, so
// the tests can run against a real TorkaString. Strings() dereferences the global accessor without
// a check and belongs between SetUp and TearDown. Setting up does not call Init: a test first
// prepares the store, the saved language or the assets, and then calls it.
class TorkaStringTest : public SystemFixture
{
protected:
    void SetUp() override
    {
        // The base fixture comes first here and last in TearDown, so the world lives wholly inside
        // what the base prepares.
        SystemFixture::SetUp();
        world = std::make_unique<Host::World>();
        Host::SceneObject& root = world->GetScene().CreateObject("Torka");
        root.AddComponent<TorkaAssets>();
        root.AddComponent<class SceneData>();
        root.AddComponent<TorkaContext>();
    }
    void TearDown() override
    {
        // Dropped by hand, since a member would otherwise be destroyed with the fixture object,
        // after the base's TearDown had already run.
        world.reset();
        SystemFixture::TearDown();
    }
    std::filesystem::path StoreFile() const
    {
        // The full path of the file that the tests elsewhere save by its name, for writing raw
        // bytes in place of a saved depot.
        return Host::Application::PersistentDataPath() / TorkaUtil::StringTableFile;
    }
    TorkaString& Strings() { return *Torka::String(); }

    std::unique_ptr<Host::World> world;
};

TEST_F(TorkaStringTest, LanguageCodesOfTheDeviceLanguage)
{
    // "Chinese" without a script counts as simplified, and a language with no code of its own,
    // such as Dutch, gets ENG.
    const std::pair<const char*, const char*> table[] = {
        {"Chinese", "CHN_S"},
        {"ChineseSimplified", "CHN_S"},
        {"ChineseTraditional", "CHN_T"},
        {"French", "FRA"},
        {"German", "DEU"},
        {"Italian", "ITA"},
        {"Japanese", "JPN"},
        {"Korean", "KOR"},
        {"Portuguese", "PRT"},
        {"Russian", "RUS"},
        {"Spanish", "ESP"},
        {"English", "ENG"},
        {"Dutch", "ENG"},
        {"", "ENG"},
    };
    for (const auto& [language, code] : table)
        EXPECT_EQ(TorkaString::LangCodeOf(language), code) << language;
}

TEST_F(TorkaStringTest, ASavedLanguageMissingFromTheStoreGivesEnglishAndKeepsTheChoice)
{
    // The saved depot has the columns ENG and KOR and no JPN, so Init has to fall back. The active
    // code becomes ENG while the saved JPN stays, which lets the choice work again once a store
    // has that language.
    ASSERT_TRUE(TorkaUtil::Save(TorkaUtil::StringTableFile, TimeDepot()));
    Torka::GetLocalData()->Language = "JPN";
    Strings().Init();
    EXPECT_EQ(Strings().LangCode(), "ENG");
    EXPECT_EQ(Torka::GetLocalData()->Language, "JPN");
    // The hash belongs to the table really in use, not to the saved choice. It is compared with a
    // newly built depot's, so equal contents must give equal hashes.
    EXPECT_EQ(Strings().LangHash(), TimeDepot().GetLangHash("ENG"));
    Torka::GetLocalData()->Language = "KOR";
    Strings().Init();
    EXPECT_EQ(Strings().SystemMessage("Online"), "접속");
    // The share-level hook answers from the active table.
    EXPECT_EQ(Torka::GetString("System.Message.Online"), "접속");
    // A real switch returns true and saves the new code; asking again for the language already
    // active returns false.
    EXPECT_TRUE(Strings().ChangeLanguage("ENG"));
    EXPECT_EQ(Torka::GetLocalData()->Language, "ENG");
    EXPECT_FALSE(Strings().ChangeLanguage("ENG"));
    EXPECT_EQ(Torka::GetString("System.Message.Online"), "here");
}

TEST_F(TorkaStringTest, FactionTextsTakeTheLobbyFactionAfterTheKey)
{
    int32_t tipRefreshes = 0;
    // Set before Init, because the activation inside Init is the call being counted.
    ScreenHooks::Set(ScreenHooks::Hook::RefreshTips, [&] { ++tipRefreshes; });
    ASSERT_TRUE(TorkaUtil::Save(TorkaUtil::StringTableFile, TimeDepot()));
    Strings().Init();
    EXPECT_EQ(tipRefreshes, 1) << "every activation rebuilds the tips of the day";
    auto lobby = std::make_shared<TorkaTest::FakeLobbyUI>();
    SetLobby(lobby);
    const struct
    {
        Faction faction;
        const char* key;
        const char* text;
    } cases[] = {
        {Faction::GE, "AI.Name", "Feind"},  // "AI.NameGE"
        {Faction::US, "AI.Name", "Enemy"},  // no "AI.NameUS": the key's own text
        {Faction::none, "AI.Name", "Enemy"},
        {Faction::GE, "", ""},
    };
    // The faction is read at the time of the lookup: changing it on the lobby changes the text
    // without another Init. With GE, "AI.Name" is looked up as "AI.NameGE" and gives "Feind".
    for (const auto& c : cases) {
        lobby->SetCurrentFaction(c.faction);
        EXPECT_EQ(Strings().GetForFaction(c.key), c.text) << static_cast<int>(c.faction) << c.key;
    }
    SetLobby(nullptr);
    EXPECT_EQ(Strings().GetForFaction("AI.Name"), "Enemy") << "no lobby";
}

TEST_F(TorkaStringTest, DataSheetReferencesFillValuesFromTheBattleTables)
{
    auto data = std::make_shared<TorkaGameData>();
    data->BattleDatasheet = std::make_shared<BattleDatasheet>();
    auto unit = std::make_shared<UnitData>();
    unit->id = "US_Rifleman";
    // The Hp text names no element, and the expected "420" is the first of these two values.
    unit->hp = {420, 460};
    data->BattleDatasheet->UnitData["US_Rifleman"] = unit;
    auto weapon = std::make_shared<WeaponData>();
    weapon->id = "W_Rifle";
    // The number after # counts from one: #3 is -35, shown as 35 without its sign, and #5 lies
    // past the four values and leaves nothing between the brackets.
    weapon->infantry = {10, 20, -35, 40};
    data->BattleDatasheet->WeaponData["W_Rifle"] = weapon;
    SetGameData(data);
    ASSERT_TRUE(TorkaUtil::Save(TorkaUtil::StringTableFile, TimeDepot()));
    Strings().Init();
    EXPECT_EQ(Strings().Get("Hp"), "420");
    EXPECT_EQ(Strings().Get("Shot3"), "35") << "the absolute value of the third element";
    EXPECT_EQ(Strings().Get("Shot5"), "[]") << "past the array's end";
    EXPECT_EQ(Strings().Get("Missing"), "{$UnitData.Nobody.hp}") << "no row: the parent has nothing either";
    // {unit:UnitName} turns the parameter's value into the text of "Unit.Name." plus that value,
    // here "Riflemen". GE_Nobody has no such row, so the id itself is shown.
    OstrelLib::LStringParam names("unit", "US_Rifleman");
    names.Add("other", "GE_Nobody");
    EXPECT_EQ(Strings().Get("Named", &names), "Riflemen GE_Nobody");
}

TEST_F(TorkaStringTest, RemainingAndLastSeenTimesPickTheirPatterns)
{
    ASSERT_TRUE(TorkaUtil::Save(TorkaUtil::StringTableFile, TimeDepot()));
    Strings().Init();
    struct Remain
    {
        int32_t seconds;
        bool hideSeconds;
        const char* text;
    };
    // A zero part picks the shorter pattern: 3630 s is 1 h 0 min 30 s and gives "H1", while 3660 s
    // gives "HM1:01". 90000 s is a day and an hour, "DH1:1"; 86400 + 3599 s falls one second short
    // of that hour, "D1". 120 s keeps its padded ":00" unless seconds are hidden.
    for (const Remain& c : {Remain{59, false, "S59"}, Remain{120, false, "MS2:00"}, Remain{120, true, "M2"},
                            Remain{3630, false, "H1"}, Remain{3660, false, "HM1:01"},
                            Remain{90000, false, "DH1:1"}, Remain{86400 + 3599, false, "D1"}})
        EXPECT_EQ(Strings().RemainTimeStr(c.seconds, c.hideSeconds), c.text) << c.seconds;
    struct Seen
    {
        int32_t seconds;
        bool online;
        const char* text;
    };
    // Ten minutes is the inclusive limit for online: 600 s still counts, 601 s gives 601 / 60 = 10
    // full minutes. Hours and days take the "ago" text after them, and 2592000 s, which is 30
    // days, gives the long-time text alone.
    for (const Seen& c : {Seen{600, true, "here"}, Seen{601, false, "B10"}, Seen{7200, false, "H2 ago"},
                          Seen{86400 * 3, false, "D3 ago"}, Seen{2592000, false, "long"}}) {
        // The flag is written by the call. It starts as the opposite of the expected value, so a
        // call that left it untouched would fail the check below.
        bool online = !c.online;
        EXPECT_EQ(Strings().SessionTimeStr(c.seconds, online), c.text) << c.seconds;
        EXPECT_EQ(online, c.online) << c.seconds;
    }
}

TEST_F(TorkaStringTest, TheStringDeltaReplacesOneLanguageAndAlwaysDropsTheStore)
{
    ASSERT_TRUE(TorkaUtil::Save(TorkaUtil::StringTableFile, TimeDepot()));
    Strings().Init();
    EXPECT_TRUE(Strings().DepotLoaded());
    // A reply without strings: the store goes, the table stays.
    const std::vector<std::string> none;
    // A list that is present but has no entries. The active table must survive it, as the lookup
    // after it still finds the old text.
    Strings().ApplyChanges(&none);
    EXPECT_FALSE(Strings().DepotLoaded());
    EXPECT_EQ(Strings().SystemMessage("Online"), "here");

    // The new table has a single row with another text for the same key, so the lookup shows which
    // table answers.
    const StringTableDepot fresh = StringTableDepot::FromCsv("Id,ENG\nSystem.Message.Online,on\n", "new.csv");
    Strings().ApplyChanges(&fresh.Tables.at("ENG"));
    // The changed table is active and on disk, yet the depot in memory is still dropped;
    // DepotLoaded tells about the store, not about whether texts can be read.
    EXPECT_FALSE(Strings().DepotLoaded());
    EXPECT_EQ(Strings().SystemMessage("Online"), "on");
    EXPECT_EQ(Strings().LangHash(), fresh.GetLangHash("ENG"));
    // Written to data6.dat, the other language kept.
    const StringTableDepot stored =
        TorkaUtil::Load<StringTableDepot>(TorkaUtil::StringTableFile, nullptr, "none");
    // The whole table is compared, so the old ENG rows must be gone: the delta replaces the
    // language and does not merge into it.
    EXPECT_EQ(stored.Tables.at("ENG"), fresh.Tables.at("ENG"));
    EXPECT_EQ(stored.Tables.at("KOR"), TimeDepot().Tables.at("KOR"));
}

TEST_F(TorkaStringTest, AnUnreadableStoreFallsBackToTheCookedAssetThenToNothing)
{
    // Five raw bytes that are no saved depot, written around TorkaUtil::Save so that the file
    // exists but cannot be loaded.
    ASSERT_TRUE(Host::AtomicWriteFile(StoreFile(), std::vector<uint8_t>{1, 2, 3, 4, 5}));
    const std::vector<uint8_t> key(DatasheetCook::DefaultCookedAssetKey.begin(),
                                   DatasheetCook::DefaultCookedAssetKey.end());
    // The asset is encoded with the default cooked-asset key. With another key the fallback could
    // not read it and the test would no longer reach this step.
    Torka::Assets()->CookedStringTable = OstrelLib::LCipher::EncodeObject(TimeDepot(), key, true);
    Strings().Init();
    EXPECT_EQ(Strings().SystemMessage("Online"), "here");
    EXPECT_EQ(Strings().LangHash(), TimeDepot().GetLangHash("ENG"));

    Torka::Assets()->CookedStringTable.clear();
    Strings().ApplyChanges(nullptr);  // drops the store
    // KOR is saved, but with neither store nor asset there is no table to hold it. The code
    // becomes ENG, and the hash is then the bare code "ENG" instead of one worked out from a
    // table.
    Torka::GetLocalData()->Language = "KOR";
    Strings().Init();
    EXPECT_EQ(Strings().LangCode(), "ENG");
    EXPECT_EQ(Strings().LangHash(), "ENG");
    EXPECT_FALSE(Strings().TextFilled());
    EXPECT_EQ(Strings().SystemMessage("Online"), "");
    // These two messages have built-in English wording, so an error or a wait can be shown before
    // a table exists, while an ordinary message comes back empty.
    EXPECT_EQ(Strings().GenericErrorMessage(), "An error has occurred while processing the request.");
    EXPECT_EQ(Strings().WaitMessage(), "Processing... Please wait.");
}

}  // namespace
}  // namespace TorkaTest
