// Properties and property lists: equality, typed reads, copies and archives.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "PlannerFixtures.h"
#include "platform/com/ComSupport.h"
#include "toolkit/planner/KTAppointmentProperty.h"
#include "toolkit/planner/KTAppointmentPropertyImages.h"
#include "toolkit/planner/KTAppointmentPropertyList.h"

using planner_test::Date;

namespace {

// An image list of the indexes, kept alive for the test's duration.
const CKTAppointmentImageList& Images(std::initializer_list<int> indexes)
{
    // Being static, the lists live until the program ends. The vector may move its elements as it
    // grows, but those are pointers, so references handed out earlier stay valid.
    static std::vector<std::unique_ptr<CKTAppointmentImageList>> lists;
    lists.push_back(std::make_unique<CKTAppointmentImageList>());
    for (int i : indexes) lists.back()->AddTail(i);
    return *lists.back();
}

// A list of the five kinds of value under ids 1..5, added in the given order.
void FillFive(CKTAppointmentPropertyList& list, const std::vector<DWORD>& order)
{
    // Each id stands for one fixed value, so two lists filled in different orders hold the same
    // pairs. An id must not occur twice in order: Add refuses the second one, and the property
    // just created would then belong to nobody. Ids outside 1 to 6 are skipped.
    for (DWORD id : order) {
        switch (id) {
        case 1: list.Add(1, new CKTAppointmentProperty(CString("Text"))); break;
        case 2: list.Add(2, new CKTAppointmentProperty(Date(2026, 7, 1, 9, 30))); break;
        case 3: list.Add(3, new CKTAppointmentProperty(COleDateTimeSpan(1.5))); break;
        case 4: list.Add(4, new CKTAppointmentProperty(true)); break;
        case 5: list.Add(5, new CKTAppointmentProperty(42)); break;
        case 6: list.Add(6, new CKTAppointmentPropertyImages(Images({3, 1, 2}))); break;
        default: break;
        }
    }
}

}  // namespace

