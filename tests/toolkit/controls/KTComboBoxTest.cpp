// The themed combo box: its item records through the item messages, the
// prompt, the cue banner, the drop button's tracking, the item heights,
// the dropped width, recreation with other styles, and its list part (in
// the dark studio style a list the items do not draw takes the look's
// colours).
#include <gtest/gtest.h>

#include <afx.h>

#include <memory>
#include <string>
#include <vector>

#include "ControlsTestSupport.h"
#include "ListBoxTestSupport.h"
#include "ScrollBarTestSupport.h"
#include "platform/testkit/AppSpy.h"
#include "platform/testkit/InputScript.h"
#include "platform/user/Inject.h"
#include "toolkit/controls/KTComboBox.h"
#include "toolkit/controls/KTControlMessages.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/dialogs/dialog/KTDlgImpl.h"
#include "toolkit/frames/workspace/KTWnd.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/themes/KTVisualManagerVS2012.h"
#include "toolkit/toolbars/KTToolBar.h"

namespace {

using controls_test::Stage;
using marlevo::testkit::PumpAppUntilIdle;

// COLORREF keeps red in its low byte, while the pictures the tests read hold 0xRRGGBB, so red and
// blue change places. RGB(0x80, 0x20, 0x10) is stored as 0x102080 and comes out as 0x802010.
uint32_t ComboRgb(COLORREF color) { return (GetRValue(color) << 16) | (GetGValue(color) << 8) | GetBValue(color); }

// The rectangle's height covers the dropped list as well as the field, which is why the callers
// pass rectangles far taller than one line. The caller owns the object and declares it after its
// Stage, so it goes before the parent window does.
std::unique_ptr<CKTComboBox> MakeCombo(CWnd& parent, const CRect& rect, DWORD style, BOOL lookMode = TRUE,
                                       UINT id = 300)
{
    auto combo = std::make_unique<CKTComboBox>();
    // Set before Create, so creation already runs in the wanted mode: the tests expect the edit
    // and list parts to be wrapped as soon as this helper returns.
    combo->m_bVisualManagerStyle = lookMode;
    EXPECT_TRUE(combo->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | style, rect, &parent, id));
    combo->SendMessage(WM_SETFONT, WPARAM(globalUtils.GetDefaultGuiFont(parent.GetSafeHwnd()).GetSafeHandle()));
    PumpAppUntilIdle();
    return combo;
}

// The texts come in list order, so with CBS_SORT the result is the sorted order, not the order of
// adding.
std::vector<std::string> Texts(CComboBox& combo)
{
    std::vector<std::string> texts;
    for (int i = 0; i < combo.GetCount(); ++i) {
        CString text;
        combo.GetLBText(i, text);
        texts.emplace_back(text.GetString());
    }
    return texts;
}

// ---------------------------------------------------------------- records

TEST(KTComboBoxTest, RecordsStayWithTheirItems)
{
    Stage stage(96, 300, 200);
    // With CBS_SORT, AddString picks the place itself and returns it. "bravo" therefore lands
    // before "delta", and the indexes used below are 0 for "bravo" and 1 for "delta".
    auto combo = MakeCombo(stage.Parent(), CRect(10, 10, 200, 200), CBS_DROPDOWNLIST | CBS_SORT | CBS_HASSTRINGS);
    combo->AddString("delta");
    combo->AddString("bravo");
    combo->SetItemImage(1, 7);       // "delta"
    combo->SetItemIndent(0, 12);     // "bravo"
    combo->SetItemGroupStart(1, TRUE);
    // The records reach as far as the highest index written, here 1, which makes two of them.
    ASSERT_EQ(combo->GetItemRecordCount(), 2);

    // Sorted in before both: the records move down with their items.
    EXPECT_EQ(combo->AddString("alpha"), 0);
    // "alpha" took index 0 and got a blank record there (image -1, indent 0), which pushed the
    // record of "bravo" to 1 and that of "delta" to 2.
    EXPECT_EQ(Texts(*combo), (std::vector<std::string>{"alpha", "bravo", "delta"}));
    EXPECT_EQ(combo->GetItemImage(2), 7);
    EXPECT_EQ(combo->GetItemIndent(1), 12);
    EXPECT_TRUE(combo->IsItemGroupStart(2));
    EXPECT_EQ(combo->GetItemImage(0), -1);
    EXPECT_EQ(combo->GetItemIndent(0), 0);

    // Added after the last record: the records are left as they are.
    EXPECT_EQ(combo->AddString("echo"), 3);
    // Four items but three records: an item added behind the last record gets none until something
    // is set on it.
    EXPECT_EQ(combo->GetItemRecordCount(), 3);
    EXPECT_EQ(combo->GetItemIndent(3), -1) << "beyond the records reads as out of range";

    // InsertString ignores the sort order, so the list is now alpha, zulu, bravo, delta, echo, and
    // the indent of "bravo" is found one place further down, at 2.
    EXPECT_EQ(combo->InsertString(1, "zulu"), 1);
    EXPECT_EQ(combo->GetItemIndent(2), 12);
    // The answer is the number of items left, 5 - 1 = 4. "delta" moves up to index 2 and brings
    // its image 7 and its indent 0 along.
    EXPECT_EQ(combo->DeleteString(2), 4);  // "bravo" and its record go
    EXPECT_EQ(combo->GetItemIndent(2), 0);
    EXPECT_EQ(combo->GetItemImage(2), 7);
    // A delete that the list refuses must not touch the records either; the three that stay belong
    // to alpha, zulu and delta.
    EXPECT_EQ(combo->DeleteString(99), CB_ERR);
    EXPECT_EQ(combo->GetItemRecordCount(), 3);

    combo->ResetContent();
    EXPECT_EQ(combo->GetItemRecordCount(), 0);
    // An index outside the records gives -1 for the indent, whereas a blank record gives 0, so a
    // caller can tell the two apart. For the image both cases read -1.
    EXPECT_EQ(combo->GetItemImage(-5), -1);
    EXPECT_EQ(combo->GetItemIndent(-5), -1);
    EXPECT_FALSE(combo->IsItemGroupStart(40));
}

