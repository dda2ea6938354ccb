/*
 * Gives the system's IP address control the toolkit's look. On subclassing, each child edit window
 * is wrapped in a CKTEdit that this class owns; the fields draw themselves, while the background,
 * the dots between them and the border are drawn here. WindowProc leaves client painting to the
 * system unless the visual manager style is on and fields exist. Painting goes through
 * DisplayOrder, a cached left-to-right list of the visible fields that is emptied when the size or
 * DPI changes. That list shares its pointers with m_fields, so both must be cleared together.
 */
#include "toolkit/controls/KTIPAddressCtrl.h"

#include <algorithm>

#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTWindowDCs.h"
#include "toolkit/frames/workspace/KTWnd.h"
#include "toolkit/themes/KTVisualManager.h"

IMPLEMENT_DYNCREATE(CKTIPAddressCtrl, CIPAddressCtrl)

namespace {

// Any other alignment, 0 included, places the dots by the top of the fields.
constexpr int kIpAlignCentre = 6, kIpAlignBottom = 8;

bool IsSetColor(COLORREF color) { return color != COLORREF(-1); }

}  // namespace

// Covers an object that goes without WM_DESTROY having run; after that message the lists are empty
// and nothing happens.
CKTIPAddressCtrl::~CKTIPAddressCtrl() { DeleteFields(); }

void CKTIPAddressCtrl::DeleteFields()
{
    for (CKTEdit* field : m_fields) {
        // The window goes first, while its object still exists to handle the closing messages.
        if (field->GetSafeHwnd() != nullptr) field->DestroyWindow();
        delete field;
    }
    m_fields.clear();
    // Holds the same pointers, which are dangling once the fields have been deleted.
    m_displayOrder.clear();
}

