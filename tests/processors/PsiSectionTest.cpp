// Section layout of the PMT and SDT builders, read back byte by byte.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

#include "processors/PsiSection.h"
#include "processors/PsiTables.h"

namespace psi_section_test {

namespace {

// The local vector dies when this returns, so the helper relies on NewPsiDescriptor copying the
// bytes. The length leaves out the tag and length bytes themselves: Descriptor(0x09, 4, 0xAA)
// takes 6 bytes in a section.
std::unique_ptr<CPsiDescriptor> Descriptor(BYTE tag, BYTE length, BYTE fill)
{
    std::vector<BYTE> data(length, fill);
    return NewPsiDescriptor(tag, length, data.data());
}

// Tags count up from 0x80, so a test can tell from a tag which descriptor landed where; six of
// them run from 0x80 to 0x85. Each takes length + 2 bytes in a section.
std::unique_ptr<CPsiDescriptor> DescriptorList(int count, BYTE length)
{
    std::unique_ptr<CPsiDescriptor> head;
    for (int i = 0; i < count; ++i)
        AppendPsiDescriptor(head, Descriptor(BYTE(0x80 + i), length, BYTE(i)));
    return head;
}

// Flattens the chain into borrowed pointers. They stay valid only while the caller keeps the
// unique_ptr to the first section, as each section owns the next.
std::vector<const CPsiSection*> Sections(const CPsiSection* first)
{
    std::vector<const CPsiSection*> list;
    for (const CPsiSection* s = first; s; s = s->next.get())
        list.push_back(s);
    return list;
}

// The low four bits of byte 1 are the top of the 12-bit length; the high four are flags and must
// be masked off. Bytes B0 0D give 13.
int SectionLengthField(const CPsiSection& s)
{
    return ((s.buffer[1] & 0x0F) << 8) | s.buffer[2];
}

// Uses EXPECT and not ASSERT, because a fatal gtest assertion can only stand in a function that
// returns void.
int Reserved12(const BYTE* at)
{
    EXPECT_EQ(at[0] & 0xF0, 0xF0) << "reserved bits above a 12-bit length must be set";
    return ((at[0] & 0x0F) << 8) | at[1];
}

// Every long-form section must carry a matching CRC, a length field that
// counts exactly the bytes behind it, and stay within 1024 bytes.
void ExpectIntact(const CPsiSection& s)
{
    // A failure here leaves this helper before the CRC checks read the buffer, but the calling
    // test carries on.
    ASSERT_LE(s.TotalSize(), CPsiSection::kBufferSize);
    // The field counts from the byte behind itself, so the three bytes up to and including it are
    // added: 13 + 3 = 16 for an empty PMT.
    EXPECT_EQ(size_t(SectionLengthField(s)) + 3, s.TotalSize());
    EXPECT_TRUE(PsiCrc32Matches(s.buffer.data(), s.writePos));
    // This CRC has no final inversion, so running it over a section together with its stored CRC
    // leaves zero. That checks the stored bytes and their order without using the matcher above.
    EXPECT_EQ(PsiCrc32(s.buffer.data(), s.TotalSize()), 0u);
}

// Version 0x27 has a bit above the low five, so the tests expect 0x07 in the section. Program info
// and streams stay empty until a test adds them.
psi::CPmtTable SmallPmt()
{
    psi::CPmtTable pmt;
    pmt.programNumber = 0x1234;
    pmt.version = 0x27;  // only the low five bits travel
    pmt.pcrPid = 0x0101;
    return pmt;
}

}  // namespace

TEST(PsiCrc32, MatchesTheMpeg2CheckValue)
{
    const char* check = "123456789";
    EXPECT_EQ(PsiCrc32(reinterpret_cast<const BYTE*>(check), 9), 0x0376E6E7u);
    // With no input the result is the untouched starting register, all ones.
    EXPECT_EQ(PsiCrc32(nullptr, 0), 0xFFFFFFFFu);
}

TEST(PsiCrc32, DetectsEverySingleBitFlipOfASection)
{
    auto pmt = BuildPmtSections(SmallPmt());
    ASSERT_TRUE(pmt);
    std::array<BYTE, CPsiSection::kBufferSize> bytes = pmt->buffer;
    // The range covers the four CRC bytes as well as the body: 16 bytes give 128 flips.
    for (size_t bit = 0; bit < pmt->TotalSize() * 8; ++bit) {
        // Bits are counted from the most significant one, as they are sent: bit 10 is mask 0x20 in
        // byte 1.
        bytes[bit / 8] ^= BYTE(0x80 >> (bit % 8));
        EXPECT_FALSE(PsiCrc32Matches(bytes.data(), pmt->writePos)) << "bit " << bit;
        // The second XOR undoes the first, so each round tests exactly one wrong bit.
        bytes[bit / 8] ^= BYTE(0x80 >> (bit % 8));
    }
}

TEST(PsiDescriptor, CopiesItsDataAndZeroFillsWhenAbsent)
{
    BYTE data[3] = {1, 2, 3};
    auto copy = NewPsiDescriptor(0x48, 3, data);
    // The source changes after the descriptor was made; the 1 expected below shows that the
    // descriptor holds its own copy.
    data[0] = 9;
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->data[0], 1);
    auto empty = NewPsiDescriptor(0x52, 2, nullptr);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->data[0], 0);
    EXPECT_EQ(empty->data[1], 0);
    // Three data bytes plus tag and length.
    EXPECT_EQ(PsiDescriptorListSize(copy.get()), 5u);
}

