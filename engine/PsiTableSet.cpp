/*
 * Sorts the PSI, SI and PSIP sections of one transport stream input by PID and table_id and stores
 * what they announce. DispatchSection is the way in: it settles DVB or ATSC first, because
 * classification depends on it, then filters by the PID's record, checks or repairs the CRC and
 * runs the parser of the table type under the PSI lock. PAT and PMT parsing write back into the
 * PID records, so each table read decides how later sections on the PIDs it names are treated. A
 * section seen before is recognised by its bytes or CRC and leaves the stored tables alone. The
 * look-ups at the end read those tables, and their results hold only while the lock keeps the
 * tables still.
 */
#include "engine/PsiTableSet.h"

#include <cstdio>
#include <algorithm>
#include <cstring>

#include "core/MessageIds.h"
#include "core/RegisteredWindow.h"
#include "engine/PsiSectionListeners.h"
#include "engine/ServiceTablesChange.h"
#include "core/LogEntry.h"

namespace servicetables {

namespace {

// One counter for the whole process, shared by all table sets, so a change in it says that some
// input was updated but not which one.
std::atomic<uint64_t> g_changes{0};

}  // namespace

// The release increment pairs with the acquire load in Changes(): a reader that sees the new count
// also sees what the writing thread stored before it.
void NoteChange()
{
    g_changes.fetch_add(1, std::memory_order_release);
}

uint64_t Changes()
{
    return g_changes.load(std::memory_order_acquire);
}

}  // namespace servicetables

namespace {

// Measured from the tick given to Start: an input that shows no PSIP base table within this time
// is taken as DVB.
constexpr DWORD kPsipDecisionMs = 400;
// How long the followed PAT must have gone without an identical repetition before a PAT with
// another transport_stream_id may replace it.
constexpr DWORD kPatTakeoverMs = 2000;
constexpr size_t kTableLongHeaderSize = 8;
constexpr size_t kCrcSize = 4;
constexpr size_t kMaxProgramEntries = 1024;  // (PMT PID, program) pairs one input keeps
constexpr int kNullPid = 0x1FFF;
constexpr int kAtscPsipPid = 0x1FFB;
// 188 bytes of 8 bits, used to turn a distance in packets into time.
constexpr double kBitsPerPacket = 1504.0;
constexpr size_t kSdiDescriptorSize = 18;  // stream type 0xE8: a first descriptor of 16 bytes
constexpr size_t kMaxVerifiedSections = 256;  // PSI repeats; EIT schedules beyond this are checked each time

struct CTableIdRange {
    int low;
    int high;
    int type;
    const char* name;
};

// FindRange takes the first row that matches, so row order decides where ranges overlap: 0x80 to
// 0x8F classify as 32, and the row of type 33 serves to give that type its name. The row with low
// -1 ends the search and must stay last.
constexpr CTableIdRange kGeneralTable[] = {
    {0x00, 0x00, 0, "PAT"}, {0x01, 0x01, 1, "CAT"}, {0x02, 0x02, 2, "PMT"}, {0x03, 0x03, 3, "TSDT"},
    {0x04, 0x04, 4, "SCT"}, {0x05, 0x05, 5, "OCT"}, {0x06, 0x06, 6, "MDT"}, {0x07, 0x07, 7, "IPMP_CIT"},
    {0x3A, 0x3D, 8, "DSMCC"}, {0x3E, 0x3E, 9, "MPE"}, {0x40, 0x40, 10, "NIT Actual"},
    {0x41, 0x41, 11, "NIT Other"}, {0x42, 0x42, 12, "SDT Actual"}, {0x46, 0x46, 12, "SDT Other"},
    {0x4A, 0x4A, 13, "BAT"}, {0x4B, 0x4B, 14, "UNT"}, {0x4C, 0x4C, 15, "INT"}, {0x4E, 0x4E, 16, "EIT Actual"},
    {0x4F, 0x4F, 17, "EIT Other"}, {0x50, 0x5F, 18, "EIT Schedule Actual"}, {0x60, 0x6F, 19, "EIT Schedule Other"},
    {0x70, 0x70, 20, "TDT"}, {0x71, 0x71, 21, "RST"}, {0x72, 0x72, 22, "ST"}, {0x73, 0x73, 23, "TOT"},
    {0x74, 0x74, 24, "MHP_AIT"}, {0x75, 0x75, 25, "TVA_CS"}, {0x76, 0x76, 26, "Related Content Section"},
    {0x77, 0x77, 27, "Content Identifier Section"}, {0x78, 0x78, 28, "MPE_FEC"}, {0x79, 0x79, 29, "TVA_RNT"},
    {0x7E, 0x7E, 30, "DIT"}, {0x7F, 0x7F, 31, "SIT"}, {0x80, 0x8F, 32, "ECM"}, {0x80, 0x8F, 33, "EMM"},
    {0x90, 0xFE, 41, "Private"}, {-1, -1, 42, "UNKNOWN"},
};

// The single-id rows must stand before 0x90 to 0xFE, which covers them too; placed after it, 0xC8
// would come out as 41 instead of 35.
constexpr CTableIdRange kAtscTable[] = {
    {0xC7, 0xC7, 34, "MGT"}, {0xC8, 0xC8, 35, "TVCT"}, {0xC9, 0xC9, 36, "CVCT"}, {0xCA, 0xCA, 37, "RRT"},
    {0xCB, 0xCB, 38, "EIT"}, {0xCC, 0xCC, 39, "ETT"}, {0xCD, 0xCD, 40, "STT"}, {0x90, 0xFE, 41, "PRIVATE"},
    {-1, -1, 42, "UNKNOWN"},
};

const CTableIdRange* FindRange(const CTableIdRange* table, int tableId)
{
    for (; table->low >= 0; ++table)
        if (tableId >= table->low && tableId <= table->high)
            return table;
    return table;  // the terminator
}

// CRC as MPEG-2 sections use it: polynomial 0x04C11DB7, highest bit first, starting from all ones,
// with no final inversion. Callers pass the section without its last four bytes and compare the
// result with those.
uint32_t Crc32Mpeg2(const uint8_t* bytes, size_t count)
{
    // Built once, on the first call; each entry is the effect of one byte value on the top of the
    // register, so the loop below handles a byte per step.
    static const auto kTable = [] {
        std::array<uint32_t, 256> table{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t crc = i << 24;
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
            table[i] = crc;
        }
        return table;
    }();
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < count; ++i)
        crc = (crc << 8) ^ kTable[((crc >> 24) ^ bytes[i]) & 0xFF];
    return crc;
}

