/*
 * Builds and arranges the contents of a pane: a toolbar above a tree with a thin frame.
 * CreateToolBar and CreateTree run once when the pane is created, Layout on each change of size,
 * and PaintTreeFrame when the pane repaints. Layout and PaintTreeFrame depend on each other: the
 * first leaves a one-pixel margin around the tree and the second draws into it.
 */
#include "ui/panes/PaneLayout.h"

#include "controls/TreeCtrlEx.h"
#include "platform/afxgdi/CImageList.h"
#include "platform/afxwin/WindowDc.h"
#include "ui/frame/MyDAVIToolBar.h"

namespace panelayout {
namespace {

constexpr int kImageSize = 16;
constexpr int kImagesGrow = 4;
constexpr COLORREF kMaskColour = RGB(255, 0, 255);

void LoadImages(CImageList& list, UINT bitmap)
{
    list.Create(kImageSize, kImageSize, ILC_COLOR24 | ILC_MASK, 0, kImagesGrow);
    CBitmap images;
    // The CBitmap owns the loaded handle and deletes it on return, which is fine because the image
    // list keeps its own copy of the pixels. If the bitmap cannot be loaded the list stays valid
    // but empty.
    if (images.Attach(::LoadBitmapA(AfxGetResourceHandle(), MAKEINTRESOURCE(bitmap))))
        list.Add(&images, kMaskColour);
}

}  // namespace

BOOL CreateToolBar(CWnd* pane, CMyDAVIToolBar& toolBar, UINT resource)
{
    constexpr DWORD kBarStyle = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_HIDE_INPLACE;
    if (!toolBar.CreateWithStyles(pane, CKTToolBar::kFlatStyle, kBarStyle | CBRS_GRIPPER | CBRS_BORDER_BOTTOM,
                                  CRect(1, 1, 1, 1), resource))
        return FALSE;
    toolBar.LoadFromResource(resource, 0, 0, TRUE, 0, 0, kToolBarImages);
    // The gripper and border given at creation are removed again here, while tooltips and fly-by
    // texts are added to whatever style the bar has by now.
    toolBar.SetBarStyle((toolBar.GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY) &
                        ~(CBRS_GRIPPER | CBRS_BORDER_ANY | CBRS_SIZE_DYNAMIC));
    toolBar.SetOwner(pane);
    toolBar.m_bRouteToFrame = FALSE;
    return TRUE;
}

BOOL CreateTree(CWnd* pane, CTreeCtrlEx& tree, UINT id, CImageList& images, CImageList& stateImages)
{
    constexpr DWORD kTreeStyle =
        WS_CHILD | WS_VISIBLE | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS;
    if (!tree.Create(kTreeStyle, CRect(0, 0, 0, 0), pane, id))
        return FALSE;
    AttachTreeImages(tree, images, stateImages);
    return TRUE;
}

void AttachTreeImages(CTreeCtrlEx& tree, CImageList& images, CImageList& stateImages)
{
    LoadImages(images, kTreeImages);
    LoadImages(stateImages, kTreeStateImages);
    // The tree only refers to the image lists and does not own them, so the caller must keep both
    // alive as long as the tree.
    tree.SetImageList(&images, TVSIL_NORMAL);
    tree.SetImageList(&stateImages, TVSIL_STATE);
    tree.SetBkColor(kTreeBackground);
}

void Layout(CMyDAVIToolBar& toolBar, CTreeCtrlEx& tree, int cx, int cy)
{
    // A size message can arrive before the child windows exist.
    if (toolBar.GetSafeHwnd() == nullptr || tree.GetSafeHwnd() == nullptr)
        return;
    const int barHeight = toolBar.CalcFixedLayout(FALSE, TRUE).cy;
    toolBar.SetWindowPos(nullptr, 0, 0, cx, barHeight, SWP_NOACTIVATE | SWP_NOZORDER);
    // With a pane of 200 by 300 and a bar 26 high, the tree starts at (1, 27) and measures 198 by
    // 272. It ends at 199 and 299, one pixel short of the pane's edges.
    tree.SetWindowPos(nullptr, 1, barHeight + 1, cx - 2, cy - barHeight - 2, SWP_NOACTIVATE | SWP_NOZORDER);
}

void PaintTreeFrame(CWnd* pane, CTreeCtrlEx& tree)
{
    // Constructed before the early return on purpose: it validates the update region, and without
    // that Windows would keep sending paint messages.
    CPaintDC dc(pane);
    if (tree.GetSafeHwnd() == nullptr)
        return;
    CRect frame;
    tree.GetWindowRect(frame);
    pane->ScreenToClient(frame);
    // Grows the rectangle into the margin left by Layout, so the frame lies on the pane and not
    // under the tree.
    frame.InflateRect(1, 1);
    const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
    dc.Draw3dRect(frame, shadow, shadow);
}

}  // namespace panelayout
