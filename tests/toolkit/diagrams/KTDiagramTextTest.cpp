// Diagram texts: measuring, drawing alignment, DPI scale, and in-place
// editing of an item's text in a host window on the headless desktop.
#include <gtest/gtest.h>

#include <memory>

#include "DiagramTestSupport.h"
#include "platform/afxwin/CWnd.h"
#include "platform/base/Sound.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/user/Inject.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/diagrams/KTDiagramMessages.h"
#include "toolkit/diagrams/KTDiagramTableShape.h"
#include "toolkit/diagrams/KTDiagramTextDataObject.h"

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::MessageSpy;

namespace {

// Remembers the alignments of the last text drawn.
struct AlignmentManager : DrawingManager {
    // Records the format as it arrives here, after the text object has adjusted it to the
    // rectangle, then passes the call on so that the log is still kept.
    void DrawText(const CString& text, const CKTRect& rect, const CKTTextFormat& format, const CKTBrush& brush) override
    {
        horizontal = format.GetTextAlignment();
        vertical = format.GetParagraphAlignment();
        clipped = format.IsClipText();
        DrawingManager::DrawText(text, rect, format, brush);
    }
    // No alignment used here has the value -1, so a text that never reaches DrawText fails the
    // comparison instead of matching by chance.
    int horizontal = -1;
    int vertical = -1;
    BOOL clipped = FALSE;
};

// Alignment 0 is leading or top, 1 is right and 2 is centred.
CKTTextFormat Format(float size, int horizontal, int vertical, BOOL wrap)
{
    CKTTextFormat format("Sans", size);
    format.SetTextAlignment(horizontal);
    format.SetParagraphAlignment(vertical);
    format.SetWordWrap(wrap);
    return format;
}

// Refuses any text that contains "!".
class StrictText : public CKTDiagramTextDataObject {
public:
    StrictText(const CString& text) : CKTDiagramTextDataObject(text, CKTColor(0, 0, 0)) {}
    // Returning FALSE makes a commit fail, and the editor then stays open with the typed text.
    BOOL ValidateText(const CString& text) override { return text.Find('!') < 0; }
};

}  // namespace

TEST(DiagramText, MeasuresTheTextOrTheHeightOfAnEmptyLine)
{
    DrawingManager gm;
    CKTDiagramVisualObject owner;
    owner.SetRect(CKTRect(0, 50, 0, 100));
    struct Case {
        CString text;
        BOOL wrap;
        CKTSize size;
        const char* why;
    } cases[] = {
        {"", FALSE, {0, 12}, "empty: no width, the height of \"Wq\""},
        {"abcd", FALSE, {24, 12}, "one line"},
        {"abcdefghijklmnopqrstuvwxyz", TRUE, {46, 48}, "wraps at the owner's width less 4: 46 (4 lines)"},
    };
    for (const Case& c : cases) {
        CKTDiagramTextDataObject text(c.text, CKTColor(0, 0, 0));
        text.SetTextFormat(Format(12.0f, 2, 2, c.wrap));
        EXPECT_EQ(text.GetTextSize(&gm, &owner), c.size) << c.why;
    }
}

TEST(DiagramText, DrawnLeadingWhenTooWideTopWhenTooHigh)
{
    // Each direction falls back on its own. The alphabet is 26 * 6 = 156 wide in 100, so only the
    // horizontal alignment changes to 0; "ab" is 12 high in 8, so only the vertical one does.
    struct Case {
        CString text;
        CKTRect rect;
        int horizontal, vertical;
        const char* why;
    } cases[] = {
        {"abcd", {0, 100, 0, 100}, 2, 2, "fits: the format's alignment"},
        {"abcdefghijklmnopqrstuvwxyz", {0, 100, 0, 100}, 0, 2, "too wide: leading"},
        {"ab", {0, 100, 0, 8}, 2, 0, "only too high: top"},
    };
    for (const Case& c : cases) {
        AlignmentManager gm;
        CKTDiagramTextDataObject text(c.text, CKTColor(0, 0, 0));
        text.SetTextFormat(Format(12.0f, 2, 2, FALSE));
        text.Draw(&gm, c.rect, c.rect);
        EXPECT_EQ(gm.horizontal, c.horizontal) << c.why;
        EXPECT_EQ(gm.vertical, c.vertical) << c.why;
        EXPECT_TRUE(gm.clipped);
    }
}

