/*
 * Turns relative names into paths below the base folder, reads the files and remembers their write
 * times. ReadLines builds on ReadText and that on ReadBytes, so each successful read passes
 * FullPath and leaves an entry in mFileReadTime under the full path. FileTimeChanged later
 * compares those entries with the disk. SearchFiles lists names without recording anything.
 */
#include "Externals/OstrelLib/LDataFolderReader.h"

#include "Externals/OstrelLib/LErrors.h"
#include "Externals/OstrelLib/LUtil.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace OstrelLib {

namespace fs = std::filesystem;

namespace {

// '*' matches any run of characters, '?' any one; everything else itself.
bool MatchesPattern(std::string_view name, std::string_view pattern)
{
    // On a mismatch the scan returns to the last '*' and lets it take one character more. For
    // "abcbd" and "a*bd", the star first takes nothing, fails at "c", then grows to "bc" and the
    // rest matches. Going back to the last star is enough, since an earlier one could gain nothing
    // by taking more.
    std::size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // Stars left over match the empty run, so "a*" accepts "a".
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

}  // namespace

LDataFolderReader::LDataFolderReader(std::string baseFolder) : mBaseFolder(std::move(baseFolder)) {}

std::string LDataFolderReader::FullPath(std::string_view relativePath) const
{
    // The path is resolved lexically, as the check sees it, so that ".." after a linked folder
    // cannot lead the file system elsewhere.
    const fs::path relative(relativePath);
    // Normalizing moves any climb to the front: "a/../b" becomes "b", while "a/../../b" becomes
    // "../b" and is refused. A name such as "..b" passes, as the test looks for the slash.
    const std::string normal = relative.lexically_normal().string();
    if (relative.has_root_path() || normal == ".." || normal.rfind("../", 0) == 0)
        throw ArgumentError("LDataFolderReader: \"" + std::string(relativePath) +
                            "\" does not lead to a file inside the data folder \"" + mBaseFolder + "\"");
    // "a/.." normalizes to ".", which stands for the base folder itself.
    const std::string inside = normal == "." ? std::string() : normal;
    // With no base folder the path stays relative to the working directory.
    if (mBaseFolder.empty())
        return inside;
    if (mBaseFolder.back() == '/')
        return mBaseFolder + inside;
    return mBaseFolder + "/" + inside;
}

std::optional<std::vector<uint8_t>> LDataFolderReader::ReadBytes(std::string_view relativePath)
{
    const std::string path = FullPath(relativePath);
    // With an error code the test does not throw, so a missing file or a folder gives none.
    std::error_code ec;
    if (!fs::is_regular_file(path, ec))
        return std::nullopt;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw fs::filesystem_error("LDataFolderReader: cannot open the data file", path,
                                   std::error_code(errno, std::generic_category()));
    const std::uintmax_t length = fs::file_size(path);
    std::vector<uint8_t> bytes(static_cast<std::size_t>(length));
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (static_cast<std::uintmax_t>(file.gcount()) < length)
        throw std::runtime_error("Failed to read data file : " + path);
    // Recorded once all bytes have arrived, so a failed read leaves any earlier entry as it was.
    // Reading a file again replaces its time, and the change no longer counts.
    mFileReadTime.insert_or_assign(path, fs::last_write_time(path));
    return bytes;
}

std::string LDataFolderReader::ReadText(std::string_view name)
{
    const auto bytes = ReadBytes(name);
    if (!bytes)
        throw NullReferenceError("LDataFolderReader: there is no data file " + FullPath(name));
    return LUtil::DecodeBytesToString(*bytes);
}

std::vector<std::string> LDataFolderReader::ReadLines(std::string_view name)
{
    const std::string text = ReadText(name);
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n')
            continue;
        // The test against `start` keeps i - 1 inside the current line, and inside the text when
        // it begins with a line feed.
        const std::size_t end = i > start && text[i - 1] == '\r' ? i - 1 : i;
        lines.emplace_back(text, start, end - start);
        start = i + 1;
    }
    // The rest after the last line feed is a line even when empty: "a\r\nb\n" gives "a", "b" and
    // "", and an empty text gives one empty line.
    lines.emplace_back(text, start);
    return lines;
}

bool LDataFolderReader::FileTimeChanged() const
{
    // This also makes the answer true right after ResetFileTimes.
    if (mFileReadTime.empty())
        return true;
    for (const auto& [path, readTime] : mFileReadTime) {
        // A deleted file sets the error code instead of throwing, and counts as changed.
        std::error_code ec;
        const auto now = fs::last_write_time(path, ec);
        if (ec || now != readTime)
            return true;
    }
    return false;
}

std::vector<std::string> LDataFolderReader::SearchFiles(std::string_view pattern) const
{
    std::vector<std::string> files;
    const fs::path base = mBaseFolder.empty() ? fs::path(".") : fs::path(mBaseFolder);
    for (const auto& entry :
         fs::recursive_directory_iterator(base, fs::directory_options::skip_permission_denied)) {
        std::error_code ec;
        if (!entry.is_regular_file(ec))
            continue;
        const std::string name = entry.path().filename().string();
        if (name.empty() || name.front() == '~' || !MatchesPattern(name, pattern))
            continue;
        std::string path = entry.path().string();
        if (!mBaseFolder.empty() && path.rfind(mBaseFolder, 0) == 0)
            path.erase(0, mBaseFolder.size());
        files.push_back(std::move(path));
    }
    // Directory iteration has no specified order, so sorting makes the result repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace OstrelLib