int TableRead16(const uint8_t* p) { return p[0] << 8 | p[1]; }
// Drops the three reserved bits above a PID: bytes E1 00 give 0x0100.
int Read13(const uint8_t* p) { return (p[0] & 0x1F) << 8 | p[1]; }
// Drops the four bits above a length field: bytes B0 0D give 13.
int TableRead12(const uint8_t* p) { return (p[0] & 0x0F) << 8 | p[1]; }
uint32_t ReadBe32(const uint8_t* p) { return uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }

// Table ids that settle the input as ATSC when they arrive on the PSIP base PID; DecidePsipMode
// checks the PID as well, because elsewhere the same ids may be private sections.
bool IsPsipTableOnBasePid(int tableId)
{
    switch (tableId) {
    case 0xC7: case 0xC8: case 0xC9: case 0xCA: case 0xCD: case 0xD3: case 0xD4: return true;
    default: return false;
    }
}

// The PID a table type must arrive on, or -1 when any PID may carry it.
int AssignedPid(int type)
{
    switch (type) {
    case 0: return 0x0000;
    case 1: return 0x0001;
    case 3: return 0x0002;
    case 10: case 11: return 0x0010;
    case 12: case 13: return 0x0011;
    case 16: case 17: case 18: case 19: return 0x0012;
    case 21: return 0x0013;
    case 20: case 23: return 0x0014;
    case 30: return 0x001E;
    case 31: return 0x001F;
    default: return -1;
    }
}

}  // namespace

// Stand-alone form: the set owns its records, flags and lock. The references and raw pointers are
// bound to those owned objects, so the owning members have to be declared before them in the
// class, since members are initialised in declaration order.
CPsiTableSet::CPsiTableSet(CTSInputContainer* owner)
    : m_owner(owner),
      m_ownRecords(std::make_unique<CPidRecordTable>()),
      m_ownReferenced(new uint8_t[kPidCount]()),
      m_ownLock(new CRITICAL_SECTION),
      m_pids(*m_ownRecords),
      m_referenced(m_ownReferenced.get()),
      m_lock(m_ownLock.get()),
      m_listeners(nullptr)
{
    InitializeCriticalSection(m_lock);
    ResetReferencedFlags();
}

// Shared form: everything is borrowed from the binding, which must outlive the set. The lock must
// already be initialised, and the referenced flags are left as they are.
CPsiTableSet::CPsiTableSet(CTSInputContainer* owner, const CPsiBinding& binding)
    : m_owner(owner),
      m_pids(*binding.records),
      m_referenced(binding.referenced),
      m_lock(binding.lock),
      m_listeners(binding.listeners)
{
}

CPsiTableSet::~CPsiTableSet()
{
    // A borrowed lock belongs to the binding, so it is not deleted here.
    if (m_ownLock)
        DeleteCriticalSection(m_ownLock.get());
}

// Any mode other than DVB or ATSC leaves the choice to DecidePsipMode, and startTick is where its
// waiting time begins.
void CPsiTableSet::Start(int psipMode, DWORD startTick)
{
    m_psipMode = (psipMode == kPsipDvb || psipMode == kPsipAtsc) ? psipMode : kPsipUndecided;
    m_startTick = startTick;
}

// In ATSC mode the ATSC rows are asked first and the general ones only if none matches. So 0xC8
// gives 35 in ATSC mode and 41 otherwise, while 0x02 gives 2 in both.
int CPsiTableSet::ClassifyTableId(int tableId, int psipMode)
{
    if (psipMode == kPsipAtsc) {
        const CTableIdRange* atsc = FindRange(kAtscTable, tableId);
        if (atsc->type != kUnknownType)
            return atsc->type;
    }
    return FindRange(kGeneralTable, tableId)->type;
}

// The terminator row is compared before the loop stops, so its type finds a name too. Where a type
// has several rows the first one names it: type 12 reads "SDT Actual" for table 0x46 as well.
const char* CPsiTableSet::TableTypeName(int type)
{
    for (const CTableIdRange* table : {kGeneralTable, kAtscTable})
        for (const CTableIdRange* row = table;; ++row) {
            if (row->type == type)
                return row->name;
            if (row->low < 0)
                break;
        }
    return "UNKNOWN";
}

// DispatchSection ignores sections on a PID that a PMT lists with one of these stream types.
// Adding a type here therefore stops its PIDs from being read as sections.
bool CPsiTableSet::CarriesPes(int streamType)
{
    switch (streamType) {
    case 0x01: case 0x02: case 0x03: case 0x04: case 0x06: case 0x0F: case 0x10: case 0x11:
    case 0x1B: case 0x1C: case 0x1E: case 0x1F: case 0x20: case 0x24: case 0x42: case 0x81: case 0x87:
        return true;
    default:
        return false;
    }
}

void CPsiTableSet::Post(UINT message, LPARAM lParam)
{
    // The owner travels in wParam so that a subscriber to several inputs can tell which one is
    // meant.
    PostToSubscribers(message, reinterpret_cast<WPARAM>(m_owner), lParam);
}

// Logs the first malformed section of a PID and stays silent about further ones until ResetPsi,
// since a bad table repeats many times. It does not stop the parsing; the caller has to return by
// itself.
void CPsiTableSet::DropMalformed(int pid, int type, const char* reason)
{
    if (m_malformedLogged.test(pid))
        return;
    m_malformedLogged.set(pid);
    PostLogEntry(m_owner, UM_LOG_ENTRY, 0, pid, -1, 0, 0, "Malformed %s section dropped: %s", TableTypeName(type),
                 reason);
}

