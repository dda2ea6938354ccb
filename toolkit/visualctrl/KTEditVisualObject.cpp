/*
 * Hosts an edit window inside a visual container and keeps the text, prompt and colours on the
 * object itself. The setters store the value first and then pass it to the window if one exists;
 * CreateWnd gives the stored values to a window made later. The two paths have to cover the same
 * values, or an edit made late would differ from one changed in place. AdjustWndRect places the
 * window and limits the height of a single-line edit.
 */
#include "toolkit/visualctrl/KTEditVisualObject.h"

#include <algorithm>

#include "platform/afxgdi/Dc.h"
#include "toolkit/controls/KTEdit.h"
#include "toolkit/visual/KTVisualContainer.h"

IMPLEMENT_DYNCREATE(CKTEditVisualObject, CKTWndHostVisualObject)

namespace {

constexpr int kTextMargin = 8;

CKTEditCustomColors ToEditColors(const CKTEditColors& colors)
{
    CKTEditCustomColors edit;
    edit.clrBackground = colors.backgroundColor;
    edit.clrText = colors.textColor;
    edit.clrPrompt = colors.promptColor;
    edit.clrBorder = colors.borderColor;
    edit.clrBorderFocused = colors.borderFocusedColor;
    edit.clrGlyphHot = colors.browseImageColor;
    return edit;
}

// The height of a line of the edit's font.
int EditTextHeight(CKTEdit& edit)
{
    // With no font set, WM_GETFONT returns null and the device context's own font is measured. A
    // font selected here is deselected again before the context is released.
    CClientDC dc(&edit);
    HGDIOBJ previous = nullptr;
    if (HFONT font = reinterpret_cast<HFONT>(edit.SendMessage(WM_GETFONT))) previous = dc.SelectObject(font);
    TEXTMETRICA metrics{};
    ::GetTextMetricsA(dc.GetSafeHdc(), &metrics);
    if (previous != nullptr) dc.SelectObject(previous);
    return metrics.tmHeight;
}

}  // namespace

// The base gets a null container, and the object joins the real one in the body, once its base and
// members are built.
CKTEditVisualObject::CKTEditVisualObject(CKTVisualContainer* container, CRuntimeClass* windowClass)
    : CKTWndHostVisualObject(nullptr, windowClass)
{
    if (container != nullptr) container->Add(this);
}

CKTEdit* CKTEditVisualObject::GetEdit()
{
    return dynamic_cast<CKTEdit*>(GetWnd());
}

CWnd* CKTEditVisualObject::CreateWnd(const CRect& rect, UINT id, CWnd* parent)
{
    CKTEdit* edit = NewWindowOfClass<CKTEdit>(RUNTIME_CLASS(CKTEdit));
    if (edit == nullptr) return nullptr;
    edit->SetCustomColors(ToEditColors(m_colors), TRUE);
    edit->m_bVisualManagerStyle = TRUE;
    if (!edit->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, rect, parent, id)) {
        // Freed here because the caller receives only null and could not free it.
        delete edit;
        return nullptr;
    }
    edit->ModifyStyleEx(0, WS_EX_CLIENTEDGE);
    // Text and prompt are set after Create because setting the text needs a window handle.
    edit->SetWindowText(m_strText);
    edit->SetPromptText(m_strPrompt, COLORREF(-1), TRUE);
    return edit;
}

void CKTEditVisualObject::AdjustWndRect()
{
    CKTEdit* edit = dynamic_cast<CKTEdit*>(m_pWnd);
    if (edit == nullptr || edit->GetSafeHwnd() == nullptr) {
        CKTWndHostVisualObject::AdjustWndRect();
        return;
    }
    CKTVisualContainer* container = GetParentContainer();
    // While printing, the window stays where it is on screen.
    if (m_bIsPrinting || (container != nullptr && container->IsPrinting())) return;
    CRect rect(static_cast<int>(GetRect().left), static_cast<int>(GetRect().top), static_cast<int>(GetRect().right),
               static_cast<int>(GetRect().bottom));
    // With a text height of 16 the limit is 24: a rectangle 40 high shrinks to 24, one 20 high
    // stays 20. The top edge stays put.
    if ((edit->GetStyle() & ES_MULTILINE) == 0)
        rect.bottom = rect.top + std::min(rect.Height(), EditTextHeight(*edit) + kTextMargin);
    PlaceWindow(rect);
    CKTWndHostVisualObject::SetDirty(FALSE, FALSE);
}

void CKTEditVisualObject::SetText(const CString& text)
{
    m_strText = text;
    if (m_pWnd != nullptr && m_pWnd->GetSafeHwnd() != nullptr) m_pWnd->SetWindowText(text);
}

void CKTEditVisualObject::SetPrompt(const CString& prompt)
{
    m_strPrompt = prompt;
    CKTEdit* edit = dynamic_cast<CKTEdit*>(m_pWnd);
    if (edit != nullptr && edit->GetSafeHwnd() != nullptr) edit->SetPromptText(prompt, COLORREF(-1), TRUE);
}

void CKTEditVisualObject::SetColors(const CKTEditColors& colors)
{
    m_colors = colors;
    CKTEdit* edit = dynamic_cast<CKTEdit*>(m_pWnd);
    if (edit != nullptr && edit->GetSafeHwnd() != nullptr) edit->SetCustomColors(ToEditColors(colors), TRUE);
}
