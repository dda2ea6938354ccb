// What the inputs and outputs panes share of their make-up: the toolbar at the
// top, the tree below it with the two image lists and its background, and the
// one-pixel frame drawn around the tree.
#pragma once

#include <windows.h>

class CImageList;
class CMyDAVIToolBar;
class CTreeCtrlEx;
class CWnd;

namespace panelayout {

constexpr COLORREF kTreeBackground = RGB(245, 250, 255);
constexpr UINT kTreeImages = 167;
constexpr UINT kTreeStateImages = 168;
constexpr UINT kToolBarImages = 187;

// The pane's toolbar from the toolbar resource, with tooltips and fly-by, no
// gripper or border; its commands go to the pane.
BOOL CreateToolBar(CWnd* pane, CMyDAVIToolBar& toolBar, UINT resource);
// The tree with its two image lists (16-pixel images, magenta transparent) and background.
BOOL CreateTree(CWnd* pane, CTreeCtrlEx& tree, UINT id, CImageList& images, CImageList& stateImages);
// The two image lists and the background given to an existing tree.
void AttachTreeImages(CTreeCtrlEx& tree, CImageList& images, CImageList& stateImages);
// The toolbar across the top, the tree below it inset by one pixel.
void Layout(CMyDAVIToolBar& toolBar, CTreeCtrlEx& tree, int cx, int cy);
// The frame around the tree in the button shadow colour.
void PaintTreeFrame(CWnd* pane, CTreeCtrlEx& tree);

}  // namespace panelayout
