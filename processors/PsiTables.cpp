/*
 * Turns PMT and SDT table descriptions into linked lists of finished PSI sections. Each builder
 * opens a section, appends entries one at a time and moves to a further section when an entry
 * would not fit. Length fields go out as zero first and are patched once the descriptors behind
 * them are written. Both builders use the same chain class, which owns the sections, numbers them
 * from 0 and finalizes them together at the end, because each header names the last section
 * number. A builder is good for one Build call, as finishing gives the list away.
 */
#include "processors/PsiTables.h"

namespace {

constexpr size_t kPmtFixedEnd = 12;  // header, PCR PID, program_info_length
constexpr size_t kSdtFixedEnd = 11;  // header, original_network_id, reserved byte
constexpr size_t kEntryHeadSize = 5;  // stream or service entry before its descriptors
constexpr size_t kPmtProgramInfoPos = 10;

// Writes a 12-bit length behind four set reserved bits.
void PutReservedLength(BYTE* at, size_t length)
{
    // For example, a length of 300 (0x12C) is stored as 0xF1 0x2C.
    at[0] = BYTE(0xF0 | ((length >> 8) & 0x0F));
    at[1] = BYTE(length & 0xFF);
}

// Writes as many descriptors of the list as fit, in order; the first misfit ends the list.
void AppendFittingDescriptors(CPsiSection& section, const CPsiDescriptor* head)
{
    for (const CPsiDescriptor* d = head; d; d = d->next.get()) {
        // A misfit writes nothing, so the section still ends on a whole descriptor and callers can
        // take the loop length from writePos.
        if (!section.AppendDescriptor(*d))
            break;
    }
}

// An entry moves to a fresh section when it does not fit and the current one
// already holds entries, as long as the move helps: it fits an empty section,
// or its head would not even fit the current one (a section never passes 1024 bytes).
bool EntryNeedsNewSection(const CPsiSection& section, size_t fixedEnd, size_t entrySize)
{
    // An empty PMT section has 1020 - 12 = 1008 bytes for entries. With 500 left, a 600-byte entry
    // moves on. An 1100-byte entry fits nowhere whole, so it stays and loses the descriptors that
    // do not fit, unless fewer than 5 bytes are left for its head.
    const size_t emptyRoom = CPsiSection::kMaxBodyEnd - fixedEnd;
    if (entrySize <= section.Room() || section.writePos <= fixedEnd)
        return false;
    return entrySize <= emptyRoom || kEntryHeadSize > section.Room();
}

// The growing list of one table's sections; each new section repeats the
// table's fixed values and takes the next section number.
class CSectionChain {
public:
    CSectionChain(BYTE tableId, WORD extension, BYTE version, bool currentNext, bool privateIndicator)
        : m_tableId(tableId), m_extension(extension), m_version(version), m_currentNext(currentNext),
          m_privateIndicator(privateIndicator)
    {
    }

    // False when the table already holds the most sections a table can number.
    bool Start(const BYTE* fixed, size_t fixedSize)
    {
        // The first call gets number 0 and passes the check, so a current section exists from then
        // on. With section 255 open the call fails and leaves the chain unchanged.
        const int number = m_current ? m_current->sectionNumber + 1 : 0;
        if (number >= psi::kMaxSectionsPerTable)
            return false;
        auto section = std::make_unique<CPsiSection>();
        section->StartLong(m_tableId, m_extension, m_version, m_currentNext, BYTE(number));
        section->privateIndicator = m_privateIndicator;
        section->Append(fixed, fixedSize);
        // Stays valid after the move below: ownership passes to the list, but the section keeps
        // its address.
        CPsiSection* raw = section.get();
        if (m_current)
            m_current->next = std::move(section);
        else
            m_first = std::move(section);
        m_current = raw;
        return true;
    }

    CPsiSection& Current() { return *m_current; }

    // Needs an earlier successful Start, since m_current is read unchecked. Afterwards m_first is
    // empty, so the chain must not be used again.
    std::unique_ptr<CPsiSection> Finish()
    {
        const BYTE lastNumber = m_current->sectionNumber;
        for (CPsiSection* s = m_first.get(); s; s = s->next.get()) {
            // Must precede Finalize, which writes the header that the CRC covers.
            s->lastSectionNumber = lastNumber;
            s->Finalize();
        }
        return std::move(m_first);
    }

private:
    BYTE m_tableId;
    WORD m_extension;
    BYTE m_version;
    bool m_currentNext;
    bool m_privateIndicator;
    std::unique_ptr<CPsiSection> m_first;
    // Last section of the list, not owned; null until the first Start.
    CPsiSection* m_current = nullptr;
};

class CPmtBuilder {
public:
    explicit CPmtBuilder(const psi::CPmtTable& table)
        : m_table(table),
          m_chain(psi::kPmtTableId, table.programNumber, table.version, table.currentNext, false)
    {
    }

