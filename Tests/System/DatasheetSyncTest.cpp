// The data-sheet delta sync over the cache data3.dat and the cooked asset: what is sent, applied and
// written, and what happens with bad files and bad tables.
#include "Scripts/System/DatasheetSync.h"
#include "Externals/OstrelLib/LCipher.h"
#include "Scripts/Share/DatasheetCook.h"
#include "Scripts/System/TorkaUtil.h"
#include "System/SystemFixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace TorkaTest {
namespace {

using namespace Torka;
namespace fs = std::filesystem;

// The key as a vector, used to encode an asset that LoadDatasheet can read.
std::vector<uint8_t> CookedKey()
{
    return {DatasheetCook::DefaultCookedAssetKey.begin(), DatasheetCook::DefaultCookedAssetKey.end()};
}

// A small bag: two tables the client reads, one it does not know.
PropertyBag SmallBag()
{
    // Each call builds a new bag with the same content, so a test can compare the hashes of a
    // loaded bag with those of a fresh one.
    PropertyBag bag;
    bag.Set("LanguageList", R"(["ko","en"])");
    bag.Set("GemExchangeData", R"({"minutePerGem":6,"goldPerGem":20})");
    bag.Set("NoSuchTable", "[1,2]");
    return bag;
}

// Gives each test an encoded cooked asset and empty game data. The tests follow three places that
// must agree: the bag in memory, the file on disk and the current game data.
class DatasheetSyncTest : public SystemFixture
{
protected:
    void SetUp() override
    {
        SystemFixture::SetUp();
        LocalDataSerializer::Reset();
        Host::Application::SetHomeFolder(home.Path());
        cooked = DatasheetCook::EncodeAsset(SmallBag(), CookedKey());
        // New, empty game data, so that no table seen in a test can come from an earlier one.
        SetGameData(std::make_shared<TorkaGameData>());
    }
    void TearDown() override
    {
        LocalDataSerializer::Reset();
        SystemFixture::TearDown();
    }
    fs::path File() const { return Host::Application::PersistentDataPath() / TorkaUtil::DatasheetFile; }
    // Gives nullopt when there is no file, which the tests use to tell "not written" from
    // "written".
    std::optional<std::string> FileBytes() const { return Host::ReadWholeFile(File()); }
    void WriteFile(const std::vector<uint8_t>& bytes) const
    {
        ASSERT_TRUE(Host::AtomicWriteFile(File(), bytes));
    }

