/*
 * Checks the client's local document against the preference store: loading, upgrading, saving,
 * resetting, and what becomes of text that cannot be read. The fixture builds and takes apart the
 * stored form itself, JSON enciphered with the seed and then put in Base64, without going through
 * the serializer's Save and Load. A restart is played by LocalDataSerializer::Reset followed by
 * Load while the preferences stay. A test that stores its own document calls InitSerial first,
 * because the seed must exist before anything is enciphered with it. The last test covers the
 * settings file that supplies the seed's prefix.
 */
#include "Scripts/System/LocalData.h"
#include "Externals/OstrelLib/LCipher.h"
#include "Externals/OstrelLib/LJson.h"
#include "Externals/OstrelLib/LUtilHash.h"
#include "Host/DataFolder.h"
#include "Scripts/System/LocalDataSerializer.h"
#include "Scripts/System/SymbolMap.h"
#include "System/SystemFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using Torka::Faction;
using Torka::LocalBitFlags;
using Torka::LocalDataSerializer;
using Doc = struct Torka::LocalData;

// Both preference names are spelled out here, so renaming one in the serializer makes these tests
// fail instead of silently losing players' documents.
constexpr std::string_view kDataKey = "grzjnwclhih1";
constexpr std::string_view kSeedKey = "htleytdwao";
constexpr std::string_view kLettersAndDigits =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

class LocalDataTest : public TorkaTest::SystemFixture
{
protected:
    // Base64 of `bytes` shuffled and enciphered with `key`, as the document is stored.
    static std::string Container(std::string_view text, std::string_view key)
    {
        // The cipher works in place, so the text is copied into bytes first; the key is the seed's
        // characters as they stand.
        std::vector<uint8_t> bytes(text.begin(), text.end());
        const std::vector<uint8_t> k(key.begin(), key.end());
        OstrelLib::LCipher::ShuffledEncrypt(bytes, k);
        return OstrelLib::LUtil::ToBase64(bytes);
    }
    // Read from the preferences on every call, so it follows a seed that a test swaps by hand.
    std::string Seed() { return Prefs().GetString(kSeedKey); }
    // Stores a document in the members' own names under the installed seed.
    void StoreJson(std::string_view json) { Prefs().SetString(kDataKey, Container(json, Seed())); }
    // The stored document's JSON.
    std::string StoredJson()
    {
        // Undoes Container in reverse order: Base64 first, then the cipher, with the seed that is
        // installed now.
        std::vector<uint8_t> bytes = OstrelLib::LUtil::FromBase64(Prefs().GetString(kDataKey));
        const std::string seed = Seed();
        OstrelLib::LCipher::ShuffledDecrypt(bytes, std::vector<uint8_t>(seed.begin(), seed.end()));
        return std::string(bytes.begin(), bytes.end());
    }
};

TEST_F(LocalDataTest, FirstStartMakesSeedAndFreshDocumentStoringNoDocument)
{
    const auto data = LocalDataSerializer::Load();
    const std::string seed = Seed();
    // Four characters of prefix and sixteen drawn ones; the search below starts at index 4 because
    // the prefix comes from the settings.
    ASSERT_EQ(seed.size(), 20u);
    EXPECT_EQ(seed.substr(0, 4), "Tk7q");
    EXPECT_EQ(seed.find_first_not_of(kLettersAndDigits, 4), std::string::npos)
        << "seed has a foreign character";
    const std::vector<uint8_t> key(seed.begin(), seed.end());
    EXPECT_EQ(LocalDataSerializer::CipherKey(), key);

    EXPECT_EQ(data->Version, 2);
    ASSERT_EQ(data->FactionData.size(), 4u);
    for (Faction f : {Faction::US, Faction::GE, Faction::SU, Faction::GO}) {
        ASSERT_TRUE(data->FactionData.contains(f));
        // Five empty strings: a fresh entry already has all its deal slots.
        EXPECT_EQ(data->FactionData.at(f).SpecialDealId2, std::vector<std::string>(5));
    }
    EXPECT_TRUE(data->ContentIntroduceDate.empty());
    EXPECT_FALSE(Prefs().HasKey(kDataKey));

    // The same seed and key at the next start.
    LocalDataSerializer::Reset();
    // This load must find the stored seed and not draw another, or documents saved earlier could
    // no longer be deciphered.
    LocalDataSerializer::Load();
    EXPECT_EQ(Seed(), seed);
}

