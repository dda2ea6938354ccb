// The themed message box's layout, on boxes made modeless: the icon column
// by button set and icon bits, the message's and header's extents, wide
// labels, alignment and direction, the labels' strings, the window bands,
// the sound, and the DPI change that rescales from the creation values.
#include <gtest/gtest.h>

#include <afx.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/afxwin/AfxRegisterWndClass.h"
#include "platform/base/Sound.h"
#include "platform/testkit/AppSpy.h"
#include "tests/toolkit/dialogs/MessageBoxFixture.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/PixelCanvas.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/user/ControlStyles.h"
#include "platform/user/Inject.h"
#include "res/app/resource.h"
#include "tests/toolkit/dialogs/dialog/DialogTestKit.h"
#include "toolkit/controls/KTStatic.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/dialogs/KTButtonMB.h"
#include "toolkit/dialogs/KTMessageBox.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/themes/KTVisualManager2003.h"
#include "toolkit/themes/KTVisualManagerVS2012.h"

// The tests build a box from a parameter record, create it without a modal loop, pump messages
// until idle, then read back its child rectangles, styles and sounds. Expected sizes come from the
// box's own fonts, margins and scaling helpers, so most checks hold whatever the DPI. The last
// test paints whole boxes and compares them with stored pictures. The module declared here
// supplies the string table for the label tests and the resource handle for the pictures.
HINSTANCE MarlevoResources_dialogtests();

namespace {

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::PumpAppUntilIdle;

constexpr UINT kGermanYes = 9301;  // "&Ja" in German, "&Yes, neutral" otherwise

// A box made modeless, its parts readable.
class OpenBox : public CKTMessageBox {
public:
    explicit OpenBox(const DAVI_MSGBOXPARAMS& params) : CKTMessageBox(&params) {}
    // Creating from the template returns at once, where a modal run would hold the test until the
    // box closed. The test can then measure the live window and destroy it itself.
    BOOL Open() { return Create(CKTMessageBox::kTemplateId, m_pParentWnd); }
    using CKTMessageBoxImpl::ButtonLabel;
    using CKTMessageBoxImpl::m_rectButtonMargins;
    using CKTMessageBoxImpl::m_rectMargins;
    using CKTMessageBoxImpl::m_nIconGap;

    // GetWindowRect answers in screen coordinates; converting them against the box puts child
    // rectangles in the same space as the icon rectangle and the margins, so the two can be
    // compared directly.
    CRect ClientRectOf(CWnd* child)
    {
        CRect rect;
        child->GetWindowRect(rect);
        ScreenToClient(rect);
        return rect;
    }
    CRect MessageRect() { return ClientRectOf(GetMessageControl()); }
    CRect ButtonRect(INT_PTR index) { return ClientRectOf(GetButtons()[index]); }
    // Measures with the given font on the box's own DC, so expected sizes follow the font really
    // in use. The text is taken as one line. The old font goes back before the DC is released,
    // because the DC does not own the font passed in.
    CSize Extent(CFont& font, const CString& text)
    {
        CClientDC dc(this);
        CFont* previous = dc.SelectObject(&font);
        const CSize size = dc.GetTextExtent(text);
        dc.SelectObject(previous);
        return size;
    }
};

class MessageBoxLayoutTest : public msgboxtest::MessageBoxFixture {
protected:
    // Creates the box and drains the queue, so measurements see the settled layout. A failed
    // creation is only recorded with EXPECT, because a fatal gtest assertion cannot be used in a
    // function that returns a value. The tests call DestroyWindow themselves before the pointer
    // deletes the object.
    std::unique_ptr<OpenBox> Open(const DAVI_MSGBOXPARAMS& params)
    {
        auto box = std::make_unique<OpenBox>(params);
        EXPECT_TRUE(box->Open());
        PumpAppUntilIdle();
        return box;
    }
};

TEST_F(MessageBoxLayoutTest, TheIconColumnComesFromTheIconBitsOrTheButtonSet)
{
    // Each row pairs a style and an optional icon resource with whether an icon column must
    // appear. With no icon bits the button set decides, so MB_YESNO expects an icon and
    // MB_RETRYCANCEL none; MB_ICONSTOP brings the column back for MB_RETRYCANCEL.
    struct Row {
        const char* why;
        UINT style;
        LPCSTR userIcon;
        bool icon;
    } rows[] = {
        {"OK without icon bits: exclamation", MB_OK, nullptr, true},
        {"OK, Cancel: exclamation", MB_OKCANCEL, nullptr, true},
        {"Yes, No: question", MB_YESNO, nullptr, true},
        {"Yes, No, Cancel: question", MB_YESNOCANCEL, nullptr, true},
        {"Retry, Cancel: none", MB_RETRYCANCEL, nullptr, false},
        {"Abort, Retry, Ignore: none", MB_ABORTRETRYIGNORE, nullptr, false},
        {"a stop icon asked for", MB_RETRYCANCEL | MB_ICONSTOP, nullptr, true},
        {"a user icon", MB_OK | MB_USERICON, MAKEINTRESOURCE(IDR_MAINFRAME), true},
        {"a user icon that is missing: no column", MB_OK | MB_USERICON, MAKEINTRESOURCE(4242), false},
    };
    // The expected icon size is the system metric at the owner's DPI, not at a fixed 96, so the
    // check follows the screen the box opens over.
    const int dpi = globalData.GetWindowDpi(owner.GetSafeHwnd());
    const CSize iconSize(globalData.GetSystemMetricsForDpi(SM_CXICON, dpi),
                         globalData.GetSystemMetricsForDpi(SM_CYICON, dpi));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        DAVI_MSGBOXPARAMS params = Params(row.style);
        params.lpszIcon = row.userIcon;
        auto box = Open(params);
        const CRect icon = box->GetIconRect();
        const CRect message = box->MessageRect();
        EXPECT_EQ(!icon.IsRectEmpty(), row.icon);
        // With an icon, the columns run margin, icon, gap, message. A left margin of 10, a 32
        // pixel icon and a gap of 10 would put the message at 52; without an icon it starts at 10.
        if (row.icon) {
            EXPECT_EQ(icon.Size(), iconSize);
            EXPECT_EQ(icon.TopLeft(), box->m_rectMargins.TopLeft());
            EXPECT_EQ(message.left, icon.right + box->m_nIconGap) << "the message right of the icon";
        } else {
            EXPECT_EQ(message.left, box->m_rectMargins.left) << "no icon column";
        }
        box->DestroyWindow();
    }
    // This switch is static and so shared by all boxes. It is set before the box is created and
    // cleared at the end, or later tests would lose their automatic icons. Only non-fatal checks
    // stand between, so a failed one still reaches the reset.
    CKTMessageBoxImpl::s_bNoAutomaticIcon = TRUE;
    auto plain = Open(Params(MB_OK));
    EXPECT_TRUE(plain->GetIconRect().IsRectEmpty()) << "no automatic icon";
    plain->DestroyWindow();
    CKTMessageBoxImpl::s_bNoAutomaticIcon = FALSE;
}

