// The PSI/SI side of one input: the section dispatcher, the table parsers (PAT,
// PMT, TSDT, SDT, NIT, and the ATSC MGT, TVCT and CVCT) and the service look-ups.
// Bound to an input it writes the input's own PID records and referenced flags and
// uses the input's PSI lock; standing alone (tests, fuzzing) it keeps its own.
//
// Thread contract:
// - The input thread alone calls DispatchSection and ResetPsi (the latter while the
//   analysis is stopped). The parsers run with the PSI lock held; the section
//   listeners are called before it is taken, under their own lock.
// - Other threads (panes, web server) take the lock with CPsiLockGuard around every
//   look-up and every use of what it returned: the input thread may grow or clear
//   the arrays. FindSdtTable, FindStreamIndex and FormatServiceName take it themselves.
// - The PID records are written without the lock and read as plain values.
#pragma once

#include <atomic>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/AtscRecords.h"
#include "engine/DamagedSectionCopies.h"
#include "engine/PidRecord.h"
#include "engine/PidRecordTable.h"
#include "engine/PsiRecords.h"
#include "platform/base/Kernel.h"

class CTSInputContainer;
class CSectionListeners;

// Where a table set keeps its per-PID state and which lock guards its tables.
struct CPsiBinding {
    CPidRecordTable* records = nullptr;  // the per-PID records
    uint8_t* referenced = nullptr;       // kPidCount flags: the packet analysis follows these PIDs
    CRITICAL_SECTION* lock = nullptr;    // recursive
    CSectionListeners* listeners = nullptr;  // may stay null
};

enum EPsipMode : int { kPsipUndecided = 0, kPsipDvb = 1, kPsipAtsc = 2 };

class CPsiTableSet {
public:
    static constexpr int kPidCount = 8192;
    static constexpr int kServiceNameSize = 100;  // FormatServiceName's text, terminator included
    static constexpr int kUnknownType = 42;
    static constexpr int kPesKind = 43;
    static constexpr int kStreamSectionsKind = 44;
    static constexpr int kStreamTypeCodeBase = 0x100;  // a PMT stream's code is this plus its stream_type
    // The stream types whose streams are PES packets whatever a packet of them
    // looks like (ISO/IEC 13818-1 and the AC-3 and E-AC-3 types of ATSC).
    static bool CarriesPes(int streamType);
    static constexpr size_t kMaxDamagedSections = 128;  // sections whose damaged copies are kept at once

    // `owner` goes into the posts and log entries; it may be null. Keeps its own
    // PID records, referenced flags and lock.
    explicit CPsiTableSet(CTSInputContainer* owner = nullptr);
    // Works on the bound records, flags and lock, which must outlive the set.
    CPsiTableSet(CTSInputContainer* owner, const CPsiBinding& binding);
    ~CPsiTableSet();
    CPsiTableSet(const CPsiTableSet&) = delete;
    CPsiTableSet& operator=(const CPsiTableSet&) = delete;

    // ---- input thread ----
    // The input thread starts: the configured mode (0 lets the analysis decide) and the start tick.
    void Start(int psipMode, DWORD startTick);
    // One complete section (length = section_length + 3) that arrived on `pid` at
    // packet `packetNumber` and tick `tick`; with `megaframe` the whole payload of a
    // MIP packet, which only the section listeners see.
    void DispatchSection(const uint8_t* section, size_t length, int pid, uint64_t packetNumber, DWORD tick,
                         bool megaframe = false);
    // The input's bitrate (kbit/s), which times the ECM crypto periods; 0 while unknown.
    void SetInputBitrate(double kbps) { m_bitrateKbps = kbps; }
    // The PAT counts as absent until its next section (after an input loss).
    void InvalidatePat();
    void ResetPsi();
    // Table type of a table id (0..41, 42 unknown); the ATSC table first in mode 2.
    static int ClassifyTableId(int tableId, int psipMode);
    static const char* TableTypeName(int type);

