// Small engine utilities: a scene object's full path, lookup by a path that begins with a root object's
// name, text files of the shipped data folder, and the clipboard.
#pragma once

#include <string>
#include <string_view>

#include "Host/SceneObject.h"

namespace OstrelLib::Engine {

class LEngineUtil
{
public:
    LEngineUtil() = delete;

    // The names from the root down to the object, joined by "/".
    static std::string GetFullPath(const Host::SceneObject& object);
    static std::string GetFullPath(const Host::Transform& transform)
    {
        return GetFullPath(transform.Owner());
    }
    // "Root/A/B": B below A below the first (not hidden) root object named Root; "Root": that root.
    static Host::SceneObject* FindSceneObject(std::string_view path);
    // The text of the file in the shipped data folder, as UTF-8 (malformed bytes as U+FFFD); a name that
    // would leave the folder, or a file that cannot be read, gives the empty text and an error in the log.
    static std::string ReadStreamingAssetTextFile(std::string_view fileName);
    static void CopyToClipboard(const std::string& text);
    static std::string ReadEditorLog() { return {}; }
};

}  // namespace OstrelLib::Engine
