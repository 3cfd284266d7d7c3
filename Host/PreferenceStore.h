// The key-value preference store: texts by key in one JSON file. Every change is written at once as an
// atomic replace, so the file on disk is always either the old or the new whole store. A file that
// cannot be read as a store is kept aside (renamed to "<name>.corrupt", or "<name>.corrupt-N" when that
// exists) with a warning, and the store starts empty.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <tsl/ordered_map.h>

namespace Host {

class PreferenceStore
{
public:
    // A store without a file: changes stay in memory.
    PreferenceStore() = default;
    // The store of `file`, read now; a missing file is an empty store.
    explicit PreferenceStore(std::filesystem::path file);

    const std::filesystem::path& File() const { return mFile; }

    bool HasKey(std::string_view key) const;
    // The text under `key`, or `fallback` when there is none.
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    // Stores and writes the store; false (with one warning naming the file) when the file cannot be
    // written, in which case the file on disk keeps its old content and the memory the new one.
    bool SetString(std::string_view key, std::string_view value);
    bool DeleteKey(std::string_view key);

private:
    bool Write() const;

    // The file's form: one JSON object of texts by key, in the order they were first set.
    using Values = tsl::ordered_map<std::string, std::string>;

    std::filesystem::path mFile;
    Values mValues;
};

}  // namespace Host
