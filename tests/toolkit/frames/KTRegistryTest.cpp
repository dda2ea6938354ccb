// Typed registry access: every writer with its reader, the stored bytes of
// the fixed layouts, failed reads that leave their output alone, damaged
// values, trees, and the state section paths.
#include <gtest/gtest.h>

#include <afx.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <functional>
#include <string>
#include <vector>

#include "platform/afxwin/CWinApp.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryStore.h"
#include "toolkit/core/KTRegistry.h"

// A stored object with its class information.
class CStoredName : public CObject {
    // The macro pair lets an archive create the object from the stored class name, which reading
    // through a CObject pointer or a CObList needs.
    DECLARE_SERIAL(CStoredName)
public:
    CString name;
    void Serialize(CArchive& archive) override
    {
        // One method serves both directions, so the order of the fields must stay the same in both
        // branches.
        if (archive.IsStoring())
            archive << name.GetString();
        else
            archive >> name;
    }
};
IMPLEMENT_SERIAL(CStoredName, CObject, 1)

namespace {

// The path is taken below HKEY_CURRENT_USER, where the two raw helpers look for it as well.
constexpr const char* kKey = "SOFTWARE\\RegistryTest";

// Reads through the Windows calls and not through CKTRegistry, so a matching error in the
// toolkit's writer and reader cannot hide. A missing key or value gives an empty vector, and the
// type is written only when the key could be opened.
std::vector<BYTE> StoredBytes(const char* value, DWORD* type = nullptr)
{
    HKEY key = nullptr;
    std::vector<BYTE> bytes;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return bytes;
    DWORD size = 0;
    DWORD storedType = 0;
    // The first query has no buffer and only reports the size. The second one fetches the bytes.
    if (RegQueryValueExA(key, value, nullptr, &storedType, nullptr, &size) == ERROR_SUCCESS) {
        bytes.resize(size);
        RegQueryValueExA(key, value, nullptr, &storedType, bytes.data(), &size);
    }
    if (type != nullptr) *type = storedType;
    RegCloseKey(key);
    return bytes;
}

// Writes any type with any bytes, which makes values that the typed writers would not produce. The
// key is created when it is missing. The ASSERT leaves only this helper, so the calling test goes
// on after a failure.
void StoreRaw(const char* value, DWORD type, const std::vector<BYTE>& bytes)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(key, value, 0, type, bytes.data(), static_cast<DWORD>(bytes.size()));
    RegCloseKey(key);
}

class KTRegistryTest : public ::testing::Test {
protected:
    // The store is one shared object, so it is emptied before and after each test and no test sees
    // another's keys.
    void SetUp() override { CRegistryStore::Instance().Reset(); }
    void TearDown() override { CRegistryStore::Instance().Reset(); }

    // A writable object on the test key.
    CKTRegistry& Writer()
    {
        CKTRegistry& registry = m_writer.Open(FALSE, FALSE);
        EXPECT_TRUE(registry.CreateKey(kKey));
        return registry;
    }
    // A fresh read-only object on the test key.
    CKTRegistry& Reader()
    {
        m_reader = std::make_unique<CKTRegistry>(FALSE, TRUE);
        EXPECT_TRUE(m_reader->Open(kKey));
        return *m_reader;
    }

    CKTRegistryHolder m_writer;
    std::unique_ptr<CKTRegistry> m_reader;
};

// Turns the array into a vector, which EXPECT_EQ can compare as a whole.
std::vector<CString> Strings(const CStringArray& array)
{
    std::vector<CString> out;
    for (INT_PTR i = 0; i < array.GetSize(); ++i) out.push_back(array[i]);
    return out;
}