// The decision is made once and kept. With a start tick of 1000, a PSIP base table up to tick 1400
// makes the input ATSC; at tick 1401 a section that is no such table makes it DVB. The unsigned
// subtraction stays right when the tick counter wraps.
void CPsiTableSet::DecidePsipMode(const uint8_t* section, int pid, DWORD tick)
{
    if (m_psipMode != kPsipUndecided)
        return;
    if (pid == kAtscPsipPid && IsPsipTableOnBasePid(section[0])) {
        m_psipMode = kPsipAtsc;
        servicetables::NoteChange();  // services are named from other tables from now on
        SendToSubscribers(UM_PSIP_DETECTED, reinterpret_cast<WPARAM>(m_owner));
    } else if (tick - m_startTick > kPsipDecisionMs) {
        m_psipMode = kPsipDvb;
    }
}

// Fixed PIDs are judged first, then the table's own assigned PID. An SDT (12) passes on 0x0011 but
// not on 0x0100; a PMT (2) has no assigned PID, so it passes anywhere except on PIDs 0 and 1.
bool CPsiTableSet::PidAcceptsType(int pid, int type) const
{
    if (pid == 0x0000)
        return type == 0;
    if (pid == 0x0001)
        return type == 1;
    if (m_psipMode == kPsipAtsc && type == 34)
        return pid == kAtscPsipPid;
    // PMTs must be named here because this line returns before the general rule, which would have
    // let them through.
    if (pid == 0x0010)
        return type == 10 || type == 11 || type == 22 || type == 2;
    const int assigned = AssignedPid(type);
    return assigned < 0 || assigned == pid;
}

// Keeps the types in the order they were first seen, without duplicates. Once the array is full a
// new type is dropped, and refresh is raised only when something was added.
void CPsiTableSet::AddTableType(CPidRecord& state, int type)
{
    for (int i = 0; i < state.tableTypeCount; ++i)
        if (state.tableTypes[i] == type)
            return;
    if (state.tableTypeCount < kMaxPidTableTypes) {
        state.tableTypes[state.tableTypeCount++] = type;
        state.refresh = 1;
    }
}

void CPsiTableSet::MarkAnnounced(CPidRecord& state)
{
    // A PID already in another state keeps it; being named in a table matters only while nothing
    // else is recorded.
    if (state.presence == 0)
        state.presence = 3;
}

void CPsiTableSet::DispatchSection(const uint8_t* data, size_t length, int pid, uint64_t packetNumber, DWORD tick,
                                   bool megaframe)
{
    // Three bytes are needed because table_id and section_length are read before any other check.
    if (data == nullptr || length < 3 || pid < 0 || pid >= kPidCount)
        return;
    m_packetNumber = packetNumber;
    m_tick = tick;
    // Must come before the first ClassifyTableId, or the very section that reveals ATSC would
    // still be sorted by the general table.
    DecidePsipMode(data, pid, tick);
    if (m_listeners != nullptr)
        m_listeners->Notify(pid, data, length);  // under the listener lock, before the PSI lock
    if (megaframe)
        return;  // a MIP payload is no section of any table

    CSection s{data, length, pid, data[0], data[1] >> 7, TableRead12(data + 1)};
    CPidRecord& state = m_pids[pid];
    // section_length counts the bytes after the first three, so a 16-byte section must say 13.
    if (s.sectionLength == 0 || size_t(s.sectionLength) != length - 3) {
        DropMalformed(pid, ClassifyTableId(s.tableId, m_psipMode), "section_length does not match its size");
        return;
    }
    // A stream its PMT lists as PES packets carries no sections: whatever
    // looked like one was a damaged PES start.
    if (state.kind == kPesKind && state.owningProgram > 0 && CarriesPes(state.streamTypeCode - kStreamTypeCodeBase))
        return;
    // A section turned up on a PID held as PES that the test above did not exclude, so the PID
    // gets a section kind. Codes 0x180 to 0x1FF become 41, except 0x180 in ATSC mode, which stays
    // PES; other codes take the type of the table, or 41 if it has none.
    if (state.kind == kPesKind) {
        const int code = state.streamTypeCode;
        if (code >= 0x180 && code <= 0x1FF)
            state.kind = (code == 0x180 && m_psipMode == kPsipAtsc) ? kPesKind : 41;
        else {
            const int type = ClassifyTableId(s.tableId, m_psipMode);
            state.kind = type == kUnknownType ? 41 : type;
        }
        state.refresh = 1;
    }
    // Private data that belongs to a program is not parsed. Owner 0 passes because ParsePat writes
    // it for the PIDs it names.
    if (state.kind == 41 && state.owningProgram != 0 && state.owningProgram != -1)
        return;
    const int type = ClassifyTableId(s.tableId, m_psipMode);
    // Of the short-form sections, only types 20 to 23 and 30 go further down. The others end here,
    // as they have neither a version nor a CRC for the code below to use.
    if (s.syntax == 0 && !(type == 30 || (type >= 20 && type <= 23))) {
        // ECMs are short-form sections: the first one must classify its PID, or
        // no ECM PID would ever be known.
        if (type == 32 && state.kind == kUnknownType && PidAcceptsType(pid, type)) {
            state.kind = 32;
            state.refresh = 1;
            AddTableType(state, type);
        }
        if (state.kind == 32)
            HandleEcmSection(data, pid);
        return;
    }
    // The first classifiable section gives an unknown PID its kind, even if the checks further
    // down then refuse the section.
    if (state.kind == kUnknownType) {
        if (type == kUnknownType)
            return;
        state.kind = type;
        state.refresh = 1;
    }
    if (type == 32 || type == 33) {
        if (state.kind == 32)
            HandleEcmSection(data, pid);
        return;
    }
    // While the mode is open, 0xC8 classifies as private although it may turn out to be a TVCT, so
    // nothing is recorded for type 41 until the mode is decided.
    if ((type == 41 && m_psipMode == kPsipUndecided) || type == kUnknownType)
        return;
    // Recorded before the PID check, so a table on a PID where it does not belong is still listed
    // there, though it is not parsed.
    AddTableType(state, type);
    if (!PidAcceptsType(pid, type))
        return;

    if (s.syntax == 1) {
        // With at least 12 bytes, the header fields up to byte 7 and the four CRC bytes can be
        // read without further tests, also in CheckedSection.
        if (length < kTableLongHeaderSize + kCrcSize) {
            DropMalformed(pid, type, "shorter than its header and CRC");
            return;
        }
        // The result may be a repaired copy in m_recovered instead of the caller's bytes, so the
        // fields below and the parsers have to read s.data, not data. That buffer is reused by the
        // next recovery.
        s.data = CheckedSection(data, length, pid, type);
        if (s.data == nullptr)
            return;
        s.extension = TableRead16(s.data + 3);
        // The version is the five bits above current_next_indicator: 0xC3 gives version 1 and
        // currentNext 1.
        s.version = (s.data[5] >> 1) & 0x1F;
        s.currentNext = s.data[5] & 1;
        s.sectionNumber = s.data[6];
        s.lastSectionNumber = s.data[7];
        s.crc = ReadBe32(s.data + length - kCrcSize);
        // A section announcing the next version of its table is not in force yet
        // (ISO/IEC 13818-1): applied, a multiplex that sends both versions by
        // turns would flip the table, and log it, on every copy.
        if (s.currentNext == 0)
            return;
    }

    // Taken only now, after the listeners were notified, so the listener lock and the PSI lock are
    // not nested here.
    CPsiLockGuard guard(*m_lock);
    const int parsed = RunParser(type, s);
    // Counted whether or not the section changed its table: repetitions are few
    // enough, and no parser has to say what it changed.
    servicetables::NoteChange();
    // A parser that stored something confirms the PID's kind, but only if the kind is still open;
    // one set by a PAT or PMT stays.
    if (parsed != 0) {
        if (state.kind == kUnknownType || state.kind == kPesKind || state.kind == kStreamSectionsKind) {
            state.kind = type;
            state.refresh = 1;
        }
    }
}

