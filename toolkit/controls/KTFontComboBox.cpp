/*
 * Fills a combo box with fonts and draws each entry with an icon for its type and, if wanted, in
 * its own face. SetupFonts runs once the window exists and picks the mode: a combo whose parent is
 * a toolbar neither fills nor clears its items here, while any other one keeps its own copies of
 * the font descriptions. The item data point at those copies, and measuring and drawing reach them
 * through GetDescription. Sample fonts are made for a single use and deleted right after it.
 * Inside a toolbar, some keys are also handled before the base class sees them.
 */
#include "toolkit/controls/KTFontComboBox.h"

#include <algorithm>
#include <clocale>
#include <cstring>

#include "platform/afxwin/AfxThreadState.h"
#include "toolkit/controls/KTFontDesc.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTLocalResource.h"
#include "toolkit/core/ToolkitResources.h"
#include "toolkit/core/KTWindowDCs.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/toolbars/KTToolbarFontCombo.h"

IMPLEMENT_DYNAMIC(CKTFontComboBox, CKTComboBox)

BOOL CKTFontComboBox::m_bDrawUsingFont = FALSE;

namespace {

constexpr UINT kFontTypesBitmap = 17294;     // 32-bit with alpha
constexpr UINT kFontTypesBitmap16 = 17000;   // low colour depths, keyed on white
constexpr COLORREF kFontTypesKey = RGB(255, 255, 255);
constexpr int kIconGap = 4;                  // between the icon column and the text
constexpr int kSampleGrowth = 4;             // the sample font is this much taller
constexpr int kMinItemHeight = 15;
constexpr BYTE kDisabledAlpha = 127;
constexpr int kSymbolCharSet = 2;
constexpr int kTemporaryComboStyle = 2;      // CBS_DROPDOWN

}  // namespace

// ---------------------------------------------------------------- the list

BOOL CKTFontComboBox::FillFonts(int fontTypes, BYTE charSet, BYTE pitchAndFamily)
{
    // In a toolbar the item data do not come from m_descriptions, so the fill refuses to replace
    // them.
    if (m_bToolbarMode) return FALSE;
    ClearFonts();
    // This temporary combo serves only to gather the fonts. It is gone when the function returns,
    // so the descriptions are copied and no item is left pointing into it.
    CKTToolbarFontCombo fonts(0, -1, fontTypes, charSet, kTemporaryComboStyle, 0, pitchAndFamily);
    for (int i = 0; i < int(fonts.GetCount()); ++i) {
        const CString text = fonts.GetItem(i);
        // A name already present is skipped. The search ignores case, so "Arial" and "ARIAL" count
        // as one font.
        if (FindStringExact(-1, text) != CB_ERR) continue;
        const auto* source = reinterpret_cast<const CKTFontDesc*>(fonts.GetItemData(i));
        // A sorted list may insert the text anywhere, so the data must go to the index returned
        // here and not to i.
        const int index = AddString(text);
        if (index < 0) continue;
        CKTFontDesc* copy = nullptr;
        if (source != nullptr) {
            // The vector holds pointers, so the descriptions stay at their addresses when it grows
            // and the item data remain valid.
            m_descriptions.push_back(std::make_unique<CKTFontDesc>(*source));
            copy = m_descriptions.back().get();
        }
        SetItemData(index, DWORD_PTR(copy));
    }
    return TRUE;
}

void CKTFontComboBox::ClearFonts()
{
    if (m_bToolbarMode) return;
    // The items' data are the descriptions made by the fill: they are freed
    // from the combo's own record, which outlives a list that goes first
    // (a parent destroys the dropped list it owns before the combo).
    if (GetSafeHwnd() != nullptr) ResetContent();
    // Comes after the reset, so that no item of a living list points at a freed description.
    m_descriptions.clear();
}

// Needs the window to find its parent. Only the direct parent is looked at, and without one the
// combo counts as standing outside a toolbar.
void CKTFontComboBox::SetupFonts()
{
    CWnd* parent = GetSafeHwnd() != nullptr ? GetParent() : nullptr;
    m_bToolbarMode = parent != nullptr && parent->IsKindOf(RUNTIME_CLASS(CKTToolBar));
    if (!m_bToolbarMode) FillFonts(kFontTypeMask, DEFAULT_CHARSET, 0);
}

