// The small menu layers that open on a card tile (the deck tab's, the lend-lease chooser's and the Ace
// choice tab's forms) and on a commander skill icon. A menu shows a copy of its tile that does not react,
// and closes on any of its buttons, on a press that starts outside it or a release on it, or with its
// layer; during a lobby tutorial phase only its buttons close it.
#pragma once

#include "Externals/OstrelLib/Engine/LRoutine.h"
#include "Externals/OstrelLib/Engine/LUILayerBase.h"
#include "Host/Object.h"

#include <functional>
#include <memory>
#include <string>

namespace Host {
class SceneObject;
}
namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

class CardItemObj;
class DeckUI;
class DetailInfoUnitUI;
struct CmdrSkillData;

// Closes a menu layer on a press that starts outside it or a release on it. A release on the menu closes
// it in the next frame, so the click of the button under the finger runs first. It does not watch during
// a lobby tutorial phase, when only the menu's buttons close it.
class MenuPressWatcher
{
public:
    MenuPressWatcher() = default;
    MenuPressWatcher(const MenuPressWatcher&) = delete;
    MenuPressWatcher& operator=(const MenuPressWatcher&) = delete;
    ~MenuPressWatcher() { Stop(); }

    void Watch(OstrelLib::Engine::LUILayerBase& menu);
    // Stops watching and drops a pending close.
    void Stop();
    // Closes the menu when press differs from whether the pressed object is the menu or below it.
    void Check(Host::SceneObject* pressed, bool press);

private:
    Host::Ref<OstrelLib::Engine::LUILayerBase> mMenu;
    int32_t mToken = -1;
    OstrelLib::Engine::LRoutine mCloseRoutine;
};

class ContextMenu : public Host::Cloneable<ContextMenu, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(ContextMenu)
    using Action = std::function<void()>;

    ContextMenu() = default;
    ContextMenu(const ContextMenu& other) : Cloneable(other) {}
    ~ContextMenu() override;

    // The deck tab's menu: skin, detail and use (a hold on the menu's card uses it too). parent is not used.
    void Init(Nimbra::NimbraDatayard* parent, DeckUI* deck, CardItemObj& cardItem);
    // The lend-lease form: the copy tile shows the lent level; onLendButton may be empty.
    void LendLeaseInit(CardItemObj& cardItem, DeckUI* deckUI, Action onLendButton, Action onLendDetailButton,
                       bool isActiveCard);
    // The Ace choice tab's form (no deck tab): detail and the Ace choice with its price.
    void AceInit(CardItemObj& cardItem, Action onDetailButton, Action onChoiceButton);
    // Unregisters the press watcher, then closes the layer while its object exists.
    void Close(bool immediate) override;

    // The press watcher's test: closes the menu when press differs from whether the pressed object is the
    // menu or below it.
    void CheckPressForClose(Host::SceneObject* pressed, bool press) { mPressWatcher.Check(pressed, press); }

    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    CardItemObj* CardItem() const { return mCardItem.get(); }
    DetailInfoUnitUI* DetailInfoUnit() const { return mDetailInfoUnitUI.Get(); }

    // The menu open now (at most one), or none.
    static ContextMenu* Current();
    // Closes the open menu at once, when there is one.
    static void CloseCurrent();

protected:
    void OnDestroy() override;

private:
    void InternalInit(CardItemObj& cardItem, DeckUI* deckUI);
    void OnDetail();
    void OnUse();
    void OnSkin();

    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    Host::Ref<DeckUI> mDeck;
    std::shared_ptr<CardItemObj> mCardItem;
    Host::Ref<DetailInfoUnitUI> mDetailInfoUnitUI;
    bool mAlreadyUsed = true;
    MenuPressWatcher mPressWatcher;
};

class ContextMenuSkill : public Host::Cloneable<ContextMenuSkill, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(ContextMenuSkill)
    using Action = std::function<void()>;

    ContextMenuSkill() = default;
    ContextMenuSkill(const ContextMenuSkill& other) : Cloneable(other) {}
    ~ContextMenuSkill() override;

    // Detail, and use, unequip and a hold on the icon: each plays UI sound 1, closes the menu at once and
    // then runs its action. skillData is not used.
    void Init(Nimbra::NimbraDatayard* parent, const std::shared_ptr<CmdrSkillData>& skillData,
              Action onDetailButton, Action onUseButton);
    void Close(bool immediate) override;
    void CheckPressForClose(Host::SceneObject* pressed, bool press) { mPressWatcher.Check(pressed, press); }
    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }

protected:
    void OnDestroy() override;

private:
    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    MenuPressWatcher mPressWatcher;
};

}  // namespace Torka
