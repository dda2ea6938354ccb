/*
 * Draws a button that shows the selected item of an embedded gallery beside an arrow, and opens
 * that gallery as a popup when clicked. AddItem fills the gallery's icons and strings side by
 * side, with a second line for all rows as soon as one has a description. OnShowMenu ties the
 * gallery to the control's current ID and parent before each opening, so commands go to the
 * parent. DrawContent borrows the gallery's own item drawing and restores the state it changes.
 */
#include "toolkit/ribbon/elements/KTRibbonComboGalleryCtrl.h"

#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/graphics/MenuGlyphs.h"
#include "toolkit/ribbon/KTRibbonPaletteIcon.h"
#include "toolkit/themes/KTVisualManager.h"

IMPLEMENT_DYNCREATE(CKTRibbonComboGalleryCtrl, CKTMenuButton)

namespace {

constexpr int kDownGlyph = 13, kRightGlyph = 14;

}  // namespace

CKTRibbonComboGalleryCtrl::CKTRibbonComboGalleryCtrl()
{
    m_gallery.SetDropDownColumns(1);
    m_gallery.m_bButtonMode = TRUE;
    m_gallery.SetMenuListMode(TRUE);
    m_gallery.SetHostWnd(this);
    // Nothing is selected at first, and DrawContent then paints only the arrow. RemoveAll goes
    // back to this value.
    m_gallery.m_nSelected = -1;
}

CKTRibbonComboGalleryCtrl::~CKTRibbonComboGalleryCtrl() = default;

int CKTRibbonComboGalleryCtrl::AddItem(LPCSTR text, int imageIndex)
{
    CString line = text != nullptr ? text : "";
    CString description;
    // Only the first line break divides the text: "Blue\nDark" gives the title "Blue" and the
    // description "Dark", and further breaks stay in the description.
    if (const int feed = line.Find('\n'); feed >= 0) {
        description = line.Mid(feed + 1);
        line = line.Left(feed);
    }
    auto* icon = new CKTRibbonPaletteIcon(&m_gallery, m_gallery.m_nItemCount++);
    icon->SetText(line);
    icon->SetImageIndex(imageIndex);
    icon->SetParentWnd(this);
    // Once rows have two lines, a row without a description gets a blank one, so that the row
    // heights agree.
    if (description.IsEmpty() && m_bDescriptions) description = " ";
    std::vector<CString>& strings = m_gallery.m_itemStrings;
    if (!description.IsEmpty() && !m_bDescriptions) {
        // From now on every row has two lines.
        for (CString& earlier : strings) earlier += "\n ";
        m_bDescriptions = TRUE;
    }
    // The string for an icon must stand at the icon's index, so the vector is first brought to
    // exactly that length and the new string then lands there.
    strings.resize(size_t(icon->GetIndex()));
    strings.push_back(description.IsEmpty() ? line : line + "\n" + description);
    m_gallery.m_elements.push_back(icon);
    return m_gallery.m_nItemCount - 1;
}

void CKTRibbonComboGalleryCtrl::AddSubItem(UINT id, LPCSTR text, BOOL above)
{
    auto* button = new CKTRibbonButton(id, text);
    // Before the control has a window there is no parent to ask for, and the button starts with
    // none.
    button->SetParentWnd(GetSafeHwnd() != nullptr ? GetParent() : nullptr);
    m_gallery.AddSubItem(button, -1, above);
}

void CKTRibbonComboGalleryCtrl::SetImages(UINT resId, int itemWidth)
{
    m_gallery.Clear();
    if (resId == 0) return;
    m_gallery.LoadImages(*m_gallery.GetImages(), resId, itemWidth);
    // Zero stands for an unknown resolution; OnDpiChanged then only records the new value and does
    // not rescale.
    m_nDpi = GetSafeHwnd() != nullptr ? int(::GetDpiForWindow(GetSafeHwnd())) : 0;
}

void CKTRibbonComboGalleryCtrl::RemoveAll()
{
    m_gallery.Clear();
    m_gallery.RemoveAllSubItems();
    m_gallery.m_nSelected = -1;
    m_bDescriptions = FALSE;
    if (GetSafeHwnd() != nullptr) RedrawWindow(nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_UPDATENOW);
}

int CKTRibbonComboGalleryCtrl::SelectItem(int index)
{
    // The gallery takes the control's ID the first time a selection is made with a window present;
    // an ID already set is kept.
    if (m_gallery.GetID() == 0 && GetSafeHwnd() != nullptr) m_gallery.SetID(UINT(GetDlgCtrlID()));
    const int previous = m_gallery.GetSelectedItem();
    m_gallery.SelectItem(index, FALSE, FALSE);
    if (GetSafeHwnd() != nullptr) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    return previous;
}

