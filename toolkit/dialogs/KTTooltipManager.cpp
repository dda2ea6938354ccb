/*
 * Turns a tooltip type into a live control for an owner window and keeps track of which window
 * each control was made for. Creation maps the type bit to an index, disposes of the caller's old
 * control, makes and configures the new object, creates its window and records the pair; deletion
 * drops the record before the window goes. A changed setup is stored first and then announced to
 * the listed owners. The static functions reach the current manager through g_pTooltipManager and
 * cope with its being null.
 */
#include "toolkit/dialogs/KTTooltipManager.h"

#include <afx.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/afxwin/CToolTipCtrl.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/dialogs/KTToolTipCtrl.h"
#include "toolkit/frames/workspace/KTWorkspace.h"

namespace {

// A static object, because GetParams hands out a reference to it.
const CKTToolTipParams& DefaultParams()
{
    static const CKTToolTipParams defaults;
    return defaults;
}

// Longer resource strings are cut to the buffer, 1023 characters and the terminator. An id of 0 or
// a failed load gives an empty description.
CString DescriptionText(UINT id)
{
    char buffer[1024] = {};
    if (id == 0 || AfxLoadString(id, buffer, sizeof buffer) <= 0) return CString();
    return CString(buffer);
}

}  // namespace

CKTTooltipManager* KTTooltipManager()
{
    return g_pTooltipManager;
}

CKTTooltipManager::CKTTooltipManager()
{
    g_pTooltipManager = this;
}

CKTTooltipManager::~CKTTooltipManager()
{
    // A manager made later has taken over the global pointer, which must then stay as it is.
    if (g_pTooltipManager == this) g_pTooltipManager = nullptr;
}

// Only an exact single bit matches: 64 gives 6, while 0, 3 or KT_TOOLTIP_ALL give -1.
int CKTTooltipManager::TypeIndex(UINT type)
{
    for (int index = 0; index < kTypeCount; ++index)
        if (type == (1u << index)) return index;
    return -1;
}

// The reference is to the stored record itself, so a later SetTooltipParams for the type changes
// what the caller sees.
const CKTToolTipParams& CKTTooltipManager::GetParams(int typeIndex) const
{
    return typeIndex >= 0 && typeIndex < kTypeCount ? m_params[typeIndex] : DefaultParams();
}

CRuntimeClass* CKTTooltipManager::GetControlClass(int typeIndex) const
{
    return typeIndex >= 0 && typeIndex < kTypeCount ? m_classes[typeIndex] : nullptr;
}

void CKTTooltipManager::SetTooltipParams(UINT typeMask, CRuntimeClass* controlClass, const CKTToolTipParams* params)
{
    if (controlClass == nullptr || !controlClass->IsDerivedFrom(RUNTIME_CLASS(CKTToolTipCtrl))) params = nullptr;
    // Mask bits above the last type are ignored, so KT_TOOLTIP_ALL is a valid mask.
    for (int index = 0; index < kTypeCount; ++index) {
        if ((typeMask & (1u << index)) == 0) continue;
        m_params[index] = params != nullptr ? *params : DefaultParams();
        m_classes[index] = controlClass;
    }
    // Comes after the loop because owners may remake their tooltips during the message and must
    // find the new class and record.
    UpdateTooltips(typeMask);
}

void CKTTooltipManager::UpdateTooltips(UINT typeMask)
{
    // An owner may make or delete tooltips while it hears the message.
    std::vector<HWND> owners;
    for (POSITION at = m_owners.GetHeadPosition(); at != nullptr;) owners.push_back(m_owners.GetNext(at));
    // Tested just before each send, since handling an earlier message may have destroyed a window
    // in the copied list.
    for (HWND owner : owners)
        if (::IsWindow(owner)) ::SendMessageA(owner, VIVI_UPDATETOOLTIPS, typeMask, 0);
}

BOOL CKTTooltipManager::NewTooltipObject(CToolTipCtrl*& tooltip, int typeIndex) const
{
    if (typeIndex < 0 || typeIndex >= kTypeCount) return FALSE;
    CRuntimeClass* controlClass = m_classes[typeIndex];
    // The plain class makes no objects by name: it is made directly.
    if (controlClass == nullptr || controlClass == RUNTIME_CLASS(CToolTipCtrl)) {
        tooltip = new CToolTipCtrl;
        return TRUE;
    }
    CObject* made = controlClass->IsDerivedFrom(RUNTIME_CLASS(CToolTipCtrl)) ? controlClass->CreateObject() : nullptr;
    tooltip = dynamic_cast<CToolTipCtrl*>(made);
    if (tooltip == nullptr) {
        delete made;
        return FALSE;
    }
    // The record goes in before the window exists; CreateTooltipOfType calls Create only
    // afterwards.
    if (auto* own = dynamic_cast<CKTToolTipCtrl*>(tooltip)) own->ApplyParams(&m_params[typeIndex]);
    return TRUE;
}

void CKTTooltipManager::AddOwner(HWND window, HWND tooltip)
{
    if (window == nullptr) return;
    // A window is listed once however many tooltips it has; the map holds one entry for each
    // tooltip.
    if (m_owners.Find(window) == nullptr) m_owners.AddTail(window);
    m_ownerOfTooltip.SetAt(tooltip, window);
}