TEST_F(KTRegistryTest, EveryWriterHasAReaderThatGivesTheValueBack)
{
    CKTRegistry& out = Writer();
    CStringArray strings;
    strings.Add("C:\\a.ts");
    // Bytes above 0x7F, here UTF-8 text, have to come back unchanged.
    strings.Add("\xC3\xA9t\xC3\xA9");
    CStringList list;
    list.AddTail("one");
    list.AddTail("two");
    CByteArray bytes;
    bytes.Add(1);
    bytes.Add(0xFF);
    CDWordArray dwords;
    dwords.Add(7);
    CWordArray words;
    words.Add(0x1234);
    // The highest word value shows that nothing is sign-extended on the way.
    words.Add(0xFFFF);
    CObList objects;
    // The list holds only pointers, so the object is made on the heap and the test deletes it
    // itself after writing.
    auto* inside = new CStoredName;
    inside->name = "inside";
    objects.AddTail(inside);
    CStoredName pointed;
    pointed.name = "pointed";
    const BYTE raw[3] = {9, 8, 7};

    ASSERT_TRUE(out.Write("Strings", strings));
    ASSERT_TRUE(out.Write("List", list));
    ASSERT_TRUE(out.Write("Bytes", bytes));
    ASSERT_TRUE(out.Write("DWords", dwords));
    ASSERT_TRUE(out.Write("Words", words));
    ASSERT_TRUE(out.Write("Objects", objects));
    // The cast picks the overload for any CObject, since the array would otherwise go to its own
    // writer. The object is later read into one that already exists.
    ASSERT_TRUE(out.Write("Object", static_cast<CObject&>(strings)));
    // Written through a pointer, the object is stored together with its class, so the reader can
    // create a new one.
    ASSERT_TRUE(out.Write("Pointer", static_cast<CObject*>(&pointed)));
    ASSERT_TRUE(out.Write("Raw", raw, sizeof raw));
    ASSERT_TRUE(out.Write("Point", CPoint(-3, 4)));
    ASSERT_TRUE(out.Write("Size", CSize(640, 480)));
    ASSERT_TRUE(out.Write("Rect", CRect(1, -2, 300, 400)));
    ASSERT_TRUE(out.Write("Text", "Marlevo \xE2\x82\xAC"));
    ASSERT_TRUE(out.Write("Double", -2.5));
    ASSERT_TRUE(out.Write("DWord", DWORD(0xFFFFFFFE)));
    ASSERT_TRUE(out.Write("Int", -7));
    // The originals are deleted before anything is read, so the objects found later are new ones.
    // GetNext moves on before the object is deleted, and the list is not used again afterwards.
    for (POSITION pos = objects.GetHeadPosition(); pos != nullptr;) delete objects.GetNext(pos);

    // A second object reads the values, so they have to come from the store and not from the
    // writer.
    CKTRegistry& in = Reader();
    CStringArray stringsBack;
    CStringList listBack;
    CByteArray bytesBack;
    CDWordArray dwordsBack;
    CWordArray wordsBack;
    CObList objectsBack;
    CStringArray objectBack;
    CObject* pointerBack = nullptr;
    BYTE* rawBack = nullptr;
    UINT rawSize = 0;
    CPoint point;
    CSize size;
    CRect rect;
    CString text;
    double number = 0;
    DWORD dword = 0;
    int integer = 0;
    ASSERT_TRUE(in.Read("Strings", stringsBack));
    ASSERT_TRUE(in.Read("List", listBack));
    ASSERT_TRUE(in.Read("Bytes", bytesBack));
    ASSERT_TRUE(in.Read("DWords", dwordsBack));
    ASSERT_TRUE(in.Read("Words", wordsBack));
    ASSERT_TRUE(in.Read("Objects", objectsBack));
    ASSERT_TRUE(in.Read("Object", static_cast<CObject&>(objectBack)));
    // On success the reader hands over a new object, which the test deletes. The raw buffer on the
    // next line is handed over in the same way and needs delete[].
    ASSERT_TRUE(in.Read("Pointer", pointerBack));
    ASSERT_TRUE(in.Read("Raw", rawBack, rawSize));
    ASSERT_TRUE(in.Read("Point", point));
    ASSERT_TRUE(in.Read("Size", size));
    ASSERT_TRUE(in.Read("Rect", rect));
    ASSERT_TRUE(in.Read("Text", text));
    ASSERT_TRUE(in.Read("Double", number));
    ASSERT_TRUE(in.Read("DWord", dword));
    ASSERT_TRUE(in.Read("Int", integer));

    EXPECT_EQ(Strings(stringsBack), Strings(strings));
    ASSERT_EQ(listBack.GetCount(), 2);
    EXPECT_STREQ(listBack.GetTail(), "two");
    ASSERT_EQ(bytesBack.GetSize(), 2);
    EXPECT_EQ(bytesBack[1], 0xFF);
    ASSERT_EQ(dwordsBack.GetSize(), 1);
    EXPECT_EQ(dwordsBack[0], 7u);
    ASSERT_EQ(wordsBack.GetSize(), 2);
    EXPECT_EQ(wordsBack[0], 0x1234);
    EXPECT_EQ(wordsBack[1], 0xFFFF);
    ASSERT_EQ(objectsBack.GetCount(), 1);
    // The class is checked before the static_cast relies on it.
    ASSERT_TRUE(objectsBack.GetHead()->IsKindOf(RUNTIME_CLASS(CStoredName)));
    EXPECT_STREQ(static_cast<CStoredName*>(objectsBack.GetHead())->name, "inside");
    delete objectsBack.GetHead();
    EXPECT_EQ(Strings(objectBack), Strings(strings));
    ASSERT_NE(pointerBack, nullptr);
    ASSERT_TRUE(pointerBack->IsKindOf(RUNTIME_CLASS(CStoredName)));
    EXPECT_STREQ(static_cast<CStoredName*>(pointerBack)->name, "pointed");
    delete pointerBack;
    ASSERT_EQ(rawSize, 3u);
    EXPECT_EQ(std::memcmp(rawBack, raw, 3), 0);
    delete[] rawBack;
    EXPECT_EQ(point, CPoint(-3, 4));
    EXPECT_EQ(size, CSize(640, 480));
    EXPECT_EQ(rect, CRect(1, -2, 300, 400));
    EXPECT_STREQ(text, "Marlevo \xE2\x82\xAC");
    // The number -2.5 has an exact binary form, so comparing without a tolerance is right.
    EXPECT_EQ(number, -2.5);
    // The value is above the range of a signed int, so it shows that a DWORD stays unsigned.
    EXPECT_EQ(dword, 0xFFFFFFFEu);
    EXPECT_EQ(integer, -7);
}

