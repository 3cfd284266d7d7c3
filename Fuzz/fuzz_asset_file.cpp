// Asset files and asset names as data gives them: the first byte picks the asset type, the rest is the
// file's text, loaded through a fresh store; the same bytes are then tried as an asset name. A malformed
// file or a refused name is logged and loads as none; nothing may escape, crash or read outside the
// folder (a template beside the folder must never load).
#include "Host/AssetStore.h"
#include "Host/World.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

const std::filesystem::path& Folder()
{
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "torka-fuzz-assets-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        const std::filesystem::path made = pattern;
        std::filesystem::create_directories(made / "Assets" / "CH");
        std::ofstream(made / "Outside.json") << R"({"name": "Outside"})";
        return made;
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    static Host::World world;
    const auto type = static_cast<Host::AssetType>(data[0] % 6);
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::filesystem::path root = Folder() / "Assets";
    static const char* suffixes[] = {".json", ".mesh.json", ".png", ".atlas.json", ".mat.json", ".clip.json"};
    std::ofstream(root / "CH" / (std::string("Case") + suffixes[data[0] % 6]),
                  std::ios::binary | std::ios::trunc)
        << text;
    {
        Host::AssetStore store(root);
        store.LoadAny(type, "CH/Case", true);
        const Host::AnyAsset byName = store.LoadAny(Host::AssetType::Template, text, true);
        if (byName.object && byName.object->Name() == "Outside")
            std::abort();  // a name reached past the folder
    }
    world.Frame(0.02f);  // frees the store's templates
    return 0;
}
