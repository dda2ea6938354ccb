/*
 * Keeps values and two-part texts by id, and hands out the look menu. One text map serves both
 * look indices and command ids, and SetText is its only writer. The first GetAppMenuHandle call
 * runs BuildAppMenu, which comes back here to load the standard texts and to store a copy for each
 * command.
 */
#include "toolkit/frames/workspace/KTWinApp.h"

#include "platform/afxwin/CWinApp.h"
#include "toolkit/core/KTToolkitString.h"

CKTWinApp* CKTWinApp::FromApp()
{
    // A cross-cast between unrelated bases: it succeeds only for an object that derives from both
    // classes, and gives null when there is no application object.
    return dynamic_cast<CKTWinApp*>(AfxGetApp());
}

namespace {

// The string resources of the standard looks: ids 0-15, 19-35 and 36-39.
struct TextRange {
    int firstId, lastId;
    UINT firstString;
};
// The ranges hold 16 + 17 + 4 = 37 texts, which is kStandardTextCount. Id 20 lies in the second
// range and takes string 17364 + 1 = 17365.
constexpr TextRange kStandardTexts[] = {{0, 15, 17348}, {19, 35, 17364}, {36, 39, 17416}};

}  // namespace

int CKTWinApp::GetInt(int id) const
{
    const auto found = m_ints.find(id);
    return found != m_ints.end() ? found->second : -1;
}

CString CKTWinApp::GetText(int id) const
{
    const auto found = m_texts.find(id);
    return found != m_texts.end() ? found->second : CString();
}

CString CKTWinApp::GetPrompt(int id) const
{
    const CString text = GetText(id);
    const int newline = text.Find('\n');
    return newline < 0 ? CString() : text.Left(newline);
}

CString CKTWinApp::GetMenuText(int id) const
{
    const CString text = GetText(id);
    const int newline = text.Find('\n');
    return newline < 0 ? text : text.Mid(newline + 1);
}

void CKTWinApp::SetText(int id, const CString& text)
{
    CString kept = text;
    // The descriptor is called before the test below, so it also sees standard texts that are then
    // dropped.
    if (m_lookMenu != nullptr) m_lookMenu->OnSetText(id, kept);
    if (m_loadingStandardTexts && m_texts.count(id) != 0) return;
    m_texts[id] = kept;
}

void CKTWinApp::LoadStandardTexts()
{
    // One full pass leaves all 37 standard ids filled, so later calls end here.
    if (GetTextCount() >= kStandardTextCount) return;
    m_loadingStandardTexts = true;
    for (const TextRange& range : kStandardTexts) {
        for (int id = range.firstId; id <= range.lastId; ++id)
            SetText(id, KTLoadToolkitString(range.firstString + static_cast<UINT>(id - range.firstId)));
    }
    m_loadingStandardTexts = false;
}

// ---- the application menu ----

HMENU CKTWinApp::GetAppMenuHandle(int* result)
{
    if (m_lookMenu == nullptr) return nullptr;
    // BuildAppMenu fills result itself through CreateMenu; the other branch does so for a menu
    // already built.
    if (m_lookMenu->menu == nullptr)
        BuildAppMenu(*m_lookMenu, result);
    else if (result != nullptr)
        *result = m_lookMenu->result;
    return m_lookMenu->menu;
}

BOOL CKTWinApp::IsApplicationCommand(UINT id) const
{
    // Without this test, id 0 would match an unset special command.
    if (m_specialCommand == 0) return FALSE;
    return id == m_specialCommand || (m_lookMenu != nullptr && m_lookMenu->IsInCommandRange(id));
}
