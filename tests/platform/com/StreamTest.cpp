// Memory streams: reads, writes past the end, seeks, sizes, clones sharing
// data, and the global block under a stream.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/com/Stream.h"

namespace {

// Rewinds before reading, so the result is the whole stream wherever the position was. It leaves
// the position at the end, which the clone test depends on.
std::string ReadAll(IStream* stream)
{
    LARGE_INTEGER start{};
    stream->Seek(start, STREAM_SEEK_SET, nullptr);
    std::string out;
    // Seven bytes make longer streams take several reads: 10001 bytes need 1428 full ones and a
    // last one of 5. A short read may return S_FALSE, which still counts as success, so the end
    // shows as a count of zero.
    char buffer[7];
    ULONG read = 0;
    while (SUCCEEDED(stream->Read(buffer, sizeof buffer, &read)) && read > 0) out.append(buffer, read);
    return out;
}

TEST(MemoryStream, ReadsWhatItWasMadeFrom)
{
    const BYTE bytes[] = {'a', 'b', 'c'};
    IStream* stream = SHCreateMemStream(bytes, sizeof bytes);
    ASSERT_NE(stream, nullptr);
    char buffer[8] = {};
    ULONG read = 0;
    EXPECT_EQ(stream->Read(buffer, 8, &read), S_FALSE) << "fewer bytes than asked";
    EXPECT_EQ(read, 3u);
    EXPECT_STREQ(buffer, "abc");
    STATSTG stat{};
    EXPECT_EQ(stream->Stat(&stat, STATFLAG_NONAME), S_OK);
    EXPECT_EQ(stat.cbSize.QuadPart, 3u);
    ISequentialStream* sequential = nullptr;
    EXPECT_EQ(stream->QueryInterface(IID_ISequentialStream, reinterpret_cast<void**>(&sequential)), S_OK);
    sequential->Release();
    // A count of zero shows that the reference taken by QueryInterface was given back.
    EXPECT_EQ(stream->Release(), 0u);
}

TEST(MemoryStream, WritesGrowAndSeeksMove)
{
    IStream* stream = nullptr;
    ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &stream), S_OK);
    std::string big(10000, 'x');
    ULONG written = 0;
    EXPECT_EQ(stream->Write(big.data(), static_cast<ULONG>(big.size()), &written), S_OK);
    EXPECT_EQ(written, big.size());
    LARGE_INTEGER move{};
    move.QuadPart = -3;
    ULARGE_INTEGER position{};
    EXPECT_EQ(stream->Seek(move, STREAM_SEEK_END, &position), S_OK);
    EXPECT_EQ(position.QuadPart, 9997u);
    // Writing four bytes at 9997 replaces the last three and adds one, so the size becomes 10001.
    stream->Write("END!", 4, nullptr);
    EXPECT_EQ(ReadAll(stream), std::string(9997, 'x') + "END!");
    move.QuadPart = -1;
    EXPECT_EQ(stream->Seek(move, STREAM_SEEK_SET, nullptr), STG_E_SEEKERROR);
    ULARGE_INTEGER size{};
    size.QuadPart = 2;
    EXPECT_EQ(stream->SetSize(size), S_OK);
    EXPECT_EQ(ReadAll(stream), "xx");

    IStream* clone = nullptr;
    ASSERT_EQ(stream->Clone(&clone), S_OK);
    // The clone starts at the position ReadAll left in the original, 2, so this write appends and
    // does not overwrite "xx".
    clone->Write("yy", 2, nullptr);
    EXPECT_EQ(ReadAll(stream), "xxyy") << "clones share the data";
    clone->Release();
    stream->Release();
}

TEST(MemoryStream, StreamOverACallersBlock)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 4);
    std::memcpy(GlobalLock(block), "data", 4);
    GlobalUnlock(block);
    IStream* stream = nullptr;
    // FALSE leaves the block with the caller, so it must outlive the stream and be freed here
    // afterwards.
    ASSERT_EQ(CreateStreamOnHGlobal(block, FALSE, &stream), S_OK);
    EXPECT_EQ(ReadAll(stream), "data");
    HGLOBAL under = nullptr;
    EXPECT_EQ(GetHGlobalFromStream(stream, &under), S_OK);
    EXPECT_EQ(under, block);
    stream->Release();
    EXPECT_EQ(GlobalSize(block), 4u) << "the caller keeps the block";
    EXPECT_EQ(GlobalFree(block), nullptr);
}

}  // namespace
