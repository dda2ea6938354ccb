/*
 * Exercises the MFC arrays, lists, maps and runtime class information through their public calls.
 * List contents are copied into vectors in both directions and compared as a whole, and refused
 * arguments are detected by catching the exception the containers throw. Much of the weight lies
 * on aliasing: adding an element or a list to itself, and removing map entries while iterating.
 * Two small classes at the end differ only in whether they can be created dynamically.
 */
#include <gtest/gtest.h>

#include <afx.h>

#include <map>
#include <string>
#include <vector>

namespace {

// GetNext returns the current item and moves pos on, so the loop has no step of its own; pos
// becomes null after the last item.
template <class List>
std::vector<CString> Forward(const List& list)
{
    std::vector<CString> items;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) items.push_back(list.GetNext(pos));
    return items;
}

// Walks the links in the other direction, so an insertion that updated only one of a node's two
// links shows up when both results are compared.
template <class List>
std::vector<CString> Backward(const List& list)
{
    std::vector<CString> items;
    for (POSITION pos = list.GetTailPosition(); pos != nullptr;) items.push_back(list.GetPrev(pos));
    return items;
}

std::vector<CString> Texts(std::initializer_list<const char*> texts)
{
    std::vector<CString> out;
    for (const char* t : texts) out.emplace_back(t);
    return out;
}

// Reports whether fn threw CInvalidArgException and releases the exception. Other exception types
// pass through and fail the calling test.
template <class Fn>
bool ThrowsInvalidArg(Fn fn)
{
    try {
        fn();
    } catch (CInvalidArgException* e) {
        e->Delete();
        return true;
    }
    return false;
}

TEST(CArray, AddInsertRemoveKeepOrder)
{
    CArray<int, int> a;
    EXPECT_EQ(a.Add(1), 0);
    EXPECT_EQ(a.Add(3), 1);
    a.InsertAt(1, 2);
    // The arguments are index, value and count: two zeros go in at the front.
    a.InsertAt(0, 0, 2);
    ASSERT_EQ(a.GetSize(), 5);
    EXPECT_EQ((std::vector<int>(a.GetData(), a.GetData() + a.GetSize())), (std::vector<int>{0, 0, 1, 2, 3}));
    a.RemoveAt(0, 2);
    EXPECT_EQ(a.GetUpperBound(), 2);
    EXPECT_EQ(a[0], 1);
    EXPECT_EQ(a.GetAt(2), 3);
}

TEST(CArray, InsertAndSetBeyondEndGrow)
{
    CArray<int, int> a;
    // Inserting past the end of an empty array first fills indexes 0 to 2 with zeros, which makes
    // the size 4.
    a.InsertAt(3, 7);
    EXPECT_EQ(a.GetSize(), 4);
    EXPECT_EQ(a[0], 0);
    EXPECT_EQ(a[3], 7);
    a.SetAtGrow(5, 9);
    EXPECT_EQ(a.GetSize(), 6);
    EXPECT_EQ(a[4], 0);
    EXPECT_EQ(a[5], 9);
}

TEST(CArray, AddingOwnElementWhileGrowingIsSafe)
{
    CStringArray a;
    a.Add("first");
    // The argument lives in the array's own storage, which growth may move, so its value must be
    // secured before the old storage goes.
    for (int i = 0; i < 100; ++i) a.Add(a[0]);
    a.SetAtGrow(300, a[0]);
    a.InsertAt(0, a[1], 3);
    // The element set at 300 has moved up by the three inserted at the front.
    EXPECT_EQ(a[300 + 3], "first");
    EXPECT_EQ(a[0], "first");
}

TEST(CArray, OutOfRangeThrowsInsteadOfTouchingMemory)
{
    CDWordArray a;
    a.Add(5);
    EXPECT_TRUE(ThrowsInvalidArg([&] { (void)a[1]; }));
    EXPECT_TRUE(ThrowsInvalidArg([&] { (void)a.GetAt(-1); }));
    EXPECT_TRUE(ThrowsInvalidArg([&] { a.SetAt(2, 1); }));
    // The index is valid but the range of two runs past the single element; the whole call is
    // refused, as the unchanged size at the end confirms.
    EXPECT_TRUE(ThrowsInvalidArg([&] { a.RemoveAt(0, 2); }));
    EXPECT_TRUE(ThrowsInvalidArg([&] { a.SetSize(-1); }));
    EXPECT_EQ(a.GetSize(), 1);
}

TEST(CArray, AppendCopyAndSetSize)
{
    CStringArray a;
    CStringArray b;
    a.Add("x");
    b.Add("y");
    b.Add("z");
    EXPECT_EQ(a.Append(b), 1);
    // Append returns the index of the first added element, here the old size 3. Appending the
    // array to itself must copy those three only, giving x y z x y z.
    EXPECT_EQ(a.Append(a), 3);
    ASSERT_EQ(a.GetSize(), 6);
    EXPECT_EQ(a[5], "z");
    b.Copy(a);
    EXPECT_EQ(b.GetSize(), 6);
    b.SetSize(2);
    EXPECT_EQ(b[1], "y");
    // Growing again must give empty strings, not the "x" that index 3 held before the array was
    // cut to two.
    b.SetSize(4);
    EXPECT_TRUE(b[3].IsEmpty());
    b.RemoveAll();
    EXPECT_TRUE(b.IsEmpty());
    EXPECT_EQ(b.GetData(), nullptr);
}

