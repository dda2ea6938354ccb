/*
 * Implements a cell that holds one colour, with kNoColor standing for automatic. SetColor keeps
 * m_Color, the item's value and an open editor's text in step. Typed text goes from the masked
 * editor through OnUpdateValue and TextToColor to SetColor. The button opens a colour popup
 * instead, and m_pPopup tracks it until it closes or the edit ends; while it is set, focus
 * handling and key forwarding depend on it.
 */
#include "toolkit/grid/KTGridColorItem.h"

#include "platform/mfc/Archive.h"
#include "toolkit/grid/KTGridItemArchiveImage.h"
#include "toolkit/ribbon/description/KTTagManager.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "platform/afxgdi/Dc.h"
#include "toolkit/controls/KTMaskEdit.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/grid/KTGridCtrl.h"
#include "toolkit/grid/KTGridRow.h"
#include "toolkit/toolbars/KTColorPopup.h"

IMPLEMENT_SERIAL(CKTGridColorItem, CKTGridItem, VERSIONABLE_SCHEMA | 1)

CKTGridColorItem::CKTGridColorItem() : CKTGridColorItem(0) {}

CKTGridColorItem::CKTGridColorItem(COLORREF color, DWORD_PTR data)
{
    m_dwData = data;
    m_dwFlags = kFlagVCenter | kFlagList;  // a drop-down button opens the colour popup
    SetColor(color);
}

CString CKTGridColorItem::FormatItem()
{
    CString text;
    if (m_Color == kNoColor) return text;
    // Red comes first in the text, although a COLORREF keeps it in the lowest byte: RGB(255, 128,
    // 0) becomes ff8000.
    text.Format("%02x%02x%02x", GetRValue(m_Color), GetGValue(m_Color), GetBValue(m_Color));
    return text;
}

BOOL CKTGridColorItem::ParseText(LPCSTR text)
{
    std::string s = text != nullptr ? text : "";
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
    size_t first = 0;
    while (first < s.size() && std::isspace(static_cast<unsigned char>(s[first]))) ++first;
    s = s.substr(first);
    // Null and blank text fail here, so this method cannot set the automatic colour.
    if (s.size() != 6) return FALSE;
    for (char ch : s)
        if (!std::isxdigit(static_cast<unsigned char>(ch))) return FALSE;
    const unsigned long rgb = std::stoul(s, nullptr, 16);
    // For ff8000 the shifts give red 255, green 128 and blue 0.
    SetColor(RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF));
    return TRUE;
}

void CKTGridColorItem::SetColor(COLORREF color)
{
    m_Color = color;
    VARIANT value;
    VariantInit(&value);
    VariantSetLong(&value, static_cast<LONG>(color), VT_I4);
    StoreValue(value);
    // An open editor must follow the new colour, because OnUpdateValue reads its text back.
    if (CWnd* editor = GetInPlaceWnd(); editor != nullptr && editor->GetSafeHwnd() != nullptr) editor->SetWindowText(GetLabel());
    // The rectangle is narrowed by one pixel at top and bottom for the redraw only, then restored.
    // The height test keeps it from becoming empty: a height of 20 is redrawn as 18, while 2 would
    // leave nothing.
    if (m_Rect.Height() > 2) {
        m_Rect.DeflateRect(0, 1);
        Redraw();
        m_Rect.InflateRect(0, 1);
    }
}

// ---- drawing and editing ----

