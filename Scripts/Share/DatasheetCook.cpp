/*
 * Reads the authored tables, checks them, packs them into a bag and converts bags to and from
 * enciphered bytes. Cook drives the first half: ReadTables, processing, then MakeBag. Reading and
 * packing both walk the reflected members of TorkaGameData, where the field name gives the file
 * name and the symbol map gives the bag key. EncodeAsset and DecodeAsset must agree on key and
 * compression.
 */
#include "Scripts/Share/DatasheetCook.h"

#include "Externals/OstrelLib/LCipher.h"
#include "Externals/OstrelLib/LExtensionString.h"
#include "Externals/OstrelLib/LJson.h"
#include "Scripts/Share/AIData.h"
#include "Scripts/Share/ArcadeDataCheck.h"
#include "Scripts/Share/AttendanceDataCheck.h"
#include "Scripts/Share/BattleDataLoader.h"
#include "Scripts/Share/BoxEventDataCheck.h"
#include "Scripts/Share/ChallengeDataCheck.h"
#include "Scripts/Share/CorpsRegionDataCheck.h"
#include "Scripts/Share/ForbiddenWordsCheck.h"
#include "Scripts/Share/RewardBoxDataCheck.h"
#include "Scripts/Share/ShopDataCheck.h"
#include "Scripts/Share/TorkaGameDataProcess.h"
#include "Scripts/Share/TutorialDataCheck.h"
#include "Scripts/Share/WinterTokenDataCheck.h"

#include <fmt/format.h>
#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <system_error>
#include <type_traits>

