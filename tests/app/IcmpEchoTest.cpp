/*
 * Checks the ICMP echo helpers on byte arrays alone, with no socket opened. The checksum is tested
 * first, because the request tests then use it to verify a built message. BuildEchoRequest also
 * feeds the matching tests: Datagram puts an IPv4 header before its output and changes the type,
 * so one builder makes both the reply that must match and the near misses that must not. Each near
 * miss starts from the matching datagram and departs from it in one respect.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "app/IcmpEcho.h"

namespace {

TEST(InternetChecksum, MatchesTheWorkedExampleOfRfc1071)
{
    const uint8_t bytes[] = {0x00, 0x01, 0xF2, 0x03, 0xF4, 0xF5, 0xF6, 0xF7};
    // The words 0001, F203, F4F5 and F6F7 add up to 0x2DDF0; folding the carry in gives 0xDDF0 + 2
    // = 0xDDF2. The cast is needed because ~ works on an int and would leave the upper 16 bits
    // set.
    EXPECT_EQ(InternetChecksum(bytes, sizeof bytes), static_cast<uint16_t>(~0xDDF2));
}

TEST(InternetChecksum, PadsAnOddLastByteWithZero)
{
    const uint8_t odd[] = {0x12, 0x34, 0x56};
    const uint8_t padded[] = {0x12, 0x34, 0x56, 0x00};
    EXPECT_EQ(InternetChecksum(odd, sizeof odd), InternetChecksum(padded, sizeof padded));
}

TEST(EchoRequest, CarriesTypeCodeIdentifierSequenceBodyAndAChecksumThatVerifies)
{
    const auto request = BuildEchoRequest(0xBEEF, 0x0102, "hi!");
    ASSERT_EQ(request.size(), kIcmpHeaderSize + 3);
    EXPECT_EQ(request[0], kIcmpEchoRequest);
    EXPECT_EQ(request[1], 0);
    EXPECT_EQ(request[4], 0xBE);
    EXPECT_EQ(request[5], 0xEF);
    EXPECT_EQ(request[6], 0x01);
    EXPECT_EQ(request[7], 0x02);
    EXPECT_EQ(std::string(request.begin() + 8, request.end()), "hi!");
    // A receiver sums the whole message, checksum included, to zero.
    EXPECT_EQ(InternetChecksum(request.data(), request.size()), 0);
    // type*256 + code + id + seq + body words, folded and complemented.
    uint32_t sum = 8 * 256 + 0xBEEF + 0x0102 + ('h' * 256 + 'i') + '!' * 256;
    // Here the words add up to 0x1515A, which folds to 0x515B, so the checksum expected in bytes 2
    // and 3 is 0xAEA4. The second fold takes in a carry that the first one might produce.
    sum = (sum >> 16) + (sum & 0xFFFF);
    sum += sum >> 16;
    EXPECT_EQ(request[2] << 8 | request[3], static_cast<int>(~sum & 0xFFFF));
}

// An IPv4 datagram as a raw socket hands it over: header (with options) then ICMP.
std::vector<uint8_t> Datagram(uint8_t type, uint16_t identifier, uint16_t sequence, size_t optionBytes = 0)
{
    std::vector<uint8_t> datagram(20 + optionBytes, 0);
    // Version 4 goes in the high half and the header length in 32-bit words in the low half: 0x45
    // without options, 0x4F for 40 option bytes, the longest header the field can express.
    datagram[0] = static_cast<uint8_t>(0x40 | ((20 + optionBytes) / 4));
    datagram[12] = 127;
    datagram[15] = 1;
    auto icmp = BuildEchoRequest(identifier, sequence, "x");
    // The checksum was computed for the request type and is not renewed, so the expected matches
    // do not depend on a valid one.
    icmp[0] = type;
    datagram.insert(datagram.end(), icmp.begin(), icmp.end());
    return datagram;
}

TEST(EchoReplyMatching, AcceptsOnlyTheReplyToThisExchange)
{
    constexpr uint16_t kId = 0x1234;
    constexpr uint16_t kSeq = 7;
    struct Case {
        std::vector<uint8_t> datagram;
        size_t size;  // 0: whole datagram
        bool matches;
        const char* why;
    };
    // A size of 27 leaves 7 of the 8 ICMP header bytes after a 20-byte IPv4 header; 19 is one byte
    // less than the smallest IPv4 header.
    const Case cases[] = {
        {Datagram(kIcmpEchoReply, kId, kSeq), 0, true, "the matching reply"},
        {Datagram(kIcmpEchoReply, kId, kSeq, 40), 0, true, "header options are skipped"},
        {Datagram(kIcmpEchoRequest, kId, kSeq), 0, false, "our own request, looped back"},
        {Datagram(kIcmpEchoReply, kId + 1, kSeq), 0, false, "another process's ping"},
        {Datagram(kIcmpEchoReply, kId, kSeq + 1), 0, false, "another exchange of this process"},
        {Datagram(3, kId, kSeq), 0, false, "destination unreachable is not a reply"},
        {Datagram(kIcmpEchoReply, kId, kSeq), 27, false, "ICMP header cut short"},
        {Datagram(kIcmpEchoReply, kId, kSeq), 19, false, "IPv4 header cut short"},
    };
    for (const Case& c : cases) {
        const size_t size = c.size ? c.size : c.datagram.size();
        EXPECT_EQ(IsMatchingEchoReply(c.datagram.data(), size, kId, kSeq), c.matches) << c.why;
    }

    auto notVersion4 = Datagram(kIcmpEchoReply, kId, kSeq);
    // Version 6 with a length of 5 words, so only the version can be the reason for the refusal.
    notVersion4[0] = 0x65;
    EXPECT_FALSE(IsMatchingEchoReply(notVersion4.data(), notVersion4.size(), kId, kSeq));
    auto headerTooShort = Datagram(kIcmpEchoReply, kId, kSeq);
    // Version 4, but 4 words are 16 bytes, less than the 20 an IPv4 header needs.
    headerTooShort[0] = 0x44;
    EXPECT_FALSE(IsMatchingEchoReply(headerTooShort.data(), headerTooShort.size(), kId, kSeq));
    EXPECT_FALSE(IsMatchingEchoReply(nullptr, 0, kId, kSeq));

    uint32_t source = 0;
    const auto reply = Datagram(kIcmpEchoReply, kId, kSeq);
    ASSERT_TRUE(IsMatchingEchoReply(reply.data(), reply.size(), kId, kSeq, &source));
    // The source comes back in host byte order: bytes 12 to 15 hold 127, 0, 0, 1.
    EXPECT_EQ(source, 0x7F000001u);
}

}  // namespace
