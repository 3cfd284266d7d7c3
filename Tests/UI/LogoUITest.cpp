// The boot of the logo screen: its permanent layers in order and depth, the title's fade-in, the main
// asset pack delivered or not, and account updates reaching every open layer afterwards.
#include "LobbyShellFixture.h"

#include "Externals/OstrelLib/Engine/LAssetBundle.h"
#include "Externals/OstrelLib/Engine/LDevPanel.h"
#include "Host/PlatformSdk.h"
#include "Host/UIWidgets.h"
#include "OstrelLib/TempFolder.h"
#include "Scripts/System/AccountEvents.h"
#include "Scripts/System/ClientSettings.h"
#include "Scripts/System/DevCommand.h"
#include "Scripts/UI/Hud/HudUI.h"
#include "Scripts/UI/IntroUI.h"
#include "Scripts/UI/LogoUI.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/Util/LogoScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

using OstrelLib::Engine::LDevPanel;
using Torka::IntroUI;
using Torka::LogoUI;

constexpr float kDt = 0.05f;

// A layer that counts the account updates it is handed.
class AccountProbe : public Host::Cloneable<AccountProbe, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(AccountProbe)
    void OnAccountUpdated() override { ++updates; }
    int updates = 0;
};

class LogoUITest : public TorkaTest::LobbyShellFixture
{
protected:
    // Steps frames until the boot has ended (at most 10 s), calling `each` after every frame.
    template <class F> void Boot(F each)
    {
        LogoUI::Create(world->GetScene());
        for (int i = 0; i < 200 && !LogoUI::Booted(); ++i) {
            Frames(1, kDt);
            each();
        }
        ASSERT_TRUE(LogoUI::Booted());
    }
    void Boot()
    {
        Boot([] {});
    }
    bool Logged(const std::string& line) const
    {
        return std::find(logLines.begin(), logLines.end(), line) != logLines.end();
    }
};

