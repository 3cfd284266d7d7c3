/*
 * Turns the local document into Base64 text of its enciphered form and back, with a key taken from
 * a seed in the preference store. Load refreshes the key, deciphers, then upgrades the document;
 * Save uses the same key through CipherKey, which initialises it on demand. Both share one state
 * object holding the key and the text of a document that failed to load, which the next Save sets
 * aside before overwriting it.
 */
#include "Scripts/System/LocalDataSerializer.h"

#include "Externals/OstrelLib/LCipher.h"
#include "Externals/OstrelLib/LDebug.h"
#include "Externals/OstrelLib/LRandom.h"
#include "Externals/OstrelLib/LRandomBytes.h"
#include "Externals/OstrelLib/LUtilHash.h"
#include "Host/Application.h"
#include "Scripts/System/ClientSettings.h"

#include <optional>

namespace Torka {

namespace {

struct SerializerState
{
    std::vector<uint8_t> key;
    bool keyReady = false;
    // The text of a stored document that could not be read, to keep once before it is overwritten.
    std::optional<std::string> unreadable;
};

SerializerState& TheSerializerState()
{
    static SerializerState state;
    return state;
}

void WarnUnreadable(const std::string& why)
{
    OstrelLib::LDebug::Log(OstrelLib::LDebug::LogLevel::Warning,
                           "Local data under \"" + std::string(LocalDataSerializer::DataKey) +
                               "\" cannot be read (" + why +
                               "); starting with a new document, the old text is kept under \"" +
                               std::string(LocalDataSerializer::UnreadableKey) + "\" at the next save");
}

}  // namespace

std::string LocalDataSerializer::NewKeySeed(std::string_view prefix)
{
    constexpr std::string_view chars = OstrelLib::LRandom::Inst::RandCharSet;
    static_assert(chars.size() == 62);
    // A byte below 248 (4 x 62) picks a character with every one equally likely; others are drawn again.
    constexpr uint8_t kLimit = 256 - 256 % chars.size();
    std::string seed(prefix);
    const std::size_t length = prefix.size() + SeedRandomLength;
    while (seed.size() < length) {
        const auto byte = OstrelLib::RandomValue<uint8_t>();
        // Byte 247 gives 247 % 62 = 61, the last character. Accepting 248 to 255 would map them to
        // indices 0 to 7 and favour those eight characters.
        if (byte < kLimit)
            seed += chars[byte % chars.size()];
    }
    return seed;
}

void LocalDataSerializer::InitSerial()
{
    Host::PreferenceStore& prefs = Host::Application::Preferences();
    std::string seed = prefs.GetString(KeySeedKey);
    // An existing seed must be reused, since documents enciphered under it can be read only with
    // the same key. A new seed is stored at once for that reason.
    if (seed.empty()) {
        seed = NewKeySeed(ClientSettings::Current().KeySeedPrefix);
        prefs.SetString(KeySeedKey, seed);
    }
    SerializerState& s = TheSerializerState();
    s.key.assign(seed.begin(), seed.end());
    s.keyReady = true;
}

const std::vector<uint8_t>& LocalDataSerializer::CipherKey()
{
    if (!TheSerializerState().keyReady)
        InitSerial();
    return TheSerializerState().key;
}

void LocalDataSerializer::Upgrade(LocalData& data)
{
    // A document of the first version loses its faction entries here and gets empty ones below;
    // later versions keep theirs.
    if (data.Version == static_cast<int32_t>(LocalDataVersion::Init)) {
        data.Version = static_cast<int32_t>(LocalDataVersion::PerFactionData);
        data.FactionData.clear();
    }
    // An upgraded document would otherwise have no per-faction entry at all.
    data.EnsurePerFactionData();
    for (auto it = data.FactionData.begin(); it != data.FactionData.end(); ++it) {
        std::vector<std::string>& deals = it.value().SpecialDealId2;
        // Code using the slots can count on exactly five. A list of three keeps its three entries
        // and gains empty ones; a list of five is left untouched.
        if (deals.size() == PerFactionData::SpecialDealSlots)
            continue;
        std::vector<std::string> slots(PerFactionData::SpecialDealSlots);
        for (std::size_t i = 0; i < deals.size() && i < slots.size(); ++i)
            slots[i] = deals[i];
        // A resized list ends with an empty last slot, so a list of seven keeps only its first
        // four entries.
        slots[PerFactionData::SpecialDealSlots - 1].clear();
        deals = std::move(slots);
    }
}

std::shared_ptr<LocalData> LocalDataSerializer::Load()
{
    InitSerial();
    SerializerState& s = TheSerializerState();
    // A text left from an earlier load must not be set aside on behalf of this one.
    s.unreadable.reset();
    const std::string text = Host::Application::Preferences().GetString(DataKey);
    if (text.empty())
        return std::make_shared<LocalData>();
    try {
        std::vector<uint8_t> bytes = OstrelLib::LUtil::FromBase64(text);
        auto data =
            std::make_shared<LocalData>(OstrelLib::LCipher::DecodeObject<LocalData>(bytes, s.key, Compress));
        if (data->Version > 0) {
            Upgrade(*data);
            return data;
        }
        WarnUnreadable("version " + std::to_string(data->Version));
    } catch (const std::exception& e) {
        WarnUnreadable(e.what());
    }
    // Reached after an exception and after a version of 0 or less. The stored text stays as it is
    // until Save runs.
    s.unreadable = text;
    return std::make_shared<LocalData>();
}

bool LocalDataSerializer::Save(const LocalData& data)
{
    const std::vector<uint8_t>& key = CipherKey();
    const std::string text =
        OstrelLib::LUtil::ToBase64(OstrelLib::LCipher::EncodeObject(data, key, Compress));
    Host::PreferenceStore& prefs = Host::Application::Preferences();
    SerializerState& s = TheSerializerState();
    if (s.unreadable) {
        // The old text is written before DataKey is touched. If that fails, the save stops with
        // the original still stored and the text still pending for the next attempt.
        if (!prefs.SetString(UnreadableKey, *s.unreadable))
            return false;
        s.unreadable.reset();
    }
    return prefs.SetString(DataKey, text);
}

void LocalDataSerializer::Reset()
{
    TheSerializerState() = SerializerState{};
}

}  // namespace Torka
