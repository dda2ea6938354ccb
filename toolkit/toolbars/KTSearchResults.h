// The results of the frame's command search: each a command with the label
// the search shows for it (menu path and item label).
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include <vector>

class CKTSearchResults {
public:
    struct Result {
        UINT command = 0;
        CString label;
    };
    void Add(UINT command, const CString& label) { m_results.push_back({command, label}); }
    BOOL Contains(UINT command) const
    {
        for (const Result& result : m_results)
            if (result.command == command) return TRUE;
        return FALSE;
    }
    int GetCount() const { return static_cast<int>(m_results.size()); }
    const Result& operator[](int index) const { return m_results[static_cast<size_t>(index)]; }
    void RemoveAll() { m_results.clear(); }

private:
    std::vector<Result> m_results;
};