TEST(PmtBuilder, EmptyProgramIsOneSixteenByteSection)
{
    auto first = BuildPmtSections(SmallPmt());
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->next);
    const CPsiSection& s = *first;
    ExpectIntact(s);
    // Twelve fixed bytes up to the program info length, then four bytes of CRC.
    EXPECT_EQ(s.TotalSize(), 16u);
    EXPECT_EQ(SectionLengthField(s), 13);
    // The version byte comes to 0xCF: two reserved bits, version 7 in the middle and the
    // current/next bit at the end. The comparison stops before the CRC, which ExpectIntact has
    // covered.
    const BYTE head[12] = {0x02, 0xB0, 0x0D, 0x12, 0x34, BYTE(0xC0 | (0x07 << 1) | 1), 0x00, 0x00,
                           0xE1, 0x01, 0xF0, 0x00};
    EXPECT_EQ(std::memcmp(s.buffer.data(), head, sizeof head), 0);
}

TEST(PmtBuilder, StreamEntriesCarryTypePidAndDescriptors)
{
    psi::CPmtTable pmt = SmallPmt();
    pmt.programInfo = Descriptor(0x09, 4, 0xAA);
    pmt.streams.resize(2);
    pmt.streams[0].streamType = 0x1B;
    pmt.streams[0].elementaryPid = 0x1FFE;
    pmt.streams[1].streamType = 0x06;
    pmt.streams[1].elementaryPid = 0x0200;
    pmt.streams[1].descriptors = Descriptor(0x59, 8, 0x11);
    auto first = BuildPmtSections(pmt);
    ASSERT_TRUE(first);
    const CPsiSection& s = *first;
    ExpectIntact(s);
    EXPECT_EQ(Reserved12(&s.buffer[10]), 6);
    // Entries start behind the 12 fixed bytes and the 6 bytes of program info.
    const BYTE* e = &s.buffer[12 + 6];
    EXPECT_EQ(e[0], 0x1B);
    EXPECT_EQ(((e[1] & 0x1F) << 8) | e[2], 0x1FFE);
    EXPECT_EQ(e[1] & 0xE0, 0xE0);
    EXPECT_EQ(Reserved12(e + 3), 0);
    // The first entry has no descriptors, so it is just its five-byte head.
    e += 5;
    EXPECT_EQ(e[0], 0x06);
    EXPECT_EQ(Reserved12(e + 3), 10);
    EXPECT_EQ(e[5], 0x59);
    EXPECT_EQ(e[6], 8);
    // The second entry is 5 bytes of head plus a descriptor of 8 + 2, hence 15.
    EXPECT_EQ(s.writePos, size_t(12 + 6 + 5 + 15));
}

TEST(PmtBuilder, ProgramInfoThatFillsASectionContinuesInTheNext)
{
    psi::CPmtTable pmt = SmallPmt();
    pmt.programInfo = DescriptorList(6, 199);  // 6 x 201 bytes: five fit in 1008
    pmt.streams.resize(1);
    pmt.streams[0].streamType = 0x02;
    pmt.streams[0].elementaryPid = 0x100;
    auto first = BuildPmtSections(pmt);
    auto sections = Sections(first.get());
    ASSERT_EQ(sections.size(), 2u);
    for (size_t i = 0; i < sections.size(); ++i) {
        const CPsiSection& s = *sections[i];
        ExpectIntact(s);
        EXPECT_EQ(s.buffer[0], 0x02);
        EXPECT_EQ((s.buffer[3] << 8) | s.buffer[4], 0x1234);
        EXPECT_EQ((s.buffer[5] >> 1) & 0x1F, 0x07);
        EXPECT_EQ(s.buffer[6], i);
        EXPECT_EQ(s.buffer[7], 1) << "last_section_number names the final section everywhere";
        EXPECT_EQ(((s.buffer[8] & 0x1F) << 8) | s.buffer[9], 0x101);
    }
    // The body must end by 1020 to leave room for the CRC within 1024 bytes. Five descriptors end
    // at 12 + 1005 = 1017; a sixth would end at 1218.
    EXPECT_EQ(Reserved12(&sections[0]->buffer[10]), 5 * 201);
    EXPECT_EQ(Reserved12(&sections[1]->buffer[10]), 201);
    EXPECT_EQ(sections[1]->buffer[12], 0x85) << "the sixth descriptor opens the second section";
    // The stream entry comes after the last of the program info, so it sits in the second section
    // and the first has none.
    EXPECT_EQ(sections[1]->writePos, size_t(12 + 201 + 5));
}