    // ---- readers ----
    CRITICAL_SECTION& PsiLock() { return *m_lock; }
    int PsipMode() const { return m_psipMode.load(std::memory_order_relaxed); }
    // Caller holds the PSI lock for these and while it uses what they return.
    bool PatValid() const { return m_patValid; }
    const CPatTable& Pat() const { return m_pat; }
    const std::vector<CProgramEntry>& Programs() const { return m_programs; }
    // Changes whenever an entry of the program table is added, changed or removed
    // (any thread, no lock): what was looked up in it under an equal value still holds.
    uint32_t ProgramsChange() const { return m_programsChange.load(std::memory_order_acquire); }
    const std::vector<CSdtTable>& SdtTables() const { return m_sdtTables; }
    const std::vector<CNitTable>& NitTables() const { return m_nitTables; }
    const CTsdtTable& Tsdt() const { return m_tsdt; }
    const CMgtTable& Mgt() const { return m_mgt; }
    const CVctTable& TerrestrialVct() const { return m_tvct; }
    const CVctTable& CableVct() const { return m_cvct; }
    const CTableState& TableState(int tableId) const { return m_tableStates[tableId & 0xFF]; }
    int FindNitTable(int networkId) const;
    const CStreamEntry* FindServiceEntry(int elementaryPid) const;
    // No lock needed.
    const CPidRecord& Pid(int pid) const { return std::as_const(m_pids)[pid & 0x1FFF]; }
    bool IsPidReferenced(int pid) const { return m_referenced[pid & 0x1FFF] != 0; }

    // Take the lock themselves.
    int FindSdtTable(int originalNetworkId, int transportStreamId);
    int FindStreamIndex(int transportStreamId, int serviceId, int* tableIndex, int* serviceIndex);
    // Display name of a service into `text` (kServiceNameSize bytes): "Program %05d - name",
    // the name alone with `nameOnly`, "Program %05d" without a name. UTF-8, never cut
    // inside a character. Returns the bytes written, or -1.
    int FormatServiceName(int transportStreamId, int serviceId, char* text, bool nameOnly);
    // Bytes held in damaged copies of sections (bounded, whatever the stream's length).
    size_t DamagedCopyBytes() const { return m_damagedCopies.BytesHeld(); }

private:
    // A section whose section_length matched its size; long-form fields read when present.
    struct CSection {
        const uint8_t* data;
        size_t length;  // section_length + 3, CRC included
        int pid;
        int tableId;
        int syntax;
        int sectionLength;
        int extension = 0;
        int version = 0;
        int currentNext = 0;
        int sectionNumber = 0;
        int lastSectionNumber = 0;
        uint32_t crc = 0;
        size_t BodyEnd() const { return length - 4; }  // where the CRC starts
    };

