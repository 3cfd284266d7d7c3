// A chat view over a scroll area of 200 units (y from -100 to 100) with a binding node, recording
// what the items ask of it; the player is "ME00000000".
#pragma once

#include "UI/LobbyShellFixture.h"

#include "Host/SceneObject.h"
#include "Host/UIWidgets.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Social/CorpsChat/ChatItem.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace TorkaTest {

// Stands in for the chat view so that item tests run without a chat screen. What an item asks for
// is answered from public fields that a test may change at any time, and the join, invitation and
// pass actions it triggers are appended to requests as short texts, compared in order. The fixture
// below builds the scene objects and then points the view at them, so items are to be made after
// SetUp. The view owns neither the node nor the container.
class ChatTestView : public Torka::ChatItemView
{
public:
    Nimbra::NimbraDatayard* node = nullptr;
    Host::Transform* container = nullptr;
    bool tabVisible = false;
    double readTime = 0;
    std::map<std::string, std::shared_ptr<const Torka::CorpsRoleData>> roles;
    std::vector<std::string> requests;

    Nimbra::NimbraDatayard* ItemsDatayard() const override { return node; }
    Host::Transform* ItemContainer() const override { return container; }
    bool IsOwnAccount(std::string_view accountId) const override { return accountId == "ME00000000"; }
    std::string OwnAccountId() const override { return "ME00000000"; }
    bool HaveTorkaPass() const override { return true; }
    bool IsTabVisible() const override { return tabVisible; }
    bool IsScreenActive() const override { return true; }
    double ReadChatTime() const override { return readTime; }
    OstrelLib::Engine::LSwipeFrame* SwipeFrame() const override { return nullptr; }
    std::shared_ptr<const Torka::CorpsRoleData> MemberRole(const std::string& accountId) const override
    {
        // An account without an entry yields null, which is how a test plays a member who has no
        // role row.
        const auto it = roles.find(accountId);
        return it != roles.end() ? it->second : nullptr;
    }
    void OpenProfileTooltip(const Torka::ChatItem& /*item*/, const std::string& /*userName*/,
                            std::string_view /*prefix*/) override
    {
    }
    void RespondJoin(Torka::ChatItem& item, bool accept) override
    {
        requests.push_back("join " + item.AccountId() + (accept ? " accept" : " reject"));
    }
    void EnterInvitation(Torka::ChatItem& /*item*/, int32_t code, bool teamPlay) override
    {
        // The flag picks the word and the code follows: a team invitation with code 4321 becomes
        // "party 4321", a battle one with code 0 becomes "friendly 0".
        requests.push_back((teamPlay ? "party " : "friendly ") + std::to_string(code));
    }
    void ShowPassOffer(bool commanderPass) override
    {
        requests.push_back(commanderPass ? "commander pass offer" : "pass offer");
    }
};

class ChatItemFixture : public LobbyShellFixture
{
protected:
    void SetUp() override
    {
        LobbyShellFixture::SetUp();
        Host::SceneObject& scrollObject = world->GetScene().CreateObject("ChatScroll");
        scroll = &scrollObject.AddComponent<Host::ScrollArea>();
        scroll->ClipRegion = {0, 0, 400, 200};
        Host::SceneObject& anchor = world->GetScene().CreateObject("Anchor", &scrollObject);
        Host::SceneObject& nodeObject = world->GetScene().CreateObject("ChatNode", &scrollObject);
        // The view keeps only the address of the installed node, so the scene has to outlive the
        // items that publish through the view.
        view.node = &Nimbra::NimbraDatayard::Install(nodeObject, Torka::NimbraRoot());
        view.container = &anchor.GetTransform();
    }

    ChatTestView view;
    Host::ScrollArea* scroll = nullptr;
};

}  // namespace TorkaTest
