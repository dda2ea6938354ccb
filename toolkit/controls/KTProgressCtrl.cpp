/*
 * Puts the toolkit's own painting and animation on top of the system progress control, which still
 * holds the position and range. WindowProc diverts the messages: OnSetPos turns a position change
 * into pixel distances, OnSetMarquee starts or stops a marquee, and OnStepTimer moves the counters
 * and edges on and repaints. DoPaint only reads that state, so a step shows once RedrawNow has
 * run. The dots marquee is driven by the dot objects instead of a timer, and they call back when a
 * cycle has ended.
 */
#include "toolkit/controls/KTProgressCtrl.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTDrawOnGlass.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTMemDC.h"
#include "toolkit/core/KTWindowDCs.h"
#include "toolkit/frames/workspace/KTWnd.h"
#include "toolkit/themes/KTVisualManager.h"

IMPLEMENT_DYNCREATE(CKTProgressCtrl, CProgressCtrl)

namespace {

// A slide whose distance divides evenly by ten takes ten ticks, so 420 ms.
constexpr UINT kProgressStepMs = 42;
constexpr UINT kSweepStepMs = 60;
constexpr UINT kDefaultMarqueeMs = 30;
constexpr int kProgressSteps = 10;
constexpr int kMarqueeCounterEnd = 100;
constexpr int kDotSize = 5;         // before scaling
constexpr int kLightLength = 100;   // before scaling
constexpr double kDotDelaySeconds = 0.4;
constexpr COLORREF kDefaultMarqueeColor = RGB(0, 128, 0);

bool IsHighContrastScheme() { return globalData.bIsBlackHighContrast || globalData.bIsWhiteHighContrast; }

}  // namespace

CKTProgressCtrl::CKTProgressCtrl() : m_bVisualManagerStyle(CKTWnd::s_defaultVisualManagerMode)
{
    // A dot needs the back pointer to repaint the bar and to report the end of a cycle, and the
    // index because only the last dot reports it.
    for (int index = 0; index < CKTProgressMarqueeObject::kDotCount; ++index) {
        m_dots[index].m_pProgress = this;
        m_dots[index].m_nIndex = index;
    }
}

CKTProgressCtrl::~CKTProgressCtrl()
{
    // The dots point back to this object, so they are stopped before it goes away.
    StopDots();
    if (m_hLight != nullptr) ::DeleteObject(m_hLight);
}

// The system control can draw only the moving block, so the dots and the gradient band are painted
// here even without the visual manager style.
BOOL CKTProgressCtrl::IsOwnPainting() const
{
    return m_bVisualManagerStyle || ((GetStyle() & PBS_MARQUEE) != 0 && m_nMarqueeKind != kMarqueeBlock);
}

void CKTProgressCtrl::RedrawNow() { RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW); }

void CKTProgressCtrl::GetRange(int& lower, int& upper) const
{
    // These values stand if the base call leaves the arguments untouched.
    lower = 0;
    upper = 100;
    CProgressCtrl::GetRange(lower, upper);
}

// Painting and OnSetPos both take their rectangle from here, so the pixel edges a slide starts
// from and ends at match the bar that is painted.
CRect CKTProgressCtrl::FilledRect(const CRect& client, int value) const
{
    int lower = 0, upper = 0;
    GetRange(lower, upper);
    return CKTGlobalUtils::CalcRangePositionRect(client, lower, upper, value, (GetStyle() & PBS_VERTICAL) != 0,
                                                 (GetStyle() & PBS_MARQUEE) != 0);
}

// ---------------------------------------------------------------- messages

