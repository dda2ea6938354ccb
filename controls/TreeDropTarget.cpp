/*
 * Each callback works out afresh whether the window is a tree (AsTree) and whether the data names
 * a drag source in this process (SourceOf), so no acceptance is remembered between calls.
 * Drag-over sets the highlight, and both leaving and dropping clear it. A drop records source and
 * target before it notifies the parent.
 */
#include "controls/TreeDropTarget.h"

#include <unistd.h>

#include "controls/TreeCtrlEx.h"
#include "core/MessageIds.h"
#include "platform/afxwin/CTreeCtrl.h"

namespace {

CTreeCtrl* AsTree(CWnd* window)
{
    return window != nullptr && window->IsKindOf(RUNTIME_CLASS(CTreeCtrl)) ? static_cast<CTreeCtrl*>(window) : nullptr;
}

CTreeCtrlEx* AsTreeEx(CWnd* window)
{
    return window != nullptr && window->IsKindOf(RUNTIME_CLASS(CTreeCtrlEx)) ? static_cast<CTreeCtrlEx*>(window)
                                                                               : nullptr;
}

}  // namespace

IMPLEMENT_DYNAMIC(CTreeDropTarget, COleDropTarget)

CTreeCtrlEx* CTreeDropTarget::SourceOf(COleDataObject* data)
{
    if (data == nullptr || CTreeCtrlEx::GetDragSourceWindow() == nullptr) return nullptr;
    const HGLOBAL block = data->GetGlobalData(CTreeCtrlEx::DragFormat());
    if (block == nullptr) return nullptr;
    CTreeDropTarget::DragRecord record{};
    // GlobalSize may report more than was asked for, so a larger block is accepted and a smaller
    // one is never read. The record is copied out because the block is freed here before it is
    // checked.
    const bool whole = GlobalSize(block) >= sizeof record;
    if (whole) {
        record = *static_cast<const CTreeDropTarget::DragRecord*>(GlobalLock(block));
        GlobalUnlock(block);
    }
    GlobalFree(block);
    // A window handle identifies a tree only together with its process, so both must match, and
    // the handle must also be the one GetDragSourceWindow gives now.
    if (!whole || record.process != static_cast<int>(getpid()) || record.tree != CTreeCtrlEx::GetDragSourceWindow()) return nullptr;
    return AsTreeEx(CWnd::FromHandlePermanent(record.tree));
}

DROPEFFECT CTreeDropTarget::OnDragEnter(CWnd*, COleDataObject* data, DWORD, CPoint)
{
    return SourceOf(data) != nullptr ? DROPEFFECT_COPY : DROPEFFECT_NONE;
}

DROPEFFECT CTreeDropTarget::OnDragOver(CWnd* window, COleDataObject* data, DWORD, CPoint point)
{
    auto* tree = AsTree(window);
    if (tree == nullptr || SourceOf(data) == nullptr) return DROPEFFECT_NONE;
    m_targetTree = tree;
    UINT flags = 0;
    const HTREEITEM item = tree->HitTest(point, &flags);
    // When the pointer is over no item, the previous highlight stays.
    if (item != nullptr) {
        tree->Expand(item, TVE_EXPAND);
        tree->SelectDropTarget(item);
    }
    ScrollNearEdges(tree, point);
    return DROPEFFECT_COPY;
}

void CTreeDropTarget::ScrollNearEdges(CTreeCtrl* tree, CPoint clientPoint)
{
    CRect client;
    tree->GetClientRect(&client);
    tree->ClientToScreen(&client);
    CPoint point = clientPoint;
    tree->ClientToScreen(&point);
    const WPARAM position = static_cast<WPARAM>(::GetScrollPos(tree->m_hWnd, SB_VERT)) << 16;
    // In a tree at most 20 pixels high the two margins meet, and scrolling down wins.
    if (point.y >= client.bottom - kScrollMargin)
        tree->SendMessage(WM_VSCROLL, position | SB_LINEDOWN);
    else if (point.y <= client.top + kScrollMargin)
        tree->SendMessage(WM_VSCROLL, position | SB_LINEUP);
    if (point.x <= client.left + kScrollMargin)
        tree->SendMessage(WM_HSCROLL, position | SB_LINELEFT);
    else if (point.x >= client.right - kScrollMargin)
        tree->SendMessage(WM_HSCROLL, position | SB_LINERIGHT);
}

void CTreeDropTarget::OnDragLeave(CWnd* window)
{
    auto* tree = AsTree(window);
    if (tree == nullptr) return;
    m_targetTree = tree;
    tree->SelectDropTarget(nullptr);
}

BOOL CTreeDropTarget::OnDrop(CWnd* window, COleDataObject* data, DROPEFFECT, CPoint)
{
    auto* tree = AsTree(window);
    CTreeCtrlEx* source = SourceOf(data);
    if (tree == nullptr || source == nullptr) return FALSE;
    m_targetTree = tree;
    // Both pointers are stored before the message is sent, so its handler can read them through
    // the getters. Without a parent the drop still returns TRUE.
    m_sourceTree = source;
    const HTREEITEM item = source->GetSelectedItem();
    if (CWnd* parent = tree->GetParent())
        parent->SendMessage(UM_INPUT_DROPPED, reinterpret_cast<WPARAM>(source), reinterpret_cast<LPARAM>(item));
    tree->SelectDropTarget(nullptr);
    return TRUE;
}
