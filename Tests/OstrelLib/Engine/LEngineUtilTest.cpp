// IntColor, ScalarVector3, shader ids, scene paths, shipped text files and the clipboard.
#include "Externals/OstrelLib/Engine/LEngineUtil.h"
#include "Externals/OstrelLib/Engine/IntColor.h"
#include "Externals/OstrelLib/Engine/LShaderConst.h"
#include "Externals/OstrelLib/Engine/ScalarVector3.h"

#include "Externals/OstrelLib/Engine/Android/LAndroidOstrelLib.h"
#include "Externals/OstrelLib/LErrors.h"
#include "Host/World.h"
#include "OstrelLib/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace OstrelLib::Engine {
namespace {

// The value is packed as RRGGBBAA. Six digits or a bare number get full alpha, so 336699 becomes
// 336699FF. A text of the wrong length is an ArgumentError, and one of the right length with a
// digit that is not hex a FormatError.
TEST(IntColor, PackingFromNumbersAndTexts)
{
    EXPECT_EQ(IntColor(0x336699).Value, 0x336699FFu);
    EXPECT_EQ(IntColor(0x336699, 0x80).Value, 0x33669980u);
    EXPECT_EQ(IntColor("336699").Value, 0x336699FFu);
    EXPECT_EQ(IntColor("33669980").Value, 0x33669980u);
    EXPECT_THROW(IntColor("3366"), ArgumentError);
    EXPECT_THROW(IntColor("33G699"), FormatError);
}

// Each byte is divided by 255, so the alpha 0x80 = 128 becomes 0.50196, while the byte form keeps
// 128 exactly.
TEST(IntColor, ConvertsToFloatAndByteColours)
{
    IntColor c("FF000080");
    const Host::Color f = c.GetColor();
    EXPECT_EQ(f.r, 1.0f);
    EXPECT_EQ(f.g, 0.0f);
    EXPECT_EQ(f.b, 0.0f);
    EXPECT_NEAR(f.a, 0.50196f, 1e-5f);
    EXPECT_EQ(c.GetColor32(), (LColor32{255, 0, 0, 128}));
}

TEST(ScalarVector3, IsAUniformVector)
{
    const Host::Vector3 v = ScalarVector3(2.5f);
    EXPECT_EQ(v, (Host::Vector3{2.5f, 2.5f, 2.5f}));
    // A double is narrowed to float when stored, hence the comparison with 0.1f.
    EXPECT_EQ(ScalarVector3(0.1).Value, 0.1f);
}

// Ids are compared with a fresh lookup of the same name rather than with fixed numbers.
TEST(LShaderConst, IdsAreFixedPerName)
{
    LShaderConst::Touch();
    EXPECT_EQ(LShaderConst::Property_MainTex, Host::ShaderProperty::PropertyToID("_MainTex"));
    EXPECT_EQ(LShaderConst::Property_LightMap,
              Host::ShaderProperty::PropertyToID(Host::ShaderProperty::LightMap));
    EXPECT_NE(LShaderConst::Property_Param, LShaderConst::Property_Param2);
    EXPECT_FALSE(LShaderConst::IsUVStartAtTop());
}

class SceneTree : public ::testing::Test
{
public:
    // The order of these fields matters: members are initialised as declared, and each object
    // needs the world and its parent before it.
    Host::World world;
    Host::SceneObject& a = world.GetScene().CreateObject("A");
    Host::SceneObject& b = world.GetScene().CreateObject("B", &a);
    Host::SceneObject& c = world.GetScene().CreateObject("C", &b);
};

// Paths start at the root's name without a leading slash. An unknown root and an unknown child
// both give null.
TEST_F(SceneTree, FullPathAndFindSceneObject)
{
    EXPECT_EQ(LEngineUtil::GetFullPath(c), "A/B/C");
    EXPECT_EQ(LEngineUtil::GetFullPath(a.GetTransform()), "A");
    EXPECT_EQ(LEngineUtil::FindSceneObject("A"), &a);
    EXPECT_EQ(LEngineUtil::FindSceneObject("A/B/C"), &c);
    EXPECT_EQ(LEngineUtil::FindSceneObject("Z/B"), nullptr);
    EXPECT_EQ(LEngineUtil::FindSceneObject("A/Z"), nullptr);
}

TEST(LEngineUtil, ReadsShippedTextFilesInsideTheirFolderOnly)
{
    OstrelTest::TempFolder folder;
    std::filesystem::create_directories(folder.Path() / "Shipped");
    std::ofstream(folder.Path() / "Shipped" / "notice.txt") << "Grüße";
    // This file really exists beside the folder, so the empty result for "../secret.txt" comes
    // from refusing the path and not from a missing file.
    std::ofstream(folder.Path() / "secret.txt") << "secret";
    Host::Device::SetStreamingAssetsPath((folder.Path() / "Shipped").string());
    EXPECT_EQ(LEngineUtil::ReadStreamingAssetTextFile("notice.txt"), "Grüße");
    EXPECT_EQ(LEngineUtil::ReadStreamingAssetTextFile("../secret.txt"), "");
    EXPECT_EQ(LEngineUtil::ReadStreamingAssetTextFile("none.txt"), "");
    Host::Device::Reset();
}

// The bridge records each call as text with its arguments quoted, and the last entry must be the
// copy. Bridge and device are static, so they are reset afterwards.
TEST(LEngineUtil, ClipboardGoesThroughTheAndroidBridge)
{
    LAndroidOstrelLib::Reset();
    LAndroidOstrelLib::Init();
    LEngineUtil::CopyToClipboard("PROMO-1234");
    EXPECT_EQ(Host::Device::ClipboardText(), "PROMO-1234");
    EXPECT_EQ(Host::AndroidBridge::Calls().back(),
              "com.quorvane.ostrellib.OstrelLib.copyToClipboard(\"PROMO-1234\")");
    LAndroidOstrelLib::Reset();
    Host::AndroidBridge::Reset();
    Host::Device::Reset();
}

}  // namespace
}  // namespace OstrelLib::Engine
