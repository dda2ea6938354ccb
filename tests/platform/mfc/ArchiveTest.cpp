/*
 * Pins down the byte format that CArchive writes, and checks that reading restores the values and
 * rejects damaged input. Most tests store through a callback, compare the bytes with a
 * hand-written list and load them again; the failure tests feed made-up bytes to LoadFailure,
 * which turns the thrown exception into its cause. Three small serializable classes supply the
 * object records. Within an archive, classes and objects share one run of index numbers in order
 * of appearance, so the expected tags depend on the order of the stores.
 */
#include <gtest/gtest.h>

#include <afx.h>

#include "tests/platform/ArchiveBytes.h"

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

// The plain case for the object tests: its data is a four-byte m_x followed by a length-prefixed
// m_name, which ShapeRecord also builds by hand.
class CArchShape : public CObject {
    DECLARE_SERIAL(CArchShape)
public:
    LONG m_x = 0;
    CString m_name;
    void Serialize(CArchive& archive) override
    {
        // The stream holds no field names, so both branches must handle the fields in the same
        // order. The archive_bytes lists in the tests depend on it too.
        if (archive.IsStoring()) {
            archive << m_x << m_name;
        } else {
            archive >> m_x >> m_name;
        }
    }
};
// Schema 1 without the versionable flag: a record with another schema is refused with badSchema.
IMPLEMENT_SERIAL(CArchShape, CObject, 1)

class CArchCircle : public CArchShape {
    DECLARE_SERIAL(CArchCircle)
public:
    WORD m_radius = 0;
    // Stays 0 until a load, then holds the schema found in the record, so tests can see what was
    // passed to Serialize.
    UINT m_loadedSchema = 0;
    void Serialize(CArchive& archive) override
    {
        // The base part goes first in both directions, so a circle's data starts with the same
        // bytes as a shape's and the radius comes last.
        CArchShape::Serialize(archive);
        if (archive.IsStoring()) {
            archive << m_radius;
        } else {
            m_loadedSchema = archive.GetObjectSchema();
            archive >> m_radius;
        }
    }
};
// The flag lets records with an older schema reach Serialize instead of failing. Only the 2 is
// written to the archive.
IMPLEMENT_SERIAL(CArchCircle, CArchShape, VERSIONABLE_SCHEMA | 2)

// Owns its child; used for nesting and clean-up on bad input.
class CArchNode : public CObject {
    DECLARE_SERIAL(CArchNode)
public:
    // Deleting a node deletes the chain below it, so a child must be on the heap and have one
    // owner. m_child starts as null, which keeps the destructor valid for a node whose child was
    // never read.
    ~CArchNode() override { delete m_child; }
    CObject* m_child = nullptr;
    void Serialize(CArchive& archive) override
    {
        if (archive.IsStoring()) {
            archive << m_child;
        } else {
            archive >> m_child;
        }
    }
};
IMPLEMENT_SERIAL(CArchNode, CObject, 1)

using archive_bytes::Load;
using archive_bytes::Store;

// The cause of the archive exception a load throws; -1 when none is thrown.
int LoadFailure(const Bytes& bytes, const std::function<void(CArchive&)>& read)
{
    try {
        Load(bytes, read);
    } catch (CArchiveException* error) {
        // MFC exceptions are thrown as pointers and freed with Delete, so the cause is copied out
        // first. Exceptions of other types are not caught here and fail the calling test.
        const int cause = error->m_cause;
        error->Delete();
        return cause;
    }
    return -1;
}

// The bare characters, with no length and no terminator; callers put the prefix in front
// themselves.
Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

