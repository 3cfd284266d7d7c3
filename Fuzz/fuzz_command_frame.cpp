// Frame records as they arrive from the relay: BattleCommand::DispatchFrame reads them one after the
// other from arbitrary bytes, as a driver does with one frame message, and queues the commands it
// accepts. A record either reads inside the bytes or fails as a base error. Every queued command, packed
// again, must read back unchanged.
#include "Externals/OstrelLib/LBufferStream.h"
#include "Scripts/Battle/BattleCommand.h"
#include "Scripts/Share/CmdData.h"
#include "Scripts/Share/CmdDataWriter.h"
#include "Scripts/Share/LBufferStreamExt.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <set>
#include <vector>

using namespace Torka;

namespace {

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    std::vector<uint8_t> bytes(data, data + size);
    OstrelLib::LBufferStream stream(bytes);
    BattleCommand::CommandQueue queue;
    // A frame read before counts as received already (a repeated frame), so that both ways are taken.
    std::set<int32_t> received;
    int32_t accepted = 0;
    try {
        while (stream.HaveData()) {
            const int32_t before = stream.Pos();
            BattleCommand::DispatchFrame(
                stream, queue, [&received](int32_t frame) { return !received.insert(frame).second; },
                [&accepted](bool ok, int32_t, int32_t) { accepted += ok ? 1 : 0; });
            Check(stream.Pos() > before);  // every record moves the stream on
        }
    } catch (const std::exception&) {
        // A record cut short or out of the stream's range.
    }
    Check(queue.Count() == accepted);
    for (int32_t i = 0; i < queue.Count(); ++i) {
        const CmdData& cmd = queue.GetValueAt(i);
        std::vector<uint8_t> scratch(32);
        OstrelLib::LBufferStream out(scratch);
        LBufferStreamExt::WriteCmdData(out, cmd);
        out.SetEOFAndReset();
        Check(LBufferStreamExt::ReadCmdData(out, cmd.PlayerIndex) == cmd);
    }
    return 0;
}
