/*
 * Draws a grid cell's text as an underlined link and opens its address through the Windows shell.
 * A left press with no editor open goes from OnClickValue to OpenLink, which takes m_strURL or,
 * when that is empty, builds an address from the label, and passes it on only if IsOpenableAddress
 * accepts it. In an archive the address travels in the second edit string of the common item
 * image, and loading takes it out again.
 */
#include "toolkit/grid/KTGridURLItem.h"

#include "platform/mfc/Archive.h"
#include "toolkit/grid/KTGridItemArchiveImage.h"

#include <cctype>
#include <string>

#include <shellapi.h>

#include "platform/afxgdi/Dc.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/grid/KTGridCtrl.h"
#include "toolkit/themes/KTVisualManager.h"

IMPLEMENT_SERIAL(CKTGridURLItem, CKTGridItem, VERSIONABLE_SCHEMA | 1)

CKTGridURLItem::CKTGridURLItem() : CKTGridURLItem("") {}

// The argument becomes the cell's text, with null taken as empty. m_strURL stays empty, so until
// SetURL or a load fills it, OpenLink works from the label.
CKTGridURLItem::CKTGridURLItem(LPCSTR url, DWORD_PTR data)
{
    VARIANT value;
    VariantInit(&value);
    VariantSetUtf8(&value, url != nullptr ? url : "");
    StoreValue(value);
    m_dwData = data;
    m_bLinkFont = TRUE;
}

// Compares a lower-case copy, so the scheme's case does not matter. A bare scheme with nothing
// after it is refused.
BOOL CKTGridURLItem::IsOpenableAddress(const CString& address)
{
    std::string lower = address.GetString();
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* scheme : {"http://", "https://", "mailto:"}) {
        const std::string prefix(scheme);
        if (lower.size() > prefix.size() && lower.compare(0, prefix.size(), prefix) == 0) {
            // No blank or control character may split it into further arguments.
            for (unsigned char c : lower)
                if (c <= ' ') return FALSE;
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CKTGridURLItem::OpenLink()
{
    const CString address = !m_strURL.IsEmpty() ? m_strURL : CString("http://") + GetLabel();
    if (!IsOpenableAddress(address)) return FALSE;
    HCURSOR old = ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
    const HINSTANCE result = ::ShellExecuteA(nullptr, nullptr, address, nullptr, nullptr, 0);
    ::SetCursor(old);
    // ShellExecute reports success by a value above 32; smaller values are error codes.
    return reinterpret_cast<INT_PTR>(result) > 32;
}

BOOL CKTGridURLItem::OnEdit(DWORD reason)
{
    // The high bit of GetKeyState tells that the key is down; the low bit is only its toggle
    // state.
    if (::GetKeyState(VK_CONTROL) & 0x8000) return FALSE;
    return CKTGridItem::OnEdit(reason);
}

BOOL CKTGridURLItem::OnClickValue(UINT message, CPoint point)
{
    if (message == WM_LBUTTONDOWN && GetInPlaceWnd() == nullptr) return OpenLink();
    return CKTGridItem::OnClickValue(message, point);
}

void CKTGridURLItem::OnDrawValue(CDC* dc, CRect rect)
{
    CKTGridCtrl* grid = GetOwnerList();
    if (grid == nullptr) return;
    OnFillBackground(dc, rect);
    // The link's own colour, else the look's (the window text in high contrast).
    COLORREF text = m_clrText;
    if (text == kNoColor)
        text = globalData.bIsBlackHighContrast || globalData.bIsWhiteHighContrast
                   ? ::GetSysColor(COLOR_WINDOWTEXT)
                   : CKTVisualManager::Current()->GetGridHyperlinkColor(grid);
    OnDrawIcon(dc, rect);
    const int margin = grid->ScaleForWindow(grid->GetTextMargin());
    rect.DeflateRect(margin, margin);
    CFont* font = grid->GetUnderlineFont(grid->GetScale() != 1.0);
    CFont* oldFont = font != nullptr && font->GetSafeHandle() != nullptr ? dc->SelectObject(font) : nullptr;
    const COLORREF oldColor = dc->SetTextColor(text);
    UINT format = DT_NOPREFIX | DT_END_ELLIPSIS | DT_SINGLELINE;
    const int alignment = GetAlignment();
    if (alignment == 2) format |= DT_CENTER;
    if (alignment == 1) format |= DT_RIGHT;
    if ((m_dwFlags & kFlagTop) == 0) format |= (m_dwFlags & kFlagBottom) ? DT_BOTTOM : DT_VCENTER;
    const CString label = GetLabel();
    dc->DrawText(label, rect, format);
    // Measured while the link font is still selected, since another font would give another width.
    const int width = dc->GetTextExtent(label).cx;
    m_bValueIsTruncated = width > rect.Width();
    // For a rectangle from 10 to 110 and a label 40 wide, the text ends at 80 centred, 110
    // right-aligned and 50 left-aligned.
    m_nTextEnd = alignment == 2 ? rect.CenterPoint().x + width / 2 : alignment == 1 ? rect.right : rect.left + width;
    dc->SetTextColor(oldColor);
    if (oldFont != nullptr) dc->SelectObject(oldFont);
}

// ---- archive form ----

void CKTGridURLItem::StoreToArchive(CArchive& archive) const
{
    CKTGridItemArchiveImage image;
    FillArchiveImage(image);
    image.edit2 = m_strURL;  // the second edit string carries the address
    image.Write(archive);
}

BOOL CKTGridURLItem::LoadFromArchive(CArchive& archive, BOOL testMode)
{
    CKTGridItemArchiveImage image;
    image.Read(archive);
    // The image is read in full even in a test, so the archive stands at the next item afterwards.
    if (testMode) return TRUE;
    const CString url = image.edit2;
    // Emptied before the assignment so that the address does not reach the base item as its second
    // edit string.
    image.edit2.Empty();
    AssignArchiveImage(image);
    if (!url.IsEmpty()) m_strURL = url;
    return TRUE;
}
