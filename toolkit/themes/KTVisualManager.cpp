/*
 * Manages the lifetime of the current look, remembers the active state of frames and offers border
 * helpers to the looks. A primary look registers itself on construction if there is no current
 * one; otherwise Current makes one on demand, and the destructor clears the pointer again. Frame
 * states are kept per look under the window handle, so they go when the look goes, and a destroyed
 * frame has to be reported to drop its entry.
 */
#include "toolkit/themes/KTVisualManager.h"

#include <algorithm>

#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/CComboBox.h"
#include "platform/afxwin/CWinApp.h"
#include "platform/afxwin/CWnd.h"
#include "platform/afxwin/WindowDc.h"

#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTDrawOnGlass.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/graphics/KTControlRenderer.h"
#include "toolkit/graphics/KTToolBarImages.h"

CKTVisualManager* CKTVisualManager::s_pCurrent = nullptr;
CRuntimeClass* CKTVisualManager::s_pLookClass = nullptr;
BOOL CKTVisualManager::s_bRebuildSmartDocking = FALSE;
BOOL CKTVisualManager::s_bDockingMenuButton = FALSE;
BOOL CKTVisualManager::s_bAutoHideLabels = TRUE;
BOOL CKTVisualManager::s_bFrameShadowsAllowed = TRUE;
SIZE CKTVisualManager::s_sizeExpandGlyph = {18, 18};

IMPLEMENT_DYNCREATE(CKTVisualManager, CObject)

CKTVisualManager::CKTVisualManager(BOOL secondary) : m_bSecondary(secondary)
{
    if (!secondary) {
        // The first primary look wins: constructing another one while a look is current does not
        // replace it.
        if (s_pCurrent == nullptr) s_pCurrent = this;
        s_bRebuildSmartDocking = TRUE;
        s_bDockingMenuButton = FALSE;
        s_bAutoHideLabels = TRUE;
        globalData.UpdateSysColors();
    }
    UpdateBaseColors();
}

CKTVisualManager::~CKTVisualManager()
{
    // Only the current look clears the pointer: destroying another primary
    // look must not leave the current one unreachable.
    if (!m_bSecondary && s_pCurrent == this) s_pCurrent = nullptr;
    // In a destructor this virtual call reaches this class's version, not an override, so a
    // derived look must free its own images in its own destructor.
    ReleaseImages();
    delete m_pRenderer;
    delete m_pCaptionFont;
    m_mapFrameActive.clear();
    delete m_pbrDialogBackground;
    delete m_pbrDialogControls;
    delete m_pPlannerHatch;
}

void CKTVisualManager::Serialize(CArchive&) {}

bool CKTVisualManager::IsHighContrast()
{
    return globalData.bIsBlackHighContrast || globalData.bIsWhiteHighContrast;
}

bool CKTVisualManager::IsLowColor()
{
    return globalData.nBitsPerPixel <= 8;
}

// ---- the current look ----

CKTVisualManager* CKTVisualManager::Current()
{
    if (s_pCurrent != nullptr) return s_pCurrent;
    CKTVisualManager* look = nullptr;
    // A failed creation or an object that is not a look both give null here, and the base look
    // steps in.
    if (s_pLookClass != nullptr) look = dynamic_cast<CKTVisualManager*>(s_pLookClass->CreateObject());
    if (look == nullptr) look = new CKTVisualManager;
    s_pCurrent = look;
    look->m_bAutoCreated = TRUE;
    // Runs after construction so that a derived look's override is reached, and after s_pCurrent
    // is set so that a call to Current from inside it finds this look instead of making another.
    look->UpdateColors();
    return look;
}

void CKTVisualManager::DestroyCurrent(BOOL onlyAutoCreated)
{
    if (s_pCurrent == nullptr || (onlyAutoCreated && !s_pCurrent->m_bAutoCreated)) return;
    CKTVisualManager* look = s_pCurrent;
    // Cleared before the delete, so nothing reached from the destructor can pick up the dying look
    // through the pointer.
    s_pCurrent = nullptr;
    delete look;
}

