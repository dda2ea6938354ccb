/*
 * Exercises files held in memory, CMemFile and CSharedFile, and the Global functions whose blocks
 * a CSharedFile hands out. The file tests write, move the position and read back, then follow who
 * owns the buffer once Detach or SetHandle has moved it. The GlobalMemory tests check handles,
 * lock counts and the return values for freed blocks.
 */
#include <gtest/gtest.h>

#include <afx.h>

#include <cstring>
#include <string>

namespace {

// Returns the whole content whatever the current position, and leaves the position at the end.
std::string ReadAll(CFile& file)
{
    std::string bytes(static_cast<size_t>(file.GetLength()), '\0');
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

TEST(MemFile, WritesSeeksAndReadsLikeAFile)
{
    CMemFile file(16);
    file.Write("hello world", 11);
    EXPECT_EQ(file.GetLength(), 11u);
    file.Seek(-5, CFile::end);
    char part[8] = {};
    EXPECT_EQ(file.Read(part, 8), 5u) << "reads stop at the end";
    EXPECT_STREQ(part, "world");
    // Seeking past the end is allowed; the write then extends the file to 21 bytes, with nine
    // zeros at offsets 11 to 19.
    file.Seek(20, CFile::begin);
    file.Write("!", 1);
    EXPECT_EQ(file.GetLength(), 21u);
    EXPECT_EQ(ReadAll(file), std::string("hello world\0\0\0\0\0\0\0\0\0!", 21)) << "the gap reads as zeros";
    file.SetLength(5);
    EXPECT_EQ(ReadAll(file), "hello");
}

TEST(MemFile, SeekBeforeTheStartIsRefused)
{
    CMemFile file;
    try {
        file.Seek(-1, CFile::begin);
        FAIL() << "no exception";
    } catch (CFileException* error) {
        EXPECT_EQ(error->m_cause, CFileException::badSeek);
        error->Delete();
    }
}

TEST(MemFile, AFixedCallerBufferDoesNotGrow)
{
    BYTE buffer[4] = {1, 2, 3, 4};
    CMemFile file(buffer, sizeof buffer);
    EXPECT_EQ(file.GetLength(), 4u);
    file.Seek(0, CFile::begin);
    file.Write("ab", 2);
    EXPECT_EQ(buffer[0], 'a');
    try {
        // The position is 2, so three more bytes would need five in a buffer of four.
        file.Write("cde", 3);
        FAIL() << "no exception";
    } catch (CMemoryException* error) {
        error->Delete();
    }
    // The caller's own array comes back, so there is nothing to free.
    EXPECT_EQ(file.Detach(), buffer);
}

TEST(MemFile, DetachHandsOverTheBuffer)
{
    CMemFile file;
    file.Write("abc", 3);
    BYTE* data = file.Detach();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::memcmp(data, "abc", 3), 0);
    EXPECT_EQ(file.GetLength(), 0u);
    // After Detach the buffer belongs to the caller, who frees it with free.
    std::free(data);
}

TEST(SharedFile, DetachedBlockHasExactlyTheWrittenLength)
{
    CSharedFile file;
    {
        // The inner scope destroys the archive, which flushes its buffer into the file before
        // Detach.
        CArchive archive(&file, CArchive::store);
        archive << CString("abc") << static_cast<LONG>(5);
    }
    HGLOBAL block = file.Detach();
    ASSERT_NE(block, nullptr);
    // One length byte, three characters and a four-byte LONG make 8.
    EXPECT_EQ(GlobalSize(block), 8u) << "trimmed from the grow step to the data";

    CSharedFile reader;
    reader.SetHandle(block, FALSE);
    CArchive archive(&reader, CArchive::load);
    CString text;
    LONG number = 0;
    archive >> text >> number;
    EXPECT_EQ(text, CString("abc"));
    EXPECT_EQ(number, 5);
    // The archive goes first because it still refers to the file.
    archive.Close();
    reader.Close();  // frees the block it was given
    EXPECT_EQ(GlobalSize(block), 0u);
}

TEST(GlobalMemory, MoveableBlocksLockAndFreedHandlesFail)
{
    HGLOBAL block = GlobalAlloc(GHND, 10);
    ASSERT_NE(block, nullptr);
    auto* data = static_cast<BYTE*>(GlobalLock(block));
    ASSERT_NE(data, nullptr);
    EXPECT_NE(static_cast<void*>(data), block) << "a moveable handle is not the address";
    EXPECT_EQ(data[9], 0) << "zero-initialised";
    EXPECT_EQ(GlobalHandle(data), block);
    // The low byte of the flags is the lock count.
    EXPECT_EQ(GlobalFlags(block) & 0xFFu, 1u);
    // FALSE together with NO_ERROR means the lock count has fallen to zero, not that the call
    // failed.
    EXPECT_FALSE(GlobalUnlock(block));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(NO_ERROR));
    HGLOBAL grown = GlobalReAlloc(block, 100, GMEM_MOVEABLE | GMEM_ZEROINIT);
    EXPECT_EQ(grown, block);
    EXPECT_EQ(GlobalSize(block), 100u);
    EXPECT_EQ(GlobalFree(block), nullptr);
    EXPECT_EQ(GlobalLock(block), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    // GlobalFree returns null on success and the handle itself on failure.
    EXPECT_EQ(GlobalFree(block), block);
}

TEST(GlobalMemory, FixedBlocksAreTheirAddress)
{
    HGLOBAL block = GlobalAlloc(GMEM_FIXED, 4);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(GlobalLock(block), block);
    EXPECT_EQ(GlobalSize(block), 4u);
    EXPECT_EQ(GlobalFree(block), nullptr);
}

}  // namespace