// ---------------------------------------------------------------- prompt

TEST(KTComboBoxTest, PromptShowsWhileEmptyInTheLightTextColour)
{
    for (const int dpi : {96, 144}) {
        SCOPED_TRACE(dpi);
        Stage stage(dpi, 300, 200);
        auto combo = MakeCombo(stage.Parent(), stage.ScaledRect(10, 10, 210, 150), CBS_DROPDOWNLIST | CBS_HASSTRINGS);
        // The combo has an item but no selection. It is the missing selection that brings up the
        // prompt, not an empty list.
        combo->AddString("PAL");
        combo->SetPromptText("Choose a norm");
        const uint32_t light = ComboRgb(CKTVisualManager::Current()->GetLightTextColor());
        // Only pixels of exactly the light colour count. Smoothed glyph edges are blends and do
        // not match, so the bound is a low one that the solid parts of the letters can reach.
        EXPECT_GT(controls_test::ScreenOf(*combo, true)->count(light), 10);

        // Once an item is selected its text replaces the prompt, and not one pixel of the light
        // colour may remain.
        combo->SetCurSel(0);
        PumpAppUntilIdle();
        EXPECT_EQ(controls_test::ScreenOf(*combo, true)->count(light), 0);
    }
}

TEST(KTComboBoxTest, PromptOfADropDownComboGoesToItsEdit)
{
    Stage stage(96, 300, 200);
    auto combo = MakeCombo(stage.Parent(), CRect(10, 10, 210, 150), CBS_DROPDOWN | CBS_AUTOHSCROLL);
    ASSERT_NE(combo->GetEditCtrl()->GetSafeHwnd(), nullptr) << "the edit part is wrapped in the look's mode";
    // In a drop-down combo the field is covered by an edit window, so the combo has to hand both
    // the text and the colour on to it.
    combo->SetPromptText("Search", RGB(0x80, 0x20, 0x20));
    EXPECT_EQ(combo->GetEditCtrl()->GetPromptText(), "Search");
    EXPECT_EQ(combo->GetEditCtrl()->GetPromptColor(), RGB(0x80, 0x20, 0x20));
    // The literal is in the picture's 0xRRGGBB order, the same colour as the RGB(0x80, 0x20, 0x20)
    // set above.
    EXPECT_EQ(controls_test::ScreenOf(*combo->GetEditCtrl(), true)->count(0x802020u) > 0, true);

    combo->SetWindowText("x");
    // Painted synchronously before the edit is asked, so whatever the combo's paint does to the
    // edit's prompt has already happened.
    combo->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_TRUE(combo->GetEditCtrl()->GetPromptText().IsEmpty()) << "a text hides the prompt";
}

TEST(KTComboBoxTest, TypingCompletesFromTheItemsWithTheRestSelected)
{
    Stage stage(96, 300, 200);
    auto combo = MakeCombo(stage.Parent(), CRect(10, 10, 210, 150), CBS_DROPDOWN | CBS_AUTOHSCROLL | CBS_HASSTRINGS);
    for (const char* text : {"Automatic", "eth0", "wlan0"}) combo->AddString(text);
    CKTEdit* edit = combo->GetEditCtrl();
    ASSERT_EQ(edit->GetInlineCompleter(), combo.get()) << "the combo completes its edit";
    // Typed text goes to the window with the focus, so the edit part must hold it before the first
    // key.
    edit->SetFocus();
    PumpAppUntilIdle();
    // Packs text and selection into one string: "wlan0 1-5" means the text "wlan0" with characters
    // 1 to 5 selected, that is the completed part behind the typed "w".
    auto state = [&] {
        CString text;
        edit->GetWindowText(text);
        int start = 0, end = 0;
        edit->GetSel(start, end);
        return std::string(text.GetString()) + " " + std::to_string(start) + "-" + std::to_string(end);
    };
    marlevo::testkit::TypeText("w");
    PumpAppUntilIdle();
    EXPECT_EQ(state(), "wlan0 1-5");
    // Completing also moves the list's selection to the matching item; "wlan0" was added third.
    EXPECT_EQ(combo->GetCurSel(), 2);
    // Both keys delete the selected rest. If that change of text were completed again, "w" would
    // turn back into "wlan0" at once and the user could not get rid of the completion.
    for (const BYTE key : {BYTE(VK_BACK), BYTE(VK_DELETE)}) {
        SCOPED_TRACE(int(key));
        // Emptying the edit first lets both passes start from the same state, because the pass
        // before left a "w" in it.
        edit->SetSel(0, -1);
        edit->ReplaceSel("");
        marlevo::testkit::TypeText("w");
        PumpAppUntilIdle();
        ASSERT_EQ(state(), "wlan0 1-5");
        marlevo::testkit::PressKey(key);
        PumpAppUntilIdle();
        EXPECT_EQ(state(), "w 1-1") << "removing the completion completes nothing";
    }
    // The loop leaves "w" with the caret at 1, so this key makes "wx". No item starts that way, so
    // the text stays as typed, with an empty selection at its end.
    marlevo::testkit::TypeText("x");
    PumpAppUntilIdle();
    EXPECT_EQ(state(), "wx 2-2") << "no item begins with the text";
}