// Settings that are already stored must stay readable, so a change that breaks a row here changes
// the format and not just the code.
TEST_F(KTRegistryTest, FixedLayoutsAreStoredByteForByte)
{
    CKTRegistry& out = Writer();
    CWordArray words;
    words.Add(0x0102);
    words.Add(0xA0B0);
    ASSERT_TRUE(out.Write("Pair", CPoint(5, -1)));
    ASSERT_TRUE(out.Write("Words", words));
    ASSERT_TRUE(out.Write("Rect", CRect(1, 2, 3, -4)));
    ASSERT_TRUE(out.Write("Text", "ab"));
    ASSERT_TRUE(out.Write("Int", 0x01020304));

    struct Row {
        const char* value;
        DWORD type;
        std::vector<BYTE> bytes;
    };
    // A point starts with a 16-bit count of 2, followed by its coordinates as 32-bit numbers, so
    // -1 becomes four 0xFF bytes. Words have a 32-bit count, and 0x0102 is stored as 02 01. A
    // rectangle has no count, only four numbers in 16 bytes, and text includes its closing zero.
    const Row rows[] = {
        {"Pair", REG_BINARY, {0x02, 0x00, 0x05, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"Words", REG_BINARY, {0x02, 0, 0, 0, 0x02, 0x01, 0xB0, 0xA0}},
        {"Rect", REG_BINARY, {1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 0xFC, 0xFF, 0xFF, 0xFF}},
        {"Text", REG_SZ, {'a', 'b', 0}},
        {"Int", REG_DWORD, {4, 3, 2, 1}},
    };
    for (const Row& row : rows) {
        DWORD type = 0;
        EXPECT_EQ(StoredBytes(row.value, &type), row.bytes) << row.value;
        EXPECT_EQ(type, row.type) << row.value;
    }
}

// A failed read leaves the caller's default in place.
TEST_F(KTRegistryTest, FailedReadsLeaveTheOutputUntouched)
{
    CKTRegistry& out = Writer();
    // A stored point is an array of exactly two numbers. Arrays with one and with three elements
    // cover both sides of that count.
    CDWordArray one, three;
    one.Add(1);
    three.Add(1);
    three.Add(2);
    three.Add(3);
    ASSERT_TRUE(out.Write("One", one));
    ASSERT_TRUE(out.Write("Three", three));
    // A rectangle takes 16 bytes, so these 12 are one number short.
    const BYTE shortRect[12] = {};
    ASSERT_TRUE(out.Write("ShortRect", shortRect, sizeof shortRect));

    CKTRegistry& in = Reader();
    testing::internal::CaptureStderr();
    int integer = 42;
    double number = 1.5;
    DWORD dword = 9;
    EXPECT_FALSE(in.Read("Missing", integer));
    EXPECT_FALSE(in.Read("Missing", number));
    EXPECT_FALSE(in.Read("Missing", dword));
    // The capture ends before the reads of values with a wrong size, so the check for silence
    // covers missing values only.
    const std::string quiet = testing::internal::GetCapturedStderr();
    EXPECT_EQ(integer, 42);
    EXPECT_EQ(number, 1.5);
    EXPECT_EQ(dword, 9u);
    EXPECT_EQ(quiet, "") << "a missing value is normal";

    const struct {
        const char* value;
    } pairs[] = {{"One"}, {"Three"}};
    for (const auto& row : pairs) {
        // The start value is neither zero nor part of the stored data, so a half-written result
        // would be noticed.
        CPoint point(11, 12);
        EXPECT_FALSE(in.Read(row.value, point)) << row.value;
        EXPECT_EQ(point, CPoint(11, 12)) << row.value;
    }
    CRect rect(1, 1, 2, 2);
    EXPECT_FALSE(in.Read("ShortRect", rect));
    EXPECT_EQ(rect, CRect(1, 1, 2, 2));

    CStringArray strings;
    // Arrays and strings differ from numbers here: a missing value empties them, so a caller
    // cannot keep a default in them across a failed read.
    strings.Add("stale");
    EXPECT_FALSE(in.Read("Missing", strings));
    EXPECT_EQ(strings.GetSize(), 0) << "emptied even when the value is missing";
    CString text("stale");
    EXPECT_FALSE(in.Read("Missing", text));
    EXPECT_TRUE(text.IsEmpty());
}

// Holds one damaged value and the typed read that must refuse it. The name is repeated inside the
// lambda, so both have to be changed together.
struct DamagedRow {
    const char* name;
    DWORD type;
    std::vector<BYTE> bytes;
    std::function<bool(CKTRegistry&)> read;  // reads and tells whether the output kept its default
};

TEST_F(KTRegistryTest, DamagedValuesFailWithOneLineNamingKeyAndValue)
{
    // Some rows break the size: two bytes for an int, nine for a double. WordsPastEnd announces
    // three words and holds two. WordsHugeCount announces 0x80000000 words, and twice that number
    // is 0 in 32 bits, so a size check done in 32 bits would let it pass. TextAsDword also shows
    // that text of a wrong type keeps its default, while a missing text value is emptied.
    const std::vector<DamagedRow> rows = {
        {"IntAsText", REG_SZ, {'3', '3', 0},
         [](CKTRegistry& r) { int v = 5; return !r.Read("IntAsText", v) && v == 5; }},
        {"IntTooShort", REG_DWORD, {1, 2},
         [](CKTRegistry& r) { int v = 5; return !r.Read("IntTooShort", v) && v == 5; }},
        {"DoubleTooLong", REG_BINARY, std::vector<BYTE>(9, 1),
         [](CKTRegistry& r) { double v = 5; return !r.Read("DoubleTooLong", v) && v == 5; }},
        {"TextAsDword", REG_DWORD, {1, 0, 0, 0},
         [](CKTRegistry& r) { CString v("keep"); return !r.Read("TextAsDword", v) && v == "keep"; }},
        {"TruncatedArchive", REG_BINARY, {0x02, 0x00, 0x03, 'a'},
         [](CKTRegistry& r) { CStringArray v; return !r.Read("TruncatedArchive", v) && v.GetSize() == 0; }},
        {"HugeCount", REG_BINARY, {0xFF, 0xFF, 0x00, 0x00, 0x00, 0x80, 0x01, 'a'},
         [](CKTRegistry& r) { CStringArray v; return !r.Read("HugeCount", v) && v.GetSize() == 0; }},
        {"WordsPastEnd", REG_BINARY, {0x03, 0, 0, 0, 1, 0, 2, 0},
         [](CKTRegistry& r) { CWordArray v; return !r.Read("WordsPastEnd", v) && v.GetSize() == 0; }},
        {"WordsHugeCount", REG_BINARY, {0, 0, 0, 0x80, 1, 0},
         [](CKTRegistry& r) { CWordArray v; return !r.Read("WordsHugeCount", v) && v.GetSize() == 0; }},
        {"GarbageObject", REG_BINARY, {0xFF, 0xFF, 0x01, 0x00, 0x05, 0x00, 'N', 'o'},
         [](CKTRegistry& r) { CObject* v = nullptr; return !r.Read("GarbageObject", v) && v == nullptr; }},
        {"GarbageList", REG_BINARY, {0x01, 0x00, 0x01, 0x00},
         [](CKTRegistry& r) { CObList v; return !r.Read("GarbageList", v) && v.IsEmpty(); }},
    };
    // All the rows are stored first, because StoreRaw creates the key that Reader() expects to
    // find.
    for (const DamagedRow& row : rows) StoreRaw(row.name, row.type, row.bytes);
    CKTRegistry& in = Reader();
    for (const DamagedRow& row : rows) {
        // Each read has its own capture, so the line count below belongs to this one value.
        testing::internal::CaptureStderr();
        EXPECT_TRUE(row.read(in)) << row.name;
        const std::string diagnostic = testing::internal::GetCapturedStderr();
        // One line break means exactly one message, so a value that fails at several points must
        // not report more than once.
        EXPECT_EQ(std::count(diagnostic.begin(), diagnostic.end(), '\n'), 1) << row.name << ": " << diagnostic;
        EXPECT_NE(diagnostic.find(row.name), std::string::npos) << diagnostic;
        EXPECT_NE(diagnostic.find(kKey), std::string::npos) << diagnostic;
    }
}

TEST_F(KTRegistryTest, AReadOnlyObjectNeverChangesTheStore)
{
    Writer().Write("Kept", 1);
    CKTRegistry& in = Reader();
    CStringArray strings;
    // Four kinds of writer are tried, a number, text, a serialized array and a fixed layout, since
    // each overload has to refuse by itself.
    EXPECT_FALSE(in.Write("New", 2));
    EXPECT_FALSE(in.Write("New", "text"));
    EXPECT_FALSE(in.Write("New", strings));
    EXPECT_FALSE(in.Write("New", CRect(0, 0, 1, 1)));
    EXPECT_FALSE(in.DeleteValue("Kept"));
    EXPECT_FALSE(in.CreateKey("Child"));
    EXPECT_FALSE(in.DeleteKeyTree(kKey, FALSE));
    CStringArray names;
    ASSERT_TRUE(in.ListValueNames(names));
    // The single name proves two things at once: "New" was never written, and "Kept" was not
    // deleted.
    EXPECT_EQ(Strings(names), std::vector<CString>{"Kept"});
    EXPECT_FALSE(in.KeyExists("Child"));
}

TEST_F(KTRegistryTest, PathsAreRelativeToTheCurrentKey)
{
    Writer().CreateKey("Child");
    CKTRegistry registry(FALSE, TRUE);
    ASSERT_TRUE(registry.Open("SOFTWARE"));
    // The first Open moved the current key to SOFTWARE, so this path continues from there.
    EXPECT_TRUE(registry.Open("RegistryTest\\Child"));
    EXPECT_FALSE(registry.Open("SOFTWARE")) << "below the current key, not the root";
    registry.Close();
    // After Close there is no current key, and asking for a value answers FALSE.
    EXPECT_FALSE(registry.ValueExists("anything"));
    // Paths start at the root again, which is why the full path works on the next line.
    registry.UseRootKey();
    EXPECT_TRUE(registry.Open("SOFTWARE\\RegistryTest"));
    EXPECT_TRUE(registry.KeyExists("Child\\"));
}

TEST_F(KTRegistryTest, OneTrailingBackslashIsRemoved)
{
    Writer().CreateKey("Child");
    CKTRegistry reader(FALSE, TRUE);
    // Open and KeyExists are both tried, as each of them gets a path that ends in a backslash.
    EXPECT_TRUE(reader.Open("SOFTWARE\\RegistryTest\\Child\\"));
    CKTRegistry root(FALSE, TRUE);
    EXPECT_TRUE(root.KeyExists("SOFTWARE\\RegistryTest\\"));
}

TEST_F(KTRegistryTest, ListingsAnswerFalseWhenEmptyOrWhenTheEnumerationFails)
{
    CKTRegistry& out = Writer();
    CStringArray names;
    // FALSE here means that there is nothing to list. A caller cannot tell from the result alone
    // whether the key was empty or the listing failed.
    EXPECT_FALSE(out.ListSubKeys(names));
    EXPECT_FALSE(out.ListValueNames(names));
    CKTRegistry parent(FALSE, FALSE);
    ASSERT_TRUE(parent.Open("SOFTWARE"));
    ASSERT_TRUE(parent.ListSubKeys(names));
    const std::vector<CString> listed = Strings(names);
    EXPECT_NE(std::find(listed.begin(), listed.end(), CString("RegistryTest")), listed.end());

    // The key is deleted under an open handle: enumerating it fails.
    CKTRegistry victim(FALSE, FALSE);
    ASSERT_TRUE(victim.Open(kKey));
    // The subkey makes sure that the key has something to list before it is deleted.
    ASSERT_TRUE(victim.CreateKey("Sub"));
    CKTRegistry doomed(FALSE, FALSE);
    // This handle has to be open before the tree is deleted, or the listing would fail for lack of
    // a key.
    ASSERT_TRUE(doomed.Open(kKey));
    ASSERT_TRUE(CKTRegistry(FALSE, FALSE).DeleteKeyTree(kKey, FALSE));
    CStringArray after;
    EXPECT_FALSE(doomed.ListSubKeys(after));
    EXPECT_EQ(after.GetSize(), 0);
}

TEST_F(KTRegistryTest, DeleteKeyTreeWorksDepthFirst)
{
    CKTRegistry& out = Writer();
    // CreateKey makes all three levels and moves the object to the deepest one, so the value
    // "Deep" is stored in C.
    ASSERT_TRUE(out.CreateKey("A\\B\\C"));
    ASSERT_TRUE(out.Write("Deep", 1));
    // The writer now stands on C, so a second object creates D next to A. The tree then has both
    // depth and a branch.
    CKTRegistry side(FALSE, FALSE);
    ASSERT_TRUE(side.Open(kKey));
    ASSERT_TRUE(side.CreateKey("D"));
    CKTRegistry deleter(FALSE, FALSE);
    // Windows does not delete a key that still has subkeys, so the children must go before their
    // parent. The path's closing backslash is accepted here too.
    EXPECT_TRUE(deleter.DeleteKeyTree("SOFTWARE\\RegistryTest\\", FALSE));
    EXPECT_FALSE(CKTRegistry(FALSE, TRUE).KeyExists(kKey));
    // Only the named key goes, and its parent stays.
    EXPECT_TRUE(CKTRegistry(FALSE, TRUE).KeyExists("SOFTWARE"));
    EXPECT_FALSE(deleter.DeleteKeyTree(kKey, FALSE)) << "nothing left to delete";
}

class TestApp : public CWinApp {
public:
    // The name given here becomes the application part of the paths expected below.
    TestApp() : CWinApp("Marlevo") {}
};

// The steps depend on their order: first no application object, then one without a registry key,
// then one with a key. The object becomes the current application when it is constructed, so the
// first check must stand before it.
TEST(MakeRegistryPath, Rows)
{
    EXPECT_STREQ(MakeRegistryPath("RUDToolBars", ""), "") << "no application object";
    TestApp app;
    EXPECT_STREQ(MakeRegistryPath("RUDToolBars", nullptr), "") << "no registry key yet";
    app.SetRegistryKey("Korvadel");
    // A null path and an empty one both mean that the path is built from the registry key, the
    // application name and the section. A path that is given comes back unchanged and the section
    // is ignored, as the third row shows. Built paths end in a backslash.
    const struct {
        const char* section;
        const char* path;
        const char* expected;
    } rows[] = {
        {"Settings", nullptr, "SOFTWARE\\Korvadel\\Marlevo\\Settings\\"},
        {"Settings", "", "SOFTWARE\\Korvadel\\Marlevo\\Settings\\"},
        {"RUDToolBars", "SOFTWARE\\Other\\LastLayout\\", "SOFTWARE\\Other\\LastLayout\\"},
    };
    for (const auto& row : rows) EXPECT_STREQ(MakeRegistryPath(row.section, row.path), row.expected);
    app.SetRegistryKey("");
    // With an empty registry key its level is left out altogether, so no double backslash appears
    // in the path.
    EXPECT_STREQ(MakeRegistryPath("Settings", nullptr), "SOFTWARE\\Marlevo\\Settings\\");
}

}  // namespace