namespace Torka::DatasheetCook {

namespace fs = std::filesystem;

namespace {

// Whatever compares with nullptr is tested for null alone, so a pointer to an empty table does not
// count as null; every other type must offer empty().
template <class T> bool IsNull(const T& value)
{
    if constexpr (requires { value == nullptr; })
        return value == nullptr;
    else
        return value.empty();
}

// The text fields that hold XML documents, read from "<Field>.xml" instead of a JSON file.
constexpr std::array<std::string_view, 3> XmlFields = {"UnitInfoXml", "AceUnitInfoXml", "CmdrSkillInfoXml"};

bool IsXmlField(std::string_view name)
{
    return std::ranges::find(XmlFields, name) != XmlFields.end();
}

// The text of an XML document file, kept as it is once it is well-formed (a text without an element is
// not); DataFileError naming the place of the first fault otherwise.
std::string ReadXmlFile(const fs::path& file)
{
    std::string text = BattleDataLoader::ReadTextFile(file);
    pugi::xml_document document;
    // load_buffer parses a copy of its own, so the text returned below is still exactly what the
    // file holds.
    const pugi::xml_parse_result result = document.load_buffer(text.data(), text.size());
    if (!result)
        throw DataFileError(file, fmt::format("malformed XML at {}: {}",
                                              OstrelLib::LExtenstion::TextPlace(
                                                  text, static_cast<std::size_t>(result.offset)),
                                              result.description()));
    return text;
}

}  // namespace

fs::path Folder(const fs::path& dataDir)
{
    return dataDir / "Datasheet";
}

fs::path BattleFolder(const fs::path& dataDir)
{
    return Folder(dataDir) / "BattleDatasheet";
}

std::shared_ptr<TorkaGameData> ReadTables(const fs::path& dataDir)
{
    const fs::path folder = Folder(dataDir);
    std::error_code ec;
    // The error_code overloads make an inaccessible path read as absent instead of throwing a
    // filesystem_error, so the caller gets a DataFileError here too.
    if (!fs::is_directory(folder, ec))
        throw DataFileError(folder,
                            fs::exists(folder, ec) ? "is a file, not a data folder" : "no such folder");
    auto data = std::make_shared<TorkaGameData>();
    data->BattleDatasheet = BattleDataLoader::LoadFolder(BattleFolder(dataDir));
    AIDataLoader::LoadFolder(folder, *data);
    const auto& aiFiles = AIDataLoader::FileNames();
    OstrelLib::LRecord<TorkaGameData>::ForEachMember([&](auto member) {
        const std::string name(member.name);
        // These fields were filled by their own loaders above; reading them again here could
        // overwrite them from a file of the same name.
        if (name == "BattleDatasheet" || std::ranges::find(aiFiles, name) != aiFiles.end())
            return;
        // Decided at compile time because the text from ReadXmlFile can be assigned only to a
        // string member.
        if constexpr (std::is_same_v<typename decltype(member)::Type, std::string>) {
            if (IsXmlField(name)) {
                const fs::path file = folder / (name + ".xml");
                if (fs::exists(file, ec))
                    member.Get(*data) = ReadXmlFile(file);
                // Leaves even when the .xml file is absent: an XML field never falls back to a
                // .json file.
                return;
            }
        }
        const fs::path file = folder / (name + ".json");
        // An absent file is no fault. The field keeps its default, and MakeBag drops it if that is
        // null or empty.
        if (!fs::exists(file, ec))
            return;
        const std::string text = BattleDataLoader::ReadTextFile(file);
        try {
            member.Get(*data) = OstrelLib::LJson::FromJson<typename decltype(member)::Type>(
                text, true, OstrelLib::LJsonRead::Strict);
        } catch (const std::exception& e) {
            // The reader knows only the text, so its error is wrapped again to name the file.
            throw DataFileError(file, e.what());
        }
    });
    // The checks start once all tables are in, since rows of one table name rows of another. The
    // first fault thrown ends the read.
    ArcadeDataCheck::Check(folder, *data);
    RewardBoxDataCheck::Check(folder, *data);
    // After the crate table's own checks: the challenge rewards name its crates.
    ChallengeDataCheck::Check(folder, *data);
    ShopDataCheck::Check(folder, *data);
    AttendanceDataCheck::Check(folder, *data);
    BoxEventDataCheck::Check(folder, *data);
    WinterTokenDataCheck::Check(folder, *data);
    ForbiddenWordsCheck::Check(folder, *data);
    CorpsRegionDataCheck::Check(folder, *data);
    TutorialDataCheck::Check(folder, *data);
    return data;
}

PropertyBag MakeBag(const TorkaGameData& data)
{
    PropertyBag bag;
    OstrelLib::LJsonWriter names(false, OstrelLib::LJson::SymbolMap());
    OstrelLib::LRecord<TorkaGameData>::ForEachMember([&](auto member) {
        const auto& value = member.Get(data);
        if (IsNull(value))
            return;
        bag.Set(std::string(names.MemberName(member.name)), OstrelLib::LJson::ToJson(value));
    });
    return bag;
}

PropertyBag Cook(const fs::path& dataDir)
{
    const auto data = ReadTables(dataDir);
    try {
        // MakeBag packs this same object afterwards, so whatever processing changes in a reflected
        // field goes into the bag, and GameDataFromBag then processes it once more.
        TorkaGameDataProcess::Process(*data);
    } catch (const std::exception& e) {
        // Processing works across tables and has no single file to blame, so the folder is named.
        throw DataFileError(Folder(dataDir), e.what());
    }
    return MakeBag(*data);
}

PropertyBag ClientBag(const PropertyBag& bag)
{
    PropertyBag client;
    OstrelLib::LJsonWriter names(false, OstrelLib::LJson::SymbolMap());
    for (const auto& [key, value] : bag.Bag) {
        bool hidden = false;
        // The hidden tables are listed by field name while the bag holds mapped keys, so each name
        // is mapped before the comparison. A direct comparison would let a renamed table through
        // to the client.
        for (const std::string_view table : HideOnClientTables())
            hidden = hidden || key == names.MemberName(table);
        if (!hidden)
            client.Bag.emplace(key, value);
    }
    return client;
}

std::vector<uint8_t> EncodeAsset(const PropertyBag& bag, std::span<const uint8_t> key)
{
    // The compression must stay on even for a small bag, because DecodeAsset takes a missing
    // compression tag as a sign of a wrong key or a cut file.
    return OstrelLib::LCipher::EncodeObject(bag, key, true);
}

PropertyBag DecodeAsset(std::span<const uint8_t> bytes, std::span<const uint8_t> key)
{
    // Deciphering works on a copy, which leaves the caller's bytes untouched.
    std::vector<uint8_t> copy(bytes.begin(), bytes.end());
    if (copy.empty())
        throw OstrelLib::FormatError("the file is empty");
    // The result is still compressed. Inflating it separately below lets a wrong key and damaged
    // data give different messages.
    const std::string deciphered = OstrelLib::LCipher::DecodeToText(copy, key, false);
    // Only a view into deciphered, which must live until Inflate is done.
    const std::span<const uint8_t> plain(reinterpret_cast<const uint8_t*>(deciphered.data()),
                                         deciphered.size());
    // The cook always compresses: without the tag the bytes were cut (the shuffle follows the length) or
    // enciphered with another key.
    if (!OstrelLib::lzip::IsCompressed(plain))
        throw OstrelLib::FormatError("not a cooked asset of this key: the file is cut off or was cooked with "
                                     "the wrong key (CookedAssetKey)");
    std::vector<uint8_t> json;
    try {
        // The tag was found, so a failure here points to damage further on in the data. The
        // original reason is kept in the message.
        json = OstrelLib::lzip::Inflate(plain);
    } catch (const OstrelLib::FormatError& e) {
        throw OstrelLib::FormatError(std::string("the file is cut off or damaged (") + e.what() + ")");
    }
    return OstrelLib::LJson::FromJson<PropertyBag>(
        std::string_view(reinterpret_cast<const char*>(json.data()), json.size()));
}

}  // namespace Torka::DatasheetCook