TEST(KTComboBoxTest, CueBannerRoundTripsUtf16)
{
    Stage stage(96, 300, 200);
    auto combo = MakeCombo(stage.Parent(), CRect(10, 10, 210, 150), CBS_DROPDOWNLIST);
    // The cue banner messages carry UTF-16, while the prompt is kept as UTF-8: U+00E4 becomes the
    // bytes c3 a4 and U+2192 becomes e2 86 92. The letters outside ASCII show a conversion missing
    // in either direction.
    const std::u16string banner = u"Kan\u00e4le \u2192 w\u00e4hlen";
    EXPECT_EQ(combo->SendMessage(CB_SETCUEBANNER, 0, LPARAM(banner.c_str())), 1);
    EXPECT_EQ(combo->GetPromptText(), "Kan\xc3\xa4le \xe2\x86\x92 w\xc3\xa4hlen");
    char16_t buffer[64] = {};
    EXPECT_EQ(combo->SendMessage(CB_GETCUEBANNER, WPARAM(buffer), 64), 1);
    EXPECT_EQ(std::u16string(buffer), banner);
    // The size counts the closing zero, so a buffer of 4 takes three characters, "Kan". The
    // message still answers 1 although the banner was cut.
    char16_t shortBuffer[4] = {};
    EXPECT_EQ(combo->SendMessage(CB_GETCUEBANNER, WPARAM(shortBuffer), 4), 1);
    EXPECT_EQ(std::u16string(shortBuffer), u"Kan");
    // Without a buffer the answer is 0, whatever size is given.
    EXPECT_EQ(combo->SendMessage(CB_GETCUEBANNER, 0, 4), 0);
    // An empty banner counts as none, so asking for it afterwards fails instead of returning an
    // empty text.
    combo->SendMessage(CB_SETCUEBANNER, 0, LPARAM(u""));
    EXPECT_EQ(combo->SendMessage(CB_GETCUEBANNER, WPARAM(buffer), 64), 0);
}

// ---------------------------------------------------------------- selection and button

TEST(KTComboBoxTest, SelectingTheCurrentItemAgainRepaintsNothing)
{
    Stage stage(96, 300, 200);
    auto combo = MakeCombo(stage.Parent(), CRect(10, 10, 210, 150), CBS_DROPDOWNLIST | CBS_HASSTRINGS);
    combo->AddString("Automatic");
    combo->AddString("eth0");
    combo->SetCurSel(1);
    PumpAppUntilIdle();
    // Empties the update region, so that anything found in it afterwards was invalidated by the
    // SetCurSel call being tested.
    combo->ValidateRect(nullptr);
    // The call leaves the window alone but must still answer with the index, as a real change of
    // selection would; callers may take anything else for a failure.
    EXPECT_EQ(combo->SetCurSel(1), 1);
    EXPECT_FALSE(::GetUpdateRect(combo->GetSafeHwnd(), nullptr, FALSE));
    // Choosing another item has to go through, which shows that the shortcut compares the index
    // and does not swallow each call.
    EXPECT_EQ(combo->SetCurSel(0), 0);
    EXPECT_EQ(combo->GetCurSel(), 0);

    // The mode is switched directly on the object, so the same window is tested under both rules.
    // The item is again the current one, but now only the answer is checked, not the repainting.
    combo->m_bVisualManagerStyle = FALSE;
    combo->ValidateRect(nullptr);
    EXPECT_EQ(combo->SetCurSel(0), 0) << "outside the look's mode the system answers";
}

TEST(KTComboBoxTest, DropButtonTracksTheMouseWithTheCapture)
{
    Stage stage(96, 300, 200);
    auto combo = MakeCombo(stage.Parent(), CRect(10, 10, 210, 150), CBS_DROPDOWNLIST | CBS_HASSTRINGS);
    PumpAppUntilIdle();
    // The rectangle is in client coordinates and injected mouse moves take screen coordinates,
    // hence the conversion of its centre below.
    const CRect button = combo->GetDropButtonRect();
    ASSERT_FALSE(button.IsRectEmpty());
    CPoint inside = button.CenterPoint();
    combo->ClientToScreen(&inside);
    marlevo::user::InjectMouseMove(inside);
    PumpAppUntilIdle();
    // The hot state and the capture go together: with the capture the combo still receives the
    // move that leaves the button, and without it the button could stay lit.
    EXPECT_TRUE(combo->IsDropButtonHot());
    EXPECT_TRUE(combo->IsMouseCaptured());
    EXPECT_EQ(::GetCapture(), combo->GetSafeHwnd());

    // Three button widths left of its centre is off the button whatever its size, at an unchanged
    // height.
    CPoint away(inside.x - button.Width() * 3, inside.y);
    marlevo::user::InjectMouseMove(away);
    PumpAppUntilIdle();
    EXPECT_FALSE(combo->IsDropButtonHot());
    EXPECT_FALSE(combo->IsMouseCaptured());
    EXPECT_NE(::GetCapture(), combo->GetSafeHwnd());

    // Back onto the button, so that the combo holds the capture again when the cancel message
    // arrives.
    marlevo::user::InjectMouseMove(inside);
    PumpAppUntilIdle();
    // No mouse move follows this message, so the combo has to drop both the hot state and the
    // capture while handling it.
    combo->SendMessage(WM_CANCELMODE);
    EXPECT_FALSE(combo->IsDropButtonHot());
    EXPECT_FALSE(combo->IsMouseCaptured());
}

