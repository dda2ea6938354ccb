/*
 * Puts the platform's rebar control behind a toolkit bar and positions the bands' child windows
 * itself. The band records live only in the control: AddBar inserts one, and the layout code reads
 * them back through GetBandInfo on each pass, so no second copy can go stale. ArrangeBands runs
 * after a successful insertion and after a resize, while CalcFixedLayout derives the bar's
 * thickness from the same records.
 */
#include "toolkit/docking/KTReBar.h"

#include <algorithm>

#include "toolkit/core/KTGlobalData.h"

IMPLEMENT_DYNAMIC(CKTReBar, CKTControlBar)

BEGIN_MESSAGE_MAP(CKTReBar, CKTControlBar)
    ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {

// The record size the control is asked with (the global data's choice).
UINT BandRecordSize()
{
    // A size of zero or less, or one larger than the structure, falls back to the full structure,
    // so the control is never told of more room than the record has.
    const int size = globalData.GetRebarBandInfoSize();
    return size > 0 && static_cast<size_t>(size) <= sizeof(REBARBANDINFOA) ? static_cast<UINT>(size)
                                                                             : sizeof(REBARBANDINFOA);
}

constexpr int kBandGap = 2;

}  // namespace

BOOL CKTReBar::Create(CWnd* parent, DWORD style, UINT id)
{
    if (parent == nullptr || parent->GetSafeHwnd() == nullptr) return FALSE;
    return CreateBarEx(0, REBARCLASSNAMEA, style, CRect(0, 0, 0, 0), parent, id, 0);
}

BOOL CKTReBar::AddBar(CWnd* bar, LPCSTR text, DWORD bandStyle)
{
    if (GetSafeHwnd() == nullptr || bar == nullptr || bar->GetSafeHwnd() == nullptr) return FALSE;
    CRect rect;
    bar->GetWindowRect(rect);
    REBARBANDINFOA band{};
    band.cbSize = BandRecordSize();
    band.fMask = RBBIM_STYLE | RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_SIZE | RBBIM_ID | RBBIM_IDEALSIZE;
    band.fStyle = bandStyle;
    band.hwndChild = bar->GetSafeHwnd();
    // The child's present window size becomes the band's minimum and ideal size, so a bar should
    // have its size before it is added.
    band.cxMinChild = static_cast<UINT>(std::max(0, rect.Width()));
    band.cyMinChild = static_cast<UINT>(std::max(0, rect.Height()));
    band.cx = band.cxMinChild;
    band.cxIdeal = band.cxMinChild;
    band.wID = static_cast<UINT>(bar->GetDlgCtrlID());
    CString label(text != nullptr ? text : "");
    if (text != nullptr) {
        band.fMask |= RBBIM_TEXT;
        band.lpText = label.GetBuffer();
    }
    // Index -1 appends the band. The label's buffer is held until the call returns, because the
    // control reads the text through it.
    const BOOL inserted =
        static_cast<BOOL>(SendMessage(RB_INSERTBANDA, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&band)));
    if (text != nullptr) label.ReleaseBuffer();
    if (!inserted) return FALSE;
    ArrangeBands();
    return TRUE;
}

int CKTReBar::GetBandCount() const
{
    return GetSafeHwnd() != nullptr ? static_cast<int>(::SendMessageA(GetSafeHwnd(), RB_GETBANDCOUNT, 0, 0)) : 0;
}

BOOL CKTReBar::GetBandInfo(int index, REBARBANDINFOA& band, UINT mask) const
{
    // Whatever the caller put into the record is lost; on failure it holds just the size and the
    // mask.
    band = REBARBANDINFOA{};
    band.cbSize = BandRecordSize();
    band.fMask = mask;
    return GetSafeHwnd() != nullptr && index >= 0 &&
           ::SendMessageA(GetSafeHwnd(), RB_GETBANDINFOA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&band));
}

HWND CKTReBar::GetBandChild(int index) const
{
    REBARBANDINFOA band;
    return GetBandInfo(index, band, RBBIM_CHILD) ? band.hwndChild : nullptr;
}

void CKTReBar::ArrangeBands()
{
    if (GetSafeHwnd() == nullptr) return;
    CRect client;
    GetClientRect(client);
    const int count = GetBandCount();
    // The last visible band with a child is found first, since a hidden band at the end must not
    // receive the rest of the row.
    int last = -1;
    for (int i = 0; i < count; ++i) {
        REBARBANDINFOA band;
        if (GetBandInfo(i, band, RBBIM_STYLE | RBBIM_CHILD) && band.hwndChild != nullptr &&
            !(band.fStyle & RBBS_HIDDEN))
            last = i;
    }
    int x = client.left;
    for (int i = 0; i < count; ++i) {
        REBARBANDINFOA band;
        if (!GetBandInfo(i, band, RBBIM_STYLE | RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_SIZE) || band.hwndChild == nullptr)
            continue;
        if (band.fStyle & RBBS_HIDDEN) {
            ::ShowWindow(band.hwndChild, SW_HIDE);
            continue;
        }
        int width = static_cast<int>(std::max(band.cx, band.cxMinChild));
        // In a client area 300 wide, bands of 100 and 80 get 0 to 100 and, after the gap, 102 to
        // 300. In an overfull row the last band keeps its own width and runs past the edge.
        if (i == last) width = std::max(width, client.right - x);
        ::SetWindowPos(band.hwndChild, nullptr, x, client.top, width, static_cast<int>(band.cyMinChild),
                       SWP_NOZORDER | SWP_NOACTIVATE);
        x += width + kBandGap;
    }
}

CSize CKTReBar::CalcFixedLayout(BOOL stretch, BOOL horizontal)
{
    int height = 0;
    for (int i = 0; i < GetBandCount(); ++i) {
        REBARBANDINFOA band;
        if (GetBandInfo(i, band, RBBIM_STYLE | RBBIM_CHILDSIZE) && !(band.fStyle & RBBS_HIDDEN))
            height = std::max(height, static_cast<int>(band.cyMinChild));
    }
    // Visible bands 22 and 28 high give (32767, 28) for a stretched horizontal bar and (28, 32767)
    // for a vertical one; without stretching the length is 0.
    const int length = stretch ? 32767 : 0;
    return horizontal ? CSize(length, height) : CSize(height, length);
}

void CKTReBar::OnSize(UINT type, int cx, int cy)
{
    CKTControlBar::OnSize(type, cx, cy);
    ArrangeBands();
}
