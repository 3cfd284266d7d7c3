// Storage of the device-local document and the per-install key.
//
// The document lives in the preference store under "grzjnwclhih1" as Base64 of the enciphered JSON,
// uncompressed. The key is the UTF-8 bytes of a seed kept under "htleytdwao": the 4-character prefix
// of the client settings and 16 characters drawn from the system's random source, uniformly over the 62
// letters and digits; it also scrambles the data-sheet and string-table caches. The seed lies in clear
// beside what it scrambles: this hides the data from a casual reader and is no protection. Neither the
// seed nor the key is ever written to a log or an error message.
#pragma once

#include "Scripts/System/LocalData.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Torka {

class LocalDataSerializer
{
public:
    static constexpr std::string_view DataKey = "grzjnwclhih1";
    static constexpr std::string_view KeySeedKey = "htleytdwao";
    // Where the text of a stored document that could not be read is kept, once, before the next save
    // overwrites it.
    static constexpr std::string_view UnreadableKey = "grzjnwclhih1.unreadable";
    static constexpr bool Compress = false;
    static constexpr int32_t SeedRandomLength = 16;

    LocalDataSerializer() = delete;

    // Reads the key seed, making and storing a new one when it is missing or empty.
    static void InitSerial();
    // The stored document, upgraded; a new one when there is none or it cannot be read (bad Base64,
    // another key, not JSON, not a document, version 0). Stores nothing.
    static std::shared_ptr<struct LocalData> Load();
    // Stores the whole document; false when the store could not be written (one warning names the file).
    static bool Save(const struct LocalData& data);
    // Replaces the locator's document by a new one that keeps only Language and LastPlatformLoginFailed;
    // not saved here.
    static void ResetLocalData();
    // The per-install key (InitSerial first when it has not run).
    static const std::vector<uint8_t>& CipherKey();

    // Upgrades a read document to the newest version in place.
    static void Upgrade(struct LocalData& data);
    // A new seed: `prefix` and 16 random letters and digits.
    static std::string NewKeySeed(std::string_view prefix);

    // Forgets the key and a pending unreadable text (a new process).
    static void Reset();
};

}  // namespace Torka