BOOL CKTGridColorItem::TextToColor(const CString& text, COLORREF& color)
{
    std::string s = text.GetString();
    // For text of blanks only, the search finds nothing and the erase removes the whole string, so
    // the next line works on an empty one.
    s.erase(0, s.find_first_not_of(" \t"));
    s.erase(s.find_last_not_of(" \t") + 1);
    // Blank text is accepted here and gives a colour with all bits set, unlike in ParseText.
    if (s.empty()) {
        color = static_cast<COLORREF>(-1);
        return TRUE;
    }
    if (s.size() != 6 || !std::all_of(s.begin(), s.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
        return FALSE;
    const unsigned long rgb = std::stoul(s, nullptr, 16);
    color = RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    return TRUE;
}

void CKTGridColorItem::OnDrawValue(CDC* dc, CRect rect)
{
    // The colour box is a square as wide as the row is high, and the text gets the rest.
    CRect box(rect.left, rect.top, rect.left + rect.Height(), rect.bottom);
    CRect text = rect;
    text.left = box.right;
    const BOOL automatic = m_Color == kNoColor;
    // FormatItem gives no text for the automatic colour, so its label is put in place for this
    // drawing and marked as current. It is marked dirty again afterwards, so that it does not
    // outlast a change of colour.
    if (automatic) m_strLabel = m_strAutoColor, m_bLabelDirty = FALSE;
    CKTGridItem::OnDrawValue(dc, text);
    if (automatic) m_bLabelDirty = TRUE;
    box.DeflateRect(1, 1);
    // The extra pixel at left and top comes on top of the deflation: a 20 pixel row gives a 17 by
    // 17 box, and a 3 pixel row gives an empty one that is not drawn.
    box.left += 1;
    box.top += 1;
    if (box.IsRectEmpty()) return;
    const COLORREF color = automatic ? m_clrAutomatic : m_Color;
    // An override that returns TRUE has drawn the box itself and replaces the fill and frame
    // below.
    if (OnDrawColorBox(dc, box, color, automatic, IsSelected(), IsEnabled())) return;
    dc->FillSolidRect(box, color);
    CBrush frame(globalData.clrBtnShadow);
    dc->FrameRect(box, &frame);
}

BOOL CKTGridColorItem::OnDrawColorBox(CDC* /*dc*/, const CRect& /*box*/, COLORREF /*color*/, BOOL /*automatic*/,
                                      BOOL /*selected*/, BOOL /*enabled*/)
{
    return FALSE;
}

void CKTGridColorItem::GetEditRects(CRect& edit, CRect& spin)
{
    CKTGridCtrl* grid = GetOwnerList();
    edit = m_Rect;
    spin.SetRectEmpty();
    if (grid == nullptr) return;
    // The editor is first clipped to the list's sides, so it does not run outside them when the
    // cell does.
    edit.left = std::max(edit.left, grid->m_rectList.left);
    edit.right = std::min(edit.right, grid->m_rectList.right);
    const int margin = grid->ScaleForWindow(grid->GetTextMargin());
    edit.DeflateRect(0, margin);
    // This skips the square colour box. With a cell left of 100, height 20, margin 2 and an editor
    // margin of 1, the editor starts at 121.
    edit.left += m_Rect.Height() + margin - grid->m_nEditLeftMargin;
    // The offset applies only to single-line text that is centred vertically.
    if ((m_dwFlags & kFlagMultiLine) == 0 && (m_dwFlags & (kFlagTop | kFlagBottom)) == 0) edit.top += grid->m_nEditTopOffset;
    // The button rectangle has to be brought up to date before the editor's right edge is taken
    // from it.
    AdjustButtonRect();
    edit.right = std::min<int>(edit.right, GetButtonRect().left - 1);
}

BOOL CKTGridColorItem::OnEdit(DWORD /*reason*/)
{
    CKTGridCtrl* grid = GetOwnerList();
    if (grid == nullptr || grid->GetSafeHwnd() == nullptr) return FALSE;
    CRect edit, spin;
    GetEditRects(edit, spin);
    auto* masked = new CKTMaskEdit;
    // The mask gives six places and admits only hexadecimal digits, the form TextToColor expects.
    masked->EnableMask("AAAAAA", "______", ' ', "01234567890ABCDEFabcdef");
    masked->m_bGetMaskedCharsOnly = FALSE;
    DWORD style = WS_CHILD;
    if (!grid->m_bHiddenEditors) style |= WS_VISIBLE;
    // A disabled item still gets an editor, but a read-only one.
    if (!m_bEnabled) style |= ES_READONLY;
    if (!masked->Create(style, edit, grid, kKTGridInplaceEditId)) {
        delete masked;
        return FALSE;
    }
    // The editor is recorded before SetFocus, which sends messages at once, so code run by them
    // can already find it.
    Extras().m_pWndInPlace = masked;
    masked->SetWindowText(FormatItem());
    SetEditorFont();
    masked->SetFocus();
    m_bInPlaceEdit = TRUE;
    return TRUE;
}

BOOL CKTGridColorItem::OnUpdateValue()
{
    COLORREF color = kNoColor;
    // Text that is no colour is refused and the old colour stays.
    if (!TextToColor(GetEditorText(), color)) return FALSE;
    // When updating is not allowed the answer is still TRUE, with the typed colour dropped.
    if (!CanUpdateValue()) return TRUE;
    const COLORREF before = m_Color;
    SetColor(color);
    // Leaving the editor with the same colour does not report a change.
    if (m_Color != before) OnItemChanged();
    return TRUE;
}

void CKTGridColorItem::OnClickButton(CPoint /*point*/)
{
    CKTGridCtrl* grid = GetOwnerList();
    // One popup at a time: a further click does nothing while m_pPopup is set.
    if (grid == nullptr || m_pPopup != nullptr) return;
    m_bButtonIsDown = TRUE;
    Redraw();
    // An empty list is filled on the first opening and kept, so from then on StoreToArchive writes
    // it as well.
    if (m_Colors.IsEmpty()) CKTColorBar::ColorsFromPalette(nullptr, m_Colors);
    const CList<COLORREF, COLORREF> noDocumentColors;
    auto* popup = new CColorPopup(m_Colors, m_Color, nullptr, nullptr, nullptr, noDocumentColors, m_nColumns, -1, -1,
                                  m_clrAutomatic, static_cast<UINT>(-1), nullptr);
    CKTColorBar& bar = popup->ColorBar();
    bar.SetOwnerGrid(grid);
    if (!m_strOtherColor.IsEmpty()) bar.SetMoreColorsText(m_strOtherColor, TRUE, TRUE);
    if (!m_strAutoColor.IsEmpty()) bar.SetAutomaticButton(m_strAutoColor, m_clrAutomatic, TRUE);
    CPoint corner(m_Rect.left + 1, m_Rect.bottom + 1);
    grid->ClientToScreen(&corner);
    // The pointer is set before the window is created, so code run during creation sees the popup
    // as open. A failed creation deletes the popup and resets both fields.
    m_pPopup = popup;
    if (!popup->CreatePopup(grid, corner.x, corner.y, nullptr)) {
        delete popup;
        m_pPopup = nullptr;
        m_bButtonIsDown = FALSE;
        return;
    }
    bar.SetOwner(grid);
}

void CKTGridColorItem::OnPopupClosed()
{
    // The item only forgets the popup here and does not delete it.
    m_pPopup = nullptr;
    m_bButtonIsDown = FALSE;
    Redraw();
}

BOOL CKTGridColorItem::OnKillFocus(CWnd* newFocus)
{
    if (m_pPopup != nullptr) {
        const HWND popup = m_pPopup->GetSafeHwnd();
        const HWND next = newFocus != nullptr ? newFocus->GetSafeHwnd() : nullptr;
        // The answer is FALSE only when the focus moves to the popup or one of its children. With
        // a popup open a null window gives TRUE, but without one it gives FALSE.
        return !(next != nullptr && popup != nullptr && (next == popup || ::IsChild(popup, next)));
    }
    return newFocus != nullptr && newFocus->GetSafeHwnd() != nullptr;
}

BOOL CKTGridColorItem::OnPopupKeyDown(UINT key)
{
    if (m_pPopup == nullptr || m_pPopup->GetSafeHwnd() == nullptr) return FALSE;
    m_pPopup->SendMessage(WM_KEYDOWN, key);
    return TRUE;
}

BOOL CKTGridColorItem::OnEndEdit()
{
    // SendMessage returns only after the popup has handled the close, so the pointer is still set
    // during it.
    if (m_pPopup != nullptr && ::IsWindow(m_pPopup->GetSafeHwnd())) m_pPopup->SendMessage(WM_CLOSE);
    m_pPopup = nullptr;
    return CKTGridItem::OnEndEdit();
}

// ---- archive form ----

void CKTGridColorItem::StoreToArchive(CArchive& archive) const
{
    CKTGridItemArchiveImage image;
    FillArchiveImage(image);
    if (m_Colors.GetSize() > 0) {
        CArray<COLORREF> colors;
        for (INT_PTR i = 0; i < m_Colors.GetSize(); ++i) colors.Add(m_Colors[i]);
        image.edit2 = CKTTagManager::FormatColorList(colors);  // the second edit string carries the list
    }
    image.Write(archive);
    // The flag before the second label is derived from whether that label is empty.
    // LoadFromArchive reads these fields in the same order, so the two must change together.
    archive << static_cast<LONG>(m_Color) << static_cast<LONG>(m_clrAutomatic) << m_strAutoColor
            << static_cast<LONG>(!m_strOtherColor.IsEmpty()) << m_strOtherColor << static_cast<LONG>(m_nColumns);
}

BOOL CKTGridColorItem::LoadFromArchive(CArchive& archive, BOOL testMode)
{
    CKTGridItemArchiveImage image;
    image.Read(archive);
    LONG color = 0, automatic = 0, otherOption = 0, columns = 0;
    CString autoLabel, otherLabel;
    archive >> color >> automatic >> autoLabel >> otherOption >> otherLabel >> columns;
    if (testMode) return TRUE;
    CArray<COLORREF> colors;
    if (!image.edit2.IsEmpty()) CKTTagManager::ParseColorList(image.edit2, colors);
    // The list is taken out of the image before it is assigned, so it does not end up as the
    // item's own second edit string.
    image.edit2.Empty();
    AssignArchiveImage(image);
    // The fields are set directly, without the redraw and editor update that SetColor does.
    m_Color = static_cast<COLORREF>(color);
    m_clrAutomatic = static_cast<COLORREF>(automatic);
    m_strAutoColor = autoLabel;
    m_strOtherColor = otherOption != 0 ? otherLabel : CString();
    m_nColumns = columns;
    m_Colors.RemoveAll();
    for (INT_PTR i = 0; i < colors.GetSize(); ++i) m_Colors.Add(colors[i]);
    return TRUE;
}