TEST_F(MessageBoxLayoutTest, TheMessageKeepsOneLineOrWidensLineByLine)
{
    const CString oneLine = "Delete the selected output?";
    const CString twoLines = "The output is running.\nStop it first?";
    {
        SCOPED_TRACE("one line that fits keeps its one-line size");
        auto box = Open(Params(MB_RETRYCANCEL, oneLine));
        const CSize line = box->Extent(box->GetMessageFont(), oneLine);
        const int extra = KTGetGlobalUtils().ScaleIntForWindow(2, box->GetSafeHwnd());
        // The control is wider than its text by a scaled 2 and taller by half a line. With a line
        // height of 16 the expected height is 16 + 8 = 24.
        EXPECT_EQ(box->MessageRect().Size(), CSize(line.cx + extra, line.cy + line.cy / 2));
        box->DestroyWindow();
    }
    {
        SCOPED_TRACE("a line feed: two lines, as wide as the longer");
        auto box = Open(Params(MB_RETRYCANCEL, twoLines));
        const CSize first = box->Extent(box->GetMessageFont(), "The output is running.");
        const int extra = KTGetGlobalUtils().ScaleIntForWindow(2, box->GetSafeHwnd());
        // The half line is added once for the whole text, not per line: two lines of 16 give 2 *
        // 16 + 8 = 40. The width comes from the first line because it is the longer one.
        EXPECT_EQ(box->MessageRect().Size(), CSize(first.cx + extra, 2 * first.cy + first.cy / 2));
        box->DestroyWindow();
    }
    {
        SCOPED_TRACE("a header wider than the available width wraps there");
        DAVI_MSGBOXPARAMS params = Params(MB_RETRYCANCEL, oneLine);
        // The record holds only a pointer to this string, so it is declared outside the loop that
        // fills it and outlives the box. Ten repeats of 31 characters make 310, the first length
        // not below 300.
        std::string header;
        while (header.size() < 300) header += "Every output of the list stops ";
        params.lpszHeader = header.c_str();
        auto box = Open(params);
        CRect work;
        ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
        // The content may take a third of the work area's width, less both side margins. A work
        // area 1920 wide with margins of 10 leaves 640 - 20 = 620.
        const int available = work.Width() / 3 - box->m_rectMargins.left - box->m_rectMargins.right;
        const CRect shown = box->ClientRectOf(box->GetHeaderControl());
        const CSize line = box->Extent(box->GetHeaderFont(), header.c_str());
        // The header has to be too wide for one line, or the two checks below would say nothing
        // about wrapping.
        ASSERT_GT(line.cx, available);
        EXPECT_LE(shown.Width(), available);
        EXPECT_GE(shown.Height(), 2 * line.cy) << "more than one line";
        box->DestroyWindow();
    }
}

