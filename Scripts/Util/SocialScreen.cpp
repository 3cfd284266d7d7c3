/*
 * Opens the lobby on its social page, selects a sub-tab and reports the page, its corps tabs and
 * its friends tab as JSON. Open seeds the shared random generator before it switches tabs, so what
 * the page draws from it afterwards starts from a known state. Page fetches the social tab from
 * the lobby anew for each call, and each caller handles its absence: Open and Do throw, while
 * Values writes null.
 */
#include "Scripts/Util/SocialScreen.h"

#include "Externals/OstrelLib/LEnum.h"
#include "Externals/OstrelLib/LRandom.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Social/CorpsChat/ChatItemComposer.h"
#include "Scripts/UI/Social/CorpsChatUI.h"
#include "Scripts/UI/Social/CorpsGenerateTab.h"
#include "Scripts/UI/Social/CorpsInfoTab.h"
#include "Scripts/UI/Social/CorpsSearchTab.h"
#include "Scripts/UI/Social/FriendTab.h"
#include "Scripts/UI/Social/SocialUI.h"

#include <charconv>

namespace Torka {

// Seed and tab are kept as optionals, so Open can tell an option not given from a given 0.
SocialScreen::SocialScreen(const ScreenArgs& args, bool friendsTab)
    : LobbyScreen(args), mFriendsTab(friendsTab), mSeed(args.Seed), mTab(args.SocialTab)
{
}

SocialUI* SocialScreen::Page() const
{
    const LobbyUI* lobby = Layer();
    return lobby != nullptr ? lobby->GetTab<SocialUI>() : nullptr;
}

void SocialScreen::Open(ScreenRunner& runner)
{
    LobbyScreen::Open(runner);
    LobbyUI* lobby = Layer();
    SocialUI* page = Page();
    if (lobby == nullptr || page == nullptr)
        throw ScreenError("social: the lobby has no social tab");
    // The player's own row draws one of the factions of equal best score: --seed (default 1) fixes it.
    const auto seed = static_cast<uint64_t>(static_cast<int64_t>(mSeed.value_or(1)));
    // Must come before ChangeTab, so that drawing done during the switch already uses this seed.
    // One number fills both arguments.
    OstrelLib::LRandom::Seed(seed, seed);
    lobby->ChangeTab(LobbyTab::Corps);
    // Skipped when position 0 is already selected, which avoids entering the friends tab a second
    // time.
    if (mFriendsTab && page->Index() != 0)
        page->ChangeTab(0);
    // Runs after the friends selection, so a given --tab decides the final position even on the
    // friends screen.
    if (mTab) {
        // Position 0 is exempt from the corps check; other positions need the corps content to be
        // open.
        if (*mTab != 0 && page->IsCorpsNotOpened())
            throw ScreenError("--tab " + std::to_string(*mTab) +
                              ": corps content is not open for the lobby's faction");
        page->ChangeTab(*mTab);
    }
    runner.Frame();
}

bool SocialScreen::Do(const std::string& action, const std::optional<std::string>& arg)
{
    if (action != "SelectTab")
        return LobbyScreen::Do(action, arg);
    SocialUI* page = Page();
    if (page == nullptr)
        throw ScreenError("--do SelectTab: the lobby has no social tab");
    int32_t index = -1;
    // Copied into a local because from_chars returns a pointer into the text, which is compared
    // with its end below.
    const std::string text = arg.value_or("");
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), index);
    // The whole text must be a number: "2" passes, whereas "2a" leaves the end pointer at the a
    // and throws. A missing argument arrives as empty text and gets the same message.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        throw ScreenError("--do SelectTab needs =N, a position 0, 1 or 2 (not \"" + text + "\")");
    page->OnSelectTabButton(index);
    return true;
}

boost::json::object SocialScreen::Values() const
{
    boost::json::object values = LobbyScreen::Values();
    SocialUI* page = Page();
    if (page == nullptr) {
        values["Social"] = nullptr;
        return values;
    }
    boost::json::object social = NodeValues(page->Datayard());
    const SocialTab* active = page->ActiveTab();
    social["ActiveTab"] = active != nullptr ? SocialTabTypeName(active->Type()) : std::string("none");
    values["Social"] = std::move(social);
    // The corps tabs made so far, wherever they stand.
    for (const auto& made : page->AllTabs()) {
        // The list holds tabs through their base type, so the cast finds the kind. A kind that has
        // not been made leaves its keys out instead of setting them to null.
        if (const auto* search = dynamic_cast<const CorpsSearchTab*>(made.get())) {
            values["CorpsSearchTab"] = NodeValues(search->Datayard());
            boost::json::array rows;
            for (const auto& [corps, row] : search->Rows()) {
                boost::json::object shown = NodeValues(row.Get());
                // The id is taken from the pair's key and added to what the row's node shows.
                shown["CorpsId"] = corps.Id;
                rows.push_back(std::move(shown));
            }
            values["CorpsSearchRows"] = std::move(rows);
        } else if (const auto* generate = dynamic_cast<const CorpsGenerateTab*>(made.get())) {
            values["CorpsGenerateTab"] = NodeValues(generate->Datayard());
        } else if (const auto* home = dynamic_cast<const CorpsInfoTab*>(made.get())) {
            values["CorpsInfoTab"] = NodeValues(home->Datayard());
            // Without a chat, both chat keys are left out while "CorpsInfoTab" stays.
            if (CorpsChatUI* chat = home->ChatUI()) {
                // The chat's items in the order shown, the echo of a line not yet answered among them.
                boost::json::array items;
                const ChatItemList& shown = chat->Composer().ChatItems();
                for (int i = 0; i < shown.Count(); ++i) {
                    const ChatItem& item = *shown.GetValueAt(i);
                    boost::json::object row = NodeValues(item.Datayard());
                    row["ChatType"] = OstrelLib::LEnum<CorpsChatType2>::ToString(item.ChatType());
                    row["AccountId"] = item.AccountId();
                    items.push_back(std::move(row));
                }
                values["CorpsChatItems"] = std::move(items);
                values["CorpsChatNewMessageCount"] = chat->NewMessageCount();
            }
        }
    }
    const FriendTab* tab = page->FriendTab();
    // Ends the report early: "Friends", "Recommendations" and "InviteSlots" are then absent, and
    // only "FriendTab" is null.
    if (tab == nullptr) {
        values["FriendTab"] = nullptr;
        return values;
    }
    values["FriendTab"] = NodeValues(tab->Datayard());
    boost::json::array rows;
    for (const FriendItem* row : tab->OrderedItems()) {
        boost::json::object shown = NodeValues(row->Datayard());
        shown["AccountId"] = row->Id();
        rows.push_back(std::move(shown));
    }
    values["Friends"] = std::move(rows);
    boost::json::array recommendations;
    // Just one of the two lists is read, depending on whether the recommendations are extended,
    // and its hidden rows are skipped. An entry's position can therefore differ from its row's
    // position in the list.
    for (const auto& row : tab->IsExtendRecommend() ? tab->ExtendedRecommendItems() : tab->RecommendItems())
        if (row->IsVisible())
            recommendations.push_back(NodeValues(row->Datayard()));
    values["Recommendations"] = std::move(recommendations);
    boost::json::array slots;
    for (const FriendInviteBattleSlot& slot : tab->InviteSlots())
        slots.push_back(NodeValues(slot.Datayard()));
    values["InviteSlots"] = std::move(slots);
    return values;
}

}  // namespace Torka