// The result is borrowed and, outside a toolbar, ends with the next ClearFonts. No window, an
// index out of range, a failed query and an item without a description all give null.
const CKTFontDesc* CKTFontComboBox::GetDescription(int index) const
{
    if (GetSafeHwnd() == nullptr || index < 0 || index >= GetCount()) return nullptr;
    const DWORD_PTR data = GetItemData(index);
    return data == DWORD_PTR(CB_ERR) ? nullptr : reinterpret_cast<const CKTFontDesc*>(data);
}

// Outside a toolbar the value is a fresh heap copy, independent of m_descriptions, and its
// ownership passes to the caller.
DWORD_PTR CKTFontComboBox::GetItemDataValue(int index) const
{
    if (m_bToolbarMode) return CKTComboBox::GetItemDataValue(index);
    const CKTFontDesc* desc = GetDescription(index);
    return DWORD_PTR(desc != nullptr ? new CKTFontDesc(*desc) : nullptr);
}

// ---------------------------------------------------------------- creation

void CKTFontComboBox::PreSubclassWindow()
{
    CKTComboBox::PreSubclassWindow();
    // While MFC is creating this window, m_pWndInit points at it and the fill waits for WM_CREATE.
    // A window that already existed and is only subclassed gets no such message, so it is set up
    // here.
    if (AfxGetThreadState()->m_pWndInit != this) SetupFonts();
}

LRESULT CKTFontComboBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: {
        // The base class goes first so that the combo exists before fonts are added. A result of
        // -1 means the creation failed, and there is nothing to fill.
        const LRESULT result = CKTComboBox::WindowProc(message, wParam, lParam);
        if (result != -1) SetupFonts();
        return result;
    }
    case WM_DESTROY:
        // Runs ahead of the base class, while the combo's handle can still be used to empty the
        // list.
        ClearFonts();
        break;
    case WM_DPICHANGED_AFTERPARENT: {
        const LRESULT result = CKTComboBox::WindowProc(message, wParam, lParam);
        LoadFontTypeImages();
        RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
        return result;
    }
    default:
        break;
    }
    return CKTComboBox::WindowProc(message, wParam, lParam);
}

void CKTFontComboBox::LoadFontTypeImages()
{
    CKTLocalResource localResource;
    // An emptied list also serves as the sign for DrawItem to load the images again.
    m_images.Clear();
    m_images.SetImageSize(CSize(kIconWidth, kIconHeight));
    if (globalData.bUseAlphaIcons && globalData.nBitsPerPixel > 15) {
        m_images.LoadById(kFontTypesBitmap, KTGetResourceModule());
        globalUtils.GetScaledImageSize(m_images, GetSafeHwnd());
        return;
    }
    // The low-colour picture has no alpha, so its white pixels are made transparent by a colour
    // key.
    m_images.SetTransparentColor(kFontTypesKey);
    m_images.LoadById(kFontTypesBitmap16, KTGetResourceModule());
}

// ---------------------------------------------------------------- measuring

void CKTFontComboBox::RecalcItemHeight()
{
    CKTComboBox::RecalcItemHeight();
    if (GetSafeHwnd() == nullptr) return;
    // The growth is added before the lower limit is applied. At a scale of 1, a base height of 13
    // becomes 17 with samples and 15 without them.
    if (m_bDrawUsingFont) m_nItemHeight += kSampleGrowth;
    m_nItemHeight = std::max(m_nItemHeight, Scaled(kMinItemHeight));
}