TEST(ArchiveNumbers, AreLittleEndianWithFixedWidths)
{
    const Bytes bytes = Store([](CArchive& ar) {
        // The casts choose the overload and with it the number of bytes written. In order they are
        // 1, 2, 4, 4, 8, 4, 8, 2 and 1, which makes 34 bytes.
        ar << static_cast<BYTE>(0xAB) << static_cast<WORD>(0x1234) << static_cast<LONG>(-2)
           << static_cast<DWORD>(0x01020304) << 1.5 << 2.0f << static_cast<LONGLONG>(-1) << static_cast<short>(-3) << true;
    });
    const Bytes expected = {0xAB, 0x34, 0x12, 0xFE, 0xFF, 0xFF, 0xFF, 0x04, 0x03, 0x02, 0x01,
                            0, 0, 0, 0, 0, 0, 0xF8, 0x3F,  // 1.5
                            0, 0, 0, 0x40,                 // 2.0f
                            0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFD, 0xFF, 0x01};
    EXPECT_EQ(bytes, expected);

    Load(bytes, [](CArchive& ar) {
        BYTE b = 0;
        WORD w = 0;
        LONG l = 0;
        DWORD d = 0;
        double x = 0;
        float f = 0;
        LONGLONG q = 0;
        short s = 0;
        bool flag = false;
        ar >> b >> w >> l >> d >> x >> f >> q >> s >> flag;
        EXPECT_EQ(b, 0xAB);
        EXPECT_EQ(w, 0x1234);
        EXPECT_EQ(l, -2);
        EXPECT_EQ(d, 0x01020304u);
        EXPECT_EQ(x, 1.5);
        EXPECT_EQ(f, 2.0f);
        EXPECT_EQ(q, -1);
        EXPECT_EQ(s, -3);
        EXPECT_TRUE(flag);
    });
}

// The prefix holds just the length bytes; the text after it is length copies of one letter, so the
// total size is known as well.
struct StringCase {
    const char* why;
    size_t length;
    Bytes prefix;
};

TEST(ArchiveStrings, LengthPrefixTakesTheThreeForms)
{
    // 0xFF in the first byte announces a WORD, and 0xFFFF in that WORD announces a DWORD. So 254
    // fits in one byte, 255 becomes FF FF 00, and 0x12345 becomes FF FF FF 45 23 01 00.
    const StringCase cases[] = {
        {"empty string: one zero byte", 0, {0x00}},
        {"below 255: one length byte", 254, {0xFE}},
        {"255 needs the WORD form", 255, {0xFF, 0xFF, 0x00}},
        {"largest WORD form", 0xFFFD, {0xFF, 0xFD, 0xFF}},
        {"0xFFFE would read as the UTF-16 marker: DWORD form", 0xFFFE, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
        {"beyond a WORD", 0x12345, {0xFF, 0xFF, 0xFF, 0x45, 0x23, 0x01, 0x00}},
    };
    for (const StringCase& c : cases) {
        SCOPED_TRACE(c.why);
        const CString text(std::string(c.length, 'q'));
        const Bytes bytes = Store([&](CArchive& ar) { ar << text; });
        // This has to be an ASSERT: the slice on the next line needs at least as many bytes as the
        // prefix has.
        ASSERT_EQ(bytes.size(), c.prefix.size() + c.length);
        EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + static_cast<long>(c.prefix.size())), c.prefix);
        Load(bytes, [&](CArchive& ar) {
            CString back;
            ar >> back;
            EXPECT_EQ(back, text);
        });
    }
}

TEST(ArchiveStrings, Utf8TextIsStoredAsItsBytes)
{
    const Bytes bytes = Store([](CArchive& ar) { ar << CString("Kan\xC3\xA1l 1"); });
    // The length counts bytes, not characters: the accented letter takes two, so seven characters
    // give 0x08.
    EXPECT_EQ(bytes, Concat({{0x08}, Text("Kan\xC3\xA1l 1")}));
    EXPECT_EQ(Store([](CArchive& ar) { ar << "abc"; }), Concat({{0x03}, Text("abc")}))
        << "a literal is text, not a boolean";
}

TEST(ArchiveStrings, WideTextAfterTheMarkerIsReadAsUtf8)
{
    // FF FE FF is the marker, and 3 counts UTF-16 units, not bytes. The units are 0x0068, 0x00E9
    // and 0x20AC, low byte first, and they become 1, 2 and 3 bytes of UTF-8.
    const Bytes bytes = {0xFF, 0xFE, 0xFF, 0x03, 'h', 0, 0xE9, 0, 0xAC, 0x20};
    Load(bytes, [](CArchive& ar) {
        CString text;
        ar >> text;
        EXPECT_EQ(text, CString("h\xC3\xA9\xE2\x82\xAC"));
    });
}

