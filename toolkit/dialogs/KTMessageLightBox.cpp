/*
 * Joins two bases in one window: CKTLightBoxDialog supplies the window, its modal run and its
 * animation, and CKTMessageBoxImpl the box's content and answers. The record feeds both halves,
 * through the constructor or later through SetBoxParams. WindowProc is where they meet: painting,
 * help, default-button and accepted command messages go to the message-box half, while size, DPI
 * and idle messages pass through the light box first and are followed up here.
 */
#include "toolkit/dialogs/KTMessageLightBox.h"

#include "platform/afxframe/CFrameWnd.h"
#include "platform/afxwin/AfxMsg.h"
#include "platform/afxwin/WindowDc.h"
#include "toolkit/dialogs/KTLightBoxShadow.h"
#include "toolkit/core/KTGlobalUtils.h"

IMPLEMENT_DYNCREATE(CKTMessageLightBox, CKTLightBoxDialog)

namespace {

constexpr UINT kLastBoxCommand = 0xFFFE;
constexpr WORD kBoxAcceleratorCode = 1;
constexpr int kLightBoxFrameGrowth = 10;  // scaled pixels each way
constexpr int kParentMargin = 20;         // scaled pixels kept free of a small frame

}  // namespace

// Serves creation by runtime class, which can pass no arguments; SetBoxParams then has to supply
// the record before the box runs.
CKTMessageLightBox::CKTMessageLightBox() : CKTLightBoxDialog(0), CKTMessageBoxImpl(this, nullptr) {}

CKTMessageLightBox::CKTMessageLightBox(const DAVI_MSGBOXPARAMS* params)
    : CKTLightBoxDialog(0, nullptr, params != nullptr ? &params->lightBoxParams : nullptr),
      CKTMessageBoxImpl(this, params)
{
}

void CKTMessageLightBox::SetBoxParams(const DAVI_MSGBOXPARAMS* params)
{
    if (params == nullptr) return;
    // The qualified name picks the light box's own options; SetParams hands the whole record to
    // the message-box half.
    CKTLightBoxDialog::m_params = params->lightBoxParams;
    SetParams(params);
}

BOOL CKTMessageLightBox::ContinueModal()
{
    // The modal run also ends once the window is gone, even where the base would go on.
    return CKTLightBoxDialog::ContinueModal() && ::IsWindow(GetSafeHwnd());
}

BOOL CKTMessageLightBox::OnInitDialog()
{
    ModifyStyle(0, WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
    const BOOL result = CKTMessageBoxImpl::InitBox();
    // Comes after InitBox because it builds on the client size and button area as they stand then.
    GrowForFrame();
    return result;
}

void CKTMessageLightBox::GrowForFrame()
{
    CRect client;
    GetClientRect(client);
    const int growth = globalUtils.ScaleIntForWindow(kLightBoxFrameGrowth, GetSafeHwnd());
    // The natural size is that of the whole window: at 96 DPI a client of 300 by 150 becomes 310
    // by 160, and the non-client extent is added to that.
    m_sizeNatural = client.Size() + CSize(growth, growth) + NonClientExtent();
    if (!m_rectButtonArea.IsRectEmpty()) m_rectButtonArea.bottom += growth;
}

void CKTMessageLightBox::StretchButtonArea()
{
    CRect client;
    GetClientRect(client);
    CKTMessageBoxImpl::StretchButtonArea(client);
}

BOOL CKTMessageLightBox::PreTranslateMessage(MSG* msg)
{
    // Copying does not consume the message; the base gets it either way.
    CopyToClipboard(msg);
    return CKTLightBoxDialog::PreTranslateMessage(msg);
}

void CKTMessageLightBox::OnBeforeClose()
{
    AnimateHide();
}

int CKTMessageLightBox::GetMaxTextWidth(CRect& work)
{
    const int width = CKTMessageBoxImpl::GetMaxTextWidth(work);
    CWnd* parent = GetLayer() != nullptr ? GetLayer()->GetFrame() : GetTopLevelParent();
    if (parent == nullptr || parent->GetSafeHwnd() == nullptr) return width;
    CRect frame;
    parent->GetWindowRect(frame);
    // A frame counts as small when either side is under a third of the work area. With a work area
    // of 1920 by 1040 the limits are 640 and 346, so a frame of 600 by 800 is small: the caller's
    // work rectangle becomes that frame and, at 96 DPI, the text may be 580 wide.
    if (frame.Width() >= work.Width() / 3 && frame.Height() >= work.Height() / 3) return width;
    work = frame;
    return frame.Width() - globalUtils.ScaleIntForWindow(kParentMargin, GetSafeHwnd());
}

LRESULT CKTMessageLightBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        CPaintDC dc(this);
        PaintContent(&dc);
        return 0;
    }
    case WM_ERASEBKGND: {
        CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam));
        if (IsThemedLook()) CKTDialog::OnEraseBackground(dc);
        return EraseBackground(dc);
    }
    case WM_SIZE: {
        const LRESULT result = CKTLightBoxDialog::WindowProc(message, wParam, lParam);
        StretchButtonArea();
        return result;
    }
    case WM_HELP: OnBoxHelp(reinterpret_cast<const HELPINFO*>(lParam)); return TRUE;
    case DM_GETDEFID: return OnGetDefId();
    case DM_SETDEFID: OnSetDefId(UINT(wParam)); return TRUE;
    case WM_COMMAND: {
        const UINT id = LOWORD(wParam);
        const WORD code = HIWORD(wParam);
        // Ids 0 and 0xFFFF (the usual id of static controls) are no answers, and other
        // notification codes, such as focus changes, go on to the base.
        if (id >= 1 && id <= kLastBoxCommand && (code == BN_CLICKED || code == kBoxAcceleratorCode)) {
            // Not while the box slides in; not twice while it slides out.
            if (IsAnimationRunning()) return 0;
            OnBoxCommand(id);
            return 0;
        }
        break;
    }
    case WM_DPICHANGED: {
        const LRESULT result = CKTLightBoxDialog::WindowProc(message, wParam, lParam);
        // The message-box half takes the new DPI before the button area is fitted and the close
        // button's rectangle is updated.
        OnBoxDpiChanged(HIWORD(wParam));
        StretchButtonArea();
        UpdateCloseButtonRect();
        return result;
    }
    case WM_KICKIDLE: {
        const LRESULT result = CKTLightBoxDialog::WindowProc(message, wParam, lParam);
        // lParam counts the idle calls, so the answerer is asked on the first one of an idle
        // period, and not while the box is moving or already closed.
        if (lParam == 0 && !m_bClosed && !IsAnimationRunning()) AskAnswerer();
        return result;
    }
    default: break;
    }
    return CKTLightBoxDialog::WindowProc(message, wParam, lParam);
}