TEST(DiagramText, DpiChangeScalesTheText)
{
    DrawingManager gm;
    CKTDiagramTextDataObject text("ab", CKTColor(0, 0, 0));
    text.SetTextFormat(Format(12.0f, 2, 2, FALSE));
    // Sets the base that the change is measured against: 144 / 96 = 1.5.
    text.SetDPI(96);
    text.OnDpiChanged(144);
    EXPECT_FLOAT_EQ(text.GetScale(), 1.5f);
    // The scaled size is 12 * 1.5 = 18, which makes a character 9 wide and two of them 18. The
    // owner may be null here because the text does not wrap and needs no width from it.
    EXPECT_EQ(text.GetTextSize(&gm, nullptr), CKTSize(18, 18));
}

// A zoom of the container to 2 and back to 1 under its text-size flags: a
// row of a table and the table's caption follow the same rule.
TEST(DiagramText, ZoomFollowsTheContainersTextSizeFlags)
{
    // The saved size stays 0 unless the container remembers sizes, and then it holds the 12 from
    // before scaling, not the 24 shown.
    struct Case {
        BOOL fixed, remember, autoScale;
        float zoomed;     // size at ratio 2
        double saved;     // size remembered then
        const char* why;
    } cases[] = {
        {FALSE, FALSE, TRUE, 24.0f, 0.0, "texts follow the ratio"},
        {TRUE, FALSE, TRUE, 12.0f, 0.0, "fixed size: the text keeps its own size"},
        {FALSE, TRUE, TRUE, 24.0f, 12.0, "remember: the size before scaling is kept"},
        {FALSE, FALSE, FALSE, 12.0f, 0.0, "text scaling off"},
    };
    for (const Case& c : cases) {
        CKTDiagramVisualContainer container;
        container.SetFixedTextSize(c.fixed);
        container.SetRememberTextSize(c.remember);
        container.SetTextScaling(c.autoScale);
        auto* table = new CKTDiagramTableShape();
        table->SetRect(CKTRect(0, 100, 0, 100));
        table->GetCaption().SetTextFormat(Format(12.0f, 2, 2, FALSE));
        auto* row = new CKTDiagramTextDataObject("row", CKTColor(0, 0, 0));
        row->SetTextFormat(Format(12.0f, 2, 2, FALSE));
        table->AddTextData(row);
        // The table joins the container before the zoom, because the ratio and the text flags
        // reach the texts through the container.
        container.AddItem(table);
        container.SetScaleRatio(CKTSize(2, 2));
        for (CKTDiagramTextDataObject* text : {row, &table->GetCaption()}) {
            EXPECT_FLOAT_EQ(text->GetTextFormat().GetSize(), c.zoomed) << c.why;
            EXPECT_DOUBLE_EQ(text->GetSavedFontSize(), c.saved) << c.why;
        }
        container.SetScaleRatio(CKTSize(1, 1));
        // Holds in all four cases: a text that grew to 24 comes back to 12, and one that never
        // changed stays there.
        EXPECT_FLOAT_EQ(row->GetTextFormat().GetSize(), 12.0f) << c.why << ": back at ratio 1";
        container.RemoveAll();
    }
}

// A host window on the headless desktop with a diagram container in it and
// one item whose text is "Hello"; keys of the editor reach the container as
// a host routes them.
struct EditorFixture : ::testing::Test {
    // Declared first and so destroyed last: the spy and the container go away while the desktop
    // still exists.
    HeadlessDesktop desktop;
    MessageSpy spy;
    HWND host = nullptr;
    CKTDiagramVisualContainer container;
    CKTDiagramVisualObject* item = nullptr;
    CKTDiagramTextDataObject* text = nullptr;
    // Holds the raw lParam values, which are pointers to a record and not copies of it, so reading
    // through an older entry shows what the record holds now.
    std::vector<LPARAM> reports;