TEST(CList, AddRemoveAndIterateBothWays)
{
    CStringList list;
    list.AddTail("b");
    list.AddHead("a");
    // The position stays valid while neighbours are inserted on either side, until RemoveAt(c)
    // ends its use.
    const POSITION c = list.AddTail("c");
    list.InsertBefore(c, "b2");
    list.InsertAfter(c, "d");
    EXPECT_EQ(Forward(list), Texts({"a", "b", "b2", "c", "d"}));
    EXPECT_EQ(Backward(list), Texts({"d", "c", "b2", "b", "a"}));
    list.RemoveAt(c);
    EXPECT_EQ(list.RemoveHead(), "a");
    EXPECT_EQ(list.RemoveTail(), "d");
    EXPECT_EQ(Forward(list), Texts({"b", "b2"}));
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetHead(), "b");
    EXPECT_EQ(list.GetTail(), "b2");
}

TEST(CList, FindAndFindIndex)
{
    CStringList list;
    list.AddTail("x");
    const POSITION second = list.AddTail("y");
    const POSITION third = list.AddTail("x");
    EXPECT_EQ(list.Find("y"), second);
    // The search begins after the given position, so the "x" at the head is passed over and the
    // third item is found.
    EXPECT_EQ(list.Find("x", list.GetHeadPosition()), third);
    EXPECT_EQ(list.Find("q"), nullptr);
    EXPECT_EQ(list.FindIndex(1), second);
    EXPECT_EQ(list.FindIndex(3), nullptr);
    EXPECT_EQ(list.FindIndex(-1), nullptr);
    list.SetAt(second, "Y");
    EXPECT_EQ(list.GetAt(second), "Y");
}

TEST(CList, AddingAListKeepsItsOrderEvenWhenItIsItself)
{
    CStringList list;
    CStringList other;
    list.AddTail("c");
    other.AddTail("a");
    other.AddTail("b");
    // The block keeps its order in front of "c"; adding item by item at the head would give b, a.
    list.AddHead(&other);
    list.AddTail(&other);
    EXPECT_EQ(Forward(list), Texts({"a", "b", "c", "a", "b"}));
    // The list grows while it is being read, so the copy must stop at the original count;
    // following the tail would never end. The counts go from 2 to 4 and then to 8.
    other.AddTail(&other);
    EXPECT_EQ(Forward(other), Texts({"a", "b", "a", "b"}));
    other.AddHead(&other);
    EXPECT_EQ(other.GetCount(), 8);
    EXPECT_EQ(Forward(other), Texts({"a", "b", "a", "b", "a", "b", "a", "b"}));
}

TEST(CList, EmptyListAndNullPositionThrow)
{
    CPtrList list;
    EXPECT_TRUE(ThrowsInvalidArg([&] { (void)list.GetHead(); }));
    EXPECT_TRUE(ThrowsInvalidArg([&] { (void)list.RemoveTail(); }));
    EXPECT_TRUE(ThrowsInvalidArg([&] { (void)list.GetAt(nullptr); }));
    EXPECT_EQ(list.GetHeadPosition(), nullptr);
}

TEST(CList, ObjectListHoldsPointersItDoesNotOwn)
{
    // This object is on the stack, so a list that deleted its pointers would corrupt memory. It is
    // declared first and so outlives the list.
    CStringArray owned;  // any CObject
    CObList list;
    list.AddTail(&owned);
    EXPECT_EQ(list.GetHead(), &owned);
    EXPECT_NE(list.Find(&owned), nullptr);
}

TEST(CMap, SetLookupRemove)
{
    CMap<int, int, CString, const CString&> map;
    map.SetAt(1, "one");
    // Indexing a missing key inserts it, while setting key 1 again replaces its value, so the
    // count stays at 2.
    map[2] = "two";
    map.SetAt(1, "uno");
    CString value;
    EXPECT_TRUE(map.Lookup(1, value));
    EXPECT_EQ(value, "uno");
    EXPECT_FALSE(map.Lookup(3, value));
    EXPECT_EQ(map.GetCount(), 2);
    EXPECT_TRUE(map.RemoveKey(2));
    EXPECT_FALSE(map.RemoveKey(2));
    EXPECT_EQ(map.GetCount(), 1);
}