TEST_F(LocalDataTest, SeedPrefixIsASettingAndCharactersAreDrawnOverAllSixtyTwo)
{
    // Set before the first Load, because the prefix is used when the seed is made.
    Torka::ClientSettings::SetCurrent({"Ab9z"});
    LocalDataSerializer::Load();
    EXPECT_EQ(Seed().substr(0, 4), "Ab9z");

    std::set<char> seen;
    // Even at sixteen characters a seed this is 4800 draws, so missing one of the 62 by chance is
    // practically impossible (about 62 * e^-78). A character from outside the set would push the
    // count past 62.
    for (int i = 0; i < 300; ++i)
        for (char c : LocalDataSerializer::NewKeySeed("").substr(0))
            seen.insert(c);
    EXPECT_EQ(seen.size(), 62u);
}

TEST_F(LocalDataTest, StoredDocumentsLoadUpgraded)
{
    struct Case
    {
        const char* name;
        std::string json;  // in the members' own names (no symbol map installed)
        std::function<void(const Doc&)> check;
    };
    const std::vector<Case> cases = {
        {"version 1 becomes 2 with the four per-faction entries filled in",
         R"({"Version":1,"Language":"de","FactionData":{"US":{"MyRank":7}}})",
         [](const Doc& d) {
             EXPECT_EQ(d.Version, 2);
             EXPECT_EQ(d.Language, "de");
             ASSERT_EQ(d.FactionData.size(), 4u);
             EXPECT_EQ(d.FactionData.at(Faction::US).MyRank, 0);  // the old map is replaced
             EXPECT_EQ(d.FactionData.at(Faction::GO).SpecialDealId2.size(), 5u);
         }},
        {"three deal ids get two empty slots",
         R"({"Version":2,"FactionData":{"GE":{"SpecialDealId2":["a","b","c"]}}})",
         [](const Doc& d) {
             EXPECT_EQ(d.FactionData.at(Faction::GE).SpecialDealId2,
                       (std::vector<std::string>{"a", "b", "c", "", ""}));
         }},
        {"six deal ids keep the first four and an empty fifth",
         R"({"Version":2,"FactionData":{"SU":{"SpecialDealId2":["a","b","c","d","e","f"]}}})",
         [](const Doc& d) {
             // The fifth id "e" is dropped along with "f": a list that is too long is cut to four
             // and then gets an empty slot.
             EXPECT_EQ(d.FactionData.at(Faction::SU).SpecialDealId2,
                       (std::vector<std::string>{"a", "b", "c", "d", ""}));
         }},
        {"a version-2 document that lost entries gets them back",
         R"({"Version":2,"BitFlags":4,"FactionData":{"US":{"MyRank":3,"SpecialDealId2":["x","","","",""]}}})",
         [](const Doc& d) {
             // Flags, rank and deal ids survive here, unlike in the version 1 case: only the three
             // missing factions are added.
             EXPECT_EQ(d.BitFlags, 4u);
             EXPECT_EQ(d.FactionData.at(Faction::US).MyRank, 3);
             EXPECT_EQ(d.FactionData.at(Faction::US).SpecialDealId2[0], "x");
             EXPECT_EQ(d.FactionData.size(), 4u);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Installs the seed that StoreJson enciphers with; the other way round, Load could not
        // decipher the document.
        LocalDataSerializer::InitSerial();
        StoreJson(c.json);
        const auto data = LocalDataSerializer::Load();
        c.check(*data);
        Doc copy = *data;
        // The lookup must find an entry for a faction whether it was stored or filled in by the
        // upgrade.
        EXPECT_NE(copy.CurrFactData(Faction::GE), nullptr);
    }
}

// Every case must end alike: Load returns a fresh document and leaves the stored text where it is,
// and the first Save moves that text to UnreadableKey before the new document takes its place.
TEST_F(LocalDataTest, UnreadableDocumentsStartFreshAndTheirTextIsKeptOnce)
{
    struct Case
    {
        const char* name;
        std::function<std::string(const std::string& seed)> stored;  // the stored text, from the seed
        // When set, the text is enciphered with the first seed and the seed is replaced
        // afterwards, so a sound document meets the wrong key.
        bool changeSeed = false;
    };
    const std::vector<Case> cases = {
        {"bad Base64", [](const std::string&) { return std::string("@@not base64@@"); }},
        {"another key",
         [](const std::string&) {
             // As long as a real seed and with the same prefix, so only the wrong key can make
             // this fail.
             return Container(R"({"Version":2,"BitFlags":1})", "Tk7qOtherKey12345678");
         }},
        {"not JSON", [](const std::string& seed) { return Container("not json at all", seed); }},
        {"JSON but no document", [](const std::string& seed) { return Container("[1,2,3]", seed); }},
        {"version 0",
         [](const std::string& seed) { return Container(R"({"Version":0,"BitFlags":1})", seed); }},
        {"changed seed",
         [](const std::string& seed) { return Container(R"({"Version":2,"BitFlags":1})", seed); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LocalDataSerializer::Reset();
        // The cases share one preference store. Text left from the case before would count as
        // already kept, and the comparison with this case's text would fail.
        Prefs().DeleteKey(LocalDataSerializer::UnreadableKey);
        LocalDataSerializer::InitSerial();
        // Must be built before the seed is swapped below, since it is enciphered with the seed
        // InitSerial has just installed.
        const std::string text = c.stored(Seed());
        Prefs().SetString(kDataKey, text);
        if (c.changeSeed)
            Prefs().SetString(kSeedKey, "Tk7qChangedSeed00000");
        // Lets Load start over from the preferences, including a seed changed behind the
        // serializer's back.
        LocalDataSerializer::Reset();
        logLines.clear();

        const auto data = LocalDataSerializer::Load();
        EXPECT_EQ(data->BitFlags, 0u);
        EXPECT_EQ(data->FactionData.size(), 4u);
        EXPECT_EQ(Prefs().GetString(kDataKey), text) << "nothing is stored at load";
        // Holds for each line logged by the load, and also when nothing is logged.
        for (const std::string& line : logLines)
            EXPECT_EQ(line.find(Seed()), std::string::npos) << "the seed reached the log: " << line;

        data->BitFlags = 8;
        ASSERT_TRUE(data->Save());
        EXPECT_EQ(Prefs().GetString(LocalDataSerializer::UnreadableKey), text);
        // Kept once: a later save leaves the kept text alone.
        Prefs().SetString(LocalDataSerializer::UnreadableKey, "kept");
        ASSERT_TRUE(data->Save());
        EXPECT_EQ(Prefs().GetString(LocalDataSerializer::UnreadableKey), "kept");
        LocalDataSerializer::Reset();
        // The document saved over the unreadable one loads normally, so the player recovers after
        // one save.
        EXPECT_EQ(LocalDataSerializer::Load()->BitFlags, 8u);
    }
}

TEST_F(LocalDataTest, SavedDocumentIsBase64OfTheEncipheredUncompressedJsonUnderSymbols)
{
    // Set before the save, as names are replaced when the JSON is written. Version has no entry in
    // the map and keeps its own name.
    OstrelLib::LJson::SetSymbolMap(Torka::SymbolMap("BitFlags:bf\nLanguage:lg").Map());
    auto data = LocalDataSerializer::Load();
    data->Language = "fr";
    // Set also saves, which is why no Save call follows. NoSound is bit 2, hence the 4 in the
    // expected text.
    ASSERT_TRUE(Torka::LocalBitFlagsExt::Set(*data, LocalBitFlags::NoSound, true));
    const std::string json = StoredJson();
    // With position 0, rfind matches only at the very start, so this pins the order of the first
    // three members too.
    EXPECT_EQ(json.rfind(R"({"Version":2,"lg":"fr","bf":4,)", 0), 0u) << json;
}

TEST_F(LocalDataTest, BitFlagsSetToggleAndSave)
{
    auto data = LocalDataSerializer::Load();
    ASSERT_TRUE(Torka::LocalBitFlagsExt::Set(*data, LocalBitFlags::NoSound, true));
    EXPECT_EQ(data->BitFlags, 0b100u);
    EXPECT_TRUE(Torka::LocalBitFlagsExt::IsOn(*data, LocalBitFlags::NoSound));
    EXPECT_TRUE(Torka::LocalBitFlagsExt::IsOff(*data, LocalBitFlags::NoBgm));
    LocalDataSerializer::Reset();
    EXPECT_EQ(LocalDataSerializer::Load()->BitFlags, 0b100u) << "saved at once";

    // The pointer still holds the document from before the reset. Bits 63, 32, 2 and 0 are on, so
    // a shift done in 32 bits would show.
    data->BitFlags = 0x8000000100000005u;
    Torka::LocalBitFlagsExt::Toggle(*data, LocalBitFlags::Complete_UnlockAce);
    // Only bit 52 changes, and the second toggle restores the value exactly.
    EXPECT_EQ(data->BitFlags, 0x8010000100000005u);
    Torka::LocalBitFlagsExt::Toggle(*data, LocalBitFlags::Complete_UnlockAce);
    EXPECT_EQ(data->BitFlags, 0x8000000100000005u);
    // The bit number is taken modulo 64.
    Torka::LocalBitFlagsExt::Set(*data, static_cast<LocalBitFlags>(66), false);
    // 66 modulo 64 is 2, so the final 5 becomes 1; 127 modulo 64 is 63, which is still on.
    EXPECT_EQ(data->BitFlags, 0x8000000100000001u);
    EXPECT_TRUE(Torka::LocalBitFlagsExt::Get(*data, static_cast<LocalBitFlags>(127)));
}

TEST_F(LocalDataTest, ResetKeepsLanguageAndLastPlatformLoginFailedOnly)
{
    auto old = std::make_shared<Doc>();
    old->Language = "ko";
    old->LastPlatformLoginFailed = true;
    old->AccountId = "acc";
    old->BitFlags = 12;
    old->TermsAgreed = true;
    // Emptied so that entries in the result can only come from a new document, not from the old
    // one.
    old->FactionData.clear();
    Torka::SetLocalData(old);
    LocalDataSerializer::ResetLocalData();

    Doc expected;
    expected.Language = "ko";
    expected.LastPlatformLoginFailed = true;
    // Comparing the JSON covers every serialized member at once, so one carried over by mistake
    // shows up without a check of its own.
    EXPECT_EQ(OstrelLib::LJson::ToJson(*Torka::GetLocalData()), OstrelLib::LJson::ToJson(expected));
    EXPECT_FALSE(Prefs().HasKey(kDataKey)) << "not saved here";
}

TEST_F(LocalDataTest, FailedSaveKeepsTheStoredDocumentWithoutNamingTheKey)
{
    auto data = LocalDataSerializer::Load();
    data->BitFlags = 1;
    ASSERT_TRUE(data->Save());
    const std::filesystem::path file = Prefs().File();
    const auto before = Host::ReadWholeFile(file);
    // A directory under the temporary file's name makes the save fail before the real file is
    // touched.
    std::filesystem::create_directory(file.string() + ".tmp");
    logLines.clear();

    data->BitFlags = 2;
    EXPECT_FALSE(data->Save());
    EXPECT_EQ(Host::ReadWholeFile(file), before);
    // Exactly one line, which names the file but must not contain the seed.
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find(file.string()), std::string::npos);
    EXPECT_EQ(logLines[0].find(Seed()), std::string::npos);
    std::filesystem::remove(file.string() + ".tmp");
    // The next start reads the old document with the kept key.
    LocalDataSerializer::Reset();
    Host::Application::SetHomeFolder(home.Path());
    // 1 is the value of the last good save; the 2 existed only in memory.
    EXPECT_EQ(LocalDataSerializer::Load()->BitFlags, 1u);
}

TEST(ClientSettings, FileOverridesDefaultsAndFaultsNameTheFile)
{
    OstrelTest::TempFolder home;
    // A home folder without settings.json is no error: the defaults apply.
    EXPECT_EQ(Torka::ClientSettings::Load(home.Path()).KeySeedPrefix, "Tk7q");
    ASSERT_TRUE(Host::AtomicWriteFile(home.Path() / "settings.json", R"({"KeySeedPrefix":"Zz00"})"));
    EXPECT_EQ(Torka::ClientSettings::Load(home.Path()).KeySeedPrefix, "Zz00");

    const std::filesystem::path other = home.Path() / "other.json";
    // Each message is looked for inside the exception's text and starts with the file name and,
    // where there is one, the member's path. "long prefix" has 11 characters.
    const std::vector<std::pair<std::string, std::string>> faults = {
        {R"({"KeySeedPrefx":"Zz00"})",
         "other.json: $.KeySeedPrefx: unknown member (did you mean \"KeySeedPrefix\"?)"},
        {R"({"KeySeedPrefix":"long prefix"})", "other.json: $.KeySeedPrefix must be 4 characters, not 11"},
        {"{", "other.json: malformed JSON"},
    };
    for (const auto& [text, message] : faults) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(Host::AtomicWriteFile(other, text));
        try {
            Torka::ClientSettings::Load(home.Path(), other);
            // Reached only when Load accepts the faulty file.
            ADD_FAILURE() << "accepted";
        } catch (const OstrelLib::FormatError& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
    // A file that is named explicitly has to exist, unlike settings.json in the home folder.
    EXPECT_THROW(Torka::ClientSettings::Load(home.Path(), home.Path() / "missing.json"),
                 OstrelLib::FormatError);
}

}  // namespace