TEST(ArchiveStrings, LengthBeyondTheDataIsEndOfFile)
{
    const auto readText = [](CArchive& ar) {
        CString text;
        ar >> text;
    };
    // The length reads as 0x7FFFFFF0, which still fits a signed 32-bit int, so the failure is
    // running out of data. The second case, 0xFFFFFFFE, does not fit one and is refused under a
    // different cause.
    const Bytes claimsTwoGigabytes = {0xFF, 0xFF, 0xFF, 0xF0, 0xFF, 0xFF, 0x7F, 'a', 'b'};
    EXPECT_EQ(LoadFailure(claimsTwoGigabytes, readText), CArchiveException::endOfFile);
    const Bytes beyondAnyString = {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 'a', 'b'};
    EXPECT_EQ(LoadFailure(beyondAnyString, readText), CArchiveException::genericException);
}

struct CountCase {
    const char* why;
    DWORD_PTR count;
    Bytes bytes;
};

TEST(ArchiveCounts, WordFormThenEscapedDword)
{
    // Counts are not encoded like string lengths: the shortest form is two bytes, even for zero,
    // and there is a single escape. 0xFFFF cannot stand for itself, so it takes six bytes.
    const CountCase cases[] = {
        {"zero", 0, {0x00, 0x00}},
        {"largest WORD", 0xFFFE, {0xFE, 0xFF}},
        {"0xFFFF is the escape", 0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
        {"larger", 0x12345, {0xFF, 0xFF, 0x45, 0x23, 0x01, 0x00}},
    };
    for (const CountCase& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(Store([&](CArchive& ar) { ar.WriteCount(c.count); }), c.bytes);
        Load(c.bytes, [&](CArchive& ar) { EXPECT_EQ(ar.ReadCount(), c.count); });
    }
}

TEST(ArchiveObjects, NewClassTagThenClassReferenceThenObjectReference)
{
    CArchCircle first;
    first.m_x = 7;
    first.m_name = "a";
    first.m_radius = 0x0102;
    CArchCircle second;
    second.m_x = 8;
    const Bytes bytes = Store([&](CArchive& ar) {
        ar << static_cast<CObject*>(&first) << static_cast<CObject*>(&second) << static_cast<CObject*>(&first)
           << static_cast<CObject*>(nullptr);
    });
    // The class takes index 1, first takes 2 and second takes 3; index 0 means null. The high bit
    // of a tag marks a class, so the reference to class 1 is 0x8001, stored as 01 80, while the
    // repeat of first is plain 2.
    const Bytes expected = Concat({
        {0xFF, 0xFF, 0x02, 0x00, 0x0B, 0x00},  // new class, schema 2 (the versionable bit is not stored), name length
        Text("CArchCircle"),
        {0x07, 0, 0, 0, 0x01, 'a', 0x02, 0x01},  // first's data
        {0x01, 0x80},                            // class index 1
        {0x08, 0, 0, 0, 0x00, 0x00, 0x00},       // second's data
        {0x02, 0x00},                            // first again: object index 2
        {0x00, 0x00},                            // null
    });
    EXPECT_EQ(bytes, expected);

    Load(bytes, [](CArchive& ar) {
        CObject* a = nullptr;
        CObject* b = nullptr;
        CObject* c = nullptr;
        // Starts as non-null, so the check for null below proves that the extraction wrote it.
        CObject* d = reinterpret_cast<CObject*>(1);
        ar >> a >> b >> c >> d;
        ASSERT_NE(a, nullptr);
        ASSERT_TRUE(a->IsKindOf(RUNTIME_CLASS(CArchCircle)));
        auto* circle = static_cast<CArchCircle*>(a);
        EXPECT_EQ(circle->m_x, 7);
        EXPECT_EQ(circle->m_name, CString("a"));
        EXPECT_EQ(circle->m_radius, 0x0102);
        EXPECT_EQ(circle->m_loadedSchema, 2u);
        EXPECT_EQ(static_cast<CArchCircle*>(b)->m_x, 8);
        EXPECT_EQ(c, a) << "a back reference yields the same object";
        EXPECT_EQ(d, nullptr);
        // Four pointers were read but only two objects were made: c is a again and d is null, so
        // exactly a and b are deleted.
        delete a;
        delete b;
    });
}

TEST(ArchiveObjects, TypedExtractionChecksTheClass)
{
    // The record itself is valid. The first load fails only because a shape is not a circle, and
    // the second reads the same bytes through the matching type.
    CArchShape shape;
    const Bytes bytes = Store([&](CArchive& ar) { ar << static_cast<CObject*>(&shape); });
    EXPECT_EQ(LoadFailure(bytes,
                          [](CArchive& ar) {
                              CArchCircle* circle = nullptr;
                              ar >> circle;
                          }),
              CArchiveException::badClass);
    Load(bytes, [](CArchive& ar) {
        CArchShape* back = nullptr;
        ar >> back;
        ASSERT_NE(back, nullptr);
        delete back;
    });
}

// A class record with a chosen schema and name, and the data of a CArchShape.
Bytes ShapeRecord(WORD schema, const std::string& name)
{
    // The schema and the name length are low byte first, and the length's high byte is fixed at 0,
    // so names must stay below 256 characters. The data is m_x = 5 and an empty m_name.
    return Concat({{0xFF, 0xFF, static_cast<BYTE>(schema), static_cast<BYTE>(schema >> 8), static_cast<BYTE>(name.size()), 0},
                   Text(name),
                   {0x05, 0, 0, 0, 0x00}});
}

TEST(ArchiveObjects, StoredSchemasAndClassesAreChecked)
{
    const auto readOne = [](CArchive& ar) {
        CObject* object = nullptr;
        ar >> object;
        delete object;
    };
    // The well-formed record loads, so the failures after it come from the one field each of them
    // changes.
    EXPECT_EQ(LoadFailure(ShapeRecord(1, "CArchShape"), readOne), -1);
    EXPECT_EQ(LoadFailure(ShapeRecord(5, "CArchShape"), readOne), CArchiveException::badSchema)
        << "a schema the class does not read, and the class is not versionable";
    EXPECT_EQ(LoadFailure(ShapeRecord(1, "CNoSuchClass"), readOne), CArchiveException::badClass);
    EXPECT_EQ(LoadFailure(ShapeRecord(1, std::string(64, 'C')), readOne), CArchiveException::badClass)
        << "class names are shorter than 64";
    // Versionable: an older schema is handed to Serialize.
    Load(Concat({{0xFF, 0xFF, 0x01, 0x00, 0x0B, 0x00}, Text("CArchCircle"), {0x05, 0, 0, 0, 0x00, 0x09, 0x00}}),
         [](CArchive& ar) {
             // The record says schema 1 while the class is at 2. The last two bytes, 09 00, are
             // the radius, which shows that reading went on normally after the older schema was
             // accepted.
             CObject* object = nullptr;
             ar >> object;
             ASSERT_NE(object, nullptr);
             EXPECT_EQ(static_cast<CArchCircle*>(object)->m_loadedSchema, 1u);
             EXPECT_EQ(static_cast<CArchCircle*>(object)->m_radius, 9);
             delete object;
         });
}

TEST(ArchiveObjects, ReferencesToNothingOrToTheWrongKindAreBadIndex)
{
    const auto readTwo = [](CArchive& ar) {
        CObject* first = nullptr;
        CObject* second = nullptr;
        // When the second extraction throws, the first object already belongs to this reader, so
        // it is deleted before the exception goes on to LoadFailure.
        try {
            ar >> first >> second;
        } catch (...) {
            delete first;
            throw;
        }
        delete first;
    };
    const Bytes shape = ShapeRecord(1, "CArchShape");  // class gets index 1, the object 2
    // Only indexes 1 and 2 are in use at this point. The tags tried are object 9, class 2 (02 80,
    // where 2 is the object) and object 1 (where 1 is the class). The last case ends in the middle
    // of the schema field.
    EXPECT_EQ(LoadFailure(Concat({shape, {0x09, 0x00}}), readTwo), CArchiveException::badIndex)
        << "object index never stored";
    EXPECT_EQ(LoadFailure(Concat({shape, {0x02, 0x80}}), readTwo), CArchiveException::badIndex)
        << "a class tag naming an object";
    EXPECT_EQ(LoadFailure(Concat({shape, {0x01, 0x00}}), readTwo), CArchiveException::badIndex)
        << "an object tag naming a class";
    EXPECT_EQ(LoadFailure({0xFF, 0xFF, 0x01}, readTwo), CArchiveException::endOfFile);
}

TEST(ArchiveObjects, ReadNewObjectTakesOnlyNullOrANewObject)
{
    // A reader that owns what it reads must never get an object read before.
    const Bytes twice = Store([](CArchive& ar) {
        CArchShape shape;
        // The second insertion writes only a reference to object 2. ar >> would accept that and
        // return the same pointer, and two owners would then delete it twice; ReadNewObject
        // refuses it instead.
        ar << &shape << &shape;
    });
    EXPECT_EQ(LoadFailure(twice,
                          [](CArchive& ar) {
                              // The unique_ptr frees the first object when the second read throws.
                              std::unique_ptr<CObject> first(ar.ReadNewObject(RUNTIME_CLASS(CArchShape)));
                              ASSERT_NE(first, nullptr);
                              std::unique_ptr<CObject> second(ar.ReadNewObject(RUNTIME_CLASS(CArchShape)));
                          }),
              CArchiveException::badIndex);
    Load(Store([](CArchive& ar) { ar << static_cast<CObject*>(nullptr); }),
         [](CArchive& ar) { EXPECT_EQ(ar.ReadNewObject(RUNTIME_CLASS(CArchShape)), nullptr); });
}

TEST(ArchiveModes, BytesLeftCountsTheBufferAndTheRestOfTheFile)
{
    const Bytes data(10000, 7);
    Load(data, [](CArchive& ar) {
        // After one byte the file position may be far ahead of what was consumed, so the answer
        // has to add the unread part of the buffer to the rest of the file: 10000 - 1 = 9999, and
        // 4999 after 5000 more.
        EXPECT_EQ(ar.GetBytesLeft(), 10000u);
        BYTE byte = 0;
        ar >> byte;
        EXPECT_EQ(ar.GetBytesLeft(), 9999u) << "the buffer read ahead";
        std::vector<BYTE> chunk(5000);
        ar.Read(chunk.data(), 5000);
        EXPECT_EQ(ar.GetBytesLeft(), 4999u);
    });
}

TEST(ArchiveObjects, DeepNestingIsRefusedWithoutLeaks)
{
    // One new-class record, then 2000 references to class 1, each being the child of the node
    // before it, and a null to end the chain. The bytes are well formed, so only the depth of 2001
    // nodes can be the reason for the refusal. Each level is a nested call of Serialize, so
    // unlimited depth would exhaust the stack.
    Bytes bytes = Concat({{0xFF, 0xFF, 0x01, 0x00, 0x09, 0x00}, Text("CArchNode")});
    for (int i = 0; i < 2000; ++i) bytes.insert(bytes.end(), {0x01, 0x80});
    bytes.insert(bytes.end(), {0x00, 0x00});
    EXPECT_EQ(LoadFailure(bytes,
                          [](CArchive& ar) {
                              CObject* root = nullptr;
                              ar >> root;
                              delete root;
                          }),
              CArchiveException::genericException);

    // A chain of three nodes is well within the limit and loads. root is on the stack, and its
    // destructor frees the two heap nodes below it.
    CArchNode root;
    root.m_child = new CArchNode;
    static_cast<CArchNode*>(root.m_child)->m_child = new CArchNode;
    Load(Store([&](CArchive& ar) { ar << static_cast<CObject*>(&root); }), [](CArchive& ar) {
        CArchNode* back = nullptr;
        ar >> back;
        ASSERT_NE(back, nullptr);
        ASSERT_NE(back->m_child, nullptr);
        EXPECT_NE(static_cast<CArchNode*>(back->m_child)->m_child, nullptr);
        delete back;
    });
}

TEST(ArchiveObjects, ClassesWithoutSchemaCannotBeStored)
{
    // The file is declared before the archive so that it outlives it, as closing the archive
    // writes to the file. CMemFile derives from CObject but has no IMPLEMENT_SERIAL, so it carries
    // no schema to store.
    CMemFile file;
    CArchive archive(&file, CArchive::store);
    CMemFile notSerializable;
    try {
        archive << static_cast<CObject*>(&notSerializable);
        FAIL() << "no exception";
    } catch (CNotSupportedException* error) {
        error->Delete();
    }
}

TEST(ArchiveDates, StatusThenValue)
{
    // 1 January 1900 12:00 is day 2.5 of the automation calendar.
    const COleDateTime date(1900, 1, 1, 12, 0, 0);
    COleDateTime nullDate;
    nullDate.SetStatus(COleDateTime::null);
    const COleDateTimeSpan span(1, 12, 0, 0);
    const Bytes bytes = Store([&](CArchive& ar) { ar << date << nullDate << span; });
    // Each value is a four-byte status followed by an eight-byte double. Here 2.5 ends in 04 40;
    // the null date has status 2 and a zero value; and the span of one day and twelve hours is
    // 1.5, ending in F8 3F.
    Bytes expected = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x04, 0x40};
    expected.insert(expected.end(), {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    expected.insert(expected.end(), {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xF8, 0x3F});
    EXPECT_EQ(bytes, expected);
    Load(bytes, [&](CArchive& ar) {
        COleDateTime a;
        COleDateTime b;
        COleDateTimeSpan s;
        ar >> a >> b >> s;
        EXPECT_EQ(a, date);
        EXPECT_EQ(b.GetStatus(), COleDateTime::null);
        EXPECT_EQ(s.GetTotalHours(), 36.0);
    });
}

TEST(ArchiveCollections, CountThenElements)
{
    CStringArray strings;
    strings.Add("a");
    strings.Add("bc");
    CDWordArray numbers;
    numbers.Add(1);
    numbers.Add(0x01020304);
    CMapStringToString map;
    // One entry is enough, and it keeps the expected bytes independent of the order in which a map
    // walks its entries.
    map["k"] = "v";
    CObList objects;
    CArchShape shape;
    shape.m_x = 3;
    objects.AddTail(&shape);
    // The same object is added twice, so its second element is stored as the two-byte reference 02
    // 00 instead of another copy of the data.
    objects.AddTail(&shape);
    const Bytes bytes = Store([&](CArchive& ar) {
        strings.Serialize(ar);
        numbers.Serialize(ar);
        map.Serialize(ar);
        objects.Serialize(ar);
    });
    const Bytes expected = Concat({{0x02, 0x00, 0x01, 'a', 0x02, 'b', 'c'},
                                   {0x02, 0x00, 0x01, 0, 0, 0, 0x04, 0x03, 0x02, 0x01},
                                   {0x01, 0x00, 0x01, 'k', 0x01, 'v'},
                                   {0x02, 0x00, 0xFF, 0xFF, 0x01, 0x00, 0x0A, 0x00},
                                   Text("CArchShape"),
                                   {0x03, 0, 0, 0, 0x00, 0x02, 0x00}});
    EXPECT_EQ(bytes, expected);

    Load(bytes, [](CArchive& ar) {
        CStringArray s;
        CDWordArray n;
        CMapStringToString m;
        CTypedPtrList<CObList, CArchShape*> o;
        s.Serialize(ar);
        n.Serialize(ar);
        m.Serialize(ar);
        o.Serialize(ar);
        ASSERT_EQ(s.GetSize(), 2);
        EXPECT_EQ(s[1], CString("bc"));
        ASSERT_EQ(n.GetSize(), 2);
        EXPECT_EQ(n[1], 0x01020304u);
        CString value;
        EXPECT_TRUE(m.Lookup("k", value));
        EXPECT_EQ(value, CString("v"));
        ASSERT_EQ(o.GetCount(), 2);
        EXPECT_EQ(o.GetHead(), o.GetTail());
        EXPECT_EQ(o.GetHead()->m_x, 3);
        // Both elements are one object and the list does not delete what its pointers refer to, so
        // it is deleted once, here.
        delete o.GetHead();
    });
}

TEST(ArchiveCollections, CorruptCountFailsAtTheEndOfTheData)
{
    // The escape is followed by a count of 0xFFFFFFF0, but there is data for one element only. The
    // expected cause is the end of the data, not a failed allocation for four billion elements.
    const Bytes bytes = {0xFF, 0xFF, 0xF0, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0};
    EXPECT_EQ(LoadFailure(bytes,
                          [](CArchive& ar) {
                              CDWordArray numbers;
                              numbers.Serialize(ar);
                          }),
              CArchiveException::endOfFile);
}

TEST(ArchiveModes, WrongDirectionThrows)
{
    // The four bytes do not matter: inserting into a loading archive is refused because of its
    // direction. The second half tries the reverse on a storing archive.
    EXPECT_EQ(LoadFailure({1, 2, 3, 4}, [](CArchive& ar) { ar << static_cast<LONG>(1); }), CArchiveException::readOnly);
    CMemFile file;
    CArchive archive(&file, CArchive::store);
    try {
        LONG value = 0;
        archive >> value;
        FAIL() << "no exception";
    } catch (CArchiveException* error) {
        EXPECT_EQ(error->m_cause, CArchiveException::writeOnly);
        error->Delete();
    }
}

TEST(ArchiveModes, ClosingALoadGivesUnreadBytesBackToTheFile)
{
    CMemFile file;
    // Seven bytes: a LONG of 1 and three more that nobody extracts. The archive buffers ahead, so
    // Close must move the file back to position 4, where a next reader would go on.
    const BYTE data[] = {1, 0, 0, 0, 9, 9, 9};
    file.Write(data, sizeof data);
    file.SeekToBegin();
    {
        CArchive archive(&file, CArchive::load);
        LONG value = 0;
        archive >> value;
        EXPECT_EQ(value, 1);
        archive.Close();
    }
    EXPECT_EQ(file.GetPosition(), 4u);
}

TEST(ArchiveModes, TextLines)
{
    // WriteString stores the characters with no length prefix. ReadString drops both kinds of line
    // ending, and a last line without one still counts as a line; only the call after it returns
    // false.
    const Bytes bytes = Store([](CArchive& ar) { ar.WriteString("one\r\ntwo\nthree"); });
    Load(bytes, [](CArchive& ar) {
        CString line;
        EXPECT_TRUE(ar.ReadString(line));
        EXPECT_EQ(line, CString("one"));
        EXPECT_TRUE(ar.ReadString(line));
        EXPECT_EQ(line, CString("two"));
        EXPECT_TRUE(ar.ReadString(line));
        EXPECT_EQ(line, CString("three"));
        EXPECT_FALSE(ar.ReadString(line));
    });
}

TEST(ArchiveModes, LargeWritesCrossTheBuffer)
{
    std::string big(100000, 'x');
    // A repeating alphabet rather than a single letter, so that a block lost, repeated or moved at
    // a buffer boundary shows up in the comparison.
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>('a' + i % 26);
    const Bytes bytes = Store([&](CArchive& ar) {
        // The single byte ahead of the block means that the large write starts with the buffer
        // already partly filled.
        ar << static_cast<BYTE>(1);
        ar.Write(big.data(), static_cast<UINT>(big.size()));
        // The same text again, now with a length prefix. 100000 is above 0xFFFD, so the prefix
        // takes the DWORD form, which is seven bytes.
        ar << CString(big.c_str());
    });
    Load(bytes, [&](CArchive& ar) {
        BYTE first = 0;
        ar >> first;
        std::string raw(big.size(), '\0');
        EXPECT_EQ(ar.Read(raw.data(), static_cast<UINT>(raw.size())), raw.size());
        EXPECT_EQ(raw, big);
        CString text;
        ar >> text;
        EXPECT_EQ(text.str(), big);
    });
}

}  // namespace