    void SetUp() override
    {
        KTRebuildGlobalDataForTest();
        host = spy.Create("host", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200);
        spy.SetHandler([this](HWND, UINT message, WPARAM, LPARAM lParam, LRESULT&) {
            if (message == VIVI_DIAGRAM_ITEM_CHANGED) reports.push_back(lParam);
            return false;
        });
        container.SetOwnerWnd(CWnd::FromHandle(host));
        container.SetRect(CKTRect(0, 300, 0, 200));
        container.EnableInplaceEdit(TRUE);
        // The item covers 10 to 110 across and 20 to 60 down, so the point (50, 40) that the tests
        // click is inside it.
        item = MakeItem(CKTRect(10, 110, 20, 60));
        text = new CKTDiagramTextDataObject("Hello", CKTColor(0, 0, 0));
        SetText(text);
    }
    // Besides filling in the text, this adds the item to the container, so it is to be called once
    // per test, after item has been created. The measured height of 14 set here decides the height
    // of the editor.
    void SetText(CKTDiagramTextDataObject* data)
    {
        data->SetTextFormat(Format(14.0f, 2, 2, FALSE));
        data->SetMeasuredSize(CKTSize(30, 14));
        item->AddTextData(data);
        container.AddItem(item);
    }
    void TearDown() override
    {
        // The container is emptied before its owner window is destroyed, because an item may still
        // have an editor open as a child of that window.
        container.RemoveAll();
        ::DestroyWindow(host);
    }
    HWND Editor() const { return item->GetInplaceEdit() != nullptr ? item->GetInplaceEdit()->GetSafeHwnd() : nullptr; }
    // Needs an open editor, because the pointer is used without a check; tests call it only while
    // editing.
    CString EditorText() const
    {
        CString typed;
        item->GetInplaceEdit()->GetWindowText(typed);
        return typed;
    }
    // Runs the queue, handing the editor's keys to the container first.
    void Pump()
    {
        MSG msg;
        // The limit ends the loop even if handling a message keeps posting new ones, so a mistake
        // fails the test instead of hanging it.
        for (int i = 0; i < 10000 && ::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
            // The editor is looked up again for each message, because an earlier one may have
            // closed it. The null check keeps messages without a window from matching when no
            // editor is open.
            if (msg.message == WM_KEYDOWN && msg.hwnd == Editor() && Editor() != nullptr) {
                // A key the container takes is neither translated nor dispatched, so the edit
                // control sees neither the key nor a character made from it.
                if (container.OnInplaceEditKeyDown(&msg)) continue;
                // An Esc that the editor's handler leaves alone goes to the container's ordinary
                // key handling, not to the edit control.
                if (msg.wParam == VK_ESCAPE) {
                    container.OnKeyboardDown(VK_ESCAPE, 1, 0);
                    continue;
                }
            }
            ::TranslateMessage(&msg);
            ::DispatchMessage(&msg);
        }
    }
    // Counts the host's direct children by walking the sibling chain. The tests create no other
    // child windows, so this is the number of editors.
    int EditChildren() const
    {
        int count = 0;
        for (HWND child = ::GetWindow(host, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT))
            ++count;
        return count;
    }
};