// Each case makes both of its values anew, so equality cannot come from comparing an object with
// itself. The values are compared in both directions, and IsDifferent must be the exact opposite.
TEST(AppointmentPropertyTest, Equality)
{
    const COleDateTime nine = Date(2026, 7, 1, 9);
    struct Case {
        const char* why;
        std::function<CKTAppointmentBaseProperty*()> a;
        std::function<CKTAppointmentBaseProperty*()> b;
        bool equal;
    };
    // One millisecond is about 0.0000000116 of a day, still far above what a double can tell apart
    // at today's dates, so the two differ without any tolerance. In a variant TRUE is stored as
    // -1, which is why the number -1 is set against it: the type has to count along with the
    // value.
    const Case cases[] = {
        {"same text", [] { return new CKTAppointmentProperty(CString("a")); },
         [] { return new CKTAppointmentProperty(CString("a")); }, true},
        {"text differs in case", [] { return new CKTAppointmentProperty(CString("a")); },
         [] { return new CKTAppointmentProperty(CString("A")); }, false},
        {"dates one millisecond apart", [nine] { return new CKTAppointmentProperty(nine); },
         [nine] { return new CKTAppointmentProperty(nine + COleDateTimeSpan(0.001 / 86400)); }, false},
        {"integer against boolean of the same bits", [] { return new CKTAppointmentProperty(-1); },
         [] { return new CKTAppointmentProperty(true); }, false},
        {"images in the same order", [] { return new CKTAppointmentPropertyImages(Images({1, 2, 3})); },
         [] { return new CKTAppointmentPropertyImages(Images({1, 2, 3})); }, true},
        {"images 3, 1, 2 against 1, 2, 3", [] { return new CKTAppointmentPropertyImages(Images({3, 1, 2})); },
         [] { return new CKTAppointmentPropertyImages(Images({1, 2, 3})); }, false},
        {"another class", [] { return new CKTAppointmentPropertyImages(Images({})); },
         [] { return new CKTAppointmentProperty(0); }, false},
        {"two empty values", [] { return new CKTAppointmentProperty; }, [] { return new CKTAppointmentProperty; },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::unique_ptr<CKTAppointmentBaseProperty> a(c.a());
        std::unique_ptr<CKTAppointmentBaseProperty> b(c.b());
        // The results are BOOL, where any value but 0 counts as true, so they are turned into bool
        // before the comparison.
        EXPECT_EQ(a->IsEqual(*b) != FALSE, c.equal);
        EXPECT_EQ(b->IsEqual(*a) != FALSE, c.equal);
        EXPECT_EQ(a->IsDifferent(*b) != FALSE, !c.equal);
        EXPECT_TRUE(a->IsEqual(*a));
    }
}

TEST(AppointmentPropertyTest, ListEquality)
{
    CKTAppointmentPropertyList a;
    CKTAppointmentPropertyList b;
    FillFive(a, {1, 2, 3, 4, 5, 6});
    // The same six pairs, added from last to first.
    FillFive(b, {6, 5, 4, 3, 2, 1});
    EXPECT_TRUE(a.IsEqual(b)) << "insertion order does not count";

    CKTAppointmentPropertyList c;
    FillFive(c, {1, 2, 3, 4, 5});
    // Brings the count to six, as in the first list, so comparing counts is not enough. Id 7 holds
    // the same 42 as id 5, but id 6 is missing.
    c.Add(7, new CKTAppointmentProperty(42));
    EXPECT_TRUE(c.IsDifferent(a)) << "same count, one id missing";

    CKTAppointmentPropertyList d;
    FillFive(d, {1, 2, 3, 4, 5});
    // All five entries are found with equal values in the first list, so a check that merely
    // looked up this list's ids there would call them equal.
    EXPECT_TRUE(d.IsDifferent(a)) << "fewer entries";

    CKTAppointmentPropertyList copy;
    copy.CopyFrom(a);
    EXPECT_TRUE(copy.IsEqual(a));
    EXPECT_NE(copy.Get(1), a.Get(1)) << "the copy holds its own properties";
}

// A refused property stays with the caller, so the second one sits in a unique_ptr and is lent
// with get(). The first is accepted, belongs to the list from then on and must not be deleted
// here.
TEST(AppointmentPropertyTest, AddRefusesADuplicateIdAndANullProperty)
{
    CKTAppointmentPropertyList list;
    auto* first = new CKTAppointmentProperty(1);
    EXPECT_TRUE(list.Add(7, first));
    auto second = std::make_unique<CKTAppointmentProperty>(2);
    EXPECT_FALSE(list.Add(7, second.get()));
    // The id still leads to the first property: a duplicate does not replace what is there.
    EXPECT_EQ(list.Get(7), first);
    EXPECT_FALSE(list.Add(8, nullptr));
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_FALSE(list.Has(8));
}

// A read in another type converts the stored value where it can, such as the text 17 to a number
// or 42 to text. Where it cannot, it raises an error, so a caller does not get a 0 that looks like
// a real value.
TEST(AppointmentPropertyTest, TypedReadsConvertOrRaise)
{
    EXPECT_EQ(CKTAppointmentProperty(CString("17")).GetInt(), 17);
    EXPECT_STREQ(CKTAppointmentProperty(42).GetText(), "42");
    EXPECT_TRUE(CKTAppointmentProperty(5).GetBool());
    EXPECT_FALSE(CKTAppointmentProperty(0).GetBool());
    EXPECT_EQ(CKTAppointmentProperty(Date(2026, 7, 1, 9)).GetDate(), Date(2026, 7, 1, 9));
    EXPECT_DOUBLE_EQ(CKTAppointmentProperty(COleDateTimeSpan(0.25)).GetSpan().m_span, 0.25);
    EXPECT_STREQ(CKTAppointmentProperty(CString("Grüße")).GetText(), "Grüße");

    const CKTAppointmentProperty text(CString("no number"));
    EXPECT_THROW(text.GetInt(), _com_error);
    EXPECT_THROW(text.GetDate(), _com_error);

    CKTAppointmentImageList images;
    // The 9 is there to show that GetImages replaces the contents: the list ends up with the two
    // entries 4 and 5, not three.
    images.AddTail(9);
    CKTAppointmentPropertyImages(Images({4, 5})).GetImages(images);
    ASSERT_EQ(images.GetCount(), 2);
    EXPECT_EQ(images.GetHead(), 4);
}

// Writes a list with ids 1 to 6 to an archive and reads it back as a new object, which must be
// equal to the first one, the order of the images 3, 1, 2 included.
TEST(AppointmentPropertyTest, ListRoundTripWithAllKinds)
{
    CKTAppointmentPropertyList list;
    FillFive(list, {1, 2, 3, 4, 5, 6});
    const std::string bytes = planner_test::Archived([&](CArchive& archive) { archive << &list; });
    planner_test::LoadFrom(bytes, [&](CArchive& archive) {
        // ReadObject creates the list and hands it to the caller, so the unique_ptr has to free it
        // together with its properties.
        std::unique_ptr<CKTAppointmentPropertyList> loaded(
            static_cast<CKTAppointmentPropertyList*>(archive.ReadObject(RUNTIME_CLASS(CKTAppointmentPropertyList))));
        // Inside a lambda a failed ASSERT leaves the lambda alone, which is enough to keep the
        // lines below from using a null pointer.
        ASSERT_NE(loaded, nullptr);
        EXPECT_TRUE(loaded->IsEqual(list));
        // Date and boolean must come back in their own variant types, not just as numbers of the
        // same value. The casts are right for ids 2 and 4, which FillFive fills with plain
        // properties; id 6 is of another class.
        EXPECT_EQ(static_cast<CKTAppointmentProperty*>(loaded->Get(2))->GetVariant().vt, VT_DATE);
        EXPECT_EQ(static_cast<CKTAppointmentProperty*>(loaded->Get(4))->GetVariant().vt, VT_BOOL);
    });
}