    std::unique_ptr<CPsiSection> Build()
    {
        StartSection();
        AddProgramInfo();
        // Must run before the first stream: the length is measured up to writePos, which would
        // then include stream entries.
        PutProgramInfoLength();
        for (const psi::CPmtStream& stream : m_table.streams) {
            if (!AddStream(stream))
                break;
        }
        return m_chain.Finish();
    }

private:
    // The program-info length stays 0 until PutProgramInfoLength.
    bool StartSection()
    {
        const BYTE fixed[4] = {BYTE(0xE0 | ((m_table.pcrPid >> 8) & 0x1F)), BYTE(m_table.pcrPid & 0xFF), 0xF0, 0x00};
        return m_chain.Start(fixed, sizeof fixed);
    }

    void PutProgramInfoLength()
    {
        CPsiSection& section = m_chain.Current();
        PutReservedLength(section.buffer.data() + kPmtProgramInfoPos, section.writePos - kPmtFixedEnd);
    }

    // Long program info spills into further sections, each closed with its own length. A
    // descriptor takes at most 2 + 255 = 257 bytes, so it always fits a fresh section.
    void AddProgramInfo()
    {
        for (const CPsiDescriptor* d = m_table.programInfo.get(); d; d = d->next.get()) {
            if (2u + d->length > m_chain.Current().Room()) {
                PutProgramInfoLength();
                if (!StartSection())
                    return;
            }
            m_chain.Current().AppendDescriptor(*d);
        }
    }

    bool AddStream(const psi::CPmtStream& stream)
    {
        const size_t entrySize = kEntryHeadSize + PsiDescriptorListSize(stream.descriptors.get());
        if (EntryNeedsNewSection(m_chain.Current(), kPmtFixedEnd, entrySize) && !StartSection())
            return false;
        // Fetched only now, since StartSection may have changed the current section.
        CPsiSection& section = m_chain.Current();
        const size_t head = section.writePos;
        const BYTE entry[kEntryHeadSize] = {stream.streamType, BYTE(0xE0 | ((stream.elementaryPid >> 8) & 0x1F)),
                                            BYTE(stream.elementaryPid & 0xFF), 0xF0, 0x00};
        if (!section.Append(entry, sizeof entry))
            return false;
        AppendFittingDescriptors(section, stream.descriptors.get());
        // Bytes 3 and 4 of the entry hold the length of its descriptors, without the 5 head bytes.
        PutReservedLength(section.buffer.data() + head + 3, section.writePos - head - kEntryHeadSize);
        return true;
    }

    // A reference, not a copy: the table has to outlive the builder.
    const psi::CPmtTable& m_table;
    CSectionChain m_chain;
};

class CSdtBuilder {
public:
    // The last chain argument sets the bit after section_syntax_indicator, which DVB sends as 1 in
    // an SDT while a PMT has 0 there.
    explicit CSdtBuilder(const psi::CSdtTable& table)
        : m_table(table),
          m_chain(psi::kSdtActualTableId, table.transportStreamId, table.version, table.currentNext, true)
    {
    }

    std::unique_ptr<CPsiSection> Build()
    {
        StartSection();
        for (const psi::CSdtService& service : m_table.services) {
            if (!AddService(service))
                break;
        }
        return m_chain.Finish();
    }

private:
    bool StartSection()
    {
        const BYTE fixed[3] = {BYTE(m_table.originalNetworkId >> 8), BYTE(m_table.originalNetworkId & 0xFF), 0xFF};
        return m_chain.Start(fixed, sizeof fixed);
    }

    bool AddService(const psi::CSdtService& service)
    {
        const size_t entrySize = kEntryHeadSize + PsiDescriptorListSize(service.descriptors.get());
        if (EntryNeedsNewSection(m_chain.Current(), kSdtFixedEnd, entrySize) && !StartSection())
            return false;
        CPsiSection& section = m_chain.Current();
        const size_t head = section.writePos;
        const BYTE entry[kEntryHeadSize] = {
            BYTE(service.serviceId >> 8), BYTE(service.serviceId & 0xFF),
            BYTE(0xFC | (service.eitSchedule ? 2 : 0) | (service.eitPresentFollowing ? 1 : 0)),
            BYTE(((service.runningStatus & 0x07) << 5) | (service.freeCaMode ? 0x10 : 0)), 0x00};
        if (!section.Append(entry, sizeof entry))
            return false;
        AppendFittingDescriptors(section, service.descriptors.get());
        const size_t loopLength = section.writePos - head - kEntryHeadSize;
        BYTE* at = section.buffer.data() + head + 3;
        // The upper half already holds the running status and the CA flag, so PutReservedLength,
        // which sets those four bits, would destroy them. With 0x80 there and 300 bytes of
        // descriptors, the two bytes become 0x81 0x2C.
        at[0] = BYTE((at[0] & 0xF0) | ((loopLength >> 8) & 0x0F));
        at[1] = BYTE(loopLength & 0xFF);
        return true;
    }

    const psi::CSdtTable& m_table;
    CSectionChain m_chain;
};

}  // namespace

// The sections hold their own copy of the data, so the table may go once the call returns.
std::unique_ptr<CPsiSection> BuildPmtSections(const psi::CPmtTable& table)
{
    return CPmtBuilder(table).Build();
}

std::unique_ptr<CPsiSection> BuildSdtSections(const psi::CSdtTable& table)
{
    return CSdtBuilder(table).Build();
}
