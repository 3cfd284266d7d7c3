/*
 * Switches the lobby to its Deck tab, finds card tiles by id or by deck slot and reports the tab's
 * keys and the current deck. Tab() is asked again on each call, so a closed lobby is noticed as a
 * null tab. Do holds a tile, and Target projects a tile's position through the UI camera at the
 * runner's size. Values adds to the lobby's values only when there is a tab. The destructor
 * destroys the tab's card tiles.
 */
#include "Scripts/Util/DeckScreen.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Host/Camera.h"
#include "Host/SceneObject.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/Deck/DeckUI.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraModel.h"

#include <charconv>

namespace Torka {

namespace {

// The tab's published keys read back by Values.
constexpr const char* kDeckTabKeys[] = {"AverageMp",       "SortMethod",      "TotalCardCount",
                                        "ActiveCardCount", "InvenCardCount",  "FoundCardCount",
                                        "RemainCardCount", "SharedCardCount", "HaveSharedCardCount",
                                        "IsPlaceMode",     "IsDraggableMode", "CmdrPresetIndex"};

// Keeps a missing list apart from an empty one: no value gives null, an empty vector gives [].
boost::json::value Ids(const std::optional<std::vector<std::string>>& ids)
{
    if (!ids)
        return nullptr;
    boost::json::array list;
    for (const std::string& id : *ids)
        list.emplace_back(id);
    return list;
}

}  // namespace

// This body runs before the LobbyScreen destructor, so the tab is still looked up while the base
// part of the screen exists. Entries without a card are skipped.
DeckScreen::~DeckScreen()
{
    if (DeckUI* tab = Tab())
        for (auto& [id, card] : tab->AllCards())
            if (card != nullptr)
                card->Destroy();
}

void DeckScreen::Open(ScreenRunner& runner)
{
    LobbyScreen::Open(runner);
    if (LobbyUI* lobby = Layer())
        lobby->ChangeTab(LobbyTab::Deck);
    // The result of ChangeTab is not used; what counts is whether a deck tab can be found
    // afterwards.
    if (Tab() == nullptr)
        throw ScreenError("deck: the lobby has no deck tab");
}

DeckUI* DeckScreen::Tab() const
{
    const LobbyUI* lobby = Layer();
    return lobby != nullptr ? lobby->GetTab<DeckUI>() : nullptr;
}

bool DeckScreen::Do(const std::string& action, const std::optional<std::string>& arg)
{
    if (action != "hold")
        return LobbyScreen::Do(action, arg);
    DeckUI* tab = Tab();
    if (tab == nullptr)
        throw ScreenError("--do hold: the lobby has closed");
    // A missing argument and an unknown card share this error; without an argument the message
    // reads "--do hold=:".
    if (!arg || !tab->AllCards().contains(*arg))
        throw ScreenError("--do hold=" + arg.value_or("") + ": the deck tab has no tile of that card");
    tab->OnCardHold(*arg);
    return true;
}

std::optional<Host::Vector3> DeckScreen::Target(const std::string& kind, const std::string& rest)
{
    // An unknown kind gives nullopt, while a known kind whose tile cannot be found throws, so a
    // caller can tell the two apart.
    if (kind != "card" && kind != "slot")
        return std::nullopt;
    const std::string target = kind + ":" + rest;
    DeckUI* tab = Tab();
    if (tab == nullptr)
        throw ScreenError("target \"" + target + "\": the deck tab is not open");
    const CardItemObj* card = nullptr;
    if (kind == "card") {
        const auto found = tab->AllCards().find(rest);
        if (found == tab->AllCards().end())
            throw ScreenError("target \"" + target + "\": the deck tab has no tile of that card");
        card = found->second.get();
    } else {
        int32_t slot = -1;
        // The whole text must be a number. "3x" stops early and fails the r.ptr test, " 3" fails
        // because from_chars skips no spaces, "-1" parses but is below 0, and "8" is above 7.
        const auto r = std::from_chars(rest.data(), rest.data() + rest.size(), slot);
        if (rest.empty() || r.ec != std::errc() || r.ptr != rest.data() + rest.size() || slot < 0 || slot > 7)
            throw ScreenError("target \"" + target + "\": the deck slots are 0 to 7");
        // A slot can be in range and still be empty: with five active cards, "6" passes the test
        // above and is refused here.
        if (static_cast<std::size_t>(slot) >= tab->ActiveCards().size())
            throw ScreenError("target \"" + target + "\": the deck has no card in that slot");
        card = tab->ActiveCards()[static_cast<std::size_t>(slot)].get();
    }
    // Either branch can leave a null card, which becomes a null transform and is reported below as
    // not on screen.
    const Host::Transform* tm = card != nullptr ? card->ItemTm() : nullptr;
    const OstrelLib::Engine::LUILayerManager* manager = UIManager();
    Host::Camera* ui = manager != nullptr ? manager->UICamera() : nullptr;
    if (tm == nullptr || ui == nullptr || mRunner == nullptr)
        throw ScreenError("target \"" + target + "\": not on screen");
    // Must come before the projection, so that the point is in pixels of the runner's frame.
    ui->SetPixelSize(mRunner->Width(), mRunner->Height());
    Host::Vector3 point = ui->WorldToScreenPoint(tm->Position());
    point.z = 0;
    return point;
}

boost::json::object DeckScreen::Values() const
{
    boost::json::object values = LobbyScreen::Values();
    const DeckUI* tab = Tab();
    // Without a tab the result holds just the lobby's values, with neither "DeckTab" nor "Deck".
    if (tab == nullptr)
        return values;
    if (const Nimbra::NimbraDatayard* node = tab->Datayard()) {
        boost::json::object keys;
        // Keys the node does not hold are left out, not written as null.
        for (const char* key : kDeckTabKeys)
            if (const auto found = node->Data()->GetItems().find(key);
                found != node->Data()->GetItems().end())
                keys[key] = LobbyScreen::ValueJson(found->second);
        values["DeckTab"] = std::move(keys);
    }
    // With a tab present "Deck" is always written, as null when there is no deck data; inside it,
    // "Cards" and "Skills" can be null on their own.
    if (const auto& deck = tab->DeckData())
        values["Deck"] = boost::json::object{
            {"Category", deck->Category}, {"Cards", Ids(deck->Cards)}, {"Skills", Ids(deck->Skills)}};
    else
        values["Deck"] = nullptr;
    return values;
}

}  // namespace Torka