// Derives the sample from the combo's own font, so that weight and style carry over and only face,
// character set and size change. The caller has to delete the returned font; null means that none
// could be made.
HFONT CKTFontComboBox::CreateSampleFont(const CKTFontDesc& desc) const
{
    HFONT font = reinterpret_cast<HFONT>(const_cast<CKTFontComboBox*>(this)->SendMessage(WM_GETFONT));
    HFONT regular = static_cast<HFONT>(globalUtils.GetRegularFont(GetSafeHwnd()).GetSafeHandle());
    if (font == nullptr || font == regular) font = regular;
    LOGFONT logFont{};
    if (font == nullptr || ::GetObject(font, sizeof(logFont), &logFont) == 0) return nullptr;
    std::memset(logFont.lfFaceName, 0, sizeof(logFont.lfFaceName));
    // Copying one character less than the zeroed array holds leaves the name terminated even when
    // it is cut.
    std::strncpy(logFont.lfFaceName, desc.m_strName.GetString(), LF_FACESIZE - 1);
    // A description with the default character set keeps the one of the combo's font.
    if (desc.m_nCharSet != DEFAULT_CHARSET) logFont.lfCharSet = desc.m_nCharSet;
    // The sign of lfHeight tells character height from cell height, so the growth must follow it:
    // -13 becomes -17, and 16 becomes 20.
    logFont.lfHeight += logFont.lfHeight < 0 ? -kSampleGrowth : kSampleGrowth;
    return ::CreateFontIndirect(&logFont);
}

// Null tells the caller to stay with the font already in the DC. Any other result is a new font
// that the caller selects out and deletes.
HFONT CKTFontComboBox::SampleFontFor(const CKTFontDesc* desc) const
{
    // A symbol font's own face shows no readable name.
    if (!m_bDrawUsingFont || desc == nullptr || desc->m_nCharSet == kSymbolCharSet) return nullptr;
    return CreateSampleFont(*desc);
}

CSize CKTFontComboBox::MeasureItemSize(CDC* dc, int index)
{
    const CKTFontDesc* desc = GetDescription(index);
    // Space for the icon is set aside whenever there is a description, even one without an icon,
    // just as DrawItem shifts the text.
    const int iconPart = desc != nullptr ? Scaled(kIconWidth) + Scaled(kIconGap) : 0;
    CString text;
    if (index >= 0 && index < GetCount()) GetLBText(index, text);
    TEXTMETRIC metrics{};
    // Taken before the sample font is selected, so the average character width is that of the DC's
    // own font.
    dc->GetTextMetrics(&metrics);
    HFONT sample = SampleFontFor(desc);
    HGDIOBJ old = sample != nullptr ? ::SelectObject(dc->GetSafeHdc(), sample) : nullptr;
    const CSize extent = dc->GetTextExtent(text);
    if (sample != nullptr) {
        ::SelectObject(dc->GetSafeHdc(), old);
        ::DeleteObject(sample);
    }
    // A negative image index counts as 0. Without a description, a text 80 wide with margins of 3
    // and an average character of 6 gives 80 + 0 + 6 + 6 = 92.
    const int width = extent.cx + std::max(GetItemImage(index), 0) + 2 * m_nTextMargin + metrics.tmAveCharWidth +
                      iconPart;
    return CSize(width, std::max(int(extent.cy), iconPart > 0 ? Scaled(kIconHeight) : 0));
}

// An index outside the list compares as an empty string. The order of the names follows the
// collation of the current C locale.
int CKTFontComboBox::CompareItem(LPCOMPAREITEMSTRUCT compareItem)
{
    if (compareItem == nullptr) return 0;
    CString first, second;
    if (int(compareItem->itemID1) >= 0 && int(compareItem->itemID1) < GetCount())
        GetLBText(int(compareItem->itemID1), first);
    if (int(compareItem->itemID2) >= 0 && int(compareItem->itemID2) < GetCount())
        GetLBText(int(compareItem->itemID2), second);
    return std::strcoll(first.GetString(), second.GetString());
}

// ---------------------------------------------------------------- drawing

