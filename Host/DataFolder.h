// Files of the persistent data folder: whole-file reads, and writes that replace a file atomically
// (a temporary file beside it, written, flushed and synced, then renamed over it), so a reader sees
// either the old or the new content and a failed write leaves the old file as it was.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Host {

// The whole content of a file, or none when it does not exist or cannot be read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file);

// Replaces `file` by `bytes` atomically, making its folder when missing. On failure: false, one warning
// naming the file and what failed, the old file untouched and no temporary file left.
bool AtomicWriteFile(const std::filesystem::path& file, std::span<const uint8_t> bytes);
bool AtomicWriteFile(const std::filesystem::path& file, std::string_view text);

}  // namespace Host
