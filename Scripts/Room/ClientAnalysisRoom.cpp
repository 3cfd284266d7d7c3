/*
 * Writes a debug message into the socket's send stream: GetWriter puts down the room id and
 * command, then AnalysisDebug adds the account id and the shortened text and disposes the stream.
 */
#include "Scripts/Room/ClientAnalysisRoom.h"

#include "Externals/OstrelLib/LUtf.h"
#include "Scripts/Share/LBufferStreamExt.h"
#include "Scripts/System/ClientSocket.h"
#include "Scripts/System/Torka.h"

namespace Torka {

ClientSocket::AutoSendStream* ClientAnalysisRoom::GetWriter(AnalysisCmd cmd)
{
    // The lock lasts only for this call, and the returned pointer does not keep the socket alive.
    const std::shared_ptr<ClientSocket> socket = mSocket.lock();
    if (!socket)
        return nullptr;
    auto& writer = socket->GetSenderToPrimary();
    writer.WriteUInt16(static_cast<uint16_t>(mRoomId));
    writer.WriteInt8(static_cast<int8_t>(cmd));
    return &writer;
}

void ClientAnalysisRoom::AnalysisDebug(const std::string& text)
{
    try {
        // Converted and cut before GetWriter, so a failed conversion leaves no half-written
        // packet. A text of 300 units goes out as 256.
        std::u16string units = OstrelLib::LUtf::ToUtf16(text);
        if (units.size() > static_cast<std::size_t>(MaxDebugText))
            units.resize(MaxDebugText);
        const auto& account = Torka::GetAccount();
        ClientSocket::AutoSendStream* writer = GetWriter(AnalysisCmd::C_Debug);
        if (!writer)
            return;
        LBufferStreamExt::WriteAccountId(*writer,
                                         account ? std::string_view(account->Id) : std::string_view());
        writer->WriteString(OstrelLib::LUtf::FromUtf16(units));
        writer->Dispose();
    } catch (const std::exception&) {
        // A diagnostic aid: nothing to do when it cannot go out.
    }
}

}  // namespace Torka
