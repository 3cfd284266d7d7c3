// Placeholder definitions until the implementation lands.
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wextra"
#include "Scripts/UI/Deck/CardItemObj.h"

namespace Torka {

CardItemData::CardItemData(const std::string& cardId) {}

CardItemData::CardItemData(const std::string& cardId, int32_t cardLevel) {}

void CardItemData::UpdateCardData(const CmdrCardChange& cardChange) {}

CardInvenInfo CardItemData::GetInvenInfo() const
{
    return {};
}

AccountFaction* CardItemData::GetFactionInfoOrNull(const AccountFaction* currentFactData) const
{
    return nullptr;
}

std::shared_ptr<CardLevelData> CardItemData::GetLevelData()
{
    return {};
}

bool CardItemData::HaveEnoughCardForLevelUp() const
{
    return false;
}

bool CardItemData::HaveEnoughGoldForLevelUp() const
{
    return false;
}

int32_t CardItemData::GetNeedGold() const
{
    return 0;
}

const std::string& CardItemData::OrgCardId() const
{
    static const std::string none;
    return none;
}

const std::string& CardItemData::ChangedCardId() const
{
    static const std::string none;
    return none;
}

CardItemObj::CardItemObj(Nimbra::NimbraDatayard* dataParent, const std::string& cardId) : mData(cardId) {}

CardItemObj::CardItemObj(Nimbra::NimbraDatayard* dataParent, const std::string& cardId, int32_t cardLevel)
    : mData(cardId, cardLevel)
{
}

CardItemObj::CardItemObj(Nimbra::NimbraDatayard* dataParent, const CardItemData& data) : mData(data) {}

CardItemObj::~CardItemObj() {}

void CardItemObj::Destroy() {}

void CardItemObj::Select(bool isSelected) {}

void CardItemObj::ChangeMpCost(int32_t cost, bool isRemainDurationEffect, bool isPenalty) {}

bool CardItemObj::IsAce() const
{
    return false;
}

void CardItemObj::RefreshSkinIcon() {}

void CardItemObj::SetSkinMode(bool state) {}

void CardItemObj::TogglePickupSelect() {}

void CardItemObj::Refresh(const CmdrCardChange* cardChange) {}

void CardItemObj::Refresh(bool isShowGauge, bool haveInven, const CmdrCardChange* cardChange, bool isAce) {}

void CardItemObj::LendLeaseRefresh(const CmdrCardChange* cardChange, bool isActiveCard, int32_t adjustLevel)
{
}

void CardItemObj::PickUpRefresh(const CmdrCardChange* cardChange) {}

Host::Transform* CardItemObj::ItemTm() const
{
    return nullptr;
}

void CardItemObj::Create(Nimbra::NimbraDatayard* dataParent) {}

void CardItemObj::CommonRefresh(const CmdrCardChange* cardChange) {}

void CardItemObj::PublishGauge(const CardInvenInfo& info, int32_t modelLevelBefore) {}

}  // namespace Torka