TEST_F(MessageBoxLayoutTest, AVeryWideLabelIsCappedAndBecomesItsButtonsTooltip)
{
    // The label grows by 28 characters from the 8 of "Continue" and stops at 204. It must outlive
    // the box's creation, as the record points into it.
    std::string label = "Continue";
    while (label.size() < 200) label += " and keep the output running";
    DAVI_MSGBOXPARAMS params = Params(MB_OK);
    params.nCustomButtonIds[0] = 100;
    params.lpszCustomButtons[0] = label.c_str();
    auto box = Open(params);
    // The custom button joins the OK button rather than replacing it. It comes second, which is
    // why index 1 is the wide one below.
    ASSERT_EQ(box->GetButtons().GetSize(), 2);
    CKTButtonMB* wide = box->GetButtons()[1];
    // Guards the premise: a label narrower than the cap would get its natural width and no
    // tooltip.
    ASSERT_GT(box->Extent(box->GetButtonFont(), label.c_str()).cx, 600);
    const int pad = KTGetGlobalUtils().ScaleIntForWindow(7, owner.GetSafeHwnd());
    const int cap = KTGetGlobalUtils().ScaleIntForWindow(512, owner.GetSafeHwnd());
    // The cap applies to the text alone and the padding is added on both sides. Unscaled, that is
    // 512 + 2 * 7 = 526.
    EXPECT_EQ(box->ButtonRect(1).Width(), cap + 2 * pad);
    // The tooltip carries the complete label, so what the capped button cannot show can still be
    // read.
    EXPECT_EQ(std::string(wide->GetTooltipText()), label);
    EXPECT_EQ(std::string(box->GetButtons()[0]->GetTooltipText()), "") << "a label that fits has no tooltip";
    box->DestroyWindow();
}

// Whatever it is given, the box lies on its monitor's work area with its
// button row whole on it: a word longer than the width breaks, a text
// taller than the room scrolls inside the box, a header takes at most half
// of the room, and a row of wide buttons narrows to fit. One case per row,
// so that each stays short.
enum class BoxText { LongWord, Tall, Short };
enum class BoxHeader { None, Words, OneWord };
// One case of the work area test: what goes into the record, and whether the message is expected
// to move into a scrolling edit control.
struct WorkAreaRow {
    // Becomes part of the gtest test name, so it must be unique among the rows and hold only
    // letters, digits and underscores.
    const char* name;  // the case's name
    const char* why;
    BoxText text;
    BoxHeader header;
    // How many custom buttons are added to the OK and Cancel that each case already has.
    int wideButtons;
    bool wrap;
    // True where the laid out text is taller than the room. The long word scrolls only when
    // wrapped: unwrapped it stays on one line and the plain message control is expected.
    bool scrolls;
};

const WorkAreaRow kWorkAreaRows[] = {
    {"LongWordBroken", "3,000 characters without a space: broken into more lines than the screen holds",
     BoxText::LongWord, BoxHeader::None, 0, true, true},
    {"LongWordNotWrapped", "3,000 characters without a space, no wrapping", BoxText::LongWord, BoxHeader::None, 0,
     false, false},
    {"TallText", "100,000 characters of lines", BoxText::Tall, BoxHeader::None, 0, true, true},
    {"TallTextNotWrapped", "100,000 characters of lines, not wrapped", BoxText::Tall, BoxHeader::None, 0, false, true},
    {"HeaderOfWords", "a 500-character header of words", BoxText::Short, BoxHeader::Words, 0, true, false},
    {"HeaderOfOneWord", "a 500-character header of one word", BoxText::Short, BoxHeader::OneWord, 0, true, false},
    {"FourWideButtons", "four wide custom buttons", BoxText::Short, BoxHeader::None, 4, true, false},
    {"AllAtOnce", "all of it at once", BoxText::Tall, BoxHeader::OneWord, 4, true, true},
};

std::string BoxTextOf(BoxText kind)
{
    switch (kind) {
    case BoxText::LongWord: return std::string(3000, 'x');
    // Each line is numbered with the length reached so far, so the lines differ: "Output 0
    // stopped." takes 18 characters with its line feed and the next reads "Output 18 stopped."
    case BoxText::Tall: {
        std::string tall;
        while (tall.size() < 100000) tall += "Output " + std::to_string(tall.size()) + " stopped.\n";
        return tall;
    }
    // Leaves the switch for the return below, which also gives the function a result after the
    // last case.
    case BoxText::Short: break;
    }
    return "Stop?";
}

// Words gives 50 times 10 characters with spaces to break at; OneWord gives the same 500
// characters with no place to break. None leaves the string empty, which the test takes as no
// header.
std::string BoxHeaderOf(BoxHeader kind)
{
    std::string header;
    if (kind == BoxHeader::Words)
        for (int i = 0; i < 50; ++i) header += "Transport ";
    if (kind == BoxHeader::OneWord) header.assign(500, 'H');
    return header;
}

// Adds the row parameter to the layout fixture, so these cases share its Open helper while each
// row runs and reports as a test of its own.
class MessageBoxOnTheWorkAreaTest : public MessageBoxLayoutTest, public ::testing::WithParamInterface<WorkAreaRow> {};

