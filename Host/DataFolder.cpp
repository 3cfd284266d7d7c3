/*
 * Reads whole files, and replaces files through a temporary sibling: the bytes are written and
 * synced there, the temporary is renamed over the target, and the folder is synced last. A failed
 * write, sync or rename removes the temporary, logs one warning and returns false.
 */
#include "Host/DataFolder.h"

#include "Externals/OstrelLib/LDebug.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sstream>
#include <unistd.h>

namespace Host {

namespace {

void Warn(const std::filesystem::path& file, const std::string& what)
{
    OstrelLib::LDebug::Log(OstrelLib::LDebug::LogLevel::Warning,
                           "Cannot write " + file.string() + ": " + what + "; the old file is kept");
}

}  // namespace

std::optional<std::string> ReadWholeFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream out;
    // An empty file inserts nothing, which sets the fail state on out and not on in, so the result
    // is an empty string rather than none.
    out << in.rdbuf();
    if (in.bad())
        return std::nullopt;
    return std::move(out).str();
}

bool AtomicWriteFile(const std::filesystem::path& file, std::span<const uint8_t> bytes)
{
    std::error_code ec;
    // The error code is not tested: a folder that is still missing makes the open below fail and
    // warn.
    if (file.has_parent_path())
        std::filesystem::create_directories(file.parent_path(), ec);
    // Kept in the target's folder because rename cannot move a file across file systems.
    const std::filesystem::path temp = file.string() + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Warn(file,
             std::string("cannot create ") + temp.filename().string() + " (" + std::strerror(errno) + ")");
        return false;
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        // A signal interrupted the call before it wrote anything, so the same range is tried
        // again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // Copied first, since close and remove may overwrite errno.
            const std::string why = std::strerror(errno);
            ::close(fd);
            std::filesystem::remove(temp, ec);
            Warn(file, "write failed (" + why + ")");
            return false;
        }
        // write may take fewer bytes than offered: if 4 of 10 are taken, the next pass offers the
        // remaining 6.
        done += static_cast<std::size_t>(n);
    }
    // The content must be on disk before the rename, or a crash could leave the target's name on
    // incomplete data.
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        const std::string why = std::strerror(errno);
        std::filesystem::remove(temp, ec);
        Warn(file, "flush failed (" + why + ")");
        return false;
    }
    if (std::rename(temp.c_str(), file.c_str()) != 0) {
        const std::string why = std::strerror(errno);
        std::filesystem::remove(temp, ec);
        Warn(file, "rename failed (" + why + ")");
        return false;
    }
    // The rename itself reaches the disk with the folder's entry.
    const std::filesystem::path folder =
        file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    // Best effort: the new content is already in place, so a failure here does not change the
    // result.
    if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

bool AtomicWriteFile(const std::filesystem::path& file, std::string_view text)
{
    return AtomicWriteFile(file, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

}  // namespace Host