LRESULT CKTProgressCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The two mode messages only store a flag; the new look appears with the next paint.
    if (message == VIVI_ONSETCONTROLVMMODE) {
        m_bVisualManagerStyle = static_cast<BOOL>(wParam);
        return 0;
    }
    if (message == VIVI_ONSETCONTROLAERO) {
        m_bOnGlass = static_cast<BOOL>(wParam);
        return 0;
    }
    switch (message) {
    case WM_ERASEBKGND:
        // DoPaint covers the client area through a memory DC, so a separate erase would only add
        // flicker.
        if (IsOwnPainting()) return TRUE;
        break;
    case WM_PAINT:
        if (!IsOwnPainting()) break;
        {
            CKTPaintDC paint(this);
            CRect client;
            GetClientRect(&client);
            CKTMemDC memory(paint, client);
            DoPaint(&memory.GetDC());
        }
        return 0;
    case WM_PRINTCLIENT:
        if (!IsOwnPainting()) break;
        // Paints into the caller's DC, and only when the client area was asked for.
        if ((lParam & PRF_CLIENT) != 0) {
            CRect client;
            GetClientRect(&client);
            CKTMemDC memory(*CDC::FromHandle(reinterpret_cast<HDC>(wParam)), client);
            DoPaint(&memory.GetDC());
        }
        return 0;
    case WM_NCCALCSIZE: return 0;  // no non-client area
    case WM_NCPAINT: PaintNonClientForHighContrast(); return 0;
    // The base class sees the tick first. OnStepTimer then acts on the three timers of this class
    // and ignores other ids.
    case WM_TIMER: {
        const LRESULT result = CProgressCtrl::WindowProc(message, wParam, lParam);
        OnStepTimer(wParam);
        return result;
    }
    case WM_DESTROY: StopDots(); break;
    case PBM_SETPOS: return OnSetPos(wParam, lParam);
    case PBM_SETMARQUEE: return OnSetMarquee(wParam, lParam);
    default: break;
    }
    return CProgressCtrl::WindowProc(message, wParam, lParam);
}

void CKTProgressCtrl::PaintNonClientForHighContrast()
{
    if (!IsHighContrastScheme()) return;
    CRect window, client;
    GetWindowRect(&window);
    GetClientRect(&client);
    ClientToScreen(&client);
    // A window DC has its origin at the window's corner, so both rectangles are moved from screen
    // coordinates to that origin.
    client.OffsetRect(-window.TopLeft());
    window.OffsetRect(-window.TopLeft());
    CKTWindowDC dc(this);
    dc.ExcludeClipRect(&client);
    dc.FillRect(&window, &globalData.brBtnFace);
}

LRESULT CKTProgressCtrl::OnSetPos(WPARAM wParam, LPARAM lParam)
{
    // Has to be read before the base class handles the message at the end, which overwrites the
    // old position.
    const int previous = GetPos();
    const int position = static_cast<int>(wParam);
    // A slide still under way is dropped. Going from 20 to 50 and then to 60 in mid-slide, the
    // second slide starts at the edge for 50, not where the bar was last drawn.
    KillTimer(kPositionTimer);
    m_nEdgeStep = 0;
    if ((GetStyle() & PBS_MARQUEE) == 0 && position != previous && IsWindowVisible()) {
        KillTimer(kSweepTimer);
        m_nSweepStep = 0;
        const BOOL vertical = (GetStyle() & PBS_VERTICAL) != 0;
        CRect client;
        GetClientRect(&client);
        int lower = 0, upper = 0;
        GetRange(lower, upper);
        const CRect before = FilledRect(client, previous);
        const CRect after = FilledRect(client, position);
        // A vertical bar grows upwards, so its moving end is the top and the steps below come out
        // negative.
        const int from = vertical ? before.top : before.right;
        const int to = vertical ? after.top : after.right;
        // Only a rise within the range slides; a fall or a value outside the range shows at once.
        if (m_bAnimatePosition && position >= lower && position <= upper && before != after && position > previous) {
            // Integer division: a distance under ten pixels gives step 0, no timer is set and the
            // bar jumps to its new end.
            m_nEdgeStep = (to - from) / kProgressSteps;
            m_nAnimatedEdge = from;
            m_nTargetEdge = to;
            if (m_nEdgeStep != 0) SetTimer(kPositionTimer, kProgressStepMs, nullptr);
        }
        // At either end of the range no sweep starts, and the earlier one was stopped above, so an
        // empty or full bar shows no light.
        if (m_bLightSweep && position > lower && position < upper) {
            m_nSweepStart = m_nSweepPos = vertical ? client.bottom : client.left;
            m_nSweepEnd = to;
            m_nSweepStep = (m_nSweepEnd - m_nSweepStart) / kProgressSteps;
            if (m_nSweepStep != 0) {
                // DoPaint shows the light when the counter divides by three: pass 2 is hidden, 3
                // is shown, 4 and 5 are hidden, 6 is shown.
                m_nSweepCounter = 2;  // the light shows from the second pass on
                SetTimer(kSweepTimer, kSweepStepMs, nullptr);
            }
        }
    }
    return CProgressCtrl::WindowProc(PBM_SETPOS, wParam, lParam);
}