void CKTRibbonComboGalleryCtrl::OnShowMenu()
{
    if (m_gallery.GetElements().empty()) return;
    // A click while the popup is open closes it, so the button works as a toggle.
    if (m_gallery.GetPopupMenu() != nullptr || m_gallery.IsDroppedDown()) {
        m_gallery.ClosePopupMenu();
        return;
    }
    // The ID and the parent exist only once the window does, so they cannot be set in the
    // constructor and are refreshed here each time.
    m_gallery.SetPaletteID(UINT(GetDlgCtrlID()));
    m_gallery.SetNotifyPaletteID(TRUE);
    m_gallery.SetHostWnd(this);
    m_gallery.m_bButtonMode = TRUE;
    m_gallery.SetParentWnd(GetParent());
    // The parent hears the command, as from any of its controls.
    m_gallery.m_pCommandTarget = GetParent();
    m_gallery.ShowPopupMenu();
}

void CKTRibbonComboGalleryCtrl::DrawContent(CDC* dc, CRect rect, UINT state)
{
    if (dc == nullptr) return;
    const HWND window = GetSafeHwnd();
    const int glyphWidth = CMenuGlyphs::GlyphSize().cx + 2 * globalUtils.ScaleIntForWindow(4, window);
    CRect glyph = rect, item = rect;
    // The arrow gets a strip on the right with 4 scaled pixels on each side of the glyph. A glyph
    // 9 wide at normal scale takes 17, so in a width of 100 the item ends at 83.
    glyph.left = rect.right - glyphWidth;
    item.right = glyph.left;
    const BOOL disabled = !IsWindowEnabled() || (state & ODS_DISABLED) != 0;

    CKTRibbonPaletteIcon* selected = nullptr;
    if (const int index = m_gallery.GetSelectedItem(); index >= 0) selected = m_gallery.GetItemIcon(index);
    if (selected != nullptr) {
        CFont* oldFont = dc->SelectObject(&globalUtils.GetRegularFont(window));
        const int oldMode = dc->SetBkMode(TRANSPARENT);
        const CSize size = selected->GetRegularSize(dc);
        // Centres the row vertically: in a height of 24, a row 20 high starts at 12 - 10 = 2 and
        // ends at 22.
        item.top = (rect.top + rect.bottom) / 2 - size.cy / 2;
        item.bottom = item.top + size.cy;
        CKTToolBarImages& images = *m_gallery.GetImages();
        ImageDrawContext context;
        BOOL drawing = FALSE;
        if (images.GetCount() > 0) {
            // The images' transparent colour has to follow the system's button face, so a change
            // is taken over before drawing begins.
            if (images.GetTransparentColor() != globalData.clrBtnFace) images.TakeFaceColor(globalData.clrBtnFace);
            drawing = images.BeginDraw(context, m_gallery.GetItemImageSize());
        }
        // Tells the gallery whether the images are already open for drawing. EndDraw below depends
        // on the same result, so it runs only after a successful BeginDraw.
        m_gallery.m_bInDrawingPass = drawing;
        COLORREF color = COLORREF(-1);
        const BOOL wasDisabled = m_gallery.m_bIsDisabled;
        if (disabled) {
            color = CKTVisualManager::Current()->GetRibbonDisabledTextColor(TRUE);
            // The gallery's own flag is borrowed for this one call and restored after it, so the
            // popup does not inherit the disabled look.
            m_gallery.m_bIsDisabled = TRUE;
        }
        // Covers the enabled state as well as a visual manager that gives no colour for disabled
        // text.
        if (color == COLORREF(-1)) color = globalData.clrBtnText;
        m_gallery.DrawItem(dc, item, selected->GetImageIndex(), selected, color);
        m_gallery.m_bIsDisabled = wasDisabled;
        m_gallery.m_bInDrawingPass = FALSE;
        if (drawing) images.EndDraw(context);
        dc->SetBkMode(oldMode);
        dc->SelectObject(oldFont);
    }
    CMenuGlyphs::DrawCentered(dc, m_bRightArrow ? kRightGlyph : kDownGlyph, glyph, disabled ? 1 : 0);
}

void CKTRibbonComboGalleryCtrl::OnDpiChanged()
{
    const int dpi = int(::GetDpiForWindow(GetSafeHwnd()));
    // Rescales only from a known resolution to a different one, so a repeated message does not
    // scale the images twice.
    if (m_nDpi != 0 && dpi != m_nDpi) {
        m_gallery.OnDPIChanged(m_nDpi, dpi);
        RedrawWindow(nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_UPDATENOW);
    }
    m_nDpi = dpi;
}

LRESULT CKTRibbonComboGalleryCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_LBUTTONDOWN:
        SetFocus();
        OnShowMenu();
        // The press ends here without the base class, so its own handling of the mouse button does
        // not run.
        return 0;
    case WM_DPICHANGED_AFTERPARENT: {
        const LRESULT result = CKTMenuButton::WindowProc(message, wParam, lParam);
        // The base sees the message first; the gallery is rescaled and redrawn after that.
        OnDpiChanged();
        return result;
    }
    default: return CKTMenuButton::WindowProc(message, wParam, lParam);
    }
}
