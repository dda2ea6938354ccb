/*
 * Runs a two-column dialog page and paints its headings by hand. OnInitDialog attaches the two
 * list members to controls of the dialog template, fills them, and then either anchors both
 * columns or widens the first over the second, as m_nFlags says. WindowProc sends WM_PAINT and
 * WM_PRINTCLIENT alike to DrawHeaders, which reads the same flags. The flags must therefore be
 * final before the window is made, or the painted headings and the control layout disagree.
 */
#include "toolkit/ribbon/backstage/KTRibbonBackstagePageRecent.h"

#include "toolkit/controls/KTStaticLayout.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/themes/KTVisualManager.h"

IMPLEMENT_DYNCREATE(CKTRibbonBackstagePageRecent, CKTDialog)

namespace {

constexpr UINT kTemplate = 17230;
constexpr UINT kDocumentsHeader = 17231, kPlacesHeader = 17232, kDocumentsLine = 17233, kPlacesLine = 17234;
constexpr UINT kDivider = 17235, kDocumentsList = 17236, kPlacesList = 17237;

}  // namespace

CKTRibbonBackstagePageRecent::CKTRibbonBackstagePageRecent(CWnd* parent) : CKTDialog(kTemplate, parent)
{
    SetUseToolkitResources(TRUE);
    m_wndPlaces.SetFoldersMode(TRUE);
    EnableLayout(TRUE, nullptr, FALSE, FALSE);
}

BOOL CKTRibbonBackstagePageRecent::OnInitDialog()
{
    const BOOL result = CKTDialog::HandleInitDialog();
    // Both members take over windows the template already made. This must come before the pins,
    // the refill and the rectangle reads below, which all need a window.
    m_wndDocuments.SubclassDlgItem(kDocumentsList, this);
    m_wndPlaces.SubclassDlgItem(kPlacesList, this);
    const BOOL pins = (m_nFlags & kShowPins) != 0;
    m_wndDocuments.EnablePins(pins);
    m_wndDocuments.Refill(nullptr);
    // Null for a missing layout or one of another type; the page then works without anchors.
    auto* layout = dynamic_cast<CKTStaticLayout*>(m_impl.GetLayout());
    using L = CKTStaticLayout;
    if ((m_nFlags & kShowPlaces) != 0) {
        m_wndPlaces.EnablePins(pins);
        m_wndPlaces.Refill(nullptr);
        if (layout != nullptr) {
            // Extra width is split evenly between the columns. If the page grows by 200, the
            // documents list widens by 100, while the places list moves right by 100 and widens by
            // 100, so the gap between them stays.
            layout->AddAnchorByID(kDocumentsList, L::kNone, L::kBoth, 100, 100, 50, 100);
            layout->AddAnchorByID(kDocumentsLine, L::kNone, L::kHorizontal, 100, 100, 50, 100);
            layout->AddAnchorByID(kPlacesHeader, L::kHorizontal, L::kNone, 50, 100);
            layout->AddAnchorByID(kPlacesLine, L::kHorizontal, L::kHorizontal, 50, 100, 50, 100);
            layout->AddAnchorByID(kPlacesList, L::kHorizontal, L::kBoth, 50, 100, 50, 100);
            layout->AddAnchorByID(kDivider, L::kHorizontal, L::kVertical, 50, 100);
        }
        return result;
    }
    // One column: the documents take the places' width.
    CRect places, documents;
    // The places list still has its template rectangle although it gets hidden below. With its
    // right edge at 410 and the documents at 10, the documents become 400 wide.
    m_wndPlaces.GetWindowRect(places);
    ScreenToClient(places);
    for (UINT id : {kDocumentsList, kDocumentsLine}) {
        CWnd* control = GetDlgItem(int(id));
        if (control == nullptr) continue;
        control->GetWindowRect(documents);
        ScreenToClient(documents);
        control->SetWindowPos(nullptr, 0, 0, places.right - documents.left, documents.Height(),
                              SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (layout != nullptr) {
        layout->AddAnchorByID(kDocumentsList, L::kNone, L::kBoth);
        layout->AddAnchorByID(kDocumentsLine, L::kNone, L::kHorizontal);
    }
    for (UINT id : {kPlacesHeader, kPlacesLine, kPlacesList, kDivider})
        if (CWnd* control = GetDlgItem(int(id))) {
            control->EnableWindow(FALSE);
            control->ShowWindow(SW_HIDE);
        }
    return result;
}

void CKTRibbonBackstagePageRecent::DrawHeaders(CDC* dc)
{
    const int mode = dc->SetBkMode(TRANSPARENT);
    CFont* old = dc->SelectObject(&globalUtils.GetLargeFont(GetSafeHwnd()));
    const COLORREF color = dc->SetTextColor(CKTVisualManager::Current()->GetRibbonBackstageTextColor());
    for (UINT id : {kDocumentsHeader, kPlacesHeader}) {
        if (id == kPlacesHeader && (m_nFlags & kShowPlaces) == 0) continue;
        CWnd* header = GetDlgItem(int(id));
        if (header == nullptr) continue;
        // The header control only lends its rectangle and text. DT_NOCLIP lets the large font run
        // past a control sized for smaller text.
        CRect rect;
        header->GetWindowRect(rect);
        ScreenToClient(rect);
        CString text;
        header->GetWindowText(text);
        dc->DrawText(text, rect, DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOCLIP);
    }
    // With WM_PRINTCLIENT the device context belongs to the sender, so its state must be put back.
    dc->SetTextColor(color);
    dc->SelectObject(old);
    dc->SetBkMode(mode);
}

LRESULT CKTRibbonBackstagePageRecent::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT) {
        // CPaintDC validates the update region; without it Windows would keep sending WM_PAINT.
        CPaintDC dc(this);
        DrawHeaders(&dc);
        return 0;
    }
    if (message == WM_PRINTCLIENT) {
        if ((lParam & PRF_CLIENT) != 0) {
            CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam));
            DrawHeaders(dc);
        }
        return 0;
    }
    return CKTDialog::WindowProc(message, wParam, lParam);
}