TEST(KTComboBoxTest, DroppedDownSwallowsTheContextMenu)
{
    Stage stage(96, 300, 200);
    auto combo = MakeCombo(stage.Parent(), CRect(10, 10, 210, 150), CBS_DROPDOWNLIST | CBS_HASSTRINGS);
    combo->AddString("PAL");
    // The same message goes to the combo before, during and after the drop. TRUE from
    // PreTranslateMessage means it was consumed and is not dispatched, which may happen only while
    // the list is open.
    MSG menu{combo->GetSafeHwnd(), WM_CONTEXTMENU, WPARAM(combo->GetSafeHwnd()), MAKELPARAM(20, 20), 0, {}};
    EXPECT_FALSE(combo->PreTranslateMessage(&menu));
    combo->ShowDropDown(TRUE);
    PumpAppUntilIdle();
    EXPECT_TRUE(combo->IsDroppedDownState());
    EXPECT_TRUE(combo->PreTranslateMessage(&menu));
    combo->ShowDropDown(FALSE);
    PumpAppUntilIdle();
    EXPECT_FALSE(combo->IsDroppedDownState());
    EXPECT_FALSE(combo->PreTranslateMessage(&menu));
}

// ---------------------------------------------------------------- heights and widths

TEST(KTComboBoxTest, ItemHeightFollowsFontImagesAndToolBars)
{
    for (const int dpi : {96, 144}) {
        SCOPED_TRACE(dpi);
        Stage stage(dpi, 400, 200);
        auto combo = MakeCombo(stage.Parent(), stage.ScaledRect(10, 10, 210, 150),
                               CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS);
        // The toolkit's regular font has a text height of its own in globalUtils, and the item
        // takes exactly that. Any other font is measured instead, as the end of this test shows.
        combo->SetFont(&globalUtils.GetRegularFont(combo->GetSafeHwnd()));
        const int textHeight = globalUtils.GetTextHeight(combo->GetSafeHwnd(), TRUE);
        EXPECT_EQ(combo->GetItemHeight(), textHeight) << "the regular font";
        EXPECT_EQ(combo->GetTextMargin(), stage.Scaled(2));
        // The image size is set while the image list is still empty, and an empty list must not
        // make the rows taller.
        combo->SetImageSize(CSize(48, 48), 3);
        EXPECT_EQ(combo->GetItemHeight(), textHeight) << "no images to show: no image height";
        HBITMAP bitmap = controls_test::MakeSolidBitmap(48, 48, 0x00FF8000u);
        combo->GetItemImages().SetImageSize(CSize(48, 48));
        combo->GetItemImages().AddImage(bitmap);
        ::DeleteObject(bitmap);
        // Set again now that there is an image to show. The height is 48 plus the 3 above and
        // below it, 48 + 2 * 3 = 54, in plain pixels, so it is the same at both DPI values.
        combo->SetImageSize(CSize(48, 48), 3);
        EXPECT_EQ(combo->GetItemHeight(), 54);
        // Index -1 stands for the selection field. The qualified name goes past the themed class's
        // own GetItemHeight and asks the window what height it really uses.
        EXPECT_EQ(combo->CComboBox::GetItemHeight(-1), 54) << "the selection field follows";
        EXPECT_EQ(combo->GetDropDownList().GetItemHeight(0), 54);

        CFont large;
        LOGFONT description{};
        // A negative height asks for the size of the characters rather than of the whole cell: -24
        // at 96 DPI and -36 at 144.
        description.lfHeight = -stage.Scaled(24);
        lstrcpyA(description.lfFaceName, "Sans");
        large.CreateFontIndirect(&description);
        // A size of zero takes the images out of the reckoning, which leaves the text alone to set
        // the height.
        combo->SetImageSize(CSize(0, 0));
        combo->SetFont(&large);
        TEXTMETRIC metrics{};
        {
            // A new device context starts with the system font, so the font to measure is selected
            // into it, and the old one is put back before the context is released at the end of
            // the block.
            CClientDC dc(combo.get());
            CFont* old = dc.SelectObject(&large);
            dc.GetTextMetrics(&metrics);
            dc.SelectObject(old);
        }
        // The text margin of 2, scaled, is added above and below the measured text: 4 pixels at 96
        // DPI and 6 at 144.
        EXPECT_EQ(combo->GetItemHeight(), metrics.tmHeight + stage.Scaled(4)) << "an own font";
        // The font is declared after the combo and so is destroyed before it. Destroying the
        // window here keeps it from outliving the font it was given.
        combo->DestroyWindow();
    }
}