void CKTFontComboBox::DrawItem(LPDRAWITEMSTRUCT drawItem)
{
    if (drawItem == nullptr || drawItem->hDC == nullptr) return;
    CKTWindowDpiState dpiScope(GetSafeHwnd());
    if (m_images.GetCount() == 0) LoadFontTypeImages();
    CDC* dc = CDC::FromHandle(drawItem->hDC);
    // The matching RestoreDC at the end undoes the text colour and background mode set in between.
    const int saved = dc->SaveDC();
    BOOL selected = (drawItem->itemState & ODS_SELECTED) != 0;
    if (m_bPrintingClient && GetDroppedState()) selected = TRUE;
    CRect rect = drawItem->rcItem;
    const COLORREF text = FillItemBackground(dc, int(drawItem->itemID), rect, FALSE, selected);
    // COLORREF(-1) means that the background fill named no text colour, so the DC keeps its own.
    if (text != COLORREF(-1)) dc->SetTextColor(text);
    dc->SetBkMode(TRANSPARENT);
    const int index = int(drawItem->itemID);
    // An item id of -1 stands for no item, as in an empty combo: only the background is painted
    // then.
    if (index >= 0) {
        const CKTFontDesc* desc = GetDescription(index);
        HFONT sample = nullptr;
        if (desc != nullptr) {
            const int icon = desc->IconIndex();
            if (icon != CKTFontDesc::kNoIcon) {
                const BYTE alpha = (drawItem->itemState & ODS_DISABLED) ? kDisabledAlpha : 255;
                m_images.DrawInRect(dc->GetSafeHdc(), rect, icon, CKTToolBarImages::kNear, CKTToolBarImages::kCentre,
                                    CRect(), alpha);
            }
            // The shift applies to fonts without an icon as well, so that all names line up in one
            // column.
            rect.left += Scaled(kIconWidth) + Scaled(kIconGap);
            sample = SampleFontFor(desc);
        }
        HGDIOBJ old = sample != nullptr ? ::SelectObject(dc->GetSafeHdc(), sample) : nullptr;
        CString itemText;
        if (index < GetCount()) GetLBText(index, itemText);
        dc->DrawText(itemText, rect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        if (sample != nullptr) {
            ::SelectObject(dc->GetSafeHdc(), old);
            ::DeleteObject(sample);
        }
        // Uses the item's full rectangle, because the left edge of rect has been moved past the
        // icon column.
        DrawItemSeparator(dc, CRect(drawItem->rcItem), index);
    }
    dc->RestoreDC(saved);
}

// ---------------------------------------------------------------- keys

BOOL CKTFontComboBox::PreTranslateMessage(MSG* msg)
{
    // Outside a toolbar, or when HandleToolbarKey declines the key, the message takes the base
    // class's usual path.
    if (msg != nullptr && msg->message == WM_KEYDOWN && m_bToolbarMode && !CKTToolbarComboBoxButton::s_bFlat &&
        HandleToolbarKey(*msg))
        return TRUE;
    return CKTComboBox::PreTranslateMessage(msg);
}

// TRUE means the key is used up and PreTranslateMessage passes it no further; FALSE leaves it to
// the base class.
BOOL CKTFontComboBox::HandleToolbarKey(const MSG& msg)
{
    switch (msg.wParam) {
    case VK_TAB: {
        CWnd* parent = GetParent();
        CWnd* next = parent != nullptr ? parent->GetNextDlgTabItem(this, FALSE) : nullptr;
        if (next != nullptr) next->SetFocus();
        // Tab is used up even when there is no next control to take the focus.
        return TRUE;
    }
    case VK_ESCAPE: {
        // Escape gives the focus back to the toolkit's top-level frame, or to this window's own
        // one if the toolkit names none.
        HWND frame = KTGetTopLevelFrame();
        if (frame == nullptr) {
            CWnd* topFrame = GetTopLevelFrame();
            frame = topFrame != nullptr ? topFrame->GetSafeHwnd() : nullptr;
        }
        if (frame != nullptr) ::SetFocus(frame);
        return TRUE;
    }
    case VK_UP:
    case VK_DOWN:
        // The high bit of GetKeyState means the key is down. A plain Up or Down opens the closed
        // list instead of changing the selection; with Alt or Ctrl held, or the list already open,
        // the key keeps its normal effect.
        if ((::GetKeyState(VK_MENU) & 0x8000) || (::GetKeyState(VK_CONTROL) & 0x8000) || GetDroppedState())
            return FALSE;
        ShowDropDown(TRUE);
        return TRUE;
    default:
        return FALSE;
    }
}
