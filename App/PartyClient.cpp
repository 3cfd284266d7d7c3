#include "App/PartyClient.h"

#include "Scripts/Room/ClientRoom.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/SharedConst.h"
#include "Scripts/Share/SocialRecords.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/Torka.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <stdexcept>

namespace TorkaApp {

void AddPartyOption(CLI::App& cmd, std::vector<std::string>& words)
{
    cmd.add_option_function<std::vector<std::string>>(
           "--party",
           [&words](const std::vector<std::string>& given) {
               try {
                   PartyClient::EnterCodeOf(given);
               } catch (const std::runtime_error& e) {
                   throw CLI::ValidationError("--party", e.what());
               }
               words = given;
           },
           "Form a 2v2 party: create, or join KEY")
        ->expected(1, 2);
}

PartyClient::PartyClient(std::string cmdrCategory, int32_t presetIndex)
    : mCmdrCategory(std::move(cmdrCategory)), mPresetIndex(presetIndex)
{
}

int32_t PartyClient::EnterCodeOf(const std::vector<std::string>& words)
{
    if (words.size() == 1 && words[0] == "create")
        return Torka::SharedConst::NewRoomCode;
    if (words.size() != 2 || words[0] != "join")
        throw std::runtime_error("must be \"create\" or \"join KEY\"");
    std::size_t end = 0;
    int32_t key = 0;
    try {
        key = std::stoi(words[1], &end);
    } catch (const std::exception&) {
        end = 0;
    }
    if (end != words[1].size() || key < 10000 || key > 99999)
        throw std::runtime_error("the key of join must be a number of 10000 to 99999, not \"" + words[1] +
                                 "\"");
    return key;
}

void PartyClient::Start(const std::vector<std::string>& words)
{
    JoinRoom(EnterCodeOf(words));
}

void PartyClient::JoinRoom(int32_t enterCode)
{
    Torka::C_TeamPlayRoom request;
    request.EnterCode = enterCode;
    request.CmdrCategory = mCmdrCategory;
    const bool create = enterCode == Torka::SharedConst::NewRoomCode;
    Torka::ServerComm()->Send<Torka::S_TeamPlayRoom>(
        "TeamPlayRoom", request,
        [this, create](const Torka::S_TeamPlayRoom& reply, const std::any&) {
            Torka::ClientPartyGateway* gateway = Torka::Room() ? Torka::Room()->PartyGateway() : nullptr;
            const auto& account = Torka::Account();
            if (!reply.RoomData || !gateway || !account) {
                std::cout << "torka client: the party room reply has no room" << std::endl;
                mFailed = true;
                return;
            }
            const int32_t code = reply.RoomData->EnterCode;
            std::cout << "torka client: party room " << code << (create ? " created" : " joined")
                      << std::endl;
            mRoom = std::make_shared<Torka::HeadlessPartyRoom>(*gateway, *reply.RoomData, account->Id,
                                                               mCmdrCategory, mPresetIndex);
            mRoom->SetOnCall(
                [](const std::string& call) { std::cout << "torka client: party " << call << std::endl; });
            gateway->RegisterHandler(code, mRoom);
            gateway->SendPingNow();
        },
        [this](int32_t code, const std::any&) {
            std::cout << "torka client: party room failed with error " << code << std::endl;
            mFailed = true;
        });
}

}  // namespace TorkaApp