    void DecidePsipMode(const uint8_t* section, int pid, DWORD tick);
    bool PidAcceptsType(int pid, int type) const;
    int RunParser(int type, const CSection& s);
    int ParsePat(const CSection& s);
    int ParsePmt(const CSection& s);
    int ParseTsdt(const CSection& s);
    int ParseSdt(const CSection& s);
    int ParseNit(const CSection& s);
    int ParseMgt(const CSection& s);
    int ParseTvct(const CSection& s);
    int ParseCvct(const CSection& s);
    int ParseVct(const CSection& s, CVctTable& table, bool cable);
    void StoreVctChannel(CVctTable& table, const uint8_t* at, size_t descriptorsLength, bool cable);
    void ClassifyMgtPid(int pid, int tableType);
    void ClearAtscTables();
    std::string AtscChannelName(int transportStreamId, int programNumber) const;
    void StorePmtStream(CProgramEntry& entry, const uint8_t* at, int programNumber);
    void ClassifyStreamPid(int pid, int streamType, const uint8_t* descriptors, size_t length, int programNumber);
    void StoreSdiVideoInfo(CPidRecord& record, const uint8_t* descriptor);
    void StoreSdtService(CSdtTable& table, const uint8_t* at, size_t loopLength);
    void StoreNitTransportStreams(CNitTable& table, const uint8_t* at, size_t loopLength);
    static void StoreHeader(CTableHeader& header, const CSection& s);
    void ClearProgramTable();
    void NoteProgramsChanged() { m_programsChange.fetch_add(1, std::memory_order_release); }
    void AddTableType(CPidRecord& record, int type);
    void MarkAnnounced(CPidRecord& record);
    void MarkReferenced(int pid) { m_referenced[pid & 0x1FFF] = 1; }
    void HandleEcmSection(const uint8_t* section, int pid);
    void ResetReferencedFlags();
    // Logs once per PID that a section of `type` broke its own lengths.
    void DropMalformed(int pid, int type, const char* reason);
    // The bytes of a long-form section that may be used, or null: the section
    // itself when its CRC holds or it came twice in a row with the same bytes (the
    // multiplex's own, wrong at the source); else the byte-wise majority of its
    // last damaged copies when that passes the CRC. Counts and logs the sections
    // it drops per PID.
    const uint8_t* CheckedSection(const uint8_t* section, size_t length, int pid, int type);
    const uint8_t* RecoveredSection(uint64_t damagedKey, int pid, int type);
    void CountCrcError(int pid, int type);
    void EndCrcErrors(int pid);
    void Post(UINT message, LPARAM lParam);

    CTSInputContainer* m_owner;
    // Storage of a set that stands alone; a bound set leaves these empty.
    std::unique_ptr<CPidRecordTable> m_ownRecords;
    std::unique_ptr<uint8_t[]> m_ownReferenced;
    std::unique_ptr<CRITICAL_SECTION> m_ownLock;

    CPidRecordTable& m_pids;
    uint8_t* m_referenced;
    CRITICAL_SECTION* m_lock;  // guards the PAT, program, SDT, NIT, TSDT, MGT and VCT tables
    CSectionListeners* m_listeners;
    std::atomic<int> m_psipMode{kPsipUndecided};  // written by the input thread only; fixed once not 0
    DWORD m_startTick = 0;
    uint64_t m_packetNumber = 0;  // of the section being dispatched
    DWORD m_tick = 0;
    double m_bitrateKbps = 0.0;

    std::bitset<kPidCount> m_malformedLogged;
    // The last section that passed its CRC, per PID, table and section number
    // (a bounded number of them): a repetition with the same bytes needs no CRC.
    std::unordered_map<uint32_t, std::vector<uint8_t>> m_verifiedSections;
    // The last copies that failed their CRC, until a good copy comes.
    CDamagedSectionCopies m_damagedCopies{kMaxDamagedSections};
    std::vector<uint8_t> m_recovered;  // the last section recovered from them
    // Per PID: sections dropped for their CRC since the errors began (0 = none now),
    // and the table type of the first of them, for the log.
    std::array<uint32_t, kPidCount> m_crcErrors{};
    std::array<uint8_t, kPidCount> m_crcErrorType{};
    std::array<CTableState, 256> m_tableStates{};

    bool m_patValid = false;
    CPatTable m_pat;
    std::optional<DWORD> m_lastIdenticalPatTick;
    std::vector<CProgramEntry> m_programs;
    std::atomic<uint32_t> m_programsChange{1};
    std::vector<CSdtTable> m_sdtTables;
    std::vector<CNitTable> m_nitTables;
    CTsdtTable m_tsdt;
    CMgtTable m_mgt;
    CVctTable m_tvct;
    CVctTable m_cvct;
};

// Holds an input's PSI lock for one scope.
class CPsiLockGuard {
public:
    explicit CPsiLockGuard(CRITICAL_SECTION& lock) : m_lock(lock) { EnterCriticalSection(&m_lock); }
    ~CPsiLockGuard() { LeaveCriticalSection(&m_lock); }
    CPsiLockGuard(const CPsiLockGuard&) = delete;
    CPsiLockGuard& operator=(const CPsiLockGuard&) = delete;

private:
    CRITICAL_SECTION& m_lock;
};