void CKTProgressCtrl::OnStepTimer(UINT_PTR id)
{
    const BOOL vertical = (GetStyle() & PBS_VERTICAL) != 0;
    switch (id) {
    // Runs from 0 to 100 and back to 0, so one round takes 101 ticks.
    case kMarqueeTimer: m_nMarqueeCounter = m_nMarqueeCounter >= kMarqueeCounterEnd ? 0 : m_nMarqueeCounter + 1; break;
    case kPositionTimer: {
        // Also ends a slide when the setting is switched off while it runs.
        if (!m_bAnimatePosition || m_nEdgeStep == 0) {
            KillTimer(kPositionTimer);
            m_nEdgeStep = 0;
            break;
        }
        // For a distance of 57 the step is 5: the eleventh tick stands at 55, the 2 pixels left
        // are less than a step, and the edge is set to the target.
        m_nAnimatedEdge += m_nEdgeStep;
        const bool reached = vertical ? m_nAnimatedEdge <= m_nTargetEdge : m_nAnimatedEdge >= m_nTargetEdge;
        // Less than a step short counts as there: ten steps, whatever the rounding left.
        if (reached || std::abs(m_nTargetEdge - m_nAnimatedEdge) < std::abs(m_nEdgeStep)) {
            m_nAnimatedEdge = m_nTargetEdge;
            m_nEdgeStep = 0;
            KillTimer(kPositionTimer);
        }
        break;
    }
    case kSweepTimer:
        if (!m_bLightSweep || m_nSweepStep == 0) {
            KillTimer(kSweepTimer);
            m_nSweepStep = 0;
            break;
        }
        m_nSweepPos += m_nSweepStep;
        // With a sweep from 0 to 100 the step is 10: ten ticks reach 100, and the eleventh passes
        // it, returns to the start and counts a new pass.
        if (vertical ? m_nSweepPos < m_nSweepEnd : m_nSweepPos > m_nSweepEnd) {
            m_nSweepPos = m_nSweepStart;
            ++m_nSweepCounter;
        }
        break;
    default: return;
    }
    RedrawNow();
}

// The marquee kind is read at this moment to choose between timer and dots, so it has to be set
// before the message is sent. An interval of 0 means 30 ms.
LRESULT CKTProgressCtrl::OnSetMarquee(WPARAM wParam, LPARAM lParam)
{
    m_bMarqueeRunning = static_cast<BOOL>(wParam);
    if (m_nMarqueeKind != kMarqueeDots) {
        if (m_bMarqueeRunning)
            SetTimer(kMarqueeTimer, lParam != 0 ? static_cast<UINT>(lParam) : kDefaultMarqueeMs, nullptr);
        else KillTimer(kMarqueeTimer);
    } else if (m_bMarqueeRunning) {
        StartDots();
    } else {
        StopDots();
    }
    if (!m_bMarqueeRunning) RedrawNow();
    return CProgressCtrl::WindowProc(PBM_SETMARQUEE, wParam, lParam);
}

void CKTProgressCtrl::StartDots()
{
    CRect client;
    GetClientRect(&client);
    const BOOL vertical = (GetStyle() & PBS_VERTICAL) != 0;
    const int size = globalUtils.ScaleIntForWindow(kDotSize, GetSafeHwnd());
    // Half a dot before the edge, so a dot comes in from outside the bar.
    const int start = (vertical ? client.top : client.left) - size / 2;
    const int centre = vertical ? client.CenterPoint().y : client.CenterPoint().x;
    const int end = vertical ? client.bottom : client.right;
    // The first dot goes farthest, so no later dot has to pass it. With size 5 and centre 100 the
    // resting places are 120, 110, 100, 90 and 80, and the starts are 0.4 seconds apart.
    for (int index = 0; index < CKTProgressMarqueeObject::kDotCount; ++index)
        m_dots[index].StartCycle(start, centre + 4 * size - 2 * size * index, end, kDotDelaySeconds * index);
}