    std::vector<uint8_t> cooked;
};

TEST_F(DatasheetSyncTest, FirstStartSendsTheCookedHashesAndWritesNothingWithoutChanges)
{
    PropertyBag bag = TorkaUtil::LoadDatasheet(cooked);
    EXPECT_EQ(*bag.GetPropHashes(), *SmallBag().GetPropHashes());
    // The last argument makes the tables be read although nothing changed. With false and no
    // changes, as in the next test, the game data stays as it is.
    EXPECT_EQ(DatasheetSync::ApplyReply(bag, nullptr, true), std::nullopt);
    EXPECT_FALSE(FileBytes());
    ASSERT_TRUE(GetGameData()->GemExchangeData);
    EXPECT_EQ(GetGameData()->GemExchangeData->goldPerGem, 20);
    EXPECT_EQ(GetGameData()->LanguageList.size(), 2u);
    // Neither the missing file nor the unknown table is worth a warning.
    EXPECT_TRUE(logLines.empty());
}

TEST_F(DatasheetSyncTest, OneChangedTableRewritesTheFileAndEveryTableIsReadAgain)
{
    PropertyBag bag = TorkaUtil::LoadDatasheet(cooked);
    ASSERT_EQ(DatasheetSync::ApplyReply(bag, nullptr, true), std::nullopt);
    // Holding the old game data keeps it alive, so the pointer comparisons below tell a new object
    // from the old one.
    const auto before = GetGameData();
    PropertyBag changed;
    // A reply holds only the tables that changed; the others must come from the bag.
    changed.Set("LanguageList", R"(["de"])");
    ASSERT_EQ(DatasheetSync::ApplyReply(bag, &changed, false), std::nullopt);
    const auto after = GetGameData();
    EXPECT_NE(after, before);
    EXPECT_EQ(after->LanguageList, std::vector<std::string>{"de"});
    // Unchanged tables are read again: new rows with the same content.
    EXPECT_NE(after->GemExchangeData, before->GemExchangeData);
    EXPECT_EQ(after->GemExchangeData->goldPerGem, 20);
    // The whole bag is in the file, the unknown table too; the next start reads it.
    const PropertyBag stored = TorkaUtil::LoadDatasheet({});
    // No cooked asset was given to this load, so all three tables can only have come from the
    // file.
    EXPECT_EQ(stored.Bag.size(), 3u);
    EXPECT_TRUE(stored.Bag.contains("NoSuchTable"));
    EXPECT_EQ(stored.Bag.at("LanguageList").Json, R"(["de"])");
    // A refresh without changes applies nothing.
    EXPECT_EQ(DatasheetSync::ApplyReply(bag, nullptr, false), std::nullopt);
    // The same object as before, not an equal copy.
    EXPECT_EQ(GetGameData(), after);
}

// A reply is applied as a whole or not at all: an error while processing leaves the game data, the
// file and the bag as they were.
TEST_F(DatasheetSyncTest, AFailedProcessingKeepsTheOldTablesAndFile)
{
    PropertyBag bag = TorkaUtil::LoadDatasheet(cooked);
    PropertyBag first;
    first.Set("LanguageList", R"(["fr"])");
    ASSERT_EQ(DatasheetSync::ApplyReply(bag, &first, true), std::nullopt);
    const auto current = GetGameData();
    const auto file = FileBytes();
    ASSERT_TRUE(file);
    PropertyBag bad;
    bad.Set("LanguageList", R"(["xx"])");
    // Three numbers in deployLoc cannot form pairs, so processing fails. The LanguageList next to
    // it is valid, and "xx" must still not get through.
    bad.Set("ArcadeRoundData", R"([{"id":"r","round":2,"unitId":"u","deployLoc":"1,2,3"}])");
    const auto error = DatasheetSync::ApplyReply(bag, &bad, false);
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("deployLoc가 홀수개"), std::string::npos) << *error;
    EXPECT_EQ(GetGameData(), current);
    EXPECT_EQ(current->LanguageList, std::vector<std::string>{"fr"});
    EXPECT_EQ(FileBytes(), file);
    // The bag is passed in and could have been changed; if it kept the refused table, its hashes
    // would no longer describe the tables in use.
    EXPECT_FALSE(bag.Bag.contains("ArcadeRoundData"));
}

TEST_F(DatasheetSyncTest, AMisfitTableKeepsItsValueAndTheOthersApply)
{
    PropertyBag bag = TorkaUtil::LoadDatasheet(cooked);
    ASSERT_EQ(DatasheetSync::ApplyReply(bag, nullptr, true), std::nullopt);
    PropertyBag changed;
    // An array where the table needs an object. Unlike a failure in processing, this is no error
    // of the reply: the table is skipped with one log line and the rest applies.
    changed.Set("GemExchangeData", R"([1])");
    changed.Set("LanguageList", R"(["it"])");
    // Drops what the first reply logged, so the count below belongs to the second alone.
    logLines.clear();
    ASSERT_EQ(DatasheetSync::ApplyReply(bag, &changed, false), std::nullopt);
    EXPECT_EQ(GetGameData()->LanguageList, std::vector<std::string>{"it"});
    ASSERT_TRUE(GetGameData()->GemExchangeData);
    EXPECT_EQ(GetGameData()->GemExchangeData->goldPerGem, 20);
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find("GemExchangeData"), std::string::npos) << logLines[0];
}