// The map is keyed by tooltip, so finding an owner takes a walk through its entries.
BOOL CKTTooltipManager::OwnsAnyTooltip(HWND window) const
{
    for (POSITION at = m_ownerOfTooltip.GetStartPosition(); at != nullptr;) {
        HWND tooltip = nullptr;
        HWND owner = nullptr;
        m_ownerOfTooltip.GetNextAssoc(at, tooltip, owner);
        if (owner == window) return TRUE;
    }
    return FALSE;
}

void CKTTooltipManager::RemoveOwnerOf(HWND tooltip)
{
    HWND owner = nullptr;
    if (!m_ownerOfTooltip.Lookup(tooltip, owner)) {
        // For a tooltip without an entry the window system is asked instead, which needs a handle
        // that is still valid.
        owner = ::GetWindow(tooltip, GW_OWNER);
        if (owner == nullptr) owner = ::GetParent(tooltip);
    }
    // Must precede the check below, or the tooltip being removed would itself keep its owner
    // listed.
    m_ownerOfTooltip.RemoveKey(tooltip);
    if (owner == nullptr || OwnsAnyTooltip(owner)) return;
    if (POSITION at = m_owners.Find(owner)) m_owners.RemoveAt(at);
}

BOOL CKTTooltipManager::CreateTooltipOfType(CToolTipCtrl*& tooltip, CWnd* owner, UINT type)
{
    // Checked first, so an unknown type leaves the caller's existing tooltip untouched.
    const int index = TypeIndex(type);
    if (index < 0) return FALSE;
    CKTTooltipManager* manager = g_pTooltipManager;
    if (tooltip != nullptr) {
        if (const HWND old = tooltip->GetSafeHwnd()) {
            // The owner keeps its place in the list: a new tooltip follows.
            if (manager != nullptr) manager->m_ownerOfTooltip.RemoveKey(old);
            tooltip->DestroyWindow();
        }
        delete tooltip;
        tooltip = nullptr;
    }
    if (manager == nullptr) {
        tooltip = new CToolTipCtrl;
    } else if (!manager->NewTooltipObject(tooltip, index)) {
        return FALSE;
    }
    if (!tooltip->Create(owner, TTS_ALWAYSTIP | TTS_NOPREFIX)) return FALSE;
    if (owner != nullptr && owner->GetSafeHwnd() != nullptr && (owner->GetExStyle() & WS_EX_LAYOUTRTL) != 0)
        tooltip->ModifyStyleEx(0, WS_EX_LAYOUTRTL);
    tooltip->Activate(TRUE);
    // -1 leaves the control without a maximum width. Setting one also lets the tooltip break its
    // text into several lines.
    if (globalData.nTooltipMaxWidth != -1) tooltip->SetMaxTipWidth(globalData.nTooltipMaxWidth);
    if (owner != nullptr && manager != nullptr) manager->AddOwner(owner->GetSafeHwnd(), tooltip->GetSafeHwnd());
    return TRUE;
}

void CKTTooltipManager::DeleteTooltip(CToolTipCtrl*& tooltip)
{
    if (tooltip == nullptr) return;
    if (const HWND window = tooltip->GetSafeHwnd()) {
        // Runs before DestroyWindow because the lookup may have to query the window. A control
        // that never got a window skips this block and is just deleted.
        if (g_pTooltipManager != nullptr) g_pTooltipManager->RemoveOwnerOf(window);
        if (::IsWindow(window)) tooltip->DestroyWindow();
    }
    delete tooltip;
    tooltip = nullptr;
}

void CKTTooltipManager::SetTooltipText(TOOLINFOA* info, CToolTipCtrl* tooltip, UINT type, const CString& text,
                                       UINT descriptionId)
{
    // The named string keeps the pointer passed on valid for the whole call.
    const CString description = DescriptionText(descriptionId);
    SetTooltipText(info, tooltip, type, text, description.GetString());
}

void CKTTooltipManager::SetTooltipText(TOOLINFOA* info, CToolTipCtrl* tooltip, UINT type, const CString& text,
                                       LPCSTR description)
{
    const int index = TypeIndex(type);
    if (index < 0) return;
    const CString body = description != nullptr ? CString(description) : CString();
    CString tip = text;
    CKTTooltipManager* manager = g_pTooltipManager;
    // The title belongs to the control, not to the tool, so it is set anew each time; without a
    // description it is cleared, or the previous tool's title would stay.
    if (manager != nullptr && manager->m_params[index].balloon && tooltip != nullptr &&
        tooltip->GetSafeHwnd() != nullptr) {
        if (!body.IsEmpty()) {
            tooltip->SetTitle(TTI_INFO, text);
            tip = body;
        } else {
            tooltip->SetTitle(TTI_NONE, "");
        }
    }
    if (info != nullptr) {
        // The zeroed extra byte is the terminator: "Open" takes 5 bytes, of which 4 are copied. If
        // the allocation fails, the tool's text is left null.
        info->lpszText = static_cast<LPSTR>(std::calloc(size_t(tip.GetLength()) + 1, 1));
        if (info->lpszText != nullptr) std::memcpy(info->lpszText, tip.GetString(), size_t(tip.GetLength()));
    }
    // Passed on even when empty, so that the description of the tool shown before is replaced.
    if (auto* own = dynamic_cast<CKTToolTipCtrl*>(tooltip)) own->SetDescription(body);
}