TEST_P(MessageBoxOnTheWorkAreaTest, TheBoxAndItsButtonsStayOnTheWorkArea)
{
    const WorkAreaRow& row = GetParam();
    SCOPED_TRACE(row.why);
    const std::string text = BoxTextOf(row.text);
    const std::string header = BoxHeaderOf(row.header);
    // Text, header and label are locals that stay alive until the box is destroyed, because the
    // record refers to them by pointer.
    std::string wideLabel = "Continue";
    while (wideLabel.size() < 200) wideLabel += " and keep the output running";
    const CRect work = CKTGlobalUtils::GetWorkAreaOfWindow(owner.GetSafeHwnd());
    DAVI_MSGBOXPARAMS params = Params(MB_OKCANCEL, text.c_str());
    params.bWrapMessage = row.wrap;
    // Without a header the field is left as Params set it, instead of pointing at an empty string.
    if (!header.empty()) params.lpszHeader = header.c_str();
    for (int i = 0; i < row.wideButtons; ++i) {
        // Ids from 100 upwards stay clear of the standard button ids such as IDOK and IDCANCEL, so
        // the custom buttons cannot be taken for those.
        params.nCustomButtonIds[i] = 100 + i;
        params.lpszCustomButtons[i] = wideLabel.c_str();
    }
    auto box = Open(params);
    CRect window, client;
    box->GetWindowRect(window);
    box->GetClientRect(client);
    // A rectangle lies inside another exactly when their intersection is the rectangle itself. A
    // window reaching past an edge is cut by the intersection and no longer compares equal.
    EXPECT_EQ(window & work, window) << "window " << window.left << "," << window.top << " " << window.Width() << "x" << window.Height();
    // Fatal, since the loop and the later checks index the buttons. Four wide buttons beside OK
    // and Cancel make six.
    ASSERT_EQ(box->GetButtons().GetSize(), 2 + row.wideButtons);
    for (INT_PTR i = 0; i < box->GetButtons().GetSize(); ++i) {
        CRect button;
        box->GetButtons()[i]->GetWindowRect(button);
        EXPECT_EQ(button & work, button) << "button " << i << " on the work area";
        // The work area check uses screen coordinates and this one client coordinates. Both are
        // needed: a button could be on the screen and yet be clipped by the box.
        EXPECT_EQ(box->ButtonRect(i) & client, box->ButtonRect(i)) << "button " << i << " inside the box";
        // An empty rectangle could pass the intersection checks, so a button squeezed to nothing
        // has to be caught separately.
        EXPECT_GT(button.Width(), 0);
    }
    EXPECT_EQ(box->GetMessageScroller() != nullptr, row.scrolls);
    // A scrolling message is shown by the edit control and a fitting one by the static. The checks
    // below measure whichever is in use.
    CWnd* message = row.scrolls ? static_cast<CWnd*>(box->GetMessageScroller()) : box->GetMessageControl();
    ASSERT_NE(message, nullptr);
    const CRect shown = box->ClientRectOf(message);
    EXPECT_LE(shown.bottom, box->ButtonRect(0).top) << "the text ends above the buttons";
    EXPECT_LE(shown.right, client.right);
    if (box->GetHeaderControl() != nullptr) {
        EXPECT_LE(box->ClientRectOf(box->GetHeaderControl()).right, client.right);
        // Allows the header to overlap the top of the text by one pixel.
        EXPECT_LE(box->ClientRectOf(box->GetHeaderControl()).bottom, shown.top + 1) << "the header above the text";
    }
    if (row.scrolls) {
        // The last line is reached by the keys.
        CEdit& scroller = *box->GetMessageScroller();
        // The key press goes to the window with the focus. Ctrl+End then puts the caret at the end
        // of the text, and the edit control scrolls it into view.
        scroller.SetFocus();
        marlevo::testkit::PressChord(marlevo::testkit::kChordControl, VK_END);
        PumpAppUntilIdle();
        // The count includes lines made by wrapping, so the 3,000 character word also counts as
        // many lines.
        const int lines = int(scroller.SendMessage(EM_GETLINECOUNT));
        const int first = int(scroller.SendMessage(EM_GETFIRSTVISIBLELINE));
        CRect area;
        scroller.GetClientRect(area);
        // Whole lines that fit in the visible area: 400 pixels at 16 per line give 25. The lower
        // bound of 1 prevents a division by zero if the measured height is 0.
        const int rows = area.Height() / std::max(1, int(box->Extent(box->GetMessageFont(), "Xg").cy));
        EXPECT_GT(lines, rows) << "more lines than show";
        // The first visible line is counted from zero. With 100 lines and 25 rows it must be at
        // least 74. That is one line of slack, which suits the tall text: it ends in a line feed,
        // so its last line is empty.
        EXPECT_GE(first + rows, lines - 1) << "the end shows";
        CString all;
        scroller.GetWindowText(all);
        // The length may exceed the source, because an edit control's line breaks can take two
        // characters where the source has one. It must not be shorter, which would mean the text
        // was cut.
        EXPECT_GE(all.GetLength(), int(text.size())) << "nothing of the text is lost";
    }
    box->DestroyWindow();
}

// Names each case after its row instead of its index, so a failure names the text and header
// involved.
INSTANTIATE_TEST_SUITE_P(Rows, MessageBoxOnTheWorkAreaTest, ::testing::ValuesIn(kWorkAreaRows),
                         [](const ::testing::TestParamInfo<WorkAreaRow>& info) { return std::string(info.param.name); });

