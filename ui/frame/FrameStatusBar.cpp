#include "ui/frame/FrameStatusBar.h"

#include <algorithm>

#include "platform/afxwin/AfxRegisterWndClass.h"
#include "platform/afxwin/WindowDc.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/frames/KTFrameWnd.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

constexpr COLORREF kProgressFill = RGB(6, 176, 37);
constexpr COLORREF kProgressBack = RGB(230, 230, 230);
constexpr COLORREF kProgressEdge = RGB(160, 160, 160);
constexpr COLORREF kSeparatorDark = RGB(160, 160, 160);
constexpr COLORREF kSeparatorLight = RGB(255, 255, 255);

}  // namespace

BOOL CFrameStatusBar::Create(CWnd* frame, UINT id)
{
    const char* windowClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW), nullptr, nullptr);
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | kBarAlignBottom;
    if (!CKTBaseControlBar::CreateEx(0, windowClass, "Status Bar", style, CRect(0, 0, 0, 0), frame, id, DWORD{0}))
        return FALSE;
    if (auto* toolkitFrame = CKTFrameWnd::FromWindow(frame))
        return toolkitFrame->RegisterBar(this);
    return TRUE;
}

void CFrameStatusBar::AddTextPane(UINT id, const std::string& text, const std::string& widthText,
                                  const std::string& label)
{
    Element element;
    element.id = id;
    element.text = text;
    element.widthText = widthText;
    element.label = label;
    m_elements.push_back(std::move(element));
    LayOut();
}

void CFrameStatusBar::AddProgressBar(UINT id, SIZE size, int maximum)
{
    Element element;
    element.kind = Kind::kProgress;
    element.id = id;
    element.size = size;
    element.maximum = std::max(1, maximum);
    m_elements.push_back(std::move(element));
    LayOut();
}

void CFrameStatusBar::AddSeparator()
{
    Element element;
    element.kind = Kind::kSeparator;
    m_elements.push_back(std::move(element));
    LayOut();
}

CFrameStatusBar::Element* CFrameStatusBar::Find(UINT id)
{
    auto found = std::find_if(m_elements.begin(), m_elements.end(),
                              [id](const Element& e) { return e.kind != Kind::kSeparator && e.id == id; });
    return found == m_elements.end() ? nullptr : &*found;
}

const CFrameStatusBar::Element* CFrameStatusBar::Find(UINT id) const
{
    return const_cast<CFrameStatusBar*>(this)->Find(id);
}

void CFrameStatusBar::SetPaneText(UINT id, const std::string& text)
{
    Element* element = Find(id);
    if (element != nullptr && element->kind == Kind::kText)
        element->text = text;
}

void CFrameStatusBar::SetProgress(UINT id, int value)
{
    Element* element = Find(id);
    if (element != nullptr && element->kind == Kind::kProgress)
        element->value = std::clamp(value, 0, element->maximum);
}

void CFrameStatusBar::RedrawPane(UINT id)
{
    const Element* element = Find(id);
    if (element != nullptr && GetSafeHwnd() != nullptr)
        InvalidateRect(element->rect, FALSE);
}

std::string CFrameStatusBar::PaneText(UINT id) const
{
    const Element* element = Find(id);
    return element != nullptr && element->kind == Kind::kText ? element->text : std::string();
}

int CFrameStatusBar::Progress(UINT id) const
{
    const Element* element = Find(id);
    return element != nullptr && element->kind == Kind::kProgress ? element->value : -1;
}

std::string CFrameStatusBar::PaneLabel(UINT id) const
{
    const Element* element = Find(id);
    return element != nullptr ? element->label : std::string();
}

CRect CFrameStatusBar::PaneRect(UINT id)
{
    LayOut();
    const Element* element = Find(id);
    return element != nullptr ? element->rect : CRect();
}

int CFrameStatusBar::TextHeight()
{
    if (GetSafeHwnd() == nullptr)
        return kMinimumHeight;
    CClientDC dc(this);
    CFont* old = dc.SelectObject(&globalData.fontRegular);
    const int height = dc.GetTextExtent("Ag", 2).cy;
    dc.SelectObject(old);
    return height;
}

CSize CFrameStatusBar::CalcFixedLayout(BOOL, BOOL)
{
    int height = std::max(kMinimumHeight, TextHeight() + kPanePadding);
    for (const Element& element : m_elements)
        height = std::max(height, static_cast<int>(element.size.cy));
    return CSize(32767, height + 2 * kMargin);
}

int CFrameStatusBar::ElementWidth(CDC& dc, const Element& element) const
{
    switch (element.kind) {
    case Kind::kSeparator:
        return kSeparatorWidth;
    case Kind::kProgress:
        return element.size.cx;
    case Kind::kText:
        break;
    }
    const std::string& measured = element.widthText.empty() ? element.text : element.widthText;
    return dc.GetTextExtent(measured.c_str(), static_cast<int>(measured.size())).cx + 2 * kPanePadding;
}

// The elements sit side by side, in the order they were added, ending at the
// bar's right edge.
void CFrameStatusBar::LayOut()
{
    if (GetSafeHwnd() == nullptr)
        return;
    CRect client;
    GetClientRect(client);
    CClientDC dc(this);
    CFont* old = dc.SelectObject(&globalData.fontRegular);
    int total = 0;
    for (const Element& element : m_elements)
        total += ElementWidth(dc, element);
    int x = client.right - kMargin - total;
    for (Element& element : m_elements) {
        const int width = ElementWidth(dc, element);
        int top = client.top + kMargin;
        int bottom = client.bottom - kMargin;
        if (element.kind == Kind::kProgress) {
            top = client.top + (client.Height() - element.size.cy) / 2;
            bottom = top + element.size.cy;
        }
        element.rect = CRect(x, top, x + width, bottom);
        x += width;
    }
    dc.SelectObject(old);
}

void CFrameStatusBar::DrawElement(CDC& dc, const Element& element) const
{
    CRect rect = element.rect;
    switch (element.kind) {
    case Kind::kSeparator: {
        const int middle = rect.left + rect.Width() / 2;
        dc.FillSolidRect(middle, rect.top + 2, 1, rect.Height() - 4, kSeparatorDark);
        dc.FillSolidRect(middle + 1, rect.top + 2, 1, rect.Height() - 4, kSeparatorLight);
        return;
    }
    case Kind::kProgress: {
        dc.FillSolidRect(rect, kProgressBack);
        dc.Draw3dRect(rect, kProgressEdge, kProgressEdge);
        CRect inside = rect;
        inside.DeflateRect(1, 1);
        const int filled = inside.Width() * element.value / element.maximum;
        dc.FillSolidRect(inside.left, inside.top, filled, inside.Height(), kProgressFill);
        return;
    }
    case Kind::kText:
        break;
    }
    rect.DeflateRect(kPanePadding, 0);
    dc.DrawText(element.text.c_str(), static_cast<int>(element.text.size()), rect,
                DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
}

void CFrameStatusBar::DoPaint(CDC* dc)
{
    CKTBaseControlBar::DoPaint(dc);
    LayOut();
    CFont* old = dc->SelectObject(&globalData.fontRegular);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(globalData.clrBarText);
    for (const Element& element : m_elements)
        DrawElement(*dc, element);
    dc->SelectObject(old);
}