// Returns the bytes to parse, or null if the section is lost. A copy equal to the last accepted
// one skips the CRC; otherwise a right CRC, the same damaged bytes twice running, or a successful
// vote over damaged copies is accepted, in that order.
const uint8_t* CPsiTableSet::CheckedSection(const uint8_t* section, size_t length, int pid, int type)
{
    // PID, table_id and section_number: PID 0x11, table 0x42, section 1 gives 0x00114201. The
    // table extension is not part of the key, so subtables on one PID replace each other's entry;
    // the byte comparison keeps that correct and costs only a new CRC run.
    const uint32_t key = uint32_t(pid) << 16 | uint32_t(section[0]) << 8 | section[6];
    const auto known = m_verifiedSections.find(key);
    const auto sameBytes = [&](const std::vector<uint8_t>& held) {
        return held.size() == length && std::memcmp(held.data(), section, length) == 0;
    };
    const uint64_t damagedKey = CDamagedSectionCopies::KeyOf(pid, section);
    if (known != m_verifiedSections.end() && sameBytes(known->second)) {
        EndCrcErrors(pid);
        // An intact copy has arrived, so the damaged ones held for this section are of no more
        // use.
        if (!m_damagedCopies.Empty())
            m_damagedCopies.Forget(damagedKey);
        return section;
    }
    const uint8_t* used = section;
    if (Crc32Mpeg2(section, length - kCrcSize) == ReadBe32(section + length - kCrcSize)) {
        if (!m_damagedCopies.Empty())
            m_damagedCopies.Forget(damagedKey);
        EndCrcErrors(pid);
    } else if (m_damagedCopies.NewestIs(damagedKey, section, length)) {
        // The same bytes twice in a row: the multiplex's own CRC is wrong.
        m_damagedCopies.Forget(damagedKey);
        // Closes the error run that the first of the two copies may have opened in CountCrcError.
        EndCrcErrors(pid);
        PostLogEntry(m_owner, UM_LOG_ENTRY, 0, pid, -1, 0, 0,
                     "%s CRC wrong at the source (the same section twice): table used as sent",
                     TableTypeName(type));
    } else {
        // Damaged on its way, or the first copy of a table whose CRC is wrong.
        m_damagedCopies.Keep(damagedKey, section, length);
        used = RecoveredSection(damagedKey, pid, type);
        if (used == nullptr) {
            CountCrcError(pid, type);
            return nullptr;
        }
    }
    // All accepted bytes are remembered, including those with a wrong CRC at the source. Their
    // next copy then matches at the top, and the message about them is not repeated each time. The
    // iterator is still valid because nothing above inserts into or erases from the map.
    if (known != m_verifiedSections.end())
        known->second.assign(used, used + length);  // reuses the bytes already held
    else if (m_verifiedSections.size() < kMaxVerifiedSections)
        m_verifiedSections.emplace(key, std::vector<uint8_t>(used, used + length));
    // When the store is full the section is still used; it just has its CRC worked out again on
    // each copy.
    return used;
}

// Combines the damaged copies held under the key into m_recovered and accepts the result only if
// its own CRC fits, so a vote that settled on wrong bytes is refused. Null means the section stays
// dropped for now.
const uint8_t* CPsiTableSet::RecoveredSection(uint64_t damagedKey, int pid, int type)
{
    const size_t copies = m_damagedCopies.Vote(damagedKey, m_recovered);
    if (copies == 0)
        return nullptr;
    const size_t length = m_recovered.size();
    const uint32_t crc = ReadBe32(m_recovered.data() + length - kCrcSize);
    if (Crc32Mpeg2(m_recovered.data(), length - kCrcSize) != crc)
        return nullptr;
    EndCrcErrors(pid);
    // NoteRecovered is told the CRC and decides whether this recovery is logged; the recovered
    // bytes are returned either way.
    if (m_damagedCopies.NoteRecovered(damagedKey, crc))
        PostLogEntry(m_owner, UM_LOG_ENTRY, 0, pid, -1, 0, 0, "%s section recovered from %u damaged copies",
                     TableTypeName(type), unsigned(copies));
    return m_recovered.data();
}

