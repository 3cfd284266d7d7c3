// The sound pool over the Android bridge: the pool made by the support class, the calls it gets with
// their argument types, one registration per file whatever its letter case, and use before Init.
#include "Externals/OstrelLib/Engine/Android/LAudioBypass.h"
#include "Externals/OstrelLib/Engine/Android/LAndroidOstrelLib.h"
#include "Externals/OstrelLib/LErrors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace OstrelLib::Engine {
namespace {

using Calls = std::vector<std::string>;

class LAudioBypassTest : public ::testing::Test
{
public:
    LAudioBypassTest() { Reset(); }
    ~LAudioBypassTest() override { Reset(); }
    static void Reset()
    {
        LAudioBypass::Reset();
        LAndroidOstrelLib::Reset();
        Host::AndroidBridge::Reset();
    }
    // The bridge bound and a pool of 8 streams made; the calls recorded from here on.
    static void InitPool()
    {
        LAndroidOstrelLib::Init();
        Host::AndroidBridge::ClearCalls();
        LAudioBypass::Init(8);
        EXPECT_EQ(Host::AndroidBridge::Calls(),
                  Calls{"com.quorvane.ostrellib.OstrelLib.createAudioBypass(8)"});
        Host::AndroidBridge::ClearCalls();
    }
    // The calls recorded since, each made on the one pool object, without that object's name.
    static Calls PoolCalls()
    {
        Calls calls;
        std::string owner;
        for (const std::string& call : Host::AndroidBridge::Calls()) {
            const std::string name = call.substr(0, call.find('.'));
            EXPECT_EQ(name.rfind("AudioBypass#", 0), 0u) << call;
            if (owner.empty())
                owner = name;
            EXPECT_EQ(name, owner) << call;
            calls.push_back(call.substr(name.size()));
        }
        Host::AndroidBridge::ClearCalls();
        return calls;
    }
};

TEST_F(LAudioBypassTest, RegisterAndPlayCallThePoolMadeByTheSupportClass)
{
    InitPool();
    EXPECT_EQ(LAudioBypass::Register("Sound/click.wav"), 1);
    EXPECT_EQ(LAudioBypass::Register("Sound/click.wav"), 2);  // by id each call registers anew
    LAudioBypass::Play(2, 0.5f, -1, 1.25f);
    LAudioBypass::Release();
    EXPECT_EQ(PoolCalls(), (Calls{".register(\"Sound/click.wav\")", ".register(\"Sound/click.wav\")",
                                  ".play(2, 0.5f, -1, 1.25f)", ".release()"}));
    EXPECT_FALSE(LAudioBypass::IsInitialized());
}

TEST_F(LAudioBypassTest, OneFileInTwoLetterCasesIsRegisteredOnce)
{
    InitPool();
    LAudioBypass::Play("Sound/Shot_01.wav", 1, 0, 1);
    LAudioBypass::Play("sound/SHOT_01.WAV", 0.25f, 0, 2);
    LAudioBypass::Play("Sound/Shot_02.wav", 1, 0, 1);
    EXPECT_EQ(PoolCalls(),
              (Calls{".register(\"Sound/Shot_01.wav\")", ".play(1, 1f, 0, 1f)", ".play(1, 0.25f, 0, 2f)",
                     ".register(\"Sound/Shot_02.wav\")", ".play(2, 1f, 0, 1f)"}));
    EXPECT_EQ(LAudioBypass::RegisteredCount(), 2u);

    // A new pool gives new ids: the file is registered there again.
    LAudioBypass::Release();
    InitPool();
    LAudioBypass::Play("SOUND/shot_01.wav", 1, 0, 1);
    EXPECT_EQ(PoolCalls(), (Calls{".register(\"SOUND/shot_01.wav\")", ".play(1, 1f, 0, 1f)"}));
}

TEST_F(LAudioBypassTest, WithoutAPoolNothingIsCalled)
{
    try {
        LAudioBypass::Play("Sound/click.wav", 1, 0, 1);
        FAIL() << "play before Init";
    } catch (const InvalidOperationError& e) {
        EXPECT_STREQ(e.what(), "LAudioBypass is not initialized.");
    }
    EXPECT_EQ(LAudioBypass::RegisteredCount(), 0u);
    // The pool is made through the bound bridge, so before its Init the bridge's own error comes.
    EXPECT_THROW(LAudioBypass::Init(8), InvalidOperationError);
    EXPECT_FALSE(LAudioBypass::IsInitialized());
    EXPECT_TRUE(Host::AndroidBridge::Calls().empty());
}

}  // namespace
}  // namespace OstrelLib::Engine
