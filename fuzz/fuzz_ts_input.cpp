// Feeds arbitrary bytes to an input as its source's stream: the packet reader finds
// sync in them and every packet it delivers runs the whole per-packet analysis
// (continuity, PCR, section and PES reassembly, the input's PSI/SI tables and the
// elementary-stream analysis of the PIDs the tables declare).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/EsAnalyser.h"
#include "engine/PsiInputAnalysers.h"
#include "engine/PsiTableSet.h"
#include "engine/TSInputContainer.h"
#include "tests/engine/MemorySource.h"

namespace {

// The elementary-stream analysis as an application input runs it: the PMT entry of
// the PID gives the coding the analyser expects.
class CFuzzEsAnalysis : public IEsAnalysis {
public:
    void AnalysePes(CTSInputContainer& input, const uint8_t* pes, size_t length, int pid) override
    {
        CEsStreamContext context;
        {
            CPsiLockGuard guard(input.PsiLock());
            const CStreamEntry* entry = input.FindServiceEntry(pid);
            if (entry == nullptr)
                return;
            context = CEsStreamContext::FromPmt(entry->streamType, entry->descriptors.data(), entry->descriptors.size());
        }
        m_analyser.AnalysePes(pes, length, pid, context);
    }
    void Reset(CTSInputContainer&) override { m_analyser.Reset(); }

private:
    CEsAnalyser m_analyser;
};

constexpr uint64_t kMaxPackets = 20000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // One input for the whole run (its PID records are costly to build); opening it
    // resets the analysis, as reopening an application input does.
    static CTSInputContainer& input = [] () -> CTSInputContainer& {
        auto* made = new CTSInputContainer(nullptr, "fuzz");
        made->SetSettings(CInputSettings{});
        made->TableAnalysers().SetEsAnalysis(std::make_unique<CFuzzEsAnalysis>());
        return *made;
    }();
    if (input.Open(nullptr, std::make_unique<CMemorySource>(std::vector<uint8_t>(data, data + size)), false) != 1)
        return 0;
    uint8_t packet[CTSPacketReader::kPacketSize];
    for (uint64_t count = 0; count < kMaxPackets && input.Reader().ReadPacket(packet) == 188; ++count)
        input.HandlePacket(packet);
    char name[CPsiTableSet::kServiceNameSize];
    CPsiLockGuard guard(input.PsiLock());
    for (const CSdtTable& table : input.PsiTables().SdtTables())
        for (const CSdtService& service : table.services)
            input.PsiTables().FormatServiceName(table.transportStreamId, service.serviceId, name, false);
    return 0;
}
