// The file dialog's folder view: a shell list that shows folders and the
// files matching the selected type's patterns (or a pattern typed in the
// name box), offers no special folders, accepts a file through the dialog's
// OK when it is opened and clears the name box after a rename while a
// folder is picked. A folder it may not read is refused with a message.
// Thread contract: user-interface thread only.
#pragma once

#include <string>

#include "platform/mfc/List.h"
#include "toolkit/controls/shell/KTShellList.h"

class CKTFilePane;

class CKTFileDialogShellList : public CKTShellList {
    DECLARE_DYNAMIC(CKTFileDialogShellList)

public:
    CKTFileDialogShellList();
    ~CKTFileDialogShellList() override;

    // The patterns of a file type, split at ';' and lower-cased; refresh
    // shows the folder again.
    void SetFilePatterns(LPCSTR patterns, BOOL refresh);
    void SetTypedPattern(LPCSTR pattern, BOOL refresh);
    const CString& GetTypedPattern() const { return m_strTypedPattern; }
    const CStringList& GetFilePatterns() const { return m_lstPatterns; }
    void SetFoldersOnly();
    BOOL IsFoldersOnly() const { return m_bFoldersOnly; }
    // A folder item, not a compressed folder.
    BOOL IsFolderItem(int item) const;
    BOOL IsFolderItem(const ShellItemInfo* info) const;
    // The pane that owns the list; null when it lies elsewhere.
    CKTFilePane* GetPane() const;

    HRESULT Refresh() override;
    // A folder whose items may not be read is not entered: the user is told
    // and the folder shown before is shown again, so that the address bar,
    // the tree and the pane keep agreeing with the list.
    HRESULT DisplayFolder(ShellItemInfo* info) override;
    using CKTShellList::DisplayFolder;
    BOOL IncludeItem(ShellItemInfo* info) override;
    HRESULT OpenItem(int item) override;
    void OnItemRenamed(int item) override;

private:
    void RedisplaySuspended();
    void ReportRefusedFolder(const std::string& path) const;
    BOOL MatchesPatterns(const ShellItemInfo* info) const;
    BOOL IsCompressedFolder(const ShellItemInfo* info) const;

    CStringList m_lstPatterns{10};
    CString m_strTypedPattern;
    BOOL m_bFoldersOnly = FALSE;
    BOOL m_bRestoring = FALSE;  // showing the folder before a refused one
};