TEST(KTComboBoxTest, OnAToolBarTheItemIsOnePixelLowerAndTheFieldIsLeftAlone)
{
    Stage stage(144, 400, 200);
    CKTToolBar bar;
    ASSERT_TRUE(bar.CreateToolBar(&stage.Parent()));
    auto combo = MakeCombo(bar, stage.ScaledRect(10, 2, 210, 150), CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS);
    combo->SetFont(&globalUtils.GetRegularFont(combo->GetSafeHwnd()));
    // Read from the window itself before ApplyItemHeight runs, so that the comparison below
    // catches any change to the field.
    const int fieldBefore = combo->CComboBox::GetItemHeight(-1);
    const int textHeight = globalUtils.GetTextHeight(combo->GetSafeHwnd(), TRUE);
    // The item gives up one scaled pixel against the same font on an ordinary parent.
    EXPECT_EQ(combo->GetItemHeight(), textHeight - stage.Scaled(1));
    // Unlike in the test above, the field does not follow the item height when the parent is a
    // tool bar.
    combo->ApplyItemHeight();
    EXPECT_EQ(combo->CComboBox::GetItemHeight(-1), fieldBefore);
    // The combo is a child of the bar, so it is destroyed first; the bar's own destruction would
    // otherwise take the window along.
    combo->DestroyWindow();
    bar.DestroyWindow();
}

TEST(KTComboBoxTest, DroppedWidthStopsAtTheWorkArea)
{
    Stage stage(96, 300, 200);
    // Narrower than any answer: a dropped width never falls below the combo's own.
    auto combo = MakeCombo(stage.Parent(), CRect(10, 10, 20, 150), CBS_DROPDOWNLIST | CBS_HASSTRINGS);
    // A vertical scroll bar plus an edge on both sides. This is added to the widest item's text,
    // and with no items it is the whole width.
    const int extra = ::GetSystemMetrics(SM_CXVSCROLL) + 2 * ::GetSystemMetrics(SM_CXEDGE);
    CKTComboBox::AdjustDroppedWidth(combo.get());
    EXPECT_EQ(combo->GetDroppedWidth(), extra) << "an empty combo";
    combo->AddString("short");
    CKTComboBox::AdjustDroppedWidth(combo.get());
    CSize measured;
    {
        // Measured in the combo's own font, because a fresh device context would give the width of
        // the system font.
        CClientDC dc(combo.get());
        CFont* old = dc.SelectObject(combo->GetFont());
        measured = combo->MeasureItemSize(&dc, 0);
        dc.SelectObject(old);
    }
    EXPECT_EQ(combo->GetDroppedWidth(), extra + measured.cx);
    // Four hundred wide letters measure more than the work area, so the width must stop at that
    // area's width instead of following the text.
    combo->AddString(CString('W', 400));
    CKTComboBox::AdjustDroppedWidth(combo.get());
    RECT work{};
    ::SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_EQ(combo->GetDroppedWidth(), work.right - work.left);
    // A null combo is accepted; the test passes here if the call simply returns.
    CKTComboBox::AdjustDroppedWidth(nullptr);
}

// ---------------------------------------------------------------- recreation

TEST(KTComboBoxTest, RecreationKeepsItemsDataSelectionFontOrderAndFocus)
{
    Stage stage(96, 300, 200);
    // The two buttons stand before and after the combo among the parent's children. A recreated
    // window that ended up first or last would break the links checked further down.
    CWnd before;
    ASSERT_TRUE(before.Create("BUTTON", "before", WS_CHILD | WS_VISIBLE, CRect(0, 0, 5, 5), &stage.Parent(), 1));
    auto combo = MakeCombo(stage.Parent(), CRect(10, 10, 210, 150), CBS_DROPDOWNLIST | CBS_HASSTRINGS);
    CWnd after;
    ASSERT_TRUE(after.Create("BUTTON", "after", WS_CHILD | WS_VISIBLE, CRect(0, 0, 5, 5), &stage.Parent(), 2));
    combo->AddString("PAL");
    combo->AddString("NTSC");
    // The data value lives in the window's list and has to be carried over to the new window,
    // while the image is in the object's record and merely has to be left alone.
    combo->SetItemData(1, 0xBEEF);
    combo->SetItemImage(1, 3);
    combo->SetCurSel(1);
    combo->SetFocus();
    const HFONT font = reinterpret_cast<HFONT>(combo->SendMessage(WM_GETFONT));
    const HWND old = combo->GetSafeHwnd();

    // CBS_SORT is not set and CBS_HASSTRINGS already is, so removing the one and adding the other
    // leaves the style as it was. The answer is FALSE and the window keeps its handle.
    EXPECT_FALSE(combo->RecreateWithStyle(CBS_SORT, CBS_HASSTRINGS, 15)) << "nothing to change";
    EXPECT_EQ(combo->GetSafeHwnd(), old);

    // 15 has all four low bits set, among them flag 4, which carries the data values over.
    ASSERT_TRUE(combo->RecreateWithStyle(0, CBS_OWNERDRAWFIXED, 15));
    EXPECT_NE(combo->GetSafeHwnd(), old);
    EXPECT_FALSE(::IsWindow(old));
    EXPECT_TRUE(combo->GetStyle() & CBS_OWNERDRAWFIXED);
    EXPECT_EQ(Texts(*combo), (std::vector<std::string>{"PAL", "NTSC"}));
    EXPECT_EQ(combo->GetItemData(1), DWORD_PTR(0xBEEF));
    EXPECT_EQ(combo->GetItemImage(1), 3) << "the records stay with the object";
    EXPECT_EQ(combo->GetCurSel(), 1);
    EXPECT_EQ(combo->GetDlgCtrlID(), 300);
    EXPECT_EQ(reinterpret_cast<HFONT>(combo->SendMessage(WM_GETFONT)), font);
    EXPECT_EQ(::GetWindow(before.GetSafeHwnd(), GW_HWNDNEXT), combo->GetSafeHwnd());
    EXPECT_EQ(::GetWindow(combo->GetSafeHwnd(), GW_HWNDNEXT), after.GetSafeHwnd());
    EXPECT_EQ(::GetFocus(), combo->GetSafeHwnd());
    // The object is detached from the old window and attached to the new one, so pointers to the
    // combo stay valid while stored window handles do not.
    EXPECT_EQ(CWnd::FromHandlePermanent(combo->GetSafeHwnd()), combo.get());

    // The combo's kind is a number in the low two bits, not a flag: CBS_DROPDOWNLIST is 3 and
    // CBS_DROPDOWN is 2. The old kind has to be removed first, since adding 2 to 3 would leave 3.
    ASSERT_TRUE(combo->RecreateWithStyle(CBS_OWNERDRAWFIXED | CBS_DROPDOWNLIST, CBS_DROPDOWN, 2 | 8));
    EXPECT_EQ(combo->GetStyle() & 3, DWORD(CBS_DROPDOWN));
    EXPECT_NE(combo->GetEditCtrl()->GetSafeHwnd(), nullptr) << "the new edit part is wrapped";
    EXPECT_EQ(combo->GetItemData(1), DWORD_PTR(0)) << "data values only with flag 4";
    CString text;
    combo->GetWindowText(text);
    // The selected item's text moves into the new edit part, so the user still sees the same
    // choice.
    EXPECT_EQ(text, "NTSC");
}