TEST(PmtBuilder, StreamEntryThatWouldPass1020BytesMovesWhole)
{
    psi::CPmtTable pmt = SmallPmt();
    pmt.streams.resize(5);
    for (int i = 0; i < 5; ++i) {
        pmt.streams[i].streamType = 0x06;
        pmt.streams[i].elementaryPid = WORD(0x100 + i);
        pmt.streams[i].descriptors = DescriptorList(1, 250);  // entry of 257 bytes
    }
    auto first = BuildPmtSections(pmt);
    auto sections = Sections(first.get());
    ASSERT_EQ(sections.size(), 2u);
    // Three entries end at 783; a fourth would end at 1040, past the limit of 1020.
    EXPECT_EQ(sections[0]->writePos, size_t(12 + 3 * 257));
    EXPECT_EQ(Reserved12(&sections[1]->buffer[10]), 0) << "a continuation has no program info";
    // A section without program info has its first entry at byte 12, so the PID is in bytes 13 and
    // 14. 0x103 is the fourth stream, the one that moved.
    EXPECT_EQ(((sections[1]->buffer[13] & 0x1F) << 8) | sections[1]->buffer[14], 0x103);
    EXPECT_EQ(Reserved12(&sections[1]->buffer[15]), 252);
    for (const CPsiSection* s : sections)
        ExpectIntact(*s);
}

TEST(PmtBuilder, OversizedEntryStaysAndLosesTheDescriptorsThatDoNotFit)
{
    psi::CPmtTable pmt = SmallPmt();
    pmt.streams.resize(2);
    pmt.streams[0].elementaryPid = 0x100;
    pmt.streams[0].descriptors = DescriptorList(1, 100);  // 107 bytes
    pmt.streams[1].elementaryPid = 0x101;
    pmt.streams[1].descriptors = DescriptorList(5, 250);  // 5 + 5 x 252 = 1265 bytes
    auto first = BuildPmtSections(pmt);
    auto sections = Sections(first.get());
    // At 1265 bytes the second entry fits no section at all, so a new section would not save it
    // and it stays behind the first entry.
    ASSERT_EQ(sections.size(), 1u);
    const CPsiSection& s = *sections[0];
    ExpectIntact(s);
    // 12 + 107 + 5 = 124 before the descriptors; three 252-byte ones fit below 1020.
    EXPECT_EQ(Reserved12(&s.buffer[12 + 107 + 3]), 3 * 252);
    // A fourth descriptor would end at 124 + 1008 = 1132. The entry's loop length must count the
    // three that were kept, or a reader would run past the body.
    EXPECT_EQ(s.writePos, size_t(124 + 3 * 252));
}

TEST(PmtBuilder, OversizedEntryWhoseHeadNoLongerFitsStartsANewSection)
{
    psi::CPmtTable pmt = SmallPmt();
    pmt.programInfo = DescriptorList(1, 0);  // 2 bytes, to land exactly
    pmt.streams.resize(5);
    // Four entries of 251 bytes bring the body to 12 + 2 + 1004 = 1018: two bytes left.
    for (int i = 0; i < 4; ++i) {
        pmt.streams[i].elementaryPid = WORD(0x100 + i);
        pmt.streams[i].descriptors = DescriptorList(1, 244);
    }
    pmt.streams[4].elementaryPid = 0x104;
    pmt.streams[4].descriptors = DescriptorList(5, 250);
    auto first = BuildPmtSections(pmt);
    auto sections = Sections(first.get());
    ASSERT_EQ(sections.size(), 2u);
    // The five-byte head of the last entry would end at 1023, so not even an entry without
    // descriptors fits here.
    EXPECT_EQ(sections[0]->writePos, 1018u);
    for (const CPsiSection* s : sections)
        ExpectIntact(*s);
    EXPECT_EQ(((sections[1]->buffer[13] & 0x1F) << 8) | sections[1]->buffer[14], 0x104);
    EXPECT_EQ(Reserved12(&sections[1]->buffer[15]), 3 * 252) << "17 + 4 x 252 would pass 1020";
}