void CKTProgressCtrl::StopDots()
{
    for (CKTProgressMarqueeObject& dot : m_dots) dot.Stop();
}

void CKTProgressCtrl::OnDotsCycleEnded()
{
    if (m_bMarqueeRunning && m_nMarqueeKind == kMarqueeDots && GetSafeHwnd() != nullptr) StartDots();
}

// ---------------------------------------------------------------- painting

void CKTProgressCtrl::DoPaint(CDC* dc)
{
    CKTVisualManager* look = CKTVisualManager::Current();
    if (!look->FillControlBackgroundFromParent(this, dc, nullptr, FALSE))
        globalData.DrawParentBackground(GetSafeHwnd(), dc);
    CRect client;
    GetClientRect(&client);
    const DWORD style = GetStyle();
    const BOOL marquee = (style & PBS_MARQUEE) != 0;
    const BOOL vertical = (style & PBS_VERTICAL) != 0;
    CKTDrawOnGlass glass(m_bOnGlass);
    if (marquee && m_nMarqueeKind == kMarqueeDots) {
        DrawDots(dc, client, vertical);
        return;
    }
    // Under high contrast the gradient kind falls through to the block drawing below. A stopped
    // band leaves just the background.
    if (marquee && m_nMarqueeKind == kMarqueeGradient && !IsHighContrastScheme()) {
        if (m_bMarqueeRunning) DrawGradientBand(dc, client, vertical);
        return;
    }
    // In a marquee the counter stands in for the position.
    CRect filled = FilledRect(client, marquee ? m_nMarqueeCounter : GetPos());
    // The base class already holds the new position, so during a slide the moving end is put back
    // to the animated edge.
    if (m_nEdgeStep != 0) (vertical ? filled.top : filled.right) = m_nAnimatedEdge;
    look->DrawProgressBarBackground(dc, this, client, filled);
    if (m_bLightSweep && m_nSweepStep != 0 && m_nSweepCounter % 3 == 0) DrawLight(dc, filled, vertical);
}

void CKTProgressCtrl::DrawDots(CDC* dc, const CRect& client, BOOL vertical)
{
    const int size = globalUtils.ScaleIntForWindow(kDotSize, GetSafeHwnd());
    const CPoint centre = client.CenterPoint();
    for (const CKTProgressMarqueeObject& dot : m_dots) {
        // Skips stopped dots, which stand at -1, and those still waiting at the start.
        if (dot.m_nPos <= 0) continue;
        // Positions count from the start of the bar; the vertical case measures them from the
        // bottom, so the dots climb.
        CRect rect = vertical ? CRect(CPoint(centre.x - size / 2, client.bottom - dot.m_nPos - size), CSize(size, size))
                              : CRect(CPoint(dot.m_nPos, centre.y - size / 2), CSize(size, size));
        rect.DeflateRect(1, 1);
        // Every dot is the same chunk to the look: no look draws one dot
        // unlike another, so it is not told which dot it draws.
        CKTVisualManager::Current()->DrawProgressBarChunk(dc, rect, m_clrBar, m_bVisualManagerStyle, m_bOnGlass);
    }
}

