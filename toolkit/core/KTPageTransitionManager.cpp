/*
 * Runs a page change as a series of painted frames. A start checks the request, measures the page
 * area in host coordinates, prints the pages into the snapshot list and then launches the
 * animation. Each new value is stored in m_value and repaints the host, whose paint handler calls
 * PaintFrame to turn value, range and snapshots into a picture. A non-empty m_pageRect marks a
 * running transition, so stopping and finishing both empty it along with the snapshots. The effect
 * decides which pages are printed, how far the value travels and how a frame is drawn, and these
 * three choices must agree.
 */
#include "toolkit/core/KTPageTransitionManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr int kFadeRange = 255;
constexpr int kSlideAndFadeDivisor = 10;  // effect 7 slides a tenth of the page
// Children are included so that the controls on a page appear in its snapshot.
constexpr UINT kPrintFlags = PRF_CLIENT | PRF_NONCLIENT | PRF_CHILDREN | PRF_ERASEBKGND;

bool IsVerticalSlide(int effect)
{
    return effect == CKTPageTransitionManager::kSlideVertical ||
           effect == CKTPageTransitionManager::kSlideVerticalFirstLast;
}

// Locks a host's updates while its pages are printed: the main window of the
// thread by the update lock, any other host by switching its redraw off.
class HostUpdateFreeze {
public:
    explicit HostUpdateFreeze(HWND host) : m_host(host)
    {
        const CWnd* main = AfxGetMainWnd();
        // The system allows one locked window at a time, so LockWindowUpdate can fail; the host
        // then falls back to WM_SETREDRAW. m_locked records which way was taken so that the
        // destructor undoes the same one.
        m_locked = main != nullptr && main->GetSafeHwnd() == host && LockWindowUpdate(host);
        if (!m_locked)
            SendMessage(host, WM_SETREDRAW, FALSE, 0);
    }
    ~HostUpdateFreeze()
    {
        if (m_locked)
            LockWindowUpdate(nullptr);
        else
            SendMessage(m_host, WM_SETREDRAW, TRUE, 0);
    }
    HostUpdateFreeze(const HostUpdateFreeze&) = delete;
    HostUpdateFreeze& operator=(const HostUpdateFreeze&) = delete;

private:
    HWND m_host;
    bool m_locked = false;
};

// Creates the 32-bit bitmap that the pages are printed into, or returns null on failure. The pixel
// memory belongs to the bitmap, so the caller's DeleteObject releases both.
HBITMAP CreateSnapshotSection(const CSize& size)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = size.cx;
    info.bmiHeader.biHeight = size.cy;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    return CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
}

// value × length / range in 64 bits (range > 0).
int Scaled(int value, int length, int range)
{
    // Widening before the multiplication keeps products such as 100000 × 50000 from overflowing an
    // int; the division then drops the fraction.
    return static_cast<int>(static_cast<int64_t>(value) * length / range);
}

}  // namespace

CKTPageTransitionManager::~CKTPageTransitionManager()
{
    StopTransition(TRUE);
}

int CKTPageTransitionManager::GetPageTransitionEffect() const
{
    // Manual paging counts as a slide even while m_effect is kNone, so CheckStart does not refuse
    // it for lack of an effect.
    return m_automatic ? m_effect : kSlide;
}

BOOL CKTPageTransitionManager::StartForWindowPair(HWND host, HWND oldPage, HWND newPage, BOOL reverse,
                                                  const CSize& margins, const CSize& sizeOverride)
{
    const std::vector<HWND> pages = reverse ? std::vector<HWND>{newPage, oldPage} : std::vector<HWND>{oldPage, newPage};
    return StartTransition(host, pages, reverse, margins, sizeOverride);
}