TEST_F(DatasheetSyncTest, BadFilesFallBackToTheCookedAssetWithOneWarning)
{
    const std::vector<uint8_t> good =
        OstrelLib::LCipher::EncodeObject(SmallBag(), TorkaUtil::InstallKey(), true);
    std::vector<uint8_t> truncated(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2));
    std::vector<uint8_t> random(200);
    // A fixed pattern, the same on every run: 11, 48, 85 and so on, wrapping at 256, so that byte
    // 7 is 14.
    for (std::size_t i = 0; i < random.size(); ++i)
        random[i] = static_cast<uint8_t>(i * 37 + 11);
    // The compression tag (deciphered in place) followed by bytes that are no zlib stream.
    std::vector<uint8_t> tag(8 + 20, 0x55);
    // Lays the tag down with its lowest byte first. Encrypting the block afterwards makes it
    // appear again once the loader has deciphered the file, so that the failure comes from
    // decompressing.
    for (std::size_t i = 0; i < 8; ++i)
        tag[i] = static_cast<uint8_t>(OstrelLib::lzip::COMPRESSED_TAG >> (8 * i));
    OstrelLib::LCipher::ShuffledEncrypt(tag, TorkaUtil::InstallKey());
    const std::vector<uint8_t> otherKey = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    const std::vector<uint8_t> otherInstall = OstrelLib::LCipher::EncodeObject(SmallBag(), otherKey, true);
    // The right key and a sound encoding, but of a list of numbers, so only the type is wrong.
    const std::vector<uint8_t> noBag =
        OstrelLib::LCipher::EncodeObject(std::vector<int>{1, 2}, TorkaUtil::InstallKey(), true);
    PropertyBag huge;
    // The JSON has 4100 characters, above the limit of 2048 set below, though it compresses to
    // very little.
    huge.Set("LanguageList", "[\"" + std::string(4096, 'a') + "\"]");
    const std::vector<uint8_t> inflating =
        OstrelLib::LCipher::EncodeObject(huge, TorkaUtil::InstallKey(), true);

    const std::vector<std::pair<const char*, std::vector<uint8_t>>> files = {
        {"empty", {}},
        {"truncated", truncated},
        {"random bytes", random},
        {"damaged compression", tag},
        {"another install's key", otherInstall},
        {"no bag", noBag},
        {"inflating past the limit", inflating}};
    // The limit is shared by all decompression, so it is saved here and put back after the loop.
    // The small cooked bag has to fit under the lowered limit too, since it is the fallback.
    const std::size_t limit = OstrelLib::lzip::DecompressLimit();
    OstrelLib::lzip::SetDecompressLimit(2048);
    for (const auto& [name, bytes] : files) {
        WriteFile(bytes);
        logLines.clear();
        const PropertyBag bag = TorkaUtil::LoadDatasheet(cooked);
        EXPECT_EQ(*bag.GetPropHashes(), *SmallBag().GetPropHashes()) << name;
        ASSERT_EQ(logLines.size(), 1u) << name;
        EXPECT_NE(logLines[0].find(File().string()), std::string::npos) << name << ": " << logLines[0];
        // Then a bad cooked asset: an empty bag, again one warning.
        logLines.clear();
        // The bad file is still on disk, so both sources fail in one call: first the file is
        // logged, then the asset, which makes two lines.
        EXPECT_TRUE(TorkaUtil::LoadDatasheet(bytes).IsEmpty()) << name;
        EXPECT_EQ(logLines.size(), 2u) << name;
        EXPECT_NE(logLines.back().find("CookedDatasheet"), std::string::npos) << name;
    }
    OstrelLib::lzip::SetDecompressLimit(limit);
    // No file and no asset: empty, the missing asset named.
    fs::remove(File());
    logLines.clear();
    EXPECT_TRUE(TorkaUtil::LoadDatasheet({}).IsEmpty());
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find("CookedDatasheet"), std::string::npos);
}

TEST_F(DatasheetSyncTest, AFailedWriteLeavesTheOldFileLoadable)
{
    PropertyBag bag = TorkaUtil::LoadDatasheet(cooked);
    PropertyBag first;
    first.Set("LanguageList", R"(["fr"])");
    ASSERT_EQ(DatasheetSync::ApplyReply(bag, &first, true), std::nullopt);
    // The bytes of the file holding "fr", for comparison after the failed write.
    const auto old = FileBytes();
    // The temporary file of the atomic write cannot be made.
    fs::create_directory(File().string() + ".tmp");
    PropertyBag second;
    second.Set("LanguageList", R"(["es"])");
    // A failed write is not reported as an error of the reply; what counts here is that the file
    // keeps its old bytes.
    EXPECT_EQ(DatasheetSync::ApplyReply(bag, &second, false), std::nullopt);
    EXPECT_EQ(FileBytes(), old);
    fs::remove(File().string() + ".tmp");
    EXPECT_EQ(TorkaUtil::LoadDatasheet({}).Bag.at("LanguageList").Json, R"(["fr"])");
}

}  // namespace
}  // namespace TorkaTest
