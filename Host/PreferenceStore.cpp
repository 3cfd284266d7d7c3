/*
 * Keeps the whole store in memory and mirrors it to its file. The constructor fills the map once;
 * reads then touch only the map, while a change goes to the map first and then through Write,
 * which serialises everything again.
 */
#include "Host/PreferenceStore.h"

#include "Externals/OstrelLib/LDebug.h"
#include "Externals/OstrelLib/LJson.h"
#include "Host/DataFolder.h"

#include <string>

namespace Host {

namespace {

// The first free "<file>.corrupt" or "<file>.corrupt-N".
std::filesystem::path AsideName(const std::filesystem::path& file)
{
    // With the error_code overload a failed query counts as "not there", which ends the loop
    // instead of throwing. If "p.corrupt" and "p.corrupt-1" exist, the result is "p.corrupt-2".
    std::error_code ec;
    std::filesystem::path aside = file.string() + ".corrupt";
    for (int n = 1; std::filesystem::exists(aside, ec); ++n)
        aside = file.string() + ".corrupt-" + std::to_string(n);
    return aside;
}

}  // namespace

PreferenceStore::PreferenceStore(std::filesystem::path file) : mFile(std::move(file))
{
    const std::optional<std::string> text = ReadWholeFile(mFile);
    if (!text)
        return;
    std::string why;
    try {
        // A throw leaves here before the assignment, so the map is still empty afterwards.
        mValues = OstrelLib::LJson::FromJson<Values>(*text, true, OstrelLib::LJsonRead::Strict);
        return;
    } catch (const std::exception& e) {
        why = e.what();
    }
    const std::filesystem::path aside = AsideName(mFile);
    std::error_code fsError;
    std::filesystem::rename(mFile, aside, fsError);
    OstrelLib::LDebug::Log(OstrelLib::LDebug::LogLevel::Warning,
                           "Preference file " + mFile.string() + " is not a store of texts (" + why +
                               "); kept as " + aside.filename().string() + ", starting empty");
}

bool PreferenceStore::HasKey(std::string_view key) const
{
    return mValues.find(std::string(key)) != mValues.end();
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view fallback) const
{
    const auto found = mValues.find(std::string(key));
    return found != mValues.end() ? found->second : std::string(fallback);
}

bool PreferenceStore::SetString(std::string_view key, std::string_view value)
{
    // A key that is already present keeps its place in the file's order.
    mValues.insert_or_assign(std::string(key), std::string(value));
    return Write();
}

bool PreferenceStore::DeleteKey(std::string_view key)
{
    // Deleting an absent key changes nothing, so it succeeds without a write.
    if (mValues.erase(std::string(key)) == 0)
        return true;
    return Write();
}

bool PreferenceStore::Write() const
{
    // A store without a file reports success.
    if (mFile.empty())
        return true;
    return AtomicWriteFile(mFile, OstrelLib::LJson::ToJson(mValues, false, true));
}

}  // namespace Host
