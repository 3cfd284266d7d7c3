#include "Externals/OstrelLib/LDataFolderReader.h"

#include "Externals/OstrelLib/LErrors.h"

#include <utf8.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace OstrelLib {

namespace fs = std::filesystem;

namespace {

// '*' matches any run of characters, '?' any one; everything else itself.
bool MatchesPattern(std::string_view name, std::string_view pattern)
{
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
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

// UTF-16 of either byte order to UTF-8; unpaired surrogates and an odd last byte become U+FFFD.
std::string Utf16ToUtf8(const std::vector<uint8_t>& bytes, std::size_t offset, bool bigEndian)
{
    std::string out;
    const auto unitAt = [&](std::size_t i) {
        return bigEndian ? static_cast<uint32_t>(bytes[i] << 8 | bytes[i + 1])
                         : static_cast<uint32_t>(bytes[i + 1] << 8 | bytes[i]);
    };
    std::size_t i = offset;
    for (; i + 1 < bytes.size(); i += 2) {
        uint32_t cp = unitAt(i);
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 3 < bytes.size()) {
            const uint32_t low = unitAt(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
        }
        if (cp >= 0xD800 && cp <= 0xDFFF)
            cp = 0xFFFD;
        utf8::append(cp, std::back_inserter(out));
    }
    if (i < bytes.size())
        utf8::append(uint32_t{0xFFFD}, std::back_inserter(out));
    return out;
}

// Stand-in for LUtil::DecodeBytesToString: UTF-16 LE, UTF-16 BE or UTF-8 by the byte-order mark,
// else UTF-8; malformed sequences become U+FFFD.
std::string DecodeBytes(const std::vector<uint8_t>& bytes)
{
    if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE)
        return Utf16ToUtf8(bytes, 2, false);
    if (bytes.size() >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF)
        return Utf16ToUtf8(bytes, 2, true);
    const std::size_t offset =
        bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF ? 3 : 0;
    return utf8::replace_invalid(
        std::string(bytes.begin() + static_cast<std::ptrdiff_t>(offset), bytes.end()));
}

}  // namespace

LDataFolderReader::LDataFolderReader(std::string baseFolder) : mBaseFolder(std::move(baseFolder)) {}

std::string LDataFolderReader::FullPath(std::string_view relativePath) const
{
    // The path is resolved lexically, as the check sees it, so that ".." after a linked folder
    // cannot lead the file system elsewhere.
    const fs::path relative(relativePath);
    const std::string normal = relative.lexically_normal().string();
    if (relative.has_root_path() || normal == ".." || normal.rfind("../", 0) == 0)
        throw ArgumentError("LDataFolderReader: \"" + std::string(relativePath) +
                            "\" does not lead to a file inside the data folder \"" + mBaseFolder + "\"");
    const std::string inside = normal == "." ? std::string() : normal;
    if (mBaseFolder.empty())
        return inside;
    if (mBaseFolder.back() == '/')
        return mBaseFolder + inside;
    return mBaseFolder + "/" + inside;
}

std::optional<std::vector<uint8_t>> LDataFolderReader::ReadBytes(std::string_view relativePath)
{
    const std::string path = FullPath(relativePath);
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
    mFileReadTime.insert_or_assign(path, fs::last_write_time(path));
    return bytes;
}

std::string LDataFolderReader::ReadText(std::string_view name)
{
    const auto bytes = ReadBytes(name);
    if (!bytes)
        throw NullReferenceError("LDataFolderReader: there is no data file " + FullPath(name));
    return DecodeBytes(*bytes);
}

std::vector<std::string> LDataFolderReader::ReadLines(std::string_view name)
{
    const std::string text = ReadText(name);
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n')
            continue;
        const std::size_t end = i > start && text[i - 1] == '\r' ? i - 1 : i;
        lines.emplace_back(text, start, end - start);
        start = i + 1;
    }
    lines.emplace_back(text, start);
    return lines;
}

bool LDataFolderReader::FileTimeChanged() const
{
    if (mFileReadTime.empty())
        return true;
    for (const auto& [path, readTime] : mFileReadTime) {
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
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace OstrelLib
