#include "Externals/OstrelLib/Engine/LEngineUtil.h"

#include "Externals/OstrelLib/Engine/Android/LAndroidOstrelLib.h"
#include "Externals/OstrelLib/Engine/LExtenstionScene.h"
#include "Externals/OstrelLib/LDebug.h"
#include "Externals/OstrelLib/LExtension.h"
#include "Externals/OstrelLib/LUtf.h"
#include "Host/AssetStore.h"
#include "Host/Platform.h"
#include "Host/World.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace OstrelLib::Engine {

std::string LEngineUtil::GetFullPath(const Host::SceneObject& object)
{
    std::string path = object.Name();
    for (const Host::SceneObject* p = object.Parent(); p != nullptr; p = p->Parent())
        path = p->Name() + "/" + path;
    return path;
}

Host::SceneObject* LEngineUtil::FindSceneObject(std::string_view path)
{
    std::string rootName;
    std::string rest;
    LExtenstion::SplitWord(path, '/', rootName, rest);
    for (Host::SceneObject* root : Host::World::Current().GetScene().Roots())
        if (!root->Hidden() && root->Name() == rootName)
            return LExtenstionScene::FindChild(*root, rest);
    return nullptr;
}

std::string LEngineUtil::ReadStreamingAssetTextFile(std::string_view fileName)
{
    if (!Host::AssetStore::IsSafeName(fileName)) {
        LDebug::Log(LDebug::LogLevel::Error, "streaming asset name refused: " + std::string(fileName));
        return {};
    }
    const auto file = std::filesystem::path(Host::Device::StreamingAssetsPath()) / std::string(fileName);
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        LDebug::Log(LDebug::LogLevel::Error, file.generic_string() + ": cannot be read");
        return {};
    }
    return LUtf::SanitizeUtf8(std::string(std::istreambuf_iterator<char>(in), {}));
}

void LEngineUtil::CopyToClipboard(const std::string& text)
{
    LAndroidOstrelLib::CopyToClipboard(text);
}

}  // namespace OstrelLib::Engine