TEST_F(MessageBoxLayoutTest, RightAlignmentAndRightToLeftReading)
{
    {
        SCOPED_TRACE("MB_RIGHT: message and header end at the content's right");
        DAVI_MSGBOXPARAMS params = Params(MB_YESNO | MB_RIGHT, "Short");
        // The header is longer than the message, so left-aligned controls of their natural widths
        // would end at different places.
        params.lpszHeader = "A header longer than the message";
        auto box = Open(params);
        EXPECT_NE(box->GetMessageControl()->GetStyle() & SS_RIGHT, 0u);
        EXPECT_NE(box->GetHeaderControl()->GetStyle() & SS_RIGHT, 0u);
        const int extra = KTGetGlobalUtils().ScaleIntForWindow(2, box->GetSafeHwnd());
        // The message control is a scaled 2 wider than its text and the header is not, so the
        // allowance comes off before the two right edges are compared.
        EXPECT_EQ(box->MessageRect().right - extra, box->ClientRectOf(box->GetHeaderControl()).right);
        box->DestroyWindow();
    }
    for (bool rtl : {false, true}) {
        SCOPED_TRACE(rtl ? "right to left: the row's ends change places" : "left to right");
        auto box = Open(Params(MB_YESNOCANCEL | (rtl ? MB_RTLREADING : 0)));
        EXPECT_EQ((box->GetExStyle() & WS_EX_LAYOUTRTL) != 0, rtl);
        // For this button set index 0 is Yes, 1 is No and 2 is Cancel, so these two are the ends
        // of the row in either direction.
        const CRect yes = box->ButtonRect(0);
        const CRect cancel = box->ButtonRect(2);
        EXPECT_EQ(yes.left < cancel.left, !rtl);
        // Either end can be the rightmost one depending on the direction, so the larger right edge
        // is taken and the margin check serves both passes.
        const int right = std::max(yes.right, cancel.right);
        CRect client;
        box->GetClientRect(client);
        EXPECT_GE(std::min(yes.left, cancel.left), box->m_rectMargins.left);
        EXPECT_EQ(right, client.right - box->m_rectButtonMargins.right) << "the row ends at the button area's margin";
        box->DestroyWindow();
    }
}

