// Placeholder definitions until the implementation lands.
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wextra"
#include "Scripts/UI/Deck/ContextMenu.h"

namespace Torka {

ContextMenu::~ContextMenu() {}

void ContextMenu::Init(Nimbra::NimbraDatayard* parent, DeckUI* deck, CardItemObj& cardItem) {}

void ContextMenu::LendLeaseInit(CardItemObj& cardItem, DeckUI* deckUI, Action onLendButton,
                                Action onLendDetailButton, bool isActiveCard)
{
}

void ContextMenu::AceInit(CardItemObj& cardItem, Action onDetailButton, Action onChoiceButton) {}

void ContextMenu::Close(bool immediate) {}

void ContextMenu::CheckPressForClose(Host::SceneObject* pressed, bool press) {}

ContextMenu* ContextMenu::Current()
{
    return nullptr;
}

void ContextMenu::CloseCurrent() {}

void ContextMenu::OnDestroy() {}

void ContextMenu::InternalInit(CardItemObj& cardItem, DeckUI* deckUI) {}

void ContextMenu::OnDetail() {}

void ContextMenu::OnUse() {}

void ContextMenu::OnSkin() {}

void ContextMenu::RegisterPressWatcher() {}

void ContextMenu::UnregisterPressWatcher() {}

ContextMenuSkill::~ContextMenuSkill() {}

void ContextMenuSkill::Init(Nimbra::NimbraDatayard* parent, const std::shared_ptr<CmdrSkillData>& skillData,
                            Action onDetailButton, Action onUseButton)
{
}

void ContextMenuSkill::Close(bool immediate) {}

void ContextMenuSkill::CheckPressForClose(Host::SceneObject* pressed, bool press) {}

void ContextMenuSkill::OnDestroy() {}

}  // namespace Torka
