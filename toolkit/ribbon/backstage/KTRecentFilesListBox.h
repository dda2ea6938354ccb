// The backstage's list of recent documents (or, in folders mode, of their
// folders): pinned entries first, a separator, then the application's recent
// files, each as two lines (name in bold, folder below) with the file's shell
// icon. A recent entry runs its recent-file command, a pinned one opens its
// document through the application, a folder is browsed with the file-open
// dialog; the backstage view that holds the list closes first. Paths are
// kept whole, whatever their length.
// Thread contract: user-interface thread only.
#pragma once

#include <vector>

#include "toolkit/controls/KTListBox.h"

class CKTRecentFilesListBox : public CKTListBox {
    DECLARE_DYNCREATE(CKTRecentFilesListBox)
public:
    // The first recent-file command; a recent entry's item data is this plus its place.
    static constexpr UINT kFirstRecentFileCommand = 0xE110;

    CKTRecentFilesListBox();
    ~CKTRecentFilesListBox() override;
    CKTRecentFilesListBox(const CKTRecentFilesListBox&) = delete;
    CKTRecentFilesListBox& operator=(const CKTRecentFilesListBox&) = delete;

    // Recent folders instead of documents; the list fills anew when it exists.
    void SetFoldersMode(BOOL folders);
    BOOL IsFoldersMode() const { return m_bFoldersMode; }
    // From the application's recent files and the workspace's pins.
    void Refill(LPCSTR select = nullptr);
    void FillList(const std::vector<CString>& recent, const std::vector<CString>& pinned, LPCSTR select);
    // Adds an entry; -1 for an empty path, a path without folder in folders
    // mode, or an entry already listed.
    int AddItem(const CString& path, DWORD_PTR data, BOOL pinned);
    // The folder (with its trailing separator) and, for documents, the name.
    CString GetItemPath(int index) const;
    // Closes the backstage view that holds the list; FALSE without one.
    BOOL CloseBackstage();
    HICON GetEntryIcon(int index) const;
    BOOL ShowsPins() const { return m_bPinsEnabled; }

    // The display name and the folder line of a path (empty name: no entry).
    static void SplitEntry(const CString& path, BOOL folders, CString& name, CString& folder, CString& description);

    // ---- the list box's slots ----
    void OnClickPin(int index) override;
    void OnActivateItem(int index) override;
    BOOL HandleEnterKey() override;
    void DrawItem(CDC* dc, CRect rect, int index) override;

    // ---- the three actions ----
    virtual void ExecuteCommand(UINT command);
    virtual void BrowseFolder(const CString& folder);
    virtual void OpenDocument(const CString& path);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    CWnd* GetMainWindow() const;
    void DestroyIcons();

    std::vector<HICON> m_icons;
    BOOL m_bFoldersMode = FALSE;
};