// Only the first dropped section of a run is logged, and its type is kept for the closing message.
// Three bad sections give one "Detected" line and later one "Resolved" line that says 3.
void CPsiTableSet::CountCrcError(int pid, int type)
{
    const int index = pid & (kPidCount - 1);
    if (m_crcErrors[index]++ == 0) {
        m_crcErrorType[index] = static_cast<uint8_t>(type);
        PostLogEntry(m_owner, UM_LOG_ENTRY, 1, pid, -1, 0, 0, "CRC Error Detected (%s section dropped)",
                     TableTypeName(type));
    }
}

void CPsiTableSet::EndCrcErrors(int pid)
{
    const int index = pid & (kPidCount - 1);
    // Without an open run there is nothing to report, so callers may call this for every good
    // section.
    if (m_crcErrors[index] == 0)
        return;
    PostLogEntry(m_owner, UM_LOG_ENTRY, 0, pid, -1, 0, 0, "CRC Error Resolved (%s, %u sections dropped)",
                 TableTypeName(m_crcErrorType[index]), m_crcErrors[index]);
    m_crcErrors[index] = 0;
}

// Nonzero lets DispatchSection give the PID this table's kind; 0 means the section was refused or
// brought nothing new.
int CPsiTableSet::RunParser(int type, const CSection& s)
{
    switch (type) {
    case 0: return ParsePat(s);
    case 2: return ParsePmt(s);
    case 3: return ParseTsdt(s);
    case 10: case 11: return ParseNit(s);
    case 12: return ParseSdt(s);
    case 34: return ParseMgt(s);
    case 35: return ParseTvct(s);
    case 36: return ParseCvct(s);
    default: return 1;  // kept as seen, no table of its own
    }
}

// Follows the change between tables 0x80 and 0x81 on an ECM PID. Copies with the same parity
// return at once, so only a switch updates the record and the phase lengths.
void CPsiTableSet::HandleEcmSection(const uint8_t* section, int pid)
{
    CPidRecord& state = m_pids[pid];
    if (state.kind != 32)
        return;
    // Ids from 0x82 on give 0: they start no phase but do replace the stored parity, so the next
    // 0x80 or 0x81 counts as a switch.
    const uint8_t parity = section[0] == 0x80 ? 2 : section[0] == 0x81 ? 3 : 0;
    if (parity == state.ecmParity)
        return;
    // A switch ends the phase of the other table: its length is a crypto period.
    const auto phaseMs = [&](const std::optional<uint64_t>& since) {
        // From packet 1000 to 51000 at 37600 kbit/s: 50000 packets of 1504 bits are 75.2 million
        // bits, which take 2000 ms.
        return double(m_packetNumber - *since) * kBitsPerPacket / (m_bitrateKbps * 1000.0) * 1000.0;
    };
    // Without a bitrate the division has no meaning; the switch packets are still noted, so timing
    // can begin once a bitrate is known.
    const bool timed = m_bitrateKbps != 0.0;
    if (parity == 3) {
        // The comparison guards the unsigned subtraction in phaseMs: if packet numbers have
        // started again from a lower value, the difference would wrap to a huge phase.
        if (state.ecmSwitchTo80 && timed && m_packetNumber >= *state.ecmSwitchTo80)
            state.evenPhaseMs = phaseMs(state.ecmSwitchTo80);
        state.ecmSwitchTo81 = m_packetNumber;
    } else if (parity == 2) {
        if (state.ecmSwitchTo81 && timed && m_packetNumber >= *state.ecmSwitchTo81)
            state.oddPhaseMs = phaseMs(state.ecmSwitchTo81);
        state.ecmSwitchTo80 = m_packetNumber;
    }
    state.ecmParity = parity;
    state.refresh = 1;
}

// ---- PAT ----

int CPsiTableSet::ParsePat(const CSection& s)
{
    constexpr size_t kProgramSize = 4;
    const size_t loopBytes = s.BodyEnd() - kTableLongHeaderSize;
    // Each entry takes four bytes, so a loop of 8 bytes holds two programs and one of 10 is
    // refused before anything is changed.
    if (loopBytes % kProgramSize != 0) {
        DropMalformed(s.pid, 0, "program loop is not a whole number of entries");
        return 0;
    }
    const bool sameStream = m_patValid && s.extension == m_pat.transportStreamId;
    const bool sameVersion = m_pat.version == s.version;
    const CSectionCrc& storedCrc = m_pat.crcs[s.sectionNumber];
    if (sameStream && sameVersion && storedCrc == s.crc) {
        // The repetition is also the sign of life of the followed stream, which the takeover test
        // below relies on.
        m_lastIdenticalPatTick = m_tick;
        return 0;
    }
    if (!m_lastIdenticalPatTick) {
        m_lastIdenticalPatTick = m_tick;
    } else if (m_patValid && !sameStream) {
        // With the last identical PAT at tick 10000, one of another stream is ignored at 11500 and
        // accepted at 12000. After InvalidatePat this wait does not apply.
        if (m_tick - *m_lastIdenticalPatTick < kPatTakeoverMs)
            return 0;  // the stream we follow is still being received
        m_lastIdenticalPatTick = m_tick;
    }
    // A further section of the stored version adds its programs; a new version, new
    // content under the same section number, or another stream starts afresh.
    const bool addsSection = sameStream && sameVersion && !storedCrc.has_value();
    if (!addsSection) {
        if (sameStream) {
            // The stored PMT checksums go with the program entries, so the next copy of each PMT
            // is parsed as new and fills the table again.
            ClearProgramTable();
            Post(UM_SERVICES_CHANGED, 0);
            Post(UM_ES_INFO_CHANGED, 0);
            Post(UM_PSI_CHANGED, 0);
            Post(UM_NEW_PAT, 0);
            PostLogEntry(m_owner, UM_LOG_ENTRY, 0, s.pid, -1, 0, 0, "New PAT received, version=%d, pkt %llu",
                         s.version, static_cast<unsigned long long>(m_packetNumber));
        }
        m_pat.crcs.fill(std::nullopt);
        for (auto& section : m_pat.sections)
            section.clear();
    }

    std::vector<CPatProgram>& programs = m_pat.sections[s.sectionNumber];
    programs.clear();
    for (size_t at = kTableLongHeaderSize; at < s.BodyEnd(); at += kProgramSize) {
        // The bytes 00 01 E1 00 mean program 1 with its PMT on PID 0x0100.
        const CPatProgram program{TableRead16(s.data + at), Read13(s.data + at + 2)};
        CPidRecord& state = m_pids[program.pid];
        MarkReferenced(program.pid);
        // Program number 0 names the network PID, so that PID is expected to carry a NIT (10)
        // instead of a PMT (2).
        state.kind = program.programNumber != 0 ? 2 : 10;
        state.refresh = 1;
        state.owningProgram = 0;
        MarkAnnounced(state);
        programs.push_back(program);
    }
    m_pat.tableId = s.tableId;
    m_pat.sectionSyntaxIndicator = s.syntax;
    m_pat.zeroBits = (s.data[1] >> 4) & 0x3;
    m_pat.sectionLength = s.sectionLength;
    m_pat.transportStreamId = s.extension;
    m_pat.version = s.version;
    m_pat.currentNextIndicator = s.currentNext;
    m_pat.lastSectionNumber = s.lastSectionNumber;
    m_pat.crcs[s.sectionNumber] = s.crc;
    // The flat list is rebuilt from the per-section lists in section order, so it does not depend
    // on the order of arrival. Programs beyond kMaxPrograms are left out of it but stay in their
    // section's list.
    m_pat.programs.clear();
    for (const auto& section : m_pat.sections)
        for (const CPatProgram& program : section)
            if (m_pat.programs.size() < size_t(CPatTable::kMaxPrograms))
                m_pat.programs.push_back(program);
    m_patValid = true;
    m_tableStates[s.tableId] = {1, 1};
    return 1;
}