// ---------------------------------------------------------------- list part

TEST(KTComboBoxTest, WrappedEmptyOwnerDrawnListPaintsOneBlankItem)
{
    Stage stage(96, 300, 200);
    auto combo = MakeCombo(stage.Parent(), CRect(10, 10, 210, 150), CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS);
    CKTDropDownListBox& list = combo->GetDropDownList();
    ASSERT_NE(list.GetSafeHwnd(), nullptr) << "the list is wrapped in the look's mode";
    EXPECT_EQ(list.GetOwnerCombo(), combo.get());
    combo->ShowDropDown(TRUE);
    PumpAppUntilIdle();
    auto picture = controls_test::ScreenOf(list, true);
    CRect client;
    list.GetClientRect(client);
    // The whole client area must be the window colour, with no trace of a selection or a focus
    // frame for an item that does not exist.
    EXPECT_TRUE(picture->rectIs(client, ComboRgb(globalData.clrWindow)));
    combo->ShowDropDown(FALSE);

    // Zero turns the look's mode off, and the combo must then no longer ask for themed scroll bars
    // on its list.
    combo->SendMessage(VIVI_ONSETCONTROLVMMODE, 0);
    EXPECT_FALSE(combo->WantsThemedListScrollBars());
}

TEST(KTComboBoxTest, ThemedDialogsSwapInComboBoxesInTheLooksMode)
{
    Stage stage(96, 300, 200);
    // Made through the system call, so no toolkit object belongs to this window until the dialog
    // swaps one in.
    HWND plain = ::CreateWindowExA(0, "ComboBox", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, 10, 10, 200, 120,
                                   stage.Parent().GetSafeHwnd(), HMENU(301), nullptr, nullptr);
    ASSERT_NE(plain, nullptr);
    {
        CKTDlgImpl dialog(stage.Parent());
        dialog.EnableThemedControls(TRUE, FALSE, nullptr);
        // FromHandlePermanent gives back objects that are really attached to the handle and no
        // temporary wrappers, so a non-null answer proves the swap. The handle itself is unchanged
        // here.
        auto* combo = dynamic_cast<CKTComboBox*>(CWnd::FromHandlePermanent(plain));
        ASSERT_NE(combo, nullptr);
        EXPECT_TRUE(combo->m_bVisualManagerStyle);
        EXPECT_NE(combo->GetEditCtrl()->GetSafeHwnd(), nullptr);
        // The look's mode has to reach the edit part as well; otherwise the frame would be themed
        // around a plain edit.
        EXPECT_TRUE(combo->GetEditCtrl()->m_bVisualManagerStyle);
        ::DestroyWindow(plain);
    }
}

}  // namespace

