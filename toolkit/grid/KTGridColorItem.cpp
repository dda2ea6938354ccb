#include "toolkit/grid/KTGridColorItem.h"

#include <cctype>
#include <string>

IMPLEMENT_DYNCREATE(CKTGridColorItem, CKTGridItem)

CKTGridColorItem::CKTGridColorItem() : CKTGridColorItem(0) {}

CKTGridColorItem::CKTGridColorItem(COLORREF color, DWORD_PTR data)
{
    m_dwData = data;
    SetColor(color);
}

CString CKTGridColorItem::FormatItem()
{
    CString text;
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
    if (s.size() != 6) return FALSE;
    for (char ch : s)
        if (!std::isxdigit(static_cast<unsigned char>(ch))) return FALSE;
    const unsigned long rgb = std::stoul(s, nullptr, 16);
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
    if (m_pWndInPlace != nullptr && m_pWndInPlace->GetSafeHwnd() != nullptr) m_pWndInPlace->SetWindowText(GetLabel());
    if (m_Rect.Height() > 2) {
        m_Rect.DeflateRect(0, 1);
        Redraw();
        m_Rect.InflateRect(0, 1);
    }
}