// ---- PMT ----

int CPsiTableSet::ParsePmt(const CSection& s)
{
    constexpr size_t kFixedSize = 12;  // through program_info_length
    constexpr size_t kStreamHeaderSize = 5;
    if (s.BodyEnd() < kFixedSize) {
        DropMalformed(s.pid, 2, "shorter than its fixed fields");
        return 0;
    }
    const size_t programInfoLength = size_t(TableRead12(s.data + 10));
    if (kFixedSize + programInfoLength > s.BodyEnd()) {
        DropMalformed(s.pid, 2, "program_info_length passes the section end");
        return 0;
    }
    // Walks the whole stream loop before anything is stored. A bad length thus leaves the old
    // entry untouched, and the storing loop further down can use the same lengths without testing
    // them again.
    for (size_t at = kFixedSize + programInfoLength; at < s.BodyEnd();) {
        if (at + kStreamHeaderSize > s.BodyEnd() ||
            at + kStreamHeaderSize + size_t(TableRead12(s.data + at + 3)) > s.BodyEnd()) {
            DropMalformed(s.pid, 2, "ES_info_length passes the section end");
            return 0;
        }
        at += kStreamHeaderSize + size_t(TableRead12(s.data + at + 3));
    }
    // The section number indexes the entry's checksum array, so larger ones must not get past
    // here.
    if (s.sectionNumber >= CProgramEntry::kMaxSections)
        return 0;

    // Without a valid PAT no program counts as listed, even if an earlier PAT named its PID.
    bool listed = false;
    if (m_patValid)
        for (const CPatProgram& program : m_pat.programs)
            listed = listed || program.pid == s.pid;
    const int programNumber = s.extension;
    CProgramEntry* entry = nullptr;
    // PID and program number together are the key, because one PID may carry the PMTs of several
    // programs.
    for (CProgramEntry& candidate : m_programs)
        if (candidate.pmtPid == s.pid && candidate.programNumber == programNumber)
            entry = &candidate;
    if (entry == nullptr) {
        // At the limit new pairs are ignored, while those already held go on being updated.
        if (m_programs.size() >= kMaxProgramEntries)
            return 0;
        entry = &m_programs.emplace_back();
        NoteProgramsChanged();
        entry->pmtPid = s.pid;
        entry->programNumber = programNumber;
        entry->version = s.version;
        entry->listedInPat = listed;
        entry->lastPacketNumber = m_packetNumber;
    }
    // Stands before the checksum test so that an unchanged PMT also notices that a PAT has begun
    // or ceased to list its PID.
    if (entry->listedInPat != int(listed)) {
        entry->listedInPat = listed;
        m_pids[s.pid].refresh = 1;
        Post(UM_ES_INFO_CHANGED, s.pid);
    }
    entry->lastPacketNumber = m_packetNumber;
    bool versionChanged = false;
    if (entry->version != s.version) {
        PostLogEntry(m_owner, UM_LOG_ENTRY, 0, s.pid, -1, 0, 0, "New PMT received, version=%d, pkt %llu", s.version,
                     static_cast<unsigned long long>(m_packetNumber));
        // Streams gather over the sections of one version, so the old ones must go here or removed
        // streams would remain. Clearing the checksums makes each section of the new version count
        // as unseen.
        entry->streams.clear();
        entry->programInfo.clear();
        entry->programInfoLength = 0;
        entry->crcs.fill(std::nullopt);
        versionChanged = true;
        NoteProgramsChanged();
    }
    if (entry->crcs[s.sectionNumber] == s.crc)
        return 0;

    StoreHeader(*entry, s);
    entry->pcrPid = Read13(s.data + 8);
    entry->programInfoLength = int(programInfoLength);
    entry->crcs[s.sectionNumber] = s.crc;
    CPidRecord& pmtState = m_pids[s.pid];
    if (pmtState.kind != 2) {
        pmtState.kind = 2;
        pmtState.streamTypeCode = 0;
        pmtState.refresh = 1;
    }
    // The first section with program descriptors supplies them; later sections of the same version
    // do not replace them.
    if (programInfoLength > 0 && entry->programInfo.empty())
        entry->programInfo.assign(s.data + kFixedSize, s.data + kFixedSize + programInfoLength);

    for (size_t at = kFixedSize + programInfoLength; at < s.BodyEnd();) {
        StorePmtStream(*entry, s.data + at, programNumber);
        at += kStreamHeaderSize + size_t(TableRead12(s.data + at + 3));
    }
    NoteProgramsChanged();
    const int pcrPid = entry->pcrPid;
    // PID 0x1FFF means that the program has no PCR. This runs after the stream loop, so a PCR
    // carried in a listed stream finds its PID already classified and leaves that type alone; only
    // an unknown PID gets the code 0x200.
    if (pcrPid != 0 && pcrPid != kNullPid) {
        CPidRecord& pcr = m_pids[pcrPid];
        MarkReferenced(pcrPid);
        if (pcr.kind == kUnknownType) {
            pcr.kind = kPesKind;
            pcr.streamTypeCode = 0x200;
            pcr.refresh = 1;
            MarkAnnounced(pcr);
        }
    }
    m_tableStates[s.tableId] = {1, 1};
    Post(UM_PSI_CHANGED, s.pid);
    if (versionChanged)
        Post(UM_PMT_UPDATED, 0);
    return 1;
}