TEST(PmtBuilder, NeverNumbersMoreThan256Sections)
{
    psi::CPmtTable pmt = SmallPmt();
    pmt.streams.resize(60000);  // about 300 sections' worth of 5-byte entries
    // The mask keeps the PID within 13 bits, so PIDs repeat after 8192 entries.
    for (size_t i = 0; i < pmt.streams.size(); ++i)
        pmt.streams[i].elementaryPid = WORD(i & 0x1FFF);
    auto first = BuildPmtSections(pmt);
    auto sections = Sections(first.get());
    // The section number is a single byte, so 256 is the most a table can have. A section holds
    // (1020 - 12) / 5 = 201 entries, which would make 299 sections for 60000.
    ASSERT_EQ(sections.size(), 256u);
    std::set<int> numbers;
    for (const CPsiSection* s : sections) {
        numbers.insert(s->buffer[6]);
        EXPECT_EQ(s->buffer[7], 255);
        ExpectIntact(*s);
    }
    // The set drops repeats, so 256 members mean that no number was used twice.
    EXPECT_EQ(numbers.size(), 256u);
}

TEST(SdtBuilder, EmptyTableIsOneFifteenByteSection)
{
    psi::CSdtTable sdt;
    sdt.transportStreamId = 0x0A0B;
    sdt.originalNetworkId = 0xFFFE;
    sdt.version = 3;
    auto first = BuildSdtSections(sdt);
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->next);
    ExpectIntact(*first);
    EXPECT_EQ(first->TotalSize(), 15u);
    // The length is 15 - 3 = 12, and the version byte comes to 0xC7 for version 3. The final 0xFF
    // is a reserved byte before the service loop, which makes 11 fixed bytes against the PMT's 12.
    const BYTE head[11] = {0x42, 0xF0, 0x0C, 0x0A, 0x0B, BYTE(0xC0 | (3 << 1) | 1), 0, 0, 0xFF, 0xFE, 0xFF};
    EXPECT_EQ(std::memcmp(first->buffer.data(), head, sizeof head), 0);
}

TEST(SdtBuilder, ServiceEntryPacksFlagsAndLoopLength)
{
    psi::CSdtTable sdt;
    sdt.services.resize(1);
    psi::CSdtService& service = sdt.services[0];
    service.serviceId = 0xBEEF;
    service.eitSchedule = true;
    service.runningStatus = 4;
    service.freeCaMode = true;
    service.descriptors = DescriptorList(2, 100);
    auto first = BuildSdtSections(sdt);
    ASSERT_TRUE(first);
    ExpectIntact(*first);
    const BYTE* e = &first->buffer[11];
    EXPECT_EQ((e[0] << 8) | e[1], 0xBEEF);
    // Six reserved bits set (0xFC) plus the schedule flag (0x02). The present/following flag in
    // the lowest bit stays clear, as the test never sets it.
    EXPECT_EQ(e[2], 0xFE);
    EXPECT_EQ(e[3] >> 5, 4);
    EXPECT_EQ((e[3] >> 4) & 1, 1);
    // Two descriptors of 100 + 2 bytes.
    EXPECT_EQ(((e[3] & 0x0F) << 8) | e[4], 204);
}

TEST(SdtBuilder, ServicesSpreadOverSectionsWithTheSameFixedFields)
{
    psi::CSdtTable sdt;
    sdt.transportStreamId = 7;
    sdt.originalNetworkId = 0x1234;
    sdt.services.resize(20);
    for (int i = 0; i < 20; ++i) {
        sdt.services[i].serviceId = WORD(i + 1);
        sdt.services[i].descriptors = DescriptorList(1, 150);  // 157 bytes an entry
    }
    auto first = BuildSdtSections(sdt);
    auto sections = Sections(first.get());
    // A seventh entry would end at 11 + 7 x 157 = 1110, so the twenty split into 6, 6, 6 and 2.
    ASSERT_EQ(sections.size(), 4u);  // six entries (953 bytes) fit behind 11 fixed bytes
    int services = 0;
    for (size_t i = 0; i < sections.size(); ++i) {
        const CPsiSection& s = *sections[i];
        ExpectIntact(s);
        EXPECT_EQ(s.buffer[1] & 0x40, 0x40);
        EXPECT_EQ(s.buffer[6], i);
        EXPECT_EQ(s.buffer[7], 3);
        EXPECT_EQ((s.buffer[8] << 8) | s.buffer[9], 0x1234);
        EXPECT_EQ(s.buffer[10], 0xFF);
        // Recovers the entry count from the body size: (953 - 11) / 157 = 6 in a full section and
        // (325 - 11) / 157 = 2 in the last.
        services += int((s.writePos - 11) / 157);
    }
    EXPECT_EQ(services, 20);
}

}  // namespace psi_section_test