void CKTIPAddressCtrl::PreSubclassWindow()
{
    CIPAddressCtrl::PreSubclassWindow();
    // A second run would wrap child windows that already have their CKTEdit.
    if (!m_fields.empty()) return;
    for (HWND child = ::GetWindow(GetSafeHwnd(), GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
        char name[16] = {};
        ::GetClassName(child, name, sizeof name);
        // Compares without regard to case and passes over children of other window classes. If no
        // edit is found, m_fields stays empty and the system goes on painting the client area.
        if (lstrcmpi(name, "Edit") != 0) continue;
        auto* field = new CKTEdit;
        field->SetCustomColors(m_Colors, FALSE);
        field->SetVerticalAlignment(m_nVertAlign);
        m_fields.push_back(field);
        field->SubclassWindow(child);
        // Sent only after SubclassWindow, since the object has no window to receive it before.
        field->SendMessage(VIVI_ONSETCONTROLVMMODE, m_bVisualManagerStyle, 0);
    }
}

void CKTIPAddressCtrl::SetVerticalAlignment(int alignment)
{
    if (alignment == m_nVertAlign) return;
    // Kept even when there are no fields yet; PreSubclassWindow hands it to those it creates.
    m_nVertAlign = alignment;
    for (CKTEdit* field : m_fields)
        if (field->GetSafeHwnd() != nullptr) field->SetVerticalAlignment(alignment);
}

BOOL CKTIPAddressCtrl::HasFocusInside() const
{
    HWND focus = ::GetFocus();
    // IsChild is false for the control itself, so only focus in a field or another descendant
    // counts.
    return focus != nullptr && ::IsChild(GetSafeHwnd(), focus);
}

// ---------------------------------------------------------------- messages

LRESULT CKTIPAddressCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == VIVI_ONSETCONTROLVMMODE) {
        m_bVisualManagerStyle = static_cast<BOOL>(wParam);
        // Walks the child windows and not m_fields, so children that were not wrapped hear of the
        // mode as well.
        for (HWND child = ::GetWindow(GetSafeHwnd(), GW_CHILD); child != nullptr;
             child = ::GetWindow(child, GW_HWNDNEXT))
            ::SendMessage(child, VIVI_ONSETCONTROLVMMODE, wParam, lParam);
        return 0;
    }
    if (message == VIVI_ROUNDED_CORNERS_ALLOWED) return TRUE;
    switch (message) {
    case WM_DESTROY:
        // A parent gets WM_DESTROY before its children are destroyed, so the fields' windows still
        // exist and can be taken down in order.
        DeleteFields();
        break;
    case WM_PAINT:
        if (!m_bVisualManagerStyle || m_fields.empty()) break;
        {
            CKTPaintDC paint(this);
            DoPaint(&paint);
        }
        return 0;
    case WM_PRINTCLIENT:
        // Printed as painted: the system's picture unless the look paints the control.
        if ((lParam & PRF_CLIENT) == 0 || !m_bVisualManagerStyle || m_fields.empty()) break;
        DoPaint(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
        return 0;
    case WM_NCPAINT: {
        // A border colour of its own is enough to have the border drawn here, even without the
        // visual manager style.
        if (!m_bVisualManagerStyle && !IsSetColor(m_Colors.clrBorder)) break;
        CKTWindowDC window(this);
        DrawBorder(&window);
        return 0;
    }
    case WM_PRINT: {
        // The system prints first, so the border drawn afterwards lies on top of its frame.
        const LRESULT result = CIPAddressCtrl::WindowProc(message, wParam, lParam);
        if ((lParam & PRF_NONCLIENT) != 0 && (m_bVisualManagerStyle || IsSetColor(m_Colors.clrBorder)))
            DrawBorder(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
        return result;
    }
    case WM_ENABLE: {
        // The base class changes the state first; then frame, client area and fields are all
        // redrawn to match it.
        const LRESULT result = CIPAddressCtrl::WindowProc(message, wParam, lParam);
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
        return result;
    }
    // The fields may have moved or changed visibility, so the order is worked out again at the
    // next paint.
    case WM_SIZE: m_displayOrder.clear(); break;
    case WM_COMMAND:
        // The border shows whether a field has the focus.
        if (HIWORD(wParam) == EN_SETFOCUS || HIWORD(wParam) == EN_KILLFOCUS)
            RedrawWindow(nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_NOCHILDREN);
        break;
    case WM_DPICHANGED_AFTERPARENT: {
        const LRESULT result = CIPAddressCtrl::WindowProc(message, wParam, lParam);
        m_displayOrder.clear();
        // Without this SetVerticalAlignment would find the value unchanged and return before
        // telling the fields.
        m_nVertAlign = -1;  // passed on even when it was 0 already
        SetVerticalAlignment(0);
        return result;
    }
    default: break;
    }
    return CIPAddressCtrl::WindowProc(message, wParam, lParam);
}

// ---------------------------------------------------------------- painting

const std::vector<CKTEdit*>& CKTIPAddressCtrl::DisplayOrder()
{
    // Empty means not known yet, so a control with no visible field looks again each time.
    if (!m_displayOrder.empty()) return m_displayOrder;
    std::vector<std::pair<int, CKTEdit*>> visible;
    for (CKTEdit* field : m_fields) {
        if (field->GetSafeHwnd() == nullptr) {
            // One field without a window makes the whole order unusable; the empty answer makes
            // DoPaint draw nothing.
            m_displayOrder.clear();
            return m_displayOrder;
        }
        if (!field->IsWindowVisible()) continue;
        CRect rect;
        field->GetWindowRect(&rect);
        visible.emplace_back(rect.left, field);
    }
    // Sorts by screen position, since child order need not match it: left edges 90, 10, 50 come
    // out as 10, 50, 90. Fields with equal edges keep their child order.
    std::stable_sort(visible.begin(), visible.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [left, field] : visible) m_displayOrder.push_back(field);
    return m_displayOrder;
}

void CKTIPAddressCtrl::DoPaint(CDC* dc)
{
    // A copy, so a message that empties m_displayOrder during painting cannot take the list away
    // from DrawDots.
    const std::vector<CKTEdit*> order = DisplayOrder();
    if (order.empty()) return;
    CRect client;
    GetClientRect(&client);
    if (IsSetColor(m_Colors.clrBackground)) {
        CBrush brush(m_Colors.clrBackground);
        dc->FillRect(&client, &brush);
    } else {
        ::FillRect(dc->GetSafeHdc(), &client, CKTVisualManager::Current()->GetControlBackgroundBrush(order.front()));
    }
    DrawDots(dc, order);
}

void CKTIPAddressCtrl::DrawDots(CDC* dc, const std::vector<CKTEdit*>& order)
{
    // The first field's font serves for all dots. A null answer means the field uses the system
    // font, and the DC's present font stays.
    HFONT font = reinterpret_cast<HFONT>(order.front()->SendMessage(WM_GETFONT));
    HGDIOBJ oldFont = font != nullptr ? ::SelectObject(dc->GetSafeHdc(), font) : nullptr;
    dc->SetTextColor(IsSetColor(m_Colors.clrText) ? m_Colors.clrText
                                                  : CKTVisualManager::Current()->GetEditTextColor(order.front()));
    dc->SetBkMode(TRANSPARENT);
    // Read after the font is selected, because the positions below depend on that font's ascent
    // and descent.
    TEXTMETRIC metrics{};
    ::GetTextMetrics(dc->GetSafeHdc(), &metrics);
    // Starts at the second field, as each dot belongs between a field and its predecessor: four
    // fields give three dots.
    for (size_t index = 1; index < order.size(); ++index) {
        CRect previous, current;
        order[index - 1]->GetWindowRect(&previous);
        order[index]->GetWindowRect(&current);
        ScreenToClient(&previous);
        ScreenToClient(&current);
        // Spans the gap between the two fields; the chosen alignment fills in top and bottom.
        CRect dot(previous.right, 0, current.left, 0);
        if (m_nVertAlign == kIpAlignCentre) {
            // For a field from 0 to 20 and an ascent of 13 this gives 10 - 6 - 1 = 3, and a bottom
            // of 16.
            dot.top = (previous.top + previous.bottom) / 2 - metrics.tmAscent / 2 - 1;
            dot.bottom = dot.top + metrics.tmAscent;
        } else if (m_nVertAlign == kIpAlignBottom) {
            // For a field ending at 20 and a descent of 3 the dot's bottom is 16, leaving the
            // descent and one pixel below it.
            dot.bottom = previous.bottom - metrics.tmDescent - 1;
            dot.top = dot.bottom - metrics.tmAscent;
        } else {
            dot.top = previous.top + metrics.tmExternalLeading + metrics.tmInternalLeading - 1;
            dot.bottom = dot.top + metrics.tmAscent;
        }
        ::DrawText(dc->GetSafeHdc(), ".", 1, &dot, DT_CENTER | DT_BOTTOM | DT_SINGLELINE);
    }
    if (oldFont != nullptr) ::SelectObject(dc->GetSafeHdc(), oldFont);
}

BOOL CKTIPAddressCtrl::DrawBorder(CDC* dc)
{
    CRect rect;
    GetWindowRect(&rect);
    // Window DC coordinates start at the window's own corner, so a window at (100, 50) to (220,
    // 72) becomes (0, 0) to (120, 22).
    rect.OffsetRect(-rect.TopLeft());
    // The focused colour applies only if it is set; otherwise the normal border colour serves for
    // both states.
    const COLORREF border = HasFocusInside() && IsSetColor(m_Colors.clrBorderFocused) ? m_Colors.clrBorderFocused
                                                                                      : m_Colors.clrBorder;
    if (!IsSetColor(border)) {
        CKTVisualManager::Current()->DrawControlBorder(dc, rect, this, FALSE);
        return TRUE;
    }
    dc->Draw3dRect(rect, border, border);
    const COLORREF fill = IsSetColor(m_Colors.clrBackground) ? m_Colors.clrBackground
                          : m_bVisualManagerStyle            ? globalData.clrBarFace
                                                             : globalData.clrWindow;
    const int thickness = CKTVisualManager::GetWindowBorderSize(this);
    // Ring 0 is the border line just drawn. The remaining thickness is filled with the background
    // colour: thickness 3 gives two inner rings, thickness 1 none.
    for (int ring = 1; ring < thickness; ++ring) {
        rect.DeflateRect(1, 1);
        dc->Draw3dRect(rect, fill, fill);
    }
    return TRUE;
}
