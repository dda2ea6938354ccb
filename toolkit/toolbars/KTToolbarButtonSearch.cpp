// The command search of a single button: its label against the words.
#include "toolkit/toolbars/KTSearchResults.h"
#include "toolkit/toolbars/KTToolBarClass.h"
#include "toolkit/toolbars/KTToolbarButton.h"

BOOL CKTToolbarButton::MatchSearchWords(const CStringList& words, const CString& prefix, CKTSearchResults& results,
                                        int limit) const
{
    CString label;
    GetPlainText(label);
    if (label.IsEmpty()) return FALSE;
    label.MakeUpper();
    for (POSITION at = words.GetHeadPosition(); at != nullptr;) {
        CString word = words.GetNext(at);
        word.MakeUpper();
        if (!word.IsEmpty() && label.Find(word) >= 0) return AddSearchResult(limit, prefix, results);
    }
    return FALSE;
}

BOOL CKTToolbarButton::AddSearchResult(int limit, const CString& prefix, CKTSearchResults& results) const
{
    if (m_nID == 0 || m_nID == kSubMenuCommand || IsStandardFrameCommand(m_nID)) return FALSE;
    CString label;
    GetPlainText(label);
    if (label.IsEmpty()) return FALSE;
    // A sub-menu whose label matches lists its items again: each command once.
    if (!results.Contains(m_nID)) results.Add(m_nID, prefix.IsEmpty() ? label : prefix + label);
    return results.GetCount() >= limit;
}
