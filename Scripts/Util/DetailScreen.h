// `torka screen unit-detail`, `skill-detail`, `command-info` and `upgrade`: the lobby on its Deck tab with
// one card's unit detail, one commander skill's detail or the commander's command info popup opened over
// it, or a card's unit detail whose upgrade is confirmed so that the upgrade show runs; `torka screen skins`:
// a card's skin popup over its unit detail, as the Deck tab's skin button opens them.
#pragma once

#include "Scripts/Util/DeckScreen.h"

#include <cstdint>
#include <optional>
#include <string>

namespace OstrelLib::Engine {
class LUILayerBase;
}

namespace Torka {

class DetailInfoUnitUI;

// The detail screens' common ground: the Deck tab, then the detail's own layer; the dump adds that
// layer's values under "Detail".
class DetailScreenBase : public DeckScreen
{
public:
    using DeckScreen::DeckScreen;
    boost::json::object Values() const override;

protected:
    // The detail layer opened by the screen (none before, or after it closed).
    virtual const OstrelLib::Engine::LUILayerBase* DetailLayer() const = 0;
};

// What is wrong with the --access and --level of a unit detail, or empty: the access kind is one of
// DetailInfoUnitUIAccess's names and the level is 1 to Const::MaxLevel.
std::string UnitDetailOptionError(const std::string& access, std::optional<int32_t> level);

// The unit detail of --card ID, opened as --access KIND opens it (DeckContext when not given) at
// --level N (else the account's level of the card); the dump's "Stats" holds the shown stat rows'
// "StatName" and "StatValue" in order.
class UnitDetailScreen : public DetailScreenBase
{
public:
    explicit UnitDetailScreen(const ScreenArgs& args);
    void Open(ScreenRunner& runner) override;
    boost::json::object Values() const override;

protected:
    const OstrelLib::Engine::LUILayerBase* DetailLayer() const override;
    DetailInfoUnitUI* Layer() const;

private:
    std::string mCardId;
    std::string mAccess;
    std::optional<int32_t> mLevel;
};

// The unit detail of --card ID with its upgrade button pressed: the upgrade show sends "Upgrade" and
// runs; the dump's "Detail" is the show's node and "Stats" its level-up rows' "StatName" and "StatValue".
class UpgradeScreen : public UnitDetailScreen
{
public:
    using UnitDetailScreen::UnitDetailScreen;
    void Open(ScreenRunner& runner) override;
    boost::json::object Values() const override;

protected:
    const OstrelLib::Engine::LUILayerBase* DetailLayer() const override;
};

// The skill detail of --skill ID at the lobby faction's level, with the deck's skill effects.
class SkillDetailScreen : public DetailScreenBase
{
public:
    explicit SkillDetailScreen(const ScreenArgs& args);
    void Open(ScreenRunner& runner) override;

protected:
    const OstrelLib::Engine::LUILayerBase* DetailLayer() const override;

private:
    std::string mSkillId;
};

// The Deck tab's skin button pressed for --card ID: the unit detail opened as DeckSkin with the skin popup
// on top; the dump's "Detail" is the popup's node and "Skins" its looks ("SkinIds") and "CurrentSkinId".
class SkinScreen : public DetailScreenBase
{
public:
    explicit SkinScreen(const ScreenArgs& args);
    void Open(ScreenRunner& runner) override;
    boost::json::object Values() const override;

protected:
    const OstrelLib::Engine::LUILayerBase* DetailLayer() const override;

private:
    std::string mCardId;
};

// The Deck tab's command info button pressed: the popup of the commander's building stats.
class CommandInfoScreen : public DetailScreenBase
{
public:
    using DetailScreenBase::DetailScreenBase;
    void Open(ScreenRunner& runner) override;

protected:
    const OstrelLib::Engine::LUILayerBase* DetailLayer() const override;
};

}  // namespace Torka