// Reads one stream entry at a position ParsePmt has already checked against the section end. The
// bytes 1B E1 01 F0 06 mean type 0x1B on PID 0x0101 with 6 descriptor bytes, so the next entry
// starts 11 bytes on.
void CPsiTableSet::StorePmtStream(CProgramEntry& entry, const uint8_t* at, int programNumber)
{
    CStreamEntry stream;
    stream.streamType = at[0];
    stream.elementaryPid = Read13(at + 1);
    stream.esInfoLength = TableRead12(at + 3);
    stream.descriptors.assign(at + 5, at + 5 + stream.esInfoLength);
    // Done before the list is searched, so the PID's record is updated even when the entry's
    // stream list is full.
    ClassifyStreamPid(stream.elementaryPid, stream.streamType, at + 5, size_t(stream.esInfoLength), programNumber);
    // A stream listed again in a later section of the version replaces its entry.
    for (CStreamEntry& existing : entry.streams)
        if (existing.elementaryPid == stream.elementaryPid) {
            existing = std::move(stream);
            return;
        }
    if (entry.streams.size() < size_t(CProgramEntry::kMaxStreams))
        entry.streams.push_back(std::move(stream));
}

// Starts from plain PES and lets the stream type correct it: some types turn the PID into a
// section carrier, others mark the audio format. The order matters, since the SDI check near the
// end sets the kind once more.
void CPsiTableSet::ClassifyStreamPid(int pid, int streamType, const uint8_t* descriptors, size_t length,
                                     int programNumber)
{
    CPidRecord& state = m_pids[pid];
    state.kind = kPesKind;
    state.streamTypeCode = kStreamTypeCodeBase + streamType;
    switch (streamType) {
    case 0x00: case 0x05: case 0x0D: state.kind = 41; break;
    case 0x03: case 0x04: state.mpegAudio = state.esKnown = 1; break;
    case 0x0B: state.kind = 8; break;
    case 0x0F: state.aacAdts = state.esKnown = 1; break;
    case 0x11: state.aacLatm = state.esKnown = 1; break;
    case 0x13: state.kind = kStreamSectionsKind; break;
    case 0x16: state.kind = 6; break;
    case 0x81: case 0x87: state.ac3Audio = state.esKnown = 1; break;  // AC-3, E-AC-3 (ATSC form)
    case 0x90: state.kind = 28; break;
    case 0xE8:
        state.tableTypeCount = 0;
        AddTableType(state, 7);
        break;
    default:
        // Outside ATSC mode, also while the mode is undecided, high stream types without a case of
        // their own count as private sections; in ATSC mode they stay PES.
        if (streamType > 0x88 && m_psipMode != kPsipAtsc) {
            state.tableTypeCount = 0;
            AddTableType(state, 41);
            state.kind = 41;
        }
        break;
    }
    // Type 0x06 says only "private PES", so AC-3 is recognised by descriptor tag. In 52 01 05 6A
    // 01 00 the first descriptor is 3 bytes long and the second, tag 0x6A, marks the PID. A
    // descriptor that would pass the end stops the walk.
    if (streamType == 0x06) {
        for (size_t at = 0; at + 2 <= length && at + 2 + descriptors[at + 1] <= length; at += 2 + descriptors[at + 1]) {
            const uint8_t tag = descriptors[at];
            if (tag == 0x6A || tag == 0x7A || tag == 0x81)
                state.ac3Audio = state.esKnown = 1;
        }
    }
    // Both tests are needed: the first keeps the reads inside the data, the second makes sure that
    // the first descriptor itself has the 16 bytes StoreSdiVideoInfo picks from.
    if (streamType == 0xE8 && length >= kSdiDescriptorSize && descriptors[1] == kSdiDescriptorSize - 2) {
        StoreSdiVideoInfo(state, descriptors);
        state.esKnown = 1;
        state.kind = kPesKind;
    }
    state.refresh = 1;
    state.owningProgram = programNumber;
    MarkAnnounced(state);
    // The packet analysis reassembles a PID only once a table names it.
    MarkReferenced(pid);
}

// SDI video carries its picture in the PMT, never in its PES packets: the width and
// height words are taken as the descriptor stores them, and its picture-structure byte.
void CPsiTableSet::StoreSdiVideoInfo(CPidRecord& record, const uint8_t* descriptor)
{
    // Cleared first so that no fields of an earlier description remain beside the three written
    // here.
    std::memset(record.videoInfo, 0, sizeof record.videoInfo);
    std::memcpy(record.videoInfo + kVideoInfoWidthOffset, descriptor + 2, sizeof(int32_t));
    std::memcpy(record.videoInfo + kVideoInfoHeightOffset, descriptor + 6, sizeof(int32_t));
    record.videoInfo[kVideoInfoPictureStructureOffset] = descriptor[14];
}

void CPsiTableSet::StoreHeader(CTableHeader& header, const CSection& s)
{
    header.tableId = s.tableId;
    header.sectionLength = s.sectionLength;
    header.version = s.version;
    header.currentNextIndicator = s.currentNext;
    header.sectionNumber = s.sectionNumber;
    header.lastSectionNumber = s.lastSectionNumber;
}