// Decides whether a transition may run. First-show mode needs exactly one page and
// m_animateFirstPage; otherwise at least two pages are needed. Every handle must name an existing
// window.
BOOL CKTPageTransitionManager::CheckStart(const std::vector<HWND>& pages)
{
    if (m_host == nullptr || m_duration < 1 || GetPageTransitionEffect() == kNone) {
        m_firstShowMode = FALSE;
        return FALSE;
    }
    if (m_firstShowMode) {
        if (pages.size() != 1 || !m_animateFirstPage) {
            m_firstShowMode = FALSE;
            return FALSE;
        }
    } else if (pages.size() < 2) {
        return FALSE;
    }
    return std::all_of(pages.begin(), pages.end(), [](HWND page) { return IsWindow(page) != FALSE; });
}

BOOL CKTPageTransitionManager::StartTransition(HWND host, const std::vector<HWND>& pages, BOOL reverse,
                                               const CSize& margins, const CSize& sizeOverride)
{
    // Ends an earlier transition first, so every refusal below leaves an empty page rectangle and
    // no snapshots.
    StopTransition(FALSE);
    m_host = host;
    if (!CheckStart(pages))
        return FALSE;

    CRect page;
    GetWindowRect(pages.front(), &page);
    if (sizeOverride.cx != 0) page.right = page.left + sizeOverride.cx;
    if (sizeOverride.cy != 0) page.bottom = page.top + sizeOverride.cy;
    const BOOL rightToLeft = (GetWindowLong(host, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
    const CSize snapshotSize(page.Width() - (rightToLeft ? 0 : margins.cx), page.Height() - margins.cy);
    // Nothing to print into: refused before anything is frozen or taken.
    if (snapshotSize.cx <= 0 || snapshotSize.cy <= 0) {
        m_firstShowMode = FALSE;
        return FALSE;
    }
    CPoint corners[2] = {page.TopLeft(), page.BottomRight()};
    ScreenToClient(host, &corners[0]);
    ScreenToClient(host, &corners[1]);
    m_pageRect = CRect(corners[0], corners[1]);
    // Converting to the client coordinates of a right-to-left host mirrors x, which swaps left and
    // right; normalising restores a positive width.
    m_pageRect.NormalizeRect();
    m_snapshots.Clear();
    m_snapshots.SetImageSize(snapshotSize);

    {
        // The freeze lasts to the end of this block and is lifted on the failure returns too. It
        // must be over before StartTransitionAnimation, which repaints the host at once.
        HostUpdateFreeze freeze(host);
        m_oldImage = reverse ? 1 : 0;
        m_newImage = reverse ? 0 : 1;
        const HBITMAP section = CreateSnapshotSection(snapshotSize);
        if (section == nullptr) {
            StopTransition(TRUE);
            return FALSE;
        }
        const BOOL taken = TakeSnapshots(pages, reverse, rightToLeft, section);
        DeleteObject(section);
        if (!taken) {
            StopTransition(TRUE);
            return FALSE;
        }
        ShowWindow(pages.front(), SW_HIDE);
    }
    return StartTransitionAnimation(reverse);
}

BOOL CKTPageTransitionManager::TakeSnapshots(const std::vector<HWND>& pages, BOOL reverse, BOOL rightToLeft,
                                             HBITMAP section)
{
    const int effect = GetPageTransitionEffect();
    // In first-show mode the still unprinted section goes in as image 0, in place of the outgoing
    // page, so that a forward start finds the new page at image 1.
    if (m_firstShowMode && effect != kSlideAndFade && m_snapshots.AddImage(section) < 0)
        return FALSE;
    std::vector<HWND> taken;
    if (effect == kSlideAndFade)
        taken = {reverse ? pages.front() : pages.back()};
    else if (effect == kSlide || effect == kSlideVertical)
        taken = pages;
    else
        taken = pages.size() == 1 ? pages : std::vector<HWND>{pages.front(), pages.back()};

    const HDC memory = CreateCompatibleDC(nullptr);
    if (memory == nullptr)
        return FALSE;
    const HGDIOBJ previous = SelectObject(memory, section);
    const CSize size = m_snapshots.GetImageSize();
    BOOL ok = TRUE;
    for (const HWND page : taken) {
        if (m_background != static_cast<COLORREF>(-1)) {
            const HBRUSH brush = CreateSolidBrush(m_background);
            const RECT all{0, 0, size.cx, size.cy};
            FillRect(memory, &all, brush);
            DeleteObject(brush);
        }
        SendMessage(page, WM_PRINT, reinterpret_cast<WPARAM>(memory), kPrintFlags);
        // GDI may batch its drawing, so the batch is flushed before the bitmap's pixels are read.
        GdiFlush();
        // The list copies the section, so the next page may draw over it.
        SelectObject(memory, previous);
        ok = m_snapshots.AddImage(section) >= 0;
        // A bitmap can be selected into one device context at a time, which is why it is released
        // around AddImage and selected again here for the next page.
        SelectObject(memory, section);
        if (!ok) break;
    }
    SelectObject(memory, previous);
    DeleteDC(memory);
    if (ok && rightToLeft)
        ok = m_snapshots.MirrorAll();
    return ok;
}

// Sets the range and the start and end values for the effect. Three snapshots 400 wide give a
// slide range of 800, run from 0 to 800, or from 800 to 0 when reversed.
BOOL CKTPageTransitionManager::StartTransitionAnimation(BOOL reverse)
{
    const int effect = GetPageTransitionEffect();
    const CSize snapshot = m_snapshots.GetImageSize();
    // The slides travel from the first snapshot to the last, so the last
    // page ends in place whatever number of pages was listed.
    const int travelled = std::max(m_snapshots.GetCount() - 1, 0);
    int start = 0, end = 0;
    switch (effect) {
    case kFade:
        m_range = kFadeRange;
        start = 0, end = m_range;
        break;
    case kZoom:
        m_range = std::min(m_pageRect.Width(), m_pageRect.Height());
        start = 0, end = m_range;
        break;
    case kSlideAndFade:
        m_range = m_pageRect.Width() / kSlideAndFadeDivisor;
        start = reverse ? m_range : -m_range, end = 0;
        break;
    default:
        m_range = travelled * (IsVerticalSlide(effect) ? snapshot.cy : snapshot.cx);
        start = reverse ? m_range : 0, end = reverse ? 0 : m_range;
        break;
    }
    m_value = start;
    // A zero range would make PaintFrame draw nothing. It arises when a slide has a single
    // snapshot, or when slide-and-fade gets a page under 10 pixels wide.
    if (m_range <= 0) {
        StopTransition(TRUE);
        return FALSE;
    }
    // With m_automatic off no animation is started: the start value is set and the first frame
    // painted, and the host moves on from there.
    if (m_automatic &&
        !StartAnimation(start, end, m_duration / 1000.0, m_animationKind, m_animationParameters, 0)) {
        StopTransition(TRUE);
        return FALSE;
    }
    InvalidateRect(m_host, &m_pageRect, FALSE);
    UpdateWindow(m_host);
    return TRUE;
}

void CKTPageTransitionManager::OnAnimationValueChanged(double, double current)
{
    // Converting a NaN or an out-of-range double to int is undefined, so non-finite values become
    // 0 and the others are clamped first. The fraction is dropped: 12.9 becomes 12.
    m_value = std::isfinite(current) ? static_cast<int>(std::clamp(current, -2147483647.0, 2147483647.0)) : 0;
    if (m_host == nullptr || m_pageRect.IsRectEmpty())
        return;
    InvalidateRect(m_host, &m_pageRect, FALSE);
    UpdateWindow(m_host);
}

void CKTPageTransitionManager::OnAnimationFinished()
{
    // The hook runs before the state is cleared, so an override can still read the page rectangle,
    // value and snapshots.
    OnPageTransitionFinished();
    m_value = 0;
    m_range = 0;
    m_pageRect.SetRectEmpty();
    m_snapshots.Clear();
    m_firstShowMode = FALSE;
}

// Leaves m_firstShowMode alone, because StartTransition calls this before CheckStart reads that
// flag.
void CKTPageTransitionManager::StopTransition(BOOL notify)
{
    if (m_automatic)
        StopAnimation(notify);
    m_value = 0;
    m_range = 0;
    m_pageRect.SetRectEmpty();
    m_snapshots.Clear();
}

void CKTPageTransitionManager::PaintFrame(CDC& dc, BOOL clientFlag)
{
    if (m_pageRect.IsRectEmpty() || m_range <= 0)
        return;
    const CRect page = clientFlag ? CRect(0, 0, m_pageRect.Width(), m_pageRect.Height()) : m_pageRect;
    const HDC hdc = dc.GetSafeHdc();
    // The caller's clip comes back at the end, whatever it was.
    const HRGN savedClip = CreateRectRgn(0, 0, 0, 0);
    // GetClipRgn returns 1 only when the context has a clip region; without one, the null region
    // selected at the end removes the clip set here.
    const bool hadClip = GetClipRgn(hdc, savedClip) == 1;
    IntersectClipRect(hdc, page.left, page.top, page.right, page.bottom);

    const int effect = GetPageTransitionEffect();
    if (effect == kFade) {
        const BYTE alpha = static_cast<BYTE>(std::clamp(m_value, 0, 255));
        // Cross-fade: at value 100 the old page is drawn with alpha 155 and the new one over it
        // with 100. First-show mode has no old page to draw.
        if (!m_firstShowMode)
            m_snapshots.DrawInRect(hdc, page, m_oldImage, CKTToolBarImages::kNear, CKTToolBarImages::kNear, CRect(),
                                   static_cast<BYTE>(255 - alpha));
        m_snapshots.DrawInRect(hdc, page, m_newImage, CKTToolBarImages::kNear, CKTToolBarImages::kNear, CRect(), alpha);
    } else if (effect == kZoom) {
        if (!m_firstShowMode)
            m_snapshots.DrawInRect(hdc, page, m_oldImage, CKTToolBarImages::kNear, CKTToolBarImages::kNear);
        const int value = std::clamp(m_value, 0, m_range);
        // Both sides grow by the same fraction. For an 800 × 600 page the range is 600, so value
        // 300 gives a 400 × 300 picture around the centre and value 600 fills the page.
        const int width = Scaled(value, page.Width(), m_range);
        const int height = Scaled(value, page.Height(), m_range);
        const CPoint centre((page.left + page.right) / 2, (page.top + page.bottom) / 2);
        const CRect grown(centre.x - width / 2, centre.y - height / 2, centre.x - width / 2 + width,
                          centre.y - height / 2 + height);
        if (!grown.IsRectEmpty())
            m_snapshots.DrawInRect(hdc, grown, m_newImage, CKTToolBarImages::kStretch, CKTToolBarImages::kStretch);
    } else {
        PaintSlides(dc, page, effect);
    }

    SelectClipRgn(hdc, hadClip ? savedClip : nullptr);
    DeleteObject(savedClip);
}

// Lays the snapshots side by side, or one below another, and shifts the strip back by m_value.
// With a page and snapshots 400 wide and value 600, image 1 sits at -200 and image 2 at 200, while
// image 0 is out of view and skipped.
void CKTPageTransitionManager::PaintSlides(CDC& dc, const CRect& page, int effect)
{
    const CSize snapshot = m_snapshots.GetImageSize();
    const bool skipEmptyFirst = m_firstShowMode && effect != kSlideAndFade;
    for (int i = skipEmptyFirst ? 1 : 0; i < m_snapshots.GetCount(); ++i) {
        CRect moved = page;
        if (IsVerticalSlide(effect))
            moved.OffsetRect(0, i * snapshot.cy - m_value);
        else
            moved.OffsetRect(i * snapshot.cx - m_value, 0);
        CRect visible;
        if (!visible.IntersectRect(moved, page))
            continue;
        Sleep(1);
        BYTE alpha = 255;
        // The page becomes opaque as it nears its place: with range 80 and value -40 it is 40
        // pixels to the right with alpha 128, and at value 0 it is in place with 255.
        if (effect == kSlideAndFade)
            alpha = static_cast<BYTE>(std::clamp(255 - std::abs(Scaled(m_value, 255, m_range)), 0, 255));
        m_snapshots.DrawInRect(dc.GetSafeHdc(), moved, i, CKTToolBarImages::kNear, CKTToolBarImages::kNear, CRect(),
                               alpha);
    }
}
