/*
 * Checks the item list functions on hand-built byte sequences and the desktop folder's answers to
 * damaged lists. Records builds generic lists and AsList views them as item lists without copying.
 * The ItemIdList tests need just sizes and terminators, whereas the MalformedLists tests start
 * from a real list parsed out of the ShellTree folders and expect each call to refuse damaged
 * variants with an error.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/platform/shell/ShellTree.h"

namespace marlevo::test {
namespace {

// A list of plain records: each size, then that many bytes (size included), then a terminator.
std::vector<BYTE> Records(const std::vector<USHORT>& sizes)
{
    std::vector<BYTE> bytes;
    // Each record gets its own fill value, so records of equal size still differ. Records({5, 3})
    // gives 5 0 1 1 1, then 3 0 2, then 0 0.
    BYTE fill = 1;
    for (USHORT size : sizes) {
        // The size is stored low byte first.
        bytes.push_back(static_cast<BYTE>(size & 0xFF));
        bytes.push_back(static_cast<BYTE>(size >> 8));
        // Starts at 2 because the size counts its own two bytes.
        for (USHORT i = 2; i < size; ++i) bytes.push_back(fill);
        ++fill;
    }
    bytes.push_back(0);
    bytes.push_back(0);
    return bytes;
}

// Only a view: the vector must outlive the list and stay unchanged while it is in use.
LPCITEMIDLIST AsList(const std::vector<BYTE>& bytes) { return reinterpret_cast<LPCITEMIDLIST>(bytes.data()); }

// Sizes 5, 3 and 7 put the records at offsets 0, 5 and 8 and the terminator at 15, so the total is
// 17 bytes. An empty list is just its terminator, 2 bytes, while a null list has size 0.
TEST(ItemIdList, SizesNextAndLastFollowTheRecords)
{
    const std::vector<BYTE> three = Records({5, 3, 7});
    const LPCITEMIDLIST list = AsList(three);
    EXPECT_EQ(ILGetSize(list), 5u + 3 + 7 + 2);
    EXPECT_EQ(reinterpret_cast<const BYTE*>(ILGetNext(list)), three.data() + 5);
    EXPECT_EQ(reinterpret_cast<const BYTE*>(ILFindLastID(list)), three.data() + 8);
    EXPECT_EQ(ILFindLastID(list)->mkid.cb, 7);

    const std::vector<BYTE> empty = Records({});
    EXPECT_EQ(ILGetSize(AsList(empty)), 2u);
    EXPECT_EQ(ILGetNext(AsList(empty)), nullptr);
    EXPECT_EQ(ILFindLastID(AsList(empty)), AsList(empty)) << "an empty list is its own last";
    EXPECT_EQ(ILGetSize(nullptr), 0u);
    EXPECT_EQ(ILGetNext(nullptr), nullptr);
    EXPECT_EQ(ILFindLastID(nullptr), nullptr);
}

// The parent takes 4 + 6 + 2 = 12 bytes and the child 5 + 2 = 7. Combined they take 17, since one
// of the two terminators is dropped.
TEST(ItemIdList, CombineCloneAndRemoveLastAddUp)
{
    const std::vector<BYTE> parentBytes = Records({4, 6});
    const std::vector<BYTE> childBytes = Records({5});
    ScopedList combined(ILCombine(AsList(parentBytes), AsList(childBytes)));
    ASSERT_NE(combined.list, nullptr);
    EXPECT_EQ(ILGetSize(combined), ILGetSize(AsList(parentBytes)) + ILGetSize(AsList(childBytes)) - 2);
    // Compares the five record bytes and leaves out the terminator.
    EXPECT_EQ(std::memcmp(ILFindLastID(combined), childBytes.data(), 5), 0);
    // TRUE demands an immediate parent. It holds because the child adds a single record.
    EXPECT_TRUE(ILIsParent(AsList(parentBytes), combined, TRUE));
    EXPECT_TRUE(ILIsParent(AsList(parentBytes), combined, FALSE));
    EXPECT_FALSE(ILIsParent(combined, AsList(parentBytes), FALSE));

    // ILRemoveLastID shortens a list in place, so it works on a clone and combined stays whole for
    // ILCloneFirst.
    ScopedList clone(ILClone(combined));
    EXPECT_TRUE(ILIsEqual(clone, combined));
    ASSERT_TRUE(ILRemoveLastID(clone));
    EXPECT_TRUE(ILIsEqual(clone, AsList(parentBytes)));
    ScopedList first(ILCloneFirst(combined));
    EXPECT_EQ(ILGetSize(first), 4u + 2);

    // A null side counts as empty, but two null sides give null, not an empty list.
    ScopedList onlyChild(ILCombine(nullptr, AsList(childBytes)));
    EXPECT_TRUE(ILIsEqual(onlyChild, AsList(childBytes)));
    EXPECT_EQ(ILCombine(nullptr, nullptr), nullptr);
    EXPECT_EQ(ILClone(nullptr), nullptr);
    const std::vector<BYTE> empty = Records({});
    // A mutable copy, as the call takes a list it may write to. With no record to remove it
    // reports FALSE.
    std::vector<BYTE> writable = empty;
    EXPECT_FALSE(ILRemoveLastID(reinterpret_cast<LPITEMIDLIST>(writable.data())));
}

// A record's size includes its two-byte size field, so a size of 1 is impossible and stepping by
// it would lose the record boundaries. The fault follows a good record of 4 bytes, so the
// functions must walk the list to notice it.
TEST(ItemIdList, RecordsShorterThanTheirSizeFieldMakeTheListMalformed)
{
    std::vector<BYTE> bad = Records({4});
    bad.insert(bad.begin() + 4, {1, 0, 0, 0});  // a record claiming one byte
    EXPECT_EQ(ILGetSize(AsList(bad)), 0u);
    EXPECT_EQ(ILClone(AsList(bad)), nullptr);
    EXPECT_EQ(ILCombine(AsList(bad), AsList(bad)), nullptr);
    EXPECT_EQ(ILFindLastID(AsList(bad)), nullptr);
    // A malformed list is equal to nothing, not even to itself.
    EXPECT_FALSE(ILIsEqual(AsList(bad), AsList(bad)));
}

// A block taken from SHGetMalloc's allocator is released with CoTaskMemFree, which works only if
// both share one heap. GetSize may report more than the 24 bytes asked for.
TEST(ItemIdList, AllocatorIsTheTaskAllocator)
{
    IMalloc* allocator = nullptr;
    ASSERT_EQ(SHGetMalloc(&allocator), S_OK);
    void* block = allocator->Alloc(24);
    ASSERT_NE(block, nullptr);
    EXPECT_GE(allocator->GetSize(block), SIZE_T(24));
    CoTaskMemFree(block);  // the same heap
    allocator->Release();
    EXPECT_EQ(SHGetMalloc(nullptr), E_INVALIDARG);
}

// Malformed namespace lists: each must fail cleanly everywhere.
struct MalformedCase {
    std::vector<BYTE> bytes;
    const char* why;
};

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class MalformedLists : public ShellTree {};

TEST_F(MalformedLists, FailEveryCallWithoutReadingPastTheRecord)
{
    ScopedList good(Parse(Home("docs/A.txt")));
    ASSERT_NE(good.list, nullptr);
    // Copies the parsed list including its terminator. ILGetSize supplies the length, as the
    // pointer alone does not tell it.
    std::vector<BYTE> valid(reinterpret_cast<BYTE*>(good.list), reinterpret_cast<BYTE*>(good.list) + ILGetSize(good));
    // Changes one byte in a fresh copy, so each patched case differs from a valid list in a single
    // place.
    auto patched = [&](size_t at, BYTE value) {
        std::vector<BYTE> copy = valid;
        copy[at] = value;
        return copy;
    };
    const MalformedCase cases[] = {
        {{1, 0, 0, 0}, "size below its own field"},
        {{4, 0, 0x4D, 3, 0, 0}, "size below the record header"},
        {{0xFF, 0xFF, 0x4D, 3, 1, 0, 'a', 0, 0}, "size far past the buffer"},
        {patched(2, 0x11), "wrong signature"},
        {patched(3, 9), "unknown kind"},
        {patched(4, 0x40), "name length disagrees with the size"},
        {{7, 0, 0x4D, 3, 1, 0, '/', 0, 0}, "a name with a separator"},
        {{8, 0, 0x4D, 3, 2, 0, '.', '.', 0, 0}, "a parent step"},
        {{9, 0, 0x4D, 3, 3, 0, 'a', 'b', 'c', 6, 0, 0x4D, 1, 0, 0, 0, 0}, "Home below another record"},
    };
    char path[MAX_PATH];
    for (const MalformedCase& test : cases) {
        const LPCITEMIDLIST list = AsList(test.bytes);
        EXPECT_FALSE(SHGetPathFromIDListA(list, path)) << test.why;
        // A failed call still has to leave an empty string. For the first case the buffer was
        // uninitialised until then.
        EXPECT_EQ(path[0], '\0');
        STRRET name{};
        EXPECT_EQ(m_desktop->GetDisplayNameOf(list, SHGDN_NORMAL, &name), E_INVALIDARG) << test.why;
        SFGAOF attributes = ~0u;
        LPCITEMIDLIST items[] = {list};
        EXPECT_EQ(m_desktop->GetAttributesOf(1, items, &attributes), E_INVALIDARG) << test.why;
        // The other operand is valid, so the error can come only from the malformed one.
        EXPECT_EQ(m_desktop->CompareIDs(0, list, good), E_INVALIDARG) << test.why;
        IShellFolder* folder = nullptr;
        EXPECT_TRUE(FAILED(m_desktop->BindToObject(list, nullptr, IID_IShellFolder, reinterpret_cast<void**>(&folder)))) << test.why;
        // A failed bind must leave no folder behind, so there is nothing to release.
        EXPECT_EQ(folder, nullptr);
    }
}

// A missing output pointer gives E_POINTER from GetDisplayNameOf and EnumObjects, while the other
// null arguments give E_INVALIDARG, FALSE or a null list.
TEST_F(MalformedLists, NullArgumentsFailClearly)
{
    EXPECT_FALSE(SHGetPathFromIDListA(nullptr, nullptr));
    // Filled beforehand to show that the failing call really clears it.
    char path[MAX_PATH] = "unchanged";
    EXPECT_FALSE(SHGetPathFromIDListA(nullptr, path));
    EXPECT_EQ(path[0], '\0');
    EXPECT_EQ(m_desktop->GetDisplayNameOf(nullptr, SHGDN_NORMAL, nullptr), E_POINTER);
    EXPECT_EQ(m_desktop->EnumObjects(nullptr, SHCONTF_FOLDERS, nullptr), E_POINTER);
    EXPECT_EQ(m_desktop->GetAttributesOf(1, nullptr, nullptr), E_INVALIDARG);
    EXPECT_EQ(SHGetDesktopFolder(nullptr), E_INVALIDARG);
    EXPECT_EQ(ILCreateFromPathA(nullptr), nullptr);
    EXPECT_EQ(ILCreateFromPathA("relative/path"), nullptr);
}

}  // namespace
}  // namespace marlevo::test
