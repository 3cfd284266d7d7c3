#include "App/PartyClient.h"

#include "Scripts/Room/ClientLobbyRoom.h"
#include "Scripts/Room/ClientRoom.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/SharedConst.h"
#include "Scripts/Share/SocialRecords.h"
#include "Scripts/Share/TorkaGameData.h"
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
           "Form a 2v2 party: create, join KEY or accept (the first invitation)")
        ->expected(1, 2);
}

PartyClient::PartyClient(std::string cmdrCategory, int32_t presetIndex, std::string invite)
    : mCmdrCategory(std::move(cmdrCategory)), mPresetIndex(presetIndex), mInvite(std::move(invite))
{
}

std::optional<int32_t> PartyClient::EnterCodeOf(const std::vector<std::string>& words)
{
    if (words.size() == 1 && words[0] == "create")
        return Torka::SharedConst::NewRoomCode;
    if (words.size() == 1 && words[0] == "accept")
        return std::nullopt;
    if (words.size() != 2 || words[0] != "join")
        throw std::runtime_error("must be \"create\", \"join KEY\" or \"accept\"");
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
    const std::optional<int32_t> code = EnterCodeOf(words);
    if (code) {
        JoinRoom(*code);
        return;
    }
    Torka::ClientLobbyRoom& lobby = *Torka::Room()->LobbyRoom();
    lobby.SetActive(true);
    lobby.OnHeartBeat(0);
    mAccepting = true;
    mNextBeat = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    std::cout << "torka client: waiting for a team-play invitation" << std::endl;
}

void PartyClient::Step()
{
    if (!mAccepting)
        return;
    Torka::ClientLobbyRoom& lobby = *Torka::Room()->LobbyRoom();
    if (std::chrono::steady_clock::now() >= mNextBeat) {
        lobby.OnHeartBeat(++mBeat);
        mNextBeat += std::chrono::seconds(1);
    }
    const auto& stored = lobby.StoredInvitations();
    if (!stored)
        return;
    for (const Torka::FriendBattleInvitation& invitation : *stored)
        if (!invitation.IsFriendlyBattle) {
            std::cout << "torka client: invited by " << invitation.HostId << " to party room "
                      << invitation.EnterKey << std::endl;
            mAccepting = false;
            lobby.SetActive(false);
            JoinRoom(invitation.EnterKey);
            return;
        }
}

void PartyClient::Invite()
{
    const auto& account = Torka::Account();
    Torka::C_FriendInviteBattle invite;
    invite.AccountId = account->Id;
    if (const Torka::AccountFaction* part = account->GetFactionData(mCmdrCategory))
        invite.Faction = part->Faction;
    invite.DatasheetHash = Torka::GameData()->BattleDatasheet->Hash;
    invite.CmdrCategory = mCmdrCategory;
    invite.InviteFriendId = mInvite;
    Torka::ServerComm()->Send<Torka::S_FriendInviteBattle>(
        "InviteTeamPlayBattle", invite,
        [this](const Torka::S_FriendInviteBattle& reply, const std::any&) {
            std::cout << "torka client: invited " << mInvite << " to party room " << reply.EnterKey << std::endl;
        },
        [this](int32_t code, const std::any&) {
            std::cout << "torka client: InviteTeamPlayBattle failed with error " << code << std::endl;
            mFailed = true;
        });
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
            if (create && !mInvite.empty())
                Invite();
        },
        [this](int32_t code, const std::any&) {
            std::cout << "torka client: party room failed with error " << code << std::endl;
            mFailed = true;
        });
}

}  // namespace TorkaApp