namespace {

// The owner-drawn list option of themed dialogs: plain combos and lists
// become owner-drawn with strings while the look is on and plain again after.
TEST(KTComboBoxTest, OwnerDrawnListOptionSwitchesPlainListsBothWays)
{
    Stage stage(96, 300, 260);
    globalData.bOwnerDrawnListControls = TRUE;
    HWND plain = ::CreateWindowExA(0, "ComboBox", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_HASSTRINGS, 10,
                                   10, 200, 120, stage.Parent().GetSafeHwnd(), HMENU(301), nullptr, nullptr);
    // Owner-drawn from the start, with the variable kind, so its owner draws the items. The option
    // must leave it alone in both directions.
    HWND drawn = ::CreateWindowExA(0, "ComboBox", "",
                                   WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE | CBS_HASSTRINGS, 10,
                                   40, 200, 120, stage.Parent().GetSafeHwnd(), HMENU(302), nullptr, nullptr);
    CKTListBox list;
    ASSERT_TRUE(list.CreateEx(0, "LISTBOX", "", WS_CHILD | WS_VISIBLE | LBS_HASSTRINGS, CRect(10, 80, 200, 200),
                              &stage.Parent(), 303));
    list.AddString("kept");
    ::SendMessageA(plain, CB_ADDSTRING, 0, LPARAM("PAL"));
    {
        CKTDlgImpl dialog(stage.Parent());
        dialog.EnableThemedControls(TRUE, FALSE, nullptr);
        // Looked up again by its id, because the change of style may recreate the window, after
        // which the handle stored in "plain" no longer names it.
        auto* combo = dynamic_cast<CKTComboBox*>(CWnd::FromHandlePermanent(stage.Parent().GetDlgItem(301)->GetSafeHwnd()));
        ASSERT_NE(combo, nullptr);
        // The mask 0x230 covers both owner-draw bits, 0x10 fixed and 0x20 variable, and 0x200 for
        // the strings. The result therefore also shows that the variable bit is not set.
        EXPECT_EQ(combo->GetStyle() & 0x230, DWORD(CBS_OWNERDRAWFIXED | CBS_HASSTRINGS));
        EXPECT_EQ(combo->GetCount(), 1);
        // For a list box the strings bit is 0x40, so the mask is 0x70. The list keeps its one item
        // through the change.
        EXPECT_EQ(list.GetStyle() & 0x70, DWORD(LBS_OWNERDRAWFIXED | LBS_HASSTRINGS));
        EXPECT_EQ(list.GetCount(), 1);
        EXPECT_EQ(stage.Parent().GetDlgItem(302)->GetSafeHwnd(), drawn) << "owner-drawn from the start: untouched";

        dialog.EnableThemedControls(FALSE, FALSE, nullptr);
        EXPECT_EQ(combo->GetStyle() & 0x30, DWORD(0));
        // Here the strings bit goes as well; a list box that is not owner-drawn holds strings
        // without it.
        EXPECT_EQ(list.GetStyle() & 0x70, DWORD(0));
        EXPECT_EQ(stage.Parent().GetDlgItem(302)->GetSafeHwnd(), drawn);
        EXPECT_TRUE(::GetWindowLongA(drawn, GWL_STYLE) & CBS_OWNERDRAWVARIABLE);
        combo->DestroyWindow();
        ::DestroyWindow(drawn);
        list.DestroyWindow();
    }
}

}  // namespace

namespace {

TEST(KTComboBoxTest, AParentThatDestroysTheComboInsideItsSelectionNoticeIsSafe)
{
    Stage stage(96, 300, 200);
    controls_test::RecordingParent owner;
    ASSERT_TRUE(owner.Make(stage.Parent()));
    auto combo = MakeCombo(owner, CRect(10, 10, 210, 150), CBS_DROPDOWNLIST | CBS_HASSTRINGS);
    combo->AddString("PAL");
    combo->AddString("NTSC");
    // Image 0 differs from the -1 of a missing record, so the check at the end can succeed only if
    // the record is still there.
    combo->SetItemImage(1, 0);
    combo->SetCurSel(0);
    owner.onEvent = [&](const std::string& event) {
        // The event carries the id that MakeCombo gives by default. The handle check keeps a
        // second notice from destroying the window twice.
        if (event == "sel 300" && combo->GetSafeHwnd() != nullptr) combo->DestroyWindow();
    };
    combo->SetFocus();
    // The key moves the selection from 0 to 1, and the notice to the parent is sent from inside
    // the combo's key handling. After the notice that code must not count on the window still
    // existing.
    combo->SendMessage(WM_KEYDOWN, VK_DOWN, 0);
    PumpAppUntilIdle();
    EXPECT_EQ(combo->GetSafeHwnd(), nullptr);
    // Exactly one notice may be recorded: a combo that is gone must not report anything more to
    // its parent.
    EXPECT_EQ(owner.Take(), (std::vector<std::string>{"sel 300"}));
    EXPECT_EQ(combo->GetItemImage(1), 0) << "the records live as long as the object";
}

}  // namespace

namespace {

// Under a look that draws scroll bars the dropped list of a combo in the
// look's mode shows the look's bars, and a plain combo's list the system's.
TEST(KTComboBoxTest, TheDroppedListShowsTheLooksBarsInTheLooksMode)
{
    // The current look has to go before another is made. The new one is not passed to any call
    // here, yet it is what the dropped lists below draw with.
    CKTVisualManager::DestroyCurrent();
    auto* look = new controls_test::ScrollLook;
    for (const BOOL lookMode : {TRUE, FALSE}) {
        SCOPED_TRACE(lookMode ? "look's mode" : "plain");
        Stage stage(96, 300, 200);
        auto combo = MakeCombo(stage.Parent(), CRect(10, 10, 210, 120), CBS_DROPDOWNLIST | CBS_HASSTRINGS, lookMode);
        // Thirty rows cannot fit into a list of this height, so it needs a scroll bar.
        for (int i = 0; i < 30; ++i) combo->AddString("Service");
        // Forgets what was drawn while the combo was made and filled, leaving the drawing of the
        // dropped list to be counted.
        look->calls.clear();
        combo->ShowDropDown(TRUE);
        PumpAppUntilIdle();
        EXPECT_EQ(combo->GetDropDownList().GetSafeHwnd() != nullptr, lookMode != FALSE);
        // The thumb is asked of the look just where the list is wrapped. For the plain combo the
        // system draws the bar and the look hears nothing of it.
        EXPECT_EQ(look->Count("thumb") > 0, lookMode != FALSE);
        combo->ShowDropDown(FALSE);
        PumpAppUntilIdle();
    }
    // Deletes the recording look, so that later tests do not draw with it.
    CKTVisualManager::DestroyCurrent();
}

}  // namespace

