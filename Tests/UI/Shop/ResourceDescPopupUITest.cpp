// The resource description popup: its table of titles, texts and icons, and the battle tab's ace-rush
// display that opens it for the ace ticket.
#include "UI/BattleTabFixture.h"

#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/GameDataTables.h"
#include "Scripts/UI/Shop/ResourceDescPopupUI.h"

#include <string>
#include <vector>

namespace TorkaTest {
namespace {

using Torka::CollectTokenType;
using Torka::ResourceDescPopupUI;
using Torka::ResourceType;

// Checks the description popup from two sides: directly, by filling it for each resource and
// reading its data keys, and through the battle tab, by invoking the action that opens it. Project
// strings are loaded in SetUp because the expected titles and texts are the real ones. The second
// test sets up its event before the lobby opens, then refreshes the tab so that the display
// appears.
class ResourceDescPopupUITest : public BattleTabFixture
{
public:
    void SetUp() override
    {
        BattleTabFixture::SetUp();
        ASSERT_TRUE(UseProjectStrings());
    }
    Nimbra::NimbraValue::Storage Key(ResourceDescPopupUI& popup, const char* key) const
    {
        return popup.Datayard()->Get(key).Value();
    }
};

TEST_F(ResourceDescPopupUITest, EachResourceShowsItsTitleTextIconAndSize)
{
    struct Case
    {
        ResourceType resource;
        CollectTokenType token;
        const char* title;
        const char* desc;
        const char* icon;
        int32_t size;
    };
    // Only the winter token uses the smaller size of 180. A token without a type and the resource
    // none give empty texts and an empty icon, but keep the default size of 230.
    const Case cases[] = {
        {ResourceType::gem, CollectTokenType::None, "Gems", "", "gem_Fistful", 230},
        {ResourceType::gold, CollectTokenType::None, "Gold", "", "gold_Fistful", 230},
        {ResourceType::ticket, CollectTokenType::None, "Ace ticket",
         "Ace tickets pay for choosing and reselecting tank aces.", "Icon_AceTicket", 230},
        {ResourceType::token, CollectTokenType::WinterToken, "Winter token",
         "Winter tokens are collected in winter-event battles and spent in the event shop.",
         "Icon_EventChristmas_Reward", 180},
        {ResourceType::token, CollectTokenType::None, "", "", "", 230},
        {ResourceType::none, CollectTokenType::None, "", "", "", 230},
    };
    OpenLobby();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.icon);
        auto* popup = manager->AddLayer<ResourceDescPopupUI>(ResourceDescPopupUI::TemplateName);
        // Tokens go through InitToken, even with the type None, because the resource alone does
        // not tell which token is meant.
        if (c.resource == ResourceType::token)
            popup->InitToken(lobby->Datayard(), c.resource, c.token);
        else
            popup->Init(lobby->Datayard(), c.resource);
        EXPECT_EQ(Key(*popup, "Title"), Of(std::string(c.title)));
        EXPECT_EQ(Key(*popup, "Desc"), Of(std::string(c.desc)));
        EXPECT_EQ(Key(*popup, "Icon"), Of(std::string(c.icon)));
        EXPECT_EQ(Key(*popup, "Size"), Of(c.size));
        // Closed before the next case, so that popups do not pile up over the lobby.
        popup->Close(true);
        Frames(2);
    }
}

TEST_F(ResourceDescPopupUITest, TheAceRushDisplayOpensTheTicketDescription)
{
    auto& data = *Torka::GetGameData();
    auto event = std::make_shared<Torka::EventData>();
    event->id = "ace_rush";
    event->type = Torka::EventModeType::aceRush;
    event->startTime = "20240101_00:00";
    event->durationTime = 100000;
    data.EventData[event->id] = event;
    // The account lists the event by its id, which must match the entry added to the game data
    // above.
    Us().EventInfo.Events2 = {"ace_rush"};
    Us().EventInfo.RushEventSettingData = std::make_shared<Torka::RushEventSettingData>();
    Us().EventInfo.RushEventSettingData->maxTakeGoods = 3;
    OpenLobby();
    lobby->AfterLogin({});
    // The tab works out its event display here, so this has to follow the login and the event
    // data. The assertion below makes sure that the display is on before its action is invoked.
    tab->RefreshEventInfo();
    ASSERT_EQ(Value("ShowResourceDesc"), Of(true));
    // Invoke takes the argument list as a modifiable vector, so even an empty one needs a named
    // variable.
    std::vector<Nimbra::NimbraValue> none;
    tab->Datayard()->Get("OnShowResourceDesc").AsCallable()->Invoke(none);
    Frames(2);
    auto* popup = manager->GetLayer<ResourceDescPopupUI>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetResourceType(), ResourceType::ticket);
    EXPECT_EQ(Key(*popup, "Icon"), Of(std::string("Icon_AceTicket")));
    std::vector<Nimbra::NimbraValue> noArgs;
    popup->Datayard()->Get("Close").AsCallable()->Invoke(noArgs);
    // Twenty frames of 0.05 s are one second, time for the closing to finish. The popup pointer
    // must not be used after this.
    Frames(20, 0.05f);
    EXPECT_EQ(manager->GetLayer<ResourceDescPopupUI>(), nullptr) << "\"Close\" closes it";
}

}  // namespace
}  // namespace TorkaTest