TEST_F(LogoUITest, BootOpensThePermanentLayersInOrderOverFramesAndTheTitle)
{
    int frame = 0;
    std::map<std::string, int> openedAt;  // layer -> first frame it was seen
    bool hudBeforeLobbyFunc = false;
    Boot([&] {
        ++frame;
        for (const auto* layer : manager->OtherLayers())
            openedAt.emplace(layer->Owner().Name(), frame);
        if (Torka::Hud() != nullptr) {
            openedAt.emplace("Hud", frame);
            if (manager->GetLayer<Torka::LobbyFunc>() == nullptr)
                hudBeforeLobbyFunc = true;
        }
    });
    // The other layers, in opening order, at their fixed depths.
    const auto others = manager->OtherLayers();
    // The title's own login (no server here) may have opened its dialog above them.
    ASSERT_GE(others.size(), 3u);
    const std::vector<std::pair<std::string, int32_t>> expected = {
        {"DevPanel", 1000}, {"LobbyFunc", 900}, {"Intro", 600}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(others[i]->Owner().Name(), expected[i].first);
        EXPECT_EQ(others[i]->MaxDepth(), expected[i].second) << expected[i].first;
        EXPECT_TRUE(others[i]->IsActive()) << expected[i].first;
    }
    EXPECT_NE(dynamic_cast<LDevPanel*>(others[0]), nullptr);
    EXPECT_NE(dynamic_cast<IntroUI*>(others[2]), nullptr);
    // The HUD: on the normal stack, inactive, in Torka::Hud() before LobbyFunc exists.
    const auto normal = manager->NormalLayers();
    ASSERT_EQ(normal.size(), 1u);
    auto* hud = dynamic_cast<Torka::HudUI*>(normal[0]);
    ASSERT_NE(hud, nullptr);
    EXPECT_FALSE(hud->IsActive());
    EXPECT_EQ(Torka::Hud(), static_cast<Torka::IHudUI*>(hud));
    EXPECT_TRUE(hudBeforeLobbyFunc);
    // The three boot layers are made in three different frames.
    EXPECT_LT(openedAt["DevPanel"], openedAt["Hud"]);
    EXPECT_LT(openedAt["Hud"], openedAt["LobbyFunc"]);
    EXPECT_LT(openedAt["LobbyFunc"], openedAt["Intro"]);
    // The developer panel holds the command set in grid order: the two switches (properties, listed after
    // the operations) placed behind the simulator, the log button and the build label last; the binding
    // root is on the UI root.
    std::vector<std::string> commands;
    for (const auto& item : LDevPanel::ListCommandItems(Torka::DevCommand::DevMembers()))
        commands.push_back(item.Member.MemberName);
    EXPECT_EQ(commands, (std::vector<std::string>{"AddResources",
                                                  "NotificationTest",
                                                  "AddUserLevel",
                                                  "TestAccount",
                                                  "GrowthTest",
                                                  "SessionTest",
                                                  "TestReward",
                                                  "AddRewardBox",
                                                  "AddRewardBoxAll",
                                                  "TestShop",
                                                  "CorpsTest",
                                                  "Challenge",
                                                  "TestTutorial",
                                                  "TestMatching",
                                                  "TestBattle",
                                                  "TestAttendance",
                                                  "SelectAI",
                                                  "StartSimulator",
                                                  "DebugBattle",
                                                  "FastRefill",
                                                  "MassiveTest",
                                                  "GraphicTest",
                                                  "ConnectServer",
                                                  "SkinTest",
                                                  "DozadiRidTest",
                                                  "Stress",
                                                  "TorkaPass",
                                                  "WatchTest",
                                                  "Etc",
                                                  "NextChallenge",
                                                  "RefreshChallenge",
                                                  "DailyQuest",
                                                  "Timezone",
                                                  "ABTEST",
                                                  "Ace",
                                                  "BoxRewardEvent",
                                                  "RushEvent",
                                                  "TokenEvent",
                                                  "Friend",
                                                  "ToggleLogView",
                                                  "Version"}));
    ASSERT_NE(Torka::NimbraRoot(), nullptr);
    EXPECT_EQ(&Torka::NimbraRoot()->Owner(), &manager->RootTm()->Owner());
    // The platform was started.
    const auto& calls = Host::PlatformSdk::Calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "GameService.Initialize"), calls.end());
}

TEST_F(LogoUITest, TitleFadesInOverHalfASecondThenTheLogoIsGone)
{
    std::vector<float> alphas;  // the title's alpha on each frame from its opening
    Boot([&] {
        if (const IntroUI* intro = manager->GetLayer<IntroUI>())
            alphas.push_back(intro->Panel()->Alpha);
    });
    ASSERT_FALSE(alphas.empty());
    // At most one frame of the fade has passed when it is first seen.
    EXPECT_LE(alphas.front(), kDt / 0.5f + 1e-4f);
    EXPECT_TRUE(std::is_sorted(alphas.begin(), alphas.end()));
    EXPECT_FLOAT_EQ(alphas.back(), 1.0f);
    // 1 is reached after 0.5 s, not before: 10 frames of 0.05 s, one frame of margin.
    const auto first1 = std::find(alphas.begin(), alphas.end(), 1.0f) - alphas.begin();
    EXPECT_GE(first1, 9);
    EXPECT_LE(first1, 11);
    Frames(1, kDt);
    EXPECT_EQ(world->GetScene().Find("Logo"), nullptr);
    EXPECT_NE(manager->GetLayer<IntroUI>(), nullptr);
}