void CKTProgressCtrl::DrawGradientBand(CDC* dc, const CRect& client, BOOL vertical)
{
    COLORREF first = m_clrBar;
    if (first == COLORREF(-1))
        first =
            m_bVisualManagerStyle ? CKTVisualManager::Current()->GetProgressMarqueeColor(this) : kDefaultMarqueeColor;
    COLORREF second = m_clrBar2;
    // Without a second colour, a very light first colour is darkened; otherwise its lightness is
    // replaced by 0.97.
    if (second == COLORREF(-1)) {
        if (CKTDrawManager::IsVeryLightColor(first)) {
            second = CKTDrawManager::DarkenColor(first, 0.5, FALSE);
        } else {
            double hue = 0, saturation = 0, lightness = 0;
            CKTDrawManager::RgbToHls(first, hue, saturation, lightness);
            second = CKTDrawManager::HlsToRgb(hue, 0.97, saturation);
        }
    }
    dc->FillSolidRect(client, first);
    const int length = vertical ? client.Height() : client.Width();
    // The edge travels twice the length, so the band enters and leaves completely. For length 200,
    // counter 25 gives a band from -100 to 100, 50 covers the bar, and 100 gives 200 to 400,
    // outside it.
    const int edge = m_nMarqueeCounter * 2 * length / kMarqueeCounterEnd;
    CRect band = vertical ? CRect(client.left, client.bottom - edge, client.right, client.bottom - edge + length)
                          : CRect(client.left + edge - length, client.top, client.left + edge, client.bottom);
    // The gradient is laid over the unclipped band, so its colours move with it instead of being
    // squeezed at the bar's ends.
    const CRect whole = band;
    band.IntersectRect(&band, &client);
    if (band.IsRectEmpty()) return;
    CKTDrawManager draw(*dc);
    const int saved = dc->SaveDC();
    dc->IntersectClipRect(&band);
    CRect lowerHalf = whole, upperHalf = whole;
    if (vertical) {
        lowerHalf.top = upperHalf.bottom = whole.CenterPoint().y;
    } else {
        lowerHalf.right = upperHalf.left = whole.CenterPoint().x;
    }
    // From the first colour to the second at the middle and back.
    draw.PaintLinearGradient(lowerHalf, first, second, vertical);
    draw.PaintLinearGradient(upperHalf, second, first, vertical);
    dc->RestoreDC(saved);
}

// Builds a strip one pixel thick, which DrawLight stretches across the bar.
BOOL CKTProgressCtrl::MakeLightImage(BOOL vertical)
{
    const int length = globalUtils.ScaleIntForWindow(kLightLength, GetSafeHwnd());
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = vertical ? 1 : length;
    // A negative height makes the rows run top down, so index 0 is the top pixel.
    info.bmiHeader.biHeight = vertical ? -length : 1;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    m_hLight = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (m_hLight == nullptr || bits == nullptr) return FALSE;
    auto* pixels = static_cast<DWORD*>(bits);
    for (int index = 0; index < length; ++index) {
        // Rises from 0 at the start to 0.3 in the middle and falls again. At a quarter of the
        // length the sine is 0, so alpha is 0.15 and the byte is 38.
        const double alpha = 0.15 * (1 + std::sin(2 * std::numbers::pi * index / length - std::numbers::pi / 2));
        const DWORD value = static_cast<DWORD>(std::lround(alpha * 255));
        pixels[index] = (value << 24) | (value << 16) | (value << 8) | value;  // premultiplied white
    }
    m_nLightLength = length;
    m_bLightVertical = vertical;
    return TRUE;
}

void CKTProgressCtrl::DrawLight(CDC* dc, const CRect& filled, BOOL vertical)
{
    // The cached strip fits one orientation only and is rebuilt when the style has changed.
    if (m_hLight != nullptr && m_bLightVertical != vertical) {
        ::DeleteObject(m_hLight);
        m_hLight = nullptr;
    }
    if (m_hLight == nullptr && !MakeLightImage(vertical)) return;
    CRect client;
    GetClientRect(&client);
    // On a bar shorter than the strip, the whole strip is shrunk to the bar's length.
    const int length = std::min(vertical ? client.Height() : client.Width(), m_nLightLength);
    const CRect light =
        vertical ? CRect(client.left, m_nSweepPos - length / 2, client.right, m_nSweepPos - length / 2 + length)
                 : CRect(m_nSweepPos - length / 2, client.top, m_nSweepPos - length / 2 + length, client.bottom);
    HDC source = ::CreateCompatibleDC(dc->GetSafeHdc());
    // The strip outlives this DC, so the old bitmap is selected back before the DC is deleted.
    HGDIOBJ old = ::SelectObject(source, m_hLight);
    const int saved = dc->SaveDC();
    // Keeps the light off the unfilled part, since it is centred on the sweep position and reaches
    // past it.
    dc->IntersectClipRect(&filled);
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    ::AlphaBlend(dc->GetSafeHdc(), light.left, light.top, light.Width(), light.Height(), source, 0, 0,
                 vertical ? 1 : m_nLightLength, vertical ? m_nLightLength : 1, blend);
    dc->RestoreDC(saved);
    ::SelectObject(source, old);
    ::DeleteDC(source);
}
