// An account as the client sees it, for the command tests that compare the client's account with the
// server's stored one.
#pragma once

#include "Externals/OstrelLib/LJson.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Util/ScreenRunner.h"
#include "Server/ClientView.h"

#include <boost/json.hpp>

#include <string>

namespace Torka::Test {

// An account as JSON in the members' own names, keys sorted, with the fields only the server keeps
// blanked.
inline std::string ClientJson(Account account)
{
    TorkaServer::ClientView::Withhold(account);
    return SortedJson(boost::json::parse(OstrelLib::LJson::ToJson(account, false, true)));
}

}  // namespace Torka::Test