TEST_F(LogoUITest, WithoutTheAssetPackTheErrorIsLoggedAndTheTitleReached)
{
    struct Case
    {
        std::string name;
        std::string folder;  // relative to the home folder; empty: not delivered
    };
    for (const Case& c : {Case{"not delivered", ""}, Case{"missing folder", "no-such-pack"}}) {
        SCOPED_TRACE(c.name);
        Torka::ClientSettings settings;
        if (!c.folder.empty())
            settings.AssetPackFolder = (home.Path() / c.folder).string();
        Torka::ClientSettings::SetCurrent(settings);
        logLines.clear();
        Boot();
        EXPECT_TRUE(Logged("[PAD] Load Assetbundle 'ResourceMain' FAILED"));
        EXPECT_TRUE(OstrelLib::Engine::LAssetBundle::Bundles().empty());
        EXPECT_NE(manager->GetLayer<IntroUI>(), nullptr);
        if (IntroUI* intro = manager->GetLayer<IntroUI>())
            intro->Close(true);
    }
    const auto& calls = Host::PlatformSdk::Calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "AssetPack.Request: resourcemain"), 2);
}

TEST_F(LogoUITest, AGivenAssetPackIsSearchedFirst)
{
    // The pack's own title template, told apart by a child the built-in one does not have.
    OstrelTest::TempFolder pack;
    std::filesystem::create_directories(pack.Path() / "Widgets");
    std::ofstream(pack.Path() / "Widgets/Intro.json")
        << R"({"name": "Intro", "layer": 5, "components": [{"type": "Panel"}],)"
        << R"( "children": [{"name": "FromPack", "layer": 5}]})";
    Torka::ClientSettings settings;
    settings.AssetPackFolder = pack.Path().string();
    Torka::ClientSettings::SetCurrent(settings);
    Boot();
    ASSERT_EQ(OstrelLib::Engine::LAssetBundle::Bundles().size(), 1u);
    EXPECT_EQ(OstrelLib::Engine::LAssetBundle::Bundles()[0]->Root(), pack.Path());
    EXPECT_FALSE(Logged("[PAD] Load Assetbundle 'ResourceMain' FAILED"));
    const IntroUI* intro = manager->GetLayer<IntroUI>();
    ASSERT_NE(intro, nullptr);
    EXPECT_NE(intro->Owner().GetTransform().Find("FromPack"), nullptr);
    // Assets the pack does not hold still come from the built-in ones.
    EXPECT_NE(manager->GetLayer<Torka::LobbyFunc>(), nullptr);
}

TEST_F(LogoUITest, ALaterAccountUpdateReachesEveryOpenLayer)
{
    Boot();
    AccountProbe* normal = manager->AddLayer<AccountProbe>("Popup");
    AccountProbe* other = manager->AddLayer<AccountProbe>(800, "Popup");
    Torka::AccountEvents::FireLocalUpdate();
    EXPECT_EQ(normal->updates, 1);
    EXPECT_EQ(other->updates, 1);
}

TEST_F(LogoUITest, LogoScreenListsTheBootLayersAndWhetherBooted)
{
    Torka::ScreenRunner runner(*world, 320, 180);
    runner.Open("logo", std::make_unique<Torka::LogoScreen>(Torka::ScreenArgs{}));
    EXPECT_EQ(Torka::ScreenRunner::DumpValue(runner.Dump(), "values.Booted"), boost::json::value(false));
    runner.RunUntil(3);
    const boost::json::object dump = runner.Dump();
    EXPECT_EQ(Torka::ScreenRunner::DumpValue(dump, "values.Booted"), boost::json::value(true));
    const std::vector<std::tuple<std::string, int32_t, bool>> layers = {
        {"DevPanel", 1000, true}, {"LobbyFunc", 900, true}, {"Intro", 600, true}, {"Hud", -1, false}};
    for (const auto& [name, depth, active] : layers) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Torka::ScreenRunner::DumpValue(dump, "values.Layers." + name + ".active"),
                  boost::json::value(active));
        if (depth >= 0) {
            EXPECT_EQ(Torka::ScreenRunner::DumpValue(dump, "values.Layers." + name + ".depth"),
                      boost::json::value(depth));
        }
    }
    ASSERT_TRUE(runner.Screen()->Draw(320, 180).has_value());
}

}  // namespace
