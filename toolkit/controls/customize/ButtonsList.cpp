#include "toolkit/controls/customize/ButtonsList.h"

#include <algorithm>

#include "platform/afxwin/WindowDc.h"
#include "platform/user/SystemMetrics.h"
#include "toolkit/graphics/KTToolBarImages.h"
#include "toolkit/toolbars/KTToolbarButton.h"

IMPLEMENT_DYNAMIC(CButtonsList, CButton)

namespace {

constexpr int kCellMargin = 8;

}  // namespace

void CButtonsList::Redraw()
{
    if (GetSafeHwnd() != nullptr) Invalidate();
}

void CButtonsList::SetImageList(CKTToolBarImages* images)
{
    m_pImages = images;
    Redraw();
}

void CButtonsList::AddButton(CKTToolbarButton* button)
{
    if (button == nullptr) return;
    m_buttons.push_back(button);
    Redraw();
}

void CButtonsList::RemoveAllButtons()
{
    m_buttons.clear();
    m_pSelected = nullptr;
    Redraw();
}

CKTToolbarButton* CButtonsList::GetButton(int index) const
{
    return index >= 0 && index < GetCount() ? m_buttons[size_t(index)] : nullptr;
}

BOOL CButtonsList::SelectImageByIndex(int image)
{
    m_pSelected = nullptr;
    if (image >= 0)
        for (CKTToolbarButton* button : m_buttons)
            if (button->GetImage() == image) {
                m_pSelected = button;
                break;
            }
    Redraw();
    return m_pSelected != nullptr || image < 0;
}

CSize CButtonsList::CellSize() const
{
    const CSize image = m_pImages != nullptr ? m_pImages->GetImageSize(TRUE) : CSize(16, 16);
    const int margin = ::MulDiv(kCellMargin, int(GetDpiForWindow(GetSafeHwnd())), 96);
    return CSize(image.cx + margin, image.cy + margin);
}

CRect CButtonsList::ButtonRect(int index) const
{
    if (GetSafeHwnd() == nullptr || index < 0 || index >= GetCount()) return CRect(0, 0, 0, 0);
    CRect client;
    GetClientRect(client);
    client.DeflateRect(1, 1);
    const CSize cell = CellSize();
    const int perRow = std::max(1, client.Width() / cell.cx);
    const CPoint at(client.left + (index % perRow) * cell.cx, client.top + (index / perRow) * cell.cy);
    return CRect(at, cell);
}

int CButtonsList::HitTest(CPoint point) const
{
    for (int index = 0; index < GetCount(); ++index)
        if (ButtonRect(index).PtInRect(point)) return index;
    return -1;
}

void CButtonsList::SelectButton(CKTToolbarButton* button)
{
    m_pSelected = button;
    Redraw();
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), BN_CLICKED), LPARAM(GetSafeHwnd()));
}

void CButtonsList::Paint(CDC& dc)
{
    CRect client;
    GetClientRect(client);
    const BOOL enabled = IsWindowEnabled();
    dc.FillSolidRect(client, ::GetSysColor(enabled ? COLOR_WINDOW : COLOR_BTNFACE));
    if (m_pImages != nullptr) {
        ImageDrawContext context;
        if (m_pImages->BeginDraw(context)) {
            const CSize image = m_pImages->GetImageSize(TRUE);
            for (int index = 0; index < GetCount(); ++index) {
                const CRect cell = ButtonRect(index);
                if (cell.top >= client.bottom) break;
                CKTToolbarButton* button = m_buttons[size_t(index)];
                if (button == m_pSelected) {
                    dc.FillSolidRect(cell, ::GetSysColor(COLOR_BTNFACE));
                    dc.Draw3dRect(cell, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNHIGHLIGHT));
                }
                const CPoint at(cell.left + (cell.Width() - image.cx) / 2, cell.top + (cell.Height() - image.cy) / 2);
                m_pImages->DrawAt(dc.GetSafeHdc(), at.x, at.y, button->GetImage(), FALSE, !enabled);
            }
            m_pImages->EndDraw(context);
        }
    }
    dc.Draw3dRect(client, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNSHADOW));
}

LRESULT CButtonsList::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
        CPaintDC paint(this);
        Paint(paint);
        return 0;
    }
    case WM_PRINTCLIENT:
        Paint(*CDC::FromHandle(HDC(wParam)));
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        SetFocus();
        const int hit = HitTest(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
        if (hit >= 0) SelectButton(m_buttons[size_t(hit)]);
        return 0;
    }
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_ENABLE: {
        const LRESULT result = CButton::WindowProc(message, wParam, lParam);
        Redraw();
        return result;
    }
    default: return CButton::WindowProc(message, wParam, lParam);
    }
}