void CPsiTableSet::ClearProgramTable()
{
    // ParsePat and ResetPsi call this with the lock already held; that works because a critical
    // section may be entered again by the thread that owns it.
    CPsiLockGuard guard(*m_lock);
    m_programs.clear();
    NoteProgramsChanged();
}

// Brings the tables and PID records back to their state before the first section. It all happens
// under one lock, so a reader that takes the lock does not meet a half-cleared set.
void CPsiTableSet::ResetPsi()
{
    CPsiLockGuard guard(*m_lock);
    // Records are reset in place, not removed, so references to them stay usable.
    m_pids.ForEachMade([](int, CPidRecord& record) { record.Reset(); });
    ResetReferencedFlags();
    m_malformedLogged.reset();
    m_verifiedSections.clear();
    m_damagedCopies.Clear();
    // Open error runs end silently here, without the "Resolved" message EndCrcErrors would write.
    m_crcErrors.fill(0);
    m_tableStates.fill(CTableState{});
    m_patValid = false;
    m_pat = CPatTable{};
    // With no earlier PAT tick, the next PAT is accepted at once, whatever its
    // transport_stream_id.
    m_lastIdenticalPatTick.reset();
    m_tsdt = CTsdtTable{};
    ClearAtscTables();
    ClearProgramTable();
    m_nitTables.clear();
    m_sdtTables.clear();
    servicetables::NoteChange();
}

void CPsiTableSet::ResetReferencedFlags()
{
    std::fill(m_referenced, m_referenced + kPidCount, uint8_t(0));
    // The PSI PIDs and the ATSC base PID are followed from the first packet on.
    for (int pid : {0x0000, 0x0010, 0x0011, kAtscPsipPid})
        m_referenced[pid] = 1;
}

// Keeps the stored programs but no longer trusts them: the next PAT counts as another stream's and
// is taken without the takeover wait, and until then ParsePmt regards programs as unlisted.
void CPsiTableSet::InvalidatePat()
{
    CPsiLockGuard guard(*m_lock);
    m_patValid = false;
    servicetables::NoteChange();
}

// ---- look-ups ----

int CPsiTableSet::FindSdtTable(int originalNetworkId, int transportStreamId)
{
    // The lock covers the search alone. A caller that goes on to use the index must hold the lock
    // itself around both, or the tables may have changed in between.
    CPsiLockGuard guard(*m_lock);
    for (size_t i = 0; i < m_sdtTables.size(); ++i)
        if (m_sdtTables[i].originalNetworkId == originalNetworkId &&
            m_sdtTables[i].transportStreamId == transportStreamId)
            return int(i);
    return -1;
}

// Returns 1 with both indices set, or 0 with both at -1, also when the transport stream is known
// but the service is not. Both pointers must be valid, as they are written without a test.
int CPsiTableSet::FindStreamIndex(int transportStreamId, int serviceId, int* tableIndex, int* serviceIndex)
{
    CPsiLockGuard guard(*m_lock);
    *tableIndex = -1;
    *serviceIndex = -1;
    for (size_t t = 0; t < m_sdtTables.size(); ++t) {
        if (m_sdtTables[t].transportStreamId != transportStreamId)
            continue;
        const auto& services = m_sdtTables[t].services;
        for (size_t i = 0; i < services.size(); ++i)
            if (services[i].serviceId == serviceId) {
                *tableIndex = int(t);
                *serviceIndex = int(i);
                return 1;
            }
        return 0;  // only the first table of that transport stream is searched
    }
    return 0;
}

// Takes no lock, unlike the SDT look-ups, so the caller has to keep the tables from changing
// during the search and while it uses the index.
int CPsiTableSet::FindNitTable(int networkId) const
{
    for (size_t i = 0; i < m_nitTables.size(); ++i)
        if (m_nitTables[i].networkId == networkId)
            return int(i);
    return -1;
}

// Returns the first match in program order, or null. The pointer leads into the program table and
// is void once that table is cleared or changed, so the caller must hold the lock while using it.
const CStreamEntry* CPsiTableSet::FindServiceEntry(int elementaryPid) const
{
    for (const CProgramEntry& program : m_programs)
        for (const CStreamEntry& stream : program.streams)
            if (stream.elementaryPid == elementaryPid)
                return &stream;
    return nullptr;
}

// Writes at most kServiceNameSize bytes including the final zero and returns the length without
// it, or -1 for a null buffer. Service 7 named News gives "Program 00007 - News", or "News" with
// nameOnly; without a name it gives "Program 00007" in both cases.
int CPsiTableSet::FormatServiceName(int transportStreamId, int serviceId, char* text, bool nameOnly)
{
    if (text == nullptr)
        return -1;
    // Held until the name is copied out, because the indices FindStreamIndex returns are used
    // after its own lock has been released.
    CPsiLockGuard guard(*m_lock);
    std::string name;
    int table = -1;
    int service = -1;
    // ATSC inputs name their channels in the virtual channel tables.
    if (m_psipMode == kPsipAtsc)
        name = AtscChannelName(transportStreamId, serviceId);
    else if (FindStreamIndex(transportStreamId, serviceId, &table, &service) == 1)
        name = m_sdtTables[table].services[service].serviceName;
    std::string out;
    char number[16];
    std::snprintf(number, sizeof number, "%05d", serviceId);
    if (name.empty())
        out = std::string("Program ") + number;
    else
        out = nameOnly ? name : std::string("Program ") + number + " - " + name;
    size_t end = std::min(out.size(), size_t(kServiceNameSize - 1));
    // If the first byte cut off is a UTF-8 continuation byte (10xxxxxx), the cut moves back to the
    // start of that character, which is then left out whole. Text that fits is not touched, as end
    // equals its size.
    while (end > 0 && end < out.size() && (uint8_t(out[end]) & 0xC0) == 0x80)
        --end;  // never cut inside a character
    std::memcpy(text, out.data(), end);
    text[end] = 0;
    return int(end);
}