namespace {

// The dropped list of a combo whose items are not owner-drawn: in the dark
// studio style, in the look's mode, its items stand on the look's control
// background, the selected one on the accent with the text on it, the
// others' text in the bar text colour; in the light style, and for a
// combo outside the look's mode, it keeps the window colours.
TEST(KTComboBoxTest, APlainDroppedListTakesTheDarkLooksColours)
{
    using Look = CKTVisualManagerVS2012;
    // The last column is what the list should look like: dark needs both the dark style and a
    // combo in the look's mode, and either one missing gives the window colours.
    const struct {
        const char* name;
        Look::VS2012Style style;
        BOOL lookMode;
        bool dark;
    } cases[] = {
        {"dark, look's mode", Look::VS2012_Dark, TRUE, true},
        {"light, look's mode", Look::VS2012_Light, TRUE, false},
        {"dark, plain combo", Look::VS2012_Dark, FALSE, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The style is static and is set before the manager is made, so the manager starts out
        // with the colours of this case.
        Look::m_Style = c.style;
        CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CKTVisualManagerVS2012));
        auto* look = dynamic_cast<Look*>(CKTVisualManager::Current());
        ASSERT_NE(look, nullptr);
        // The look answers from its style alone, so it says TRUE for the plain combo too. That
        // combo stays light because of its own mode.
        EXPECT_EQ(look->IsComboBoxDarkDropList(), c.style == Look::VS2012_Dark ? TRUE : FALSE);
        {
            Stage stage(96, 300, 200);
            // The plain combo's list is wrapped too while the global mask asks for it.
            auto combo =
                MakeCombo(stage.Parent(), CRect(10, 10, 210, 150), CBS_DROPDOWNLIST | CBS_HASSTRINGS, c.lookMode);
            combo->AddString("PAL");
            combo->AddString("NTSC");
            combo->SetCurSel(0);
            combo->ShowDropDown(TRUE);
            PumpAppUntilIdle();
            ASSERT_TRUE(combo->GetDroppedState());
            HWND listWindow = combo->GetDropDownList().GetSafeHwnd();
            COMBOBOXINFO info{};
            // GetComboBoxInfo fails unless the structure's size is filled in beforehand.
            info.cbSize = sizeof(COMBOBOXINFO);
            ASSERT_TRUE(::GetComboBoxInfo(combo->GetSafeHwnd(), &info));
            // A list that is not wrapped has no toolkit object, so its handle is taken from the
            // system's description of the combo.
            if (listWindow == nullptr) listWindow = info.hwndList;
            CWnd* list = CWnd::FromHandle(listWindow);
            auto picture = controls_test::ScreenOf(*list, true);
            CRect first, second;
            ::SendMessageA(listWindow, LB_GETITEMRECT, 0, LPARAM(&first));
            ::SendMessageA(listWindow, LB_GETITEMRECT, 1, LPARAM(&second));
            const COLORREF back = c.dark ? look->m_clrControlBkgnd : ::GetSysColor(COLOR_WINDOW);
            const COLORREF selected = c.dark ? Look::m_clrAccent : ::GetSysColor(COLOR_HIGHLIGHT);
            const COLORREF onSelected = c.dark ? look->TextOnAccent() : ::GetSysColor(COLOR_HIGHLIGHTTEXT);
            const COLORREF text = c.dark ? globalData.clrBarText : ::GetSysColor(COLOR_WINDOWTEXT);
            // Two pixels in from the right edge at half height lies well clear of the short label
            // on the left, so the point shows the row's background.
            EXPECT_EQ(picture->rgb(first.right - 2, first.CenterPoint().y), ComboRgb(selected));
            EXPECT_EQ(picture->rgb(second.right - 2, second.CenterPoint().y), ComboRgb(back));
            // Each item's label: the pixels of its text colour (the glyphs' solid cores), within its row.
            int onSelectedPixels = 0, textPixels = 0;
            for (int y = first.top; y < first.bottom; ++y)
                for (int x = first.left; x < first.right; ++x) onSelectedPixels += picture->rgb(x, y) == ComboRgb(onSelected);
            for (int y = second.top; y < second.bottom; ++y)
                for (int x = second.left; x < second.right; ++x) textPixels += picture->rgb(x, y) == ComboRgb(text);
            EXPECT_GT(onSelectedPixels, 3);
            EXPECT_GT(textPixels, 3);
            // The unselected row holds no window white in the dark list.
            int white = 0;
            for (int y = second.top; y < second.bottom; ++y)
                for (int x = second.left; x < second.right; ++x) white += picture->rgb(x, y) == 0xFFFFFFu;
            // In the light cases the row is mostly empty background, so more than half of its
            // pixels must be white. That keeps the zero for the dark list from passing on a
            // picture that never shows white.
            if (c.dark) EXPECT_EQ(white, 0);
            else EXPECT_GT(white, second.Width() * second.Height() / 2);
            combo->ShowDropDown(FALSE);
            PumpAppUntilIdle();
        }
        // Done after the inner block has destroyed the stage and the combo, so no window of this
        // case is left when its look is taken away.
        CKTVisualManager::SetDefaultManager(nullptr);
    }
    // The static style outlives the test and is put back to light for those that follow.
    Look::m_Style = Look::VS2012_Light;
}

}  // namespace