TEST(CMap, IteratesEveryEntryOnceAcrossGrowth)
{
    CMap<UINT, UINT, int, int> map;
    std::map<UINT, int> expected;
    for (UINT i = 0; i < 1000; ++i) {
        map[i * 16] = static_cast<int>(i);  // keys share low bits: exercises the >>4 hash
        expected[i * 16] = static_cast<int>(i);
    }
    EXPECT_GT(map.GetHashTableSize(), 17u);
    std::map<UINT, int> seen;
    POSITION pos = map.GetStartPosition();
    // Twice the number of entries is enough for a correct walk and still stops one that runs in
    // circles.
    for (int guard = 0; pos != nullptr && guard < 2000; ++guard) {
        UINT key = 0;
        int value = 0;
        map.GetNextAssoc(pos, key, value);
        // emplace reports false for a key already seen, so a repeated entry fails here even if its
        // value matches.
        EXPECT_TRUE(seen.emplace(key, value).second);
    }
    EXPECT_EQ(seen, expected);
}

TEST(CMap, RemovingTheReturnedEntryDuringIterationIsAllowed)
{
    CMapStringToString map;
    for (const char* k : {"a", "b", "c", "d", "e"}) map.SetAt(k, CString(k) + "!");
    int visited = 0;
    for (POSITION pos = map.GetStartPosition(); pos != nullptr && visited < 10; ++visited) {
        CString key;
        CString value;
        map.GetNextAssoc(pos, key, value);
        EXPECT_EQ(value, key + "!");
        // GetNextAssoc has already moved pos to the next entry, so removing the one just returned
        // leaves pos usable. The test says nothing about removing other entries.
        map.RemoveKey(key);
    }
    EXPECT_EQ(visited, 5);
    EXPECT_TRUE(map.IsEmpty());
    EXPECT_EQ(map.GetStartPosition(), nullptr);
}

TEST(CMap, StringKeysCompareByContent)
{
    CMap<CString, LPCSTR, int, int> map;
    map.SetAt("key", 1);
    // Building the text at run time gives it a different address from the literal, so a comparison
    // of pointers would miss the key.
    const std::string built = std::string("k") + "ey";
    int value = 0;
    EXPECT_TRUE(map.Lookup(built.c_str(), value));
    EXPECT_EQ(value, 1);
    // Keys are stored as CString but looked up as LPCSTR, so both forms must hash alike or the
    // lookup would search the wrong slot.
    EXPECT_EQ(HashKey<LPCSTR>("key"), HashKey<const CString&>(CString("key")));
}

TEST(CMap, DateKeysMatchWithinHalfASecondAndMayPrecedeTheEpoch)
{
    CMap<COleDateTime, COleDateTime, int, int> map;
    // Day 0 is 1899-12-30, so this is day -1; the time of day is added away from zero, which gives
    // -1.25 and not -0.75.
    const COleDateTime before(1899, 12, 29, 6, 0, 0);  // negative day count
    const COleDateTime day(2024, 3, 5, 0, 0, 0);
    map.SetAt(before, 1);
    map.SetAt(day, 2);
    int value = 0;
    // A shift of 0.3 seconds must still match, so the hash has to agree for such neighbours as
    // well as the comparison.
    EXPECT_TRUE(map.Lookup(COleDateTime(day.m_dt + 0.3 / 86400.0), value));
    EXPECT_EQ(value, 2);
    EXPECT_TRUE(map.Lookup(COleDateTime(-1.25), value));
    EXPECT_EQ(value, 1);
    EXPECT_FALSE(map.Lookup(COleDateTime(day.m_dt + 1.0), value));
}

class CShape : public CObject {
    // Gives the class a runtime identity but no way to create it by CreateObject, unlike the
    // DYNCREATE macro in the derived class.
    DECLARE_DYNAMIC(CShape)
};
IMPLEMENT_DYNAMIC(CShape, CObject)

class CCircle : public CShape {
    DECLARE_DYNCREATE(CCircle)
public:
    int radius = 3;
};
IMPLEMENT_DYNCREATE(CCircle, CShape)

TEST(CRuntimeClass, KindOfFollowsTheBaseChain)
{
    CCircle circle;
    EXPECT_TRUE(circle.IsKindOf(RUNTIME_CLASS(CCircle)));
    EXPECT_TRUE(circle.IsKindOf(RUNTIME_CLASS(CShape)));
    EXPECT_TRUE(circle.IsKindOf(RUNTIME_CLASS(CObject)));
    CShape shape;
    EXPECT_FALSE(shape.IsKindOf(RUNTIME_CLASS(CCircle)));
    EXPECT_STREQ(circle.GetRuntimeClass()->m_lpszClassName, "CCircle");
    EXPECT_FALSE(circle.IsSerializable());
}

TEST(CRuntimeClass, DynamicCreationByClassAndByName)
{
    CObject* made = RUNTIME_CLASS(CCircle)->CreateObject();
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CCircle)));
    // The cast relies on the kind check just above; the value 3 shows that the constructor ran.
    EXPECT_EQ(static_cast<CCircle*>(made)->radius, 3);
    // The caller owns the created object, and deleting it through the base pointer relies on
    // CObject's virtual destructor.
    delete made;
    EXPECT_EQ(RUNTIME_CLASS(CShape)->CreateObject(), nullptr);  // no dynamic creation
    EXPECT_EQ(CRuntimeClass::FromName("CCircle"), RUNTIME_CLASS(CCircle));
    EXPECT_EQ(CRuntimeClass::FromName("CNoSuchClass"), nullptr);
}

}  // namespace
