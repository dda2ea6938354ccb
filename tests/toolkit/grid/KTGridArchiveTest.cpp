// The archive form of grid rows and items: the layout byte by byte, round
// trips of every kind, storing that leaves the object as it was, and
// streams cut at any byte that leave the loaded object unchanged.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GridFixtures.h"
#include "platform/mfc/Archive.h"
#include "platform/mfc/CMemFile.h"
#include "toolkit/frames/workspace/KTWorkspace.h"
#include "toolkit/grid/KTGridCaptionRow.h"
#include "toolkit/grid/KTGridCheckItem.h"
#include "toolkit/grid/KTGridColorItem.h"
#include "toolkit/grid/KTGridDateTimeItem.h"
#include "toolkit/grid/KTGridURLItem.h"

using namespace gridtest;

namespace {

template <class T>
std::vector<BYTE> Stored(const T& object)
{
    CMemFile file;
    {
        CArchive archive(&file, CArchive::store);
        object.StoreToArchive(archive);
        archive.Close();
    }
    std::vector<BYTE> bytes(static_cast<size_t>(file.GetLength()));
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

// Loads from the bytes; FALSE when the archive threw.
template <class T>
BOOL Loaded(T& object, std::vector<BYTE> bytes, BOOL testMode = FALSE)
{
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    try {
        CArchive archive(&file, CArchive::load);
        return object.LoadFromArchive(archive, testMode);
    } catch (CException* error) {
        error->Delete();
        return FALSE;
    }
}

std::string Hex(const std::vector<BYTE>& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (BYTE b : bytes) {
        text += digits[b >> 4];
        text += digits[b & 15];
    }
    return text;
}

// One kind: how to make it filled in, and its stored form as the test's
// measure of "the same object".
struct Kind {
    const char* name;
    std::function<std::unique_ptr<CKTGridItem>()> make;
    std::function<std::unique_ptr<CKTGridItem>()> blank;
};

std::unique_ptr<CKTGridItem> Plain()
{
    Value v;
    MakeText(v, "AT&T <x>");
    auto item = std::make_unique<CKTGridItem>(v.v, 42, "mask", "template", "0123");
    item->AddOption("one");
    item->AddOption("two", 9);
    item->SetBackgroundColor(RGB(1, 2, 3));
    item->SetTextColor(RGB(4, 5, 6));
    item->SetImage(3);
    item->SetSpinRange(1, 99);
    return item;
}

std::unique_ptr<CKTGridItem> Check()
{
    auto item = std::make_unique<CKTGridCheckItem>(TRUE, 7, TRUE);
    item->SetCaptionText("Tick");
    item->SetFlags(CKTGridItem::kFlagVCenter | CKTGridItem::kFlagAlignRight);
    return item;
}

std::unique_ptr<CKTGridItem> Color()
{
    auto item = std::make_unique<CKTGridColorItem>(RGB(255, 0, 0), 8);
    item->SetAutomaticColor("Auto", RGB(0, 0, 0));
    item->AddColor(RGB(1, 1, 1));
    item->AddColor(RGB(200, 100, 50));
    return item;
}

std::unique_ptr<CKTGridItem> Date(BOOL checked)
{
    // 2024-03-01 12:00 as a day count, its check box ticked or not.
    auto item = std::make_unique<CKTGridDateTimeItem>(45352.5, 9, 0x8 | 0x2);
    item->SetChecked(checked);
    return item;
}

std::unique_ptr<CKTGridItem> Link()
{
    auto item = std::make_unique<CKTGridURLItem>("home", 10);
    item->SetURL("https://127.0.0.1/a");
    return item;
}

const std::vector<Kind>& Kinds()
{
    static const std::vector<Kind> kinds = {
        {"plain", Plain, [] { return std::make_unique<CKTGridItem>(); }},
        {"check", Check, [] { return std::make_unique<CKTGridCheckItem>(); }},
        {"colour with its list", Color, [] { return std::make_unique<CKTGridColorItem>(); }},
        {"date-time checked", [] { return Date(TRUE); }, [] { return std::make_unique<CKTGridDateTimeItem>(); }},
        {"date-time unchecked", [] { return Date(FALSE); }, [] { return std::make_unique<CKTGridDateTimeItem>(); }},
        {"link", Link, [] { return std::make_unique<CKTGridURLItem>(); }},
    };
    return kinds;
}

}  // namespace

TEST(GridArchive, ThePlainItemLayoutByteByByte)
{
    Value v;
    MakeI4(v, 7);
    CKTGridItem item(v.v, 5);
    const std::string expected =
        "0300" "07000000"                   // the value: VT_I4, 7
        "0500000000000000"                  // user data
        "00" "00" "00"                      // three empty edit strings
        "00000000" "00000000"               // no option strings, no option data
        "0000000000000000"                  // the 8-byte extra value
        "01000000" "01000000"               // enabled, editable
        "20000000"                          // flag word (vertical centre)
        "00000000" "00000000"               // spin range
        "ffffffff" "ffffffff" "ffffffff";   // no colours, no image
    EXPECT_EQ(Hex(Stored(item)), expected);
}

TEST(GridArchive, RowLayoutWithAndWithoutLineCount)
{
    CKTGridRow row(0, 0x1122);
    row.SetLinesNumber(3);
    // Without a workspace (stored state version -1) the line count is not written.
    EXPECT_EQ(Hex(Stored(row)), "2211000000000000" "00000000" "01000000" "01000000" "00000000");
    CKTGridRow loaded(0, 0);
    ASSERT_TRUE(Loaded(loaded, Stored(row)));
    EXPECT_EQ(loaded.GetData(), 0x1122u);
    EXPECT_EQ(loaded.GetLinesNumber(), 1) << "a stream without the line count gives one line";

    CKTGridCaptionRow caption("Totals", 4);
    EXPECT_EQ(Hex(Stored(caption)), "0400000000000000" "00000000" "01000000" "01000000" "00000000" "06" "546f74616c73");
    CKTGridCaptionRow back;
    ASSERT_TRUE(Loaded(back, Stored(caption)));
    EXPECT_EQ(std::string(back.GetCaption()), "Totals");
    EXPECT_EQ(back.GetData(), 4u);
}

// Under a workspace whose stored state is of this system's version the row
// carries its line count; a count below one reads as one line.
TEST(GridArchive, RowLayoutCarriesTheLineCountUnderAWorkspace)
{
    CKTWorkspace workspace;
    workspace.LoadState("Settings");
    ASSERT_GT(StoredStateVersion(), 0x18000);
    CKTGridRow row(0, 0x1122);
    row.SetLinesNumber(3);
    const std::string fields = "2211000000000000" "00000000" "01000000" "01000000" "00000000";
    EXPECT_EQ(Hex(Stored(row)), fields + "03000000");
    CKTGridRow loaded(0, 0);
    ASSERT_TRUE(Loaded(loaded, Stored(row)));
    EXPECT_EQ(loaded.GetLinesNumber(), 3);
    EXPECT_EQ(loaded.GetData(), 0x1122u);

    row.SetLinesNumber(1);
    std::vector<BYTE> zero = Stored(row);
    std::fill(zero.end() - 4, zero.end(), BYTE(0));
    ASSERT_TRUE(Loaded(loaded, zero));
    EXPECT_EQ(loaded.GetLinesNumber(), 1) << "a count of 0 reads as one line";
}

TEST(GridArchive, EveryKindRoundTripsAndStoringChangesNothing)
{
    for (const Kind& kind : Kinds()) {
        std::unique_ptr<CKTGridItem> item = kind.make();
        const std::vector<BYTE> first = Stored(*item);
        EXPECT_EQ(Stored(*item), first) << kind.name << ": a second store writes the same bytes";
        std::unique_ptr<CKTGridItem> back = kind.blank();
        ASSERT_TRUE(Loaded(*back, first)) << kind.name;
        EXPECT_EQ(Hex(Stored(*back)), Hex(first)) << kind.name << ": what was loaded stores the same bytes";
        EXPECT_EQ(back->GetData(), item->GetData()) << kind.name;
        EXPECT_EQ(std::string(back->FormatItem()), std::string(item->FormatItem())) << kind.name;
    }
}

TEST(GridArchive, StoringLeavesTheKindsFieldsAsTheyWere)
{
    // As the layout carries these in other fields, a careless store would
    // change the object: the check item's flags, the link and colour
    // list in the second edit string, the date's checked flag in the spin maximum.
    auto check = Check();
    const DWORD flags = check->GetFlags();
    Stored(*check);
    EXPECT_EQ(check->GetFlags(), flags) << "the check item keeps its alignment";

    auto link = Link();
    link->SetEditTemplate("own");
    Stored(*link);
    EXPECT_EQ(std::string(link->GetEditTemplate()), "own");
    EXPECT_EQ(std::string(static_cast<CKTGridURLItem&>(*link).GetURL()), "https://127.0.0.1/a");

    auto date = Date(TRUE);
    date->SetSpinRange(0, 77);
    Stored(*date);
    int minimum = 0, maximum = 0;
    date->GetSpinRange(minimum, maximum);
    EXPECT_EQ(maximum, 77);
}

TEST(GridArchive, KindsCarryTheirFields)
{
    auto color = Color();
    CKTGridColorItem back;
    ASSERT_TRUE(Loaded(back, Stored(*color)));
    EXPECT_EQ(back.GetColor(), RGB(255, 0, 0));
    ASSERT_EQ(back.GetColors().GetSize(), 2);
    EXPECT_EQ(back.GetColors()[1], RGB(200, 100, 50));
    EXPECT_TRUE(back.GetEditTemplate().IsEmpty()) << "the list's carrier is emptied";

    auto check = Check();
    CKTGridCheckItem checkBack;
    ASSERT_TRUE(Loaded(checkBack, Stored(*check)));
    EXPECT_EQ(std::string(checkBack.GetCaptionText()), "Tick");
    EXPECT_TRUE(checkBack.IsThreeState());

    auto unchecked = Date(FALSE);
    const std::vector<BYTE> stored = Stored(*unchecked);
    EXPECT_EQ(unchecked->GetValue().date, 45352.5) << "the item keeps its own date";
    CKTGridDateTimeItem dateBack;
    ASSERT_TRUE(Loaded(dateBack, stored));
    EXPECT_FALSE(dateBack.IsChecked()) << "stored unchecked, loaded unchecked";
    EXPECT_EQ(dateBack.GetValue().vt, VT_DATE);
    EXPECT_GT(dateBack.GetValue().date, 45352.5) << "showing the current date, not the empty one";
    EXPECT_EQ(dateBack.GetOptions(), 0xAu);
    auto checked = Date(TRUE);
    CKTGridDateTimeItem checkedBack;
    checkedBack.SetChecked(FALSE);
    ASSERT_TRUE(Loaded(checkedBack, Stored(*checked)));
    EXPECT_TRUE(checkedBack.IsChecked());
    EXPECT_EQ(checkedBack.GetValue().date, 45352.5);
}

TEST(GridArchive, AStreamCutAtAnyByteOrALoadInTestModeChangesNothing)
{
    for (const Kind& kind : Kinds()) {
        const std::vector<BYTE> full = Stored(*kind.make());
        std::unique_ptr<CKTGridItem> target = kind.blank();
        const std::string before = Hex(Stored(*target));
        for (size_t cut = 0; cut < full.size(); ++cut) {
            EXPECT_FALSE(Loaded(*target, std::vector<BYTE>(full.begin(), full.begin() + static_cast<long>(cut))))
                << kind.name << " cut at " << cut;
            ASSERT_EQ(Hex(Stored(*target)), before) << kind.name << " cut at " << cut;
        }
        EXPECT_TRUE(Loaded(*target, full, TRUE)) << kind.name;
        EXPECT_EQ(Hex(Stored(*target)), before) << kind.name << ": test mode";
    }
}

TEST(GridArchive, HugeCountsFailBeforeAnythingIsAllocated)
{
    std::vector<BYTE> bytes = Stored(*Plain());
    // The option count sits after the value, user data and three strings;
    // find it by storing an item without options and comparing.
    Value v;
    MakeI4(v, 1);
    std::vector<BYTE> simple = Stored(CKTGridItem(v.v));
    const size_t countAt = 2 + 4 + 8 + 3;
    for (DWORD huge : {0x7FFFFFFFu, 0xFFFFFFFFu, 1000000u}) {
        std::vector<BYTE> bad = simple;
        std::memcpy(&bad[countAt], &huge, 4);
        CKTGridItem target;
        EXPECT_FALSE(Loaded(target, bad)) << huge;
    }
}