TEST_F(MessageBoxLayoutTest, LabelsComeFromTheModulesStringsElseTheBuiltInTexts)
{
    auto box = Open(Params(MB_YESNO));
    const HINSTANCE user = ::GetModuleHandleA("user32.dll");
    const HINSTANCE tests = MarlevoResources_dialogtests();
    // The rows cover the order in which a label is found: a given text wins, then the module's
    // string, then the built-in text, and an id with none of these gives an empty label.
    struct Row {
        const char* why;
        UINT id;
        HINSTANCE module;
        LPCSTR text;
        const char* expected;
    } rows[] = {
        {"Yes from user32", IDYES, user, nullptr, "&Yes"},
        {"Try Again from user32", IDTRYAGAIN, user, nullptr, "&Try Again"},
        {"a module without the string: the built-in text", IDCONTINUE, tests, nullptr, "&Continue"},
        {"a given text", IDOK, user, "Fine", "Fine"},
        {"an unknown id without text: nothing", 100, user, nullptr, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(std::string(box->ButtonLabel(row.id, row.module, row.text)), row.expected);
    }
    // Joining the labels with a separator checks their number, order and wording in one
    // comparison.
    CString labels;
    for (INT_PTR i = 0; i < box->GetButtons().GetSize(); ++i) {
        CString label;
        box->GetButtons()[i]->GetWindowText(label);
        labels += label + "|";
    }
    EXPECT_EQ(std::string(labels), "&Yes|&No|");
    box->DestroyWindow();
}

TEST_F(MessageBoxLayoutTest, StringsLoadInTheLanguageWithTheNeutralFallback)
{
    const HINSTANCE tests = MarlevoResources_dialogtests();
    // A language id holds the sublanguage above bit 10, so the German row is (1 << 10) | 7 =
    // 0x0407. The last row's capacity of 5 includes the terminator: "&Yes, neutral" is cut to the
    // four characters "&Yes" and the count returned is 4.
    struct Row {
        const char* why;
        WORD language;
        int capacity;
        std::u16string expected;
    } rows[] = {
        {"German", MAKELANGID(0x07, 0x01), 64, u"&Ja"},
        {"French: the neutral string", MAKELANGID(0x0C, 0x01), 64, u"&Yes, neutral"},
        {"a small buffer: cut and ended", MAKELANGID(0x0C, 0x01), 5, u"&Yes"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        // Filled with question marks rather than zeros, so the terminator has to come from the
        // call and is not there by chance.
        std::vector<WCHAR> buffer(size_t(row.capacity), u'?');
        const int count = CKTMessageBoxImpl::LoadStringFromModule(tests, kGermanYes, buffer.data(), row.capacity,
                                                                  row.language);
        EXPECT_EQ(count, int(row.expected.size()));
        EXPECT_EQ(std::u16string(buffer.data()), row.expected);
    }
    // The first character is set beforehand, so finding zero there afterwards proves that the call
    // wrote the empty text even though it returned 0.
    WCHAR buffer[8] = {u'x'};
    EXPECT_EQ(CKTMessageBoxImpl::LoadStringFromModule(tests, 9399, buffer, 8, 0), 0);
    EXPECT_EQ(buffer[0], 0) << "a missing string leaves an empty text";
}

TEST_F(MessageBoxLayoutTest, TheBoxBeepsWithItsIconAndTakesItsWindowBands)
{
    // The beep column is the sound type expected, which follows the icon bits of the style and not
    // the icon shown: MB_YESNO shows a question icon but beeps 0.
    struct Row {
        const char* why;
        UINT style;
        BOOL noIdle;
        UINT beep;
        bool topmost;
        bool noIdleStyle;
    } rows[] = {
        {"a warning beeps its icon bits", MB_OK | MB_ICONWARNING, FALSE, MB_ICONWARNING, false, false},
        {"no icon bits beep 0 whatever icon shows", MB_YESNO, FALSE, 0, false, false},
        {"MB_TOPMOST: the top-most band", MB_OK | MB_ICONSTOP | MB_TOPMOST, FALSE, MB_ICONSTOP, true, false},
        {"MB_SETFOREGROUND alone leaves the band again", MB_OK | MB_SETFOREGROUND, FALSE, 0, false, false},
        {"the record asks for no idle messages", MB_OK, TRUE, 0, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        // Drops what earlier boxes recorded, so the count of one below belongs to this box alone.
        ClearRecordedSounds();
        DAVI_MSGBOXPARAMS params = Params(row.style);
        params.bNoIdleMessages = row.noIdle;
        auto box = Open(params);
        const std::vector<SoundRecord> sounds = RecordedSounds();
        ASSERT_EQ(sounds.size(), 1u);
        EXPECT_TRUE(sounds[0].beep);
        EXPECT_EQ(sounds[0].type, row.beep);
        // The MB_SETFOREGROUND row expects no top-most style here, yet the check below expects
        // that box to be the foreground window: coming to the front must not leave it above all
        // others for good.
        EXPECT_EQ((box->GetExStyle() & WS_EX_TOPMOST) != 0, row.topmost);
        EXPECT_EQ((box->GetStyle() & DS_NOIDLEMSG) != 0, row.noIdleStyle);
        if (row.style & MB_SETFOREGROUND) {
            EXPECT_EQ(::GetForegroundWindow(), box->GetSafeHwnd());
        }
        EXPECT_TRUE(box->IsDragByClientArea()) << "dragged by its background";
        box->DestroyWindow();
    }
}

TEST_F(MessageBoxLayoutTest, AnOpenPopupMenuKeepsTheBoxsModalLoopFromIdleMessages)
{
    // The menu gets no window. Its address alone, set as the active menu, is enough to make the
    // box treat a menu as open.
    CKTPopupMenu menu;
    CKTPopupMenu::SetActiveMenu(&menu);
    auto box = Open(Params(MB_OK));
    EXPECT_NE(box->GetStyle() & DS_NOIDLEMSG, 0u);
    box->DestroyWindow();
    // Cleared while the menu object still exists, so the static pointer does not outlive it. The
    // second box is created after this and shows that the style depends on the active menu, not on
    // the button set.
    CKTPopupMenu::SetActiveMenu(nullptr);
    auto plain = Open(Params(MB_OK));
    EXPECT_EQ(plain->GetStyle() & DS_NOIDLEMSG, 0u);
    plain->DestroyWindow();
}

// The etched line above the check box lies at the check box's first top;
// the check box then moves down by the check box gap.
TEST_F(MessageBoxLayoutTest, TheSeparatorLiesAboveTheCheckBox)
{
    for (bool separator : {false, true}) {
        SCOPED_TRACE(separator ? "with the separator" : "without");
        DAVI_MSGBOXPARAMS params = Params(MB_YESNO);
        int result = 0;
        params.bHasCheckBox = 1;
        params.lpszCheckBoxText = "&Do not ask again";
        params.pCheckResult = &result;
        params.bSeparatorAboveCheckBox = separator;
        auto box = Open(params);
        const CRect check = box->ClientRectOf(&box->GetCheckBox());
        const CRect message = box->MessageRect();
        if (!separator) {
            // A position of -1 stands for no separator, so it cannot be mistaken for a real line
            // at the top of the client area.
            EXPECT_EQ(box->GetCheckSeparatorY(), -1);
            box->DestroyWindow();
            continue;
        }
        const int y = box->GetCheckSeparatorY();
        EXPECT_GT(y, message.top);
        EXPECT_GT(check.top, y) << "the check box below the line";
        // The pixels are read from the desktop, so the box must be visible and painted first. It
        // is shown without being activated.
        box->ShowWindow(SW_SHOWNOACTIVATE);
        PumpAppUntilIdle();
        // What the screen shows just above and at the line's y.
        CPoint at(box->m_rectMargins.left + 4, y);
        // The separator position is in client coordinates while Pixel takes screen ones. The 4
        // added to the left margin keeps the sample away from the line's end.
        box->ClientToScreen(&at);
        // The etched line is two pixels high: the dark row sits at y - 1 and the light row at y.
        EXPECT_EQ(HeadlessDesktop::Pixel(at.x, at.y - 1), globalData.clrBtnDkShadow);
        EXPECT_EQ(HeadlessDesktop::Pixel(at.x, at.y), globalData.clrBtnHilite);
        box->DestroyWindow();
    }
}

// The box moves when its background is dragged; its buttons stay buttons.
TEST_F(MessageBoxLayoutTest, TheBoxIsDraggedByItsBackground)
{
    DAVI_MSGBOXPARAMS params = Params(MB_OKCANCEL);
    params.nPlacement = KT_MSGBOX_KEEP;
    auto box = Open(params);
    // Places the box 100 pixels from the top left, leaving room for the drag, and shows it so that
    // mouse input can reach it.
    box->SetWindowPos(nullptr, 100, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
    PumpAppUntilIdle();
    CPoint background(2, 2);  // inside the top margin: no control there
    box->ClientToScreen(&background);
    // Answering HTCAPTION for the background makes the system treat a press there as one on the
    // title bar, which is what moves the window.
    EXPECT_EQ(box->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(background.x, background.y)), HTCAPTION);
    const CPoint button = box->ClientRectOf(box->GetButtons()[0]).CenterPoint();
    CPoint onButton = button;
    box->ClientToScreen(&onButton);
    // The message goes straight to the box, so this tests the box's own answer for a point over a
    // button. HTCLIENT keeps such a point from starting a move.
    EXPECT_EQ(box->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(onButton.x, onButton.y)), HTCLIENT);
    CRect before;
    box->GetWindowRect(before);
    marlevo::testkit::Drag(background, {CPoint(background.x + 20, background.y + 10),
                                        CPoint(background.x + 40, background.y + 30)});
    PumpAppUntilIdle();
    CRect after;
    box->GetWindowRect(after);
    // The points are absolute, so only the last one counts: 40 right and 30 down from the start,
    // not the sum of both steps.
    EXPECT_EQ(after.TopLeft(), before.TopLeft() + CSize(40, 30));
    box->DestroyWindow();
}

// A DPI change rescales the icon, the button area and the fonts from the
// values kept at creation; back at the first DPI all are as they were.
TEST_F(MessageBoxLayoutTest, ADpiChangeRescalesFromTheCreationValues)
{
    dlgtest::UseTwoMonitorsAt96And144();
    {
        auto box = Open(Params(MB_YESNOCANCEL));
        const CRect icon = box->GetIconRect();
        const CRect area = box->GetButtonArea();
        LOGFONT font{};
        box->GetMessageFont().GetLogFont(&font);
        // An empty rectangle scales to an empty one, so these two must hold before the scaling
        // checks mean anything.
        ASSERT_FALSE(icon.IsRectEmpty());
        ASSERT_FALSE(area.IsRectEmpty());
        // Kept so that the box can return to exactly where it opened on the first monitor.
        CRect window;
        box->GetWindowRect(window);
        // Moved onto the other monitor, the box hears of the new DPI.
        auto moveTo = [&](CPoint at) {
            box->SetWindowPos(nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            PumpAppUntilIdle();
        };
        moveTo(CPoint(1100, 100));
        // Confirms that x = 1100 really lies on the 144 DPI monitor before any scaled value is
        // compared.
        ASSERT_EQ(globalData.GetWindowDpi(box->GetSafeHwnd()), 144);
        const CRect icon144 = box->GetIconRect();
        // The factor is 144 / 96 = 1.5 for position and size alike: an icon at 10 moves to 15, and
        // a width of 32 becomes 48.
        EXPECT_EQ(icon144.TopLeft(), CPoint(::MulDiv(icon.left, 144, 96), ::MulDiv(icon.top, 144, 96)));
        EXPECT_EQ(icon144.Width(), icon.Width() * 3 / 2);
        EXPECT_EQ(box->GetButtonArea().Height(), ::MulDiv(area.Height(), 144, 96));
        CRect client;
        box->GetClientRect(client);
        // The area is scaled in height but stays attached to the client area's bottom edge, so its
        // top is not simply the old top times 1.5.
        EXPECT_EQ(box->GetButtonArea().bottom, client.bottom);
        LOGFONT font144{};
        box->GetMessageFont().GetLogFont(&font144);
        // A font height may be negative, meaning character height rather than cell height.
        // Comparing magnitudes keeps the sign out of it: 12 becomes 18.
        EXPECT_EQ(std::abs(font144.lfHeight), ::MulDiv(std::abs(font.lfHeight), 144, 96));
        moveTo(window.TopLeft());
        ASSERT_EQ(globalData.GetWindowDpi(box->GetSafeHwnd()), 96);
        // Exact equality, with no allowance for rounding: the trip to 144 and back must leave no
        // trace.
        EXPECT_EQ(box->GetIconRect(), icon);
        EXPECT_EQ(box->GetButtonArea(), area);
        LOGFONT back{};
        box->GetMessageFont().GetLogFont(&back);
        EXPECT_EQ(back.lfHeight, font.lfHeight);
        box->DestroyWindow();
    }
    // Runs after the inner block has destroyed the box, so no window is open while the monitors
    // change back for the tests that follow.
    dlgtest::RestoreDefaultScreen();
}

// ---------------------------------------------------------------- pictures

// Fills, frames and icons are exact; antialiased text may differ by a few
// levels per channel between font rasterisers.
constexpr int kBoxTextTolerance = 16;

// Every child (buttons, check box) lies wholly inside the client area, with
// the layout's bottom margin below the lowest.
void ExpectButtonsInsideTheClientArea(CWnd& box)
{
    CRect client;
    box.GetClientRect(client);
    int lowest = 0;
    // Walks the direct children only, statics included, in Z-order. The order does not matter,
    // since only the lowest bottom edge is kept.
    for (CWnd* child = box.GetWindow(GW_CHILD); child != nullptr; child = child->GetNextWindow()) {
        CRect rect;
        child->GetWindowRect(rect);
        box.ScreenToClient(rect);
        EXPECT_TRUE(CRect(rect & client) == rect)
            << "child " << child->GetDlgCtrlID() << " at " << rect.left << "," << rect.top << "-" << rect.right
            << "," << rect.bottom << " outside " << client.right << "x" << client.bottom;
        lowest = std::max<int>(lowest, rect.bottom);
    }
    // Strictly less, so at least one pixel of client area remains below the lowest child.
    EXPECT_LT(lowest, client.bottom);
}

TEST(KTMessageBoxPaintTest, DrawsAQuestionWithHeaderAndCheckBoxAndAPlainOkBox)
{
    // The name serves as the trace text and as the picture's file name. The last two fields have
    // defaults, so a row states them only for the warning box or a style other than the light one.
    struct Case {
        const char* name;
        int dpi;
        CRuntimeClass* look;
        bool question;
        bool warning = false;
        CKTVisualManagerVS2012::VS2012Style style = CKTVisualManagerVS2012::VS2012_Light;
    } cases[] = {
        {"msgbox_question", 96, RUNTIME_CLASS(CKTVisualManager), true},
        {"msgbox_question_144", 144, RUNTIME_CLASS(CKTVisualManager), true},
        {"msgbox_question_look2003", 96, RUNTIME_CLASS(CKTVisualManager2003), true},
        {"msgbox_question_look2003_144", 144, RUNTIME_CLASS(CKTVisualManager2003), true},
        {"msgbox_ok", 96, RUNTIME_CLASS(CKTVisualManager), false},
        {"msgbox_ok_144", 144, RUNTIME_CLASS(CKTVisualManager), false},
        {"msgbox_ok_look2003", 96, RUNTIME_CLASS(CKTVisualManager2003), false},
        {"msgbox_ok_look2003_144", 144, RUNTIME_CLASS(CKTVisualManager2003), false},
        {"msgbox_warning", 96, RUNTIME_CLASS(CKTVisualManager), false, true},
        {"msgbox_warning_144", 144, RUNTIME_CLASS(CKTVisualManager), false, true},
        // The look paints the whole frame with its own caption and outline.
        {"msgbox_question_vs2012_light", 96, RUNTIME_CLASS(CKTVisualManagerVS2012), true},
        {"msgbox_question_vs2012_dark_144", 144, RUNTIME_CLASS(CKTVisualManagerVS2012), true, false,
         CKTVisualManagerVS2012::VS2012_Dark},
        {"msgbox_ok_vs2012_blue", 96, RUNTIME_CLASS(CKTVisualManagerVS2012), false, false,
         CKTVisualManagerVS2012::VS2012_Blue},
    };
    const HINSTANCE previous = AfxGetResourceHandle();
    AfxSetResourceHandle(MarlevoResources_dialogtests());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // Each case gets a new desktop at its own DPI. The inner block ends its life before
            // the global data is rebuilt for the next case.
            HeadlessDesktop desktop(1024, 768, c.dpi);
            // The global data has to be rebuilt once the new desktop exists, and before the look
            // and the box are created, so that they use this case's metrics.
            KTRebuildGlobalDataForTest();
            // The style is a static of the look, set before the manager is installed so that the
            // look starts with the right colours. It has no bearing on the other looks.
            CKTVisualManagerVS2012::m_Style = c.style;
            CKTVisualManager::SetDefaultManager(c.look);
            DAVI_MSGBOXPARAMS params;
            InitMessageBoxParams(&params);
            params.lpszCaption = "Outputs";
            params.nPlacement = KT_MSGBOX_KEEP;
            // The record keeps a pointer to this variable as the place for the check box result,
            // so it is declared ahead of the box and outlives it.
            int checked = 1;
            if (c.question) {
                params.lpszText = "The output \"Channel 1\" is running.\nStop it and remove it from the list?";
                params.dwStyle = MB_YESNOCANCEL | MB_ICONQUESTION;
                params.lpszHeader = "Remove the output?";
                params.bHasCheckBox = 1;
                params.bCheckBoxChecked = 1;
                params.lpszCheckBoxText = "&Do not ask again";
                params.pCheckResult = &checked;
            } else if (c.warning) {
                params.lpszText = "The input \"Studio A\" carries no programme map table.";
                params.dwStyle = MB_OK | MB_ICONWARNING;
            } else {
                params.lpszText = "The list of outputs was saved.";
                params.dwStyle = MB_OK;
            }
            OpenBox box(params);
            ASSERT_TRUE(box.Open());
            // Moves the box to a fixed place and shows it; the pump that follows lets it paint
            // before the picture is taken.
            box.SetWindowPos(nullptr, 20, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
            PumpAppUntilIdle();
            CRect window;
            box.GetWindowRect(window);
            // Sized by the window rectangle, because PrintWindow without the client-only flag
            // draws the caption and frame as well.
            marlevo::testkit::PixelCanvas canvas(window.Width(), window.Height());
            ASSERT_TRUE(::PrintWindow(box.GetSafeHwnd(), canvas.dc(), PW_RENDERFULLCONTENT));
            EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(
                canvas, std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/dialogs/golden/" + c.name + ".png",
                kBoxTextTolerance, c.name));
            ExpectButtonsInsideTheClientArea(box);
            box.DestroyWindow();
            // Look and style are static state. Both go back to their defaults before the desktop
            // ends, so the next case and later tests do not inherit them.
            CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CKTVisualManager));
            CKTVisualManagerVS2012::m_Style = CKTVisualManagerVS2012::VS2012_Light;
        }
        // The case's desktop is gone here, so the rebuild replaces metrics that belonged to its
        // DPI.
        KTRebuildGlobalDataForTest();
    }
    AfxSetResourceHandle(previous);
}

}  // namespace
