/*
 * Fills the main window's status bar and reads or changes its elements by id. The adding methods
 * create an element and pass it to AddElement, which hands it to the toolkit bar and records it
 * with its label in m_entries. Later calls look the id up there, and an unknown id changes nothing
 * or gives an empty or -1 result. SetPaneText does not ask for a redraw itself; RedrawPane is the
 * separate step for that.
 */
#include "ui/frame/FrameStatusBar.h"

#include <algorithm>

#include "toolkit/ribbon/KTRibbonProgressBar.h"
#include "toolkit/ribbon/KTRibbonSeparator.h"
#include "toolkit/ribbon/KTRibbonStatusBarPane.h"

namespace {

constexpr DWORD kStatusBarStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM;

}  // namespace

BOOL CFrameStatusBar::Create(CWnd* frame, UINT id)
{
    return CreateStatusBar(frame, kStatusBarStyle, id);
}

void CFrameStatusBar::AddElement(UINT id, CKTBaseRibbonElement* element, const std::string& label)
{
    AddExtendedElement(element, label.c_str(), TRUE);
    // Id 0 is for elements that are not looked up, such as separators. Adding an id again replaces
    // its entry, so only the newer element can be found afterwards.
    if (id != 0)
        m_entries[id] = Entry{element, label};
    // Elements may be added before the window exists; the layout is redone only once there is one.
    if (GetSafeHwnd() != nullptr)
        RecalcLayout();
}

// The width text sets the pane's width and is never shown.
void CFrameStatusBar::AddTextPane(UINT id, const std::string& text, const std::string& widthText,
                                  const std::string& label)
{
    auto* pane = new CKTRibbonStatusBarPane(id, text.c_str(), TRUE);
    if (!widthText.empty())
        pane->SetAlmostLargeText(widthText.c_str());
    AddElement(id, pane, label);
}

void CFrameStatusBar::AddProgressBar(UINT id, SIZE size, int maximum)
{
    auto* progress = new CKTRibbonProgressBar(id, size.cx, size.cy, FALSE, 1, FALSE);
    // A maximum of 0 or less becomes 1, so the range is never empty.
    progress->SetRange(0, std::max(1, maximum));
    AddElement(id, progress, std::string());
}

void CFrameStatusBar::AddSeparator()
{
    AddElement(0, new CKTRibbonSeparator(FALSE, TRUE), std::string());
}

CKTBaseRibbonElement* CFrameStatusBar::Find(UINT id) const
{
    const auto found = m_entries.find(id);
    return found != m_entries.end() ? found->second.element : nullptr;
}

CKTRibbonProgressBar* CFrameStatusBar::FindProgress(UINT id) const
{
    // The cast gives null both for an unknown id and for an element of another kind.
    return dynamic_cast<CKTRibbonProgressBar*>(Find(id));
}

void CFrameStatusBar::SetPaneText(UINT id, const std::string& text)
{
    CKTBaseRibbonElement* element = Find(id);
    // A progress bar takes its value through SetProgress, so a text meant for its id is dropped.
    if (element != nullptr && FindProgress(id) == nullptr)
        element->SetText(text.c_str());
}

void CFrameStatusBar::SetProgress(UINT id, int value)
{
    if (CKTRibbonProgressBar* progress = FindProgress(id))
        progress->SetPos(value, TRUE);
}

void CFrameStatusBar::RedrawPane(UINT id)
{
    CKTBaseRibbonElement* element = Find(id);
    if (element != nullptr && GetSafeHwnd() != nullptr)
        element->Redraw();
}

std::string CFrameStatusBar::PaneText(UINT id) const
{
    const CKTBaseRibbonElement* element = Find(id);
    if (element == nullptr || FindProgress(id) != nullptr)
        return std::string();
    return std::string(element->GetText());
}

int CFrameStatusBar::Progress(UINT id) const
{
    const CKTRibbonProgressBar* progress = FindProgress(id);
    // -1 lies below the range, which starts at 0, so it cannot be mistaken for an empty bar.
    return progress != nullptr ? progress->GetPos() : -1;
}

CRect CFrameStatusBar::PaneRect(UINT id)
{
    const CKTBaseRibbonElement* element = Find(id);
    return element != nullptr ? element->GetRect() : CRect();
}

std::string CFrameStatusBar::PaneLabel(UINT id) const
{
    const auto found = m_entries.find(id);
    return found != m_entries.end() ? found->second.label : std::string();
}
