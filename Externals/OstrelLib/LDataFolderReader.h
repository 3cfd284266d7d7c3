// Reads data files below a base folder and notices when any file it read has changed on disk.
// Only files inside the base folder are read: an absolute path, or a relative one that climbs
// out of the folder with "..", is an ArgumentError.
#pragma once

#include <tsl/ordered_map.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace OstrelLib {

class LDataFolderReader
{
public:
    static constexpr std::array<std::string_view, 2> LineSeparator = {"\r\n", "\n"};

    explicit LDataFolderReader(std::string baseFolder);

    // The bytes of the file at base folder + relativePath, or none when there is no such file. A
    // read that delivers fewer bytes than the file's length fails with "Failed to read data file : "
    // and the full path (std::runtime_error); other file errors pass through.
    std::optional<std::vector<uint8_t>> ReadBytes(std::string_view relativePath);
    // The file's text decoded by its byte-order mark (UTF-8 without one); a missing file is a
    // NullReferenceError.
    std::string ReadText(std::string_view name);
    // The file's lines, split at every "\r\n" and "\n", empty lines kept.
    std::vector<std::string> ReadLines(std::string_view name);

    // True when no file has been read yet, or a file read has since been rewritten or deleted.
    bool FileTimeChanged() const;
    void ResetFileTimes() { mFileReadTime.clear(); }

    // The files matching `pattern` ('*' any run, '?' any one character) in the base folder and its
    // subfolders, with the base folder's text cut from their front, sorted; names beginning with
    // '~' (editor lock files) are left out.
    std::vector<std::string> SearchFiles(std::string_view pattern) const;

private:
    std::string FullPath(std::string_view relativePath) const;

    std::string mBaseFolder;
    tsl::ordered_map<std::string, std::filesystem::file_time_type> mFileReadTime;
};

}  // namespace OstrelLib