TEST_F(EditorFixture, EditorOverTheTextWithItsTextSelected)
{
    ASSERT_TRUE(container.OnMouseDblClick(0, CKTPoint(50, 40)));
    ASSERT_NE(Editor(), nullptr);
    // Left 10 + 2.5 and right 110 - 1.5 become the whole pixels 12 and 108. Top 20 + 3 = 23 and
    // bottom 60 - 1 = 59 have their middle at 41, and 7 to each side of it gives 34 to 48.
    RECT rect;
    ::GetWindowRect(Editor(), &rect);
    ::MapWindowPoints(nullptr, host, reinterpret_cast<POINT*>(&rect), 2);
    // Inset 2.5, 1.5, 3, 1 and shrunk to the text's 14 about the middle.
    EXPECT_EQ(CRect(rect), CRect(12, 34, 108, 48));
    EXPECT_EQ(EditorText(), CString("Hello"));
    DWORD start = 0, end = 0;
    ::SendMessage(Editor(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    // All five characters are selected, so the first key typed replaces the old text; the tests
    // that type a new word rely on this.
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 5u);
    EXPECT_EQ(::GetFocus(), Editor());
}

TEST_F(EditorFixture, EditorStylesFollowWrapAndAlignment)
{
    // A multiline edit control wraps only when it lacks ES_AUTOHSCROLL, so the wrapping case must
    // not have that style. Leading alignment shows no bit of its own, because ES_LEFT is 0.
    struct Case {
        BOOL wrap;
        int horizontal;
        DWORD styles;
        const char* why;
    } cases[] = {
        {FALSE, 2, ES_AUTOHSCROLL | ES_AUTOVSCROLL | ES_CENTER, "centred, one line"},
        {TRUE, 1, ES_MULTILINE | ES_AUTOVSCROLL | ES_RIGHT, "wrapping, right-aligned"},
        {FALSE, 0, ES_AUTOHSCROLL | ES_AUTOVSCROLL, "leading"},
    };
    const DWORD mask = ES_MULTILINE | ES_AUTOHSCROLL | ES_AUTOVSCROLL | ES_CENTER | ES_RIGHT;
    for (const Case& c : cases) {
        // The format is set before the editor opens, since the styles are chosen when its window
        // is created.
        text->SetTextFormat(Format(14.0f, c.horizontal, 2, c.wrap));
        ASSERT_TRUE(container.EditItem(item, CKTPoint(50, 40)));
        EXPECT_EQ(static_cast<DWORD>(::GetWindowLong(Editor(), GWL_STYLE)) & mask, c.styles) << c.why;
        // Closes the editor without committing, because a second one cannot be opened while it
        // exists.
        EXPECT_TRUE(container.EndEditItem(FALSE));
    }
}

TEST_F(EditorFixture, ASecondBeginIsRefusedAndMakesNoSecondEditor)
{
    ASSERT_TRUE(item->BeginInplaceEdit(CKTPoint(50, 40)));
    const HWND first = Editor();
    // The refusal must leave the first editor as it was: the same window, and still just one child
    // of the host.
    EXPECT_FALSE(item->BeginInplaceEdit(CKTPoint(50, 40)));
    EXPECT_EQ(Editor(), first);
    EXPECT_EQ(EditChildren(), 1);
    item->EndInplaceEdit();
    EXPECT_EQ(EditChildren(), 0);
}

TEST_F(EditorFixture, DoubleClickDoesNothingWhileEditingIsDisabled)
{
    container.EnableInplaceEdit(FALSE);
    EXPECT_FALSE(container.OnMouseDblClick(0, CKTPoint(50, 40)));
    EXPECT_EQ(Editor(), nullptr);
}

TEST_F(EditorFixture, EnterCommitsAndPostsOnce)
{
    ASSERT_TRUE(container.OnMouseDblClick(0, CKTPoint(50, 40)));
    marlevo::testkit::TypeText("World");
    // The typed text is delivered before Enter is pressed, so the editor's content can be checked
    // while it is still open.
    Pump();
    EXPECT_EQ(EditorText(), CString("World"));
    marlevo::testkit::PressKey(VK_RETURN);
    Pump();
    EXPECT_EQ(Editor(), nullptr);
    EXPECT_EQ(text->GetText(), CString("World"));
    ASSERT_EQ(reports.size(), 1u);
    // The lParam points to the container's own record, which stays valid for as long as the
    // container does.
    const auto* info = reinterpret_cast<const DAVI_DIAGRAM_ITEM_CHANGED_INFO*>(reports[0]);
    EXPECT_EQ(info, &container.GetItemChangedInfo()) << "the container's own record";
    EXPECT_EQ(info->pItem, item);
    EXPECT_EQ(info->idItem, item->GetItemID());
    EXPECT_EQ(info->nDataIndex, CKTDiagramVisualObject::kWholeItemData);
}

TEST_F(EditorFixture, UnchangedTextEndsWithoutAReport)
{
    ASSERT_TRUE(container.OnMouseDblClick(0, CKTPoint(50, 40)));
    marlevo::testkit::PressKey(VK_RETURN);
    Pump();
    EXPECT_EQ(Editor(), nullptr);
    EXPECT_TRUE(reports.empty());
}

TEST_F(EditorFixture, ShiftAndCtrlEnterDoNotEndEscDrops)
{
    ASSERT_TRUE(container.OnMouseDblClick(0, CKTPoint(50, 40)));
    marlevo::testkit::TypeText("Changed");
    Pump();
    // The modifier is still held while the editor's Enter is handled.
    for (BYTE modifier : {VK_SHIFT, VK_CONTROL}) {
        marlevo::user::InjectKey(modifier, true);
        marlevo::testkit::PressKey(VK_RETURN);
        // Runs before the modifier is released; the second call then delivers the release, so that
        // Shift is no longer down when Ctrl is tried.
        Pump();
        marlevo::user::InjectKey(modifier, false);
        Pump();
    }
    EXPECT_NE(Editor(), nullptr) << "Shift+Enter and Ctrl+Enter keep editing";
    marlevo::testkit::PressKey(VK_ESCAPE);
    Pump();
    EXPECT_EQ(Editor(), nullptr);
    EXPECT_EQ(text->GetText(), CString("Hello")) << "Esc drops the typed text";
    EXPECT_TRUE(reports.empty());
}

TEST_F(EditorFixture, TwoReportsCarryTheSameRecordHoldingTheSecond)
{
    // In the second round the editor opens with "One" selected, so "Two" replaces it instead of
    // being added to it.
    for (const char* typed : {"One", "Two"}) {
        ASSERT_TRUE(container.OnMouseDblClick(0, CKTPoint(50, 40)));
        marlevo::testkit::TypeText(typed);
        marlevo::testkit::PressKey(VK_RETURN);
        Pump();
    }
    ASSERT_EQ(reports.size(), 2u);
    // Both messages carry the same address, so a host that needs the details of the first change
    // must read them before the next one is reported.
    EXPECT_EQ(reports[0], reports[1]);
    EXPECT_EQ(text->GetText(), CString("Two"));
}

TEST_F(EditorFixture, DpiChangeScalesAndRebuildsTheEditorFont)
{
    text->SetDPI(96);
    ASSERT_TRUE(container.EditItem(item, CKTPoint(50, 40)));
    const HFONT before = item->GetInplaceEditFont();
    // The old font's description is read before the DPI change, because its handle may be gone
    // once the font has been rebuilt.
    LOGFONT was{}, now{};
    ::GetObject(before, sizeof was, &was);
    item->OnDpiChanged(144);
    EXPECT_FLOAT_EQ(text->GetScale(), 1.5f);
    const HFONT after = item->GetInplaceEditFont();
    EXPECT_NE(after, before);
    EXPECT_EQ(reinterpret_cast<HFONT>(::SendMessage(Editor(), WM_GETFONT, 0, 0)), after)
        << "the window holds the new font, never a deleted one";
    ::GetObject(after, sizeof now, &now);
    // Compared without the sign, since lfHeight is negative when it gives a character height. A
    // height of 14 has to become 21.
    EXPECT_EQ(std::abs(now.lfHeight), std::abs(was.lfHeight) * 3 / 2);
}

struct StrictEditorFixture : EditorFixture {
    // Repeats the base set-up instead of calling it, because that would already add an item with
    // an ordinary text. No handler is installed on the spy, so reports stays empty in these tests.
    void SetUp() override
    {
        KTRebuildGlobalDataForTest();
        host = spy.Create("host", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200);
        container.SetOwnerWnd(CWnd::FromHandle(host));
        container.SetRect(CKTRect(0, 300, 0, 200));
        container.EnableInplaceEdit(TRUE);
        item = MakeItem(CKTRect(10, 110, 20, 60));
        text = new StrictText("Hello");
        SetText(text);
    }
};

TEST_F(StrictEditorFixture, RefusedTextBeepsAndStaysOpen)
{
    ASSERT_TRUE(container.OnMouseDblClick(0, CKTPoint(50, 40)));
    // Drops sounds recorded earlier, so that the single beep counted below belongs to the refused
    // Enter.
    ClearRecordedSounds();
    marlevo::testkit::TypeText("Bad!");
    marlevo::testkit::PressKey(VK_RETURN);
    Pump();
    ASSERT_NE(Editor(), nullptr) << "the refused text stays in the editor";
    EXPECT_EQ(EditorText(), CString("Bad!"));
    const auto sounds = RecordedSounds();
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_TRUE(sounds[0].beep);
    EXPECT_EQ(text->GetText(), CString("Hello"));
    // A commit from code is refused in the same way as Enter, and the editor stays open. Only
    // ending without a commit closes it while the text is invalid.
    EXPECT_FALSE(container.EndEditItem(TRUE));
    EXPECT_TRUE(container.EndEditItem(FALSE));
}