// ---- frame active states ----

void CKTVisualManager::SetFrameActiveState(CWnd* frame, int active)
{
    const HWND handle = frame != nullptr ? frame->GetSafeHwnd() : nullptr;
    if (handle == nullptr) return;
    // Stored before the message, because SendMessage paints the frame before it returns and that
    // painting may read the state.
    m_mapFrameActive[handle] = active;
    ::SendMessage(handle, WM_NCPAINT, 0, 0);
}

void CKTVisualManager::OnFrameDeactivated(CWnd* frame)
{
    const HWND handle = frame != nullptr ? frame->GetSafeHwnd() : nullptr;
    const auto found = m_mapFrameActive.find(handle);
    // Only an existing entry changes; a frame never stored still counts as active. Nothing is
    // repainted here.
    if (found != m_mapFrameActive.end() && found->second != 0) found->second = 0;
}

void CKTVisualManager::OnFrameDestroyed(CWnd* frame)
{
    // Windows can reuse a handle, and a leftover entry would give its state to a new frame. Call
    // this while the frame still has its handle.
    if (frame != nullptr) m_mapFrameActive.erase(frame->GetSafeHwnd());
}

int CKTVisualManager::GetStoredFrameState(CWnd* frame) const
{
    const HWND handle = frame != nullptr ? frame->GetSafeHwnd() : nullptr;
    if (handle == nullptr) return 0;
    const auto found = m_mapFrameActive.find(handle);
    return found == m_mapFrameActive.end() ? 1 : found->second;
}

// ---- shared helpers ----

int CKTVisualManager::GetWindowBorderSize(CWnd* window)
{
    const HWND handle = window != nullptr ? window->GetSafeHwnd() : nullptr;
    if (handle == nullptr) return 0;
    RECT windowRect{};
    RECT client{};
    ::GetWindowRect(handle, &windowRect);
    ::GetClientRect(handle, &client);
    ::MapWindowPoints(handle, nullptr, reinterpret_cast<POINT*>(&client), 2);
    const int horizontal = client.left - windowRect.left;
    const int vertical = client.top - windowRect.top;
    // Gaps of 8 and 31 give 7, cut to 3; gaps of 2 and 2 give 1. A window without any border gives
    // -1, as there is no lower limit.
    return std::min(std::min(horizontal, vertical) - 1, 3);
}

int CKTVisualManager::GetDpiPixelStep(CWnd* window)
{
    // The painting window stands in only for a null pointer; a CWnd without a handle passes a null
    // handle on.
    const HWND handle = window != nullptr ? window->GetSafeHwnd() : KTPaintingWindow();
    return globalUtils.ScaleIntForWindow(1, handle) < 2 ? 1 : 2;
}

void CKTVisualManager::DrawDpiFrame(CDC* dc, CRect rect, COLORREF border, COLORREF fill, CWnd* window,
                                    const CSize* corner)
{
    if (dc == nullptr || rect.IsRectEmpty() || (border == COLORREF(-1) && fill == COLORREF(-1))) return;
    const int step = GetDpiPixelStep(window);
    for (int ring = 0; ring < step; ++ring) {
        CKTDrawManager draw(*dc);
        if (corner != nullptr) {
            draw.PaintRoundedFrameRect(rect, *corner, fill, border);
        } else if (CKTDrawOnGlass::IsDrawOnGlass()) {
            // Plain GDI calls do not set the alpha that glass needs, so this case goes through the
            // draw manager.
            draw.PaintFrameRect(rect, fill, border);
        } else {
            if (fill != COLORREF(-1)) dc->FillSolidRect(rect, fill);
            if (border != COLORREF(-1)) dc->Draw3dRect(rect, border, border);
        }
        rect.DeflateRect(1, 1);
        // Only the first ring fills. With a step of 2, a 10 by 10 rectangle is filled and framed,
        // then a second frame is drawn one pixel further in, 8 by 8.
        fill = COLORREF(-1);
    }
}
