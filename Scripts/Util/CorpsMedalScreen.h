// `torka screen corps-medal`: the corps medal popup over the lobby, as the corps box panel's medal button
// opens it for the lobby's corps: both gauges and the members' medal ranking of this season, the last
// season's by "ChangeSeason", and the crate list by "ShowCorpsBoxInfoPopup".
#pragma once

#include "Scripts/Util/LobbyScreen.h"

namespace Torka {

class CorpsBoxInfoPopupUI;
class CorpsMedalInfoPopupUI;

class CorpsMedalScreen : public LobbyScreen
{
public:
    explicit CorpsMedalScreen(const ScreenArgs& args);

    // The lobby, then the popup of the lobby's corps under the lobby's node; a ScreenError without a corps.
    void Open(ScreenRunner& runner) override;
    // "ChangeSeason" and "ShowCorpsBoxInfoPopup" as the popup's buttons give them; the lobby's others.
    bool Do(const std::string& action, const std::optional<std::string>& arg) override;
    // The lobby's values, the popup's under "CorpsMedal" (null once closed) with its season and ranking
    // rows ("Ranking"), and the crate list's under "CorpsBoxInfo" with its level rows ("Levels"), null
    // while it is not open.
    boost::json::object Values() const override;

private:
    CorpsMedalInfoPopupUI* Popup() const;
    CorpsBoxInfoPopupUI* BoxPopup() const;
};

}  // namespace Torka
