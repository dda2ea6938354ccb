// Test helpers for the class library's window side: a spied CWnd that
// records what reaches its WindowProc ("name:WM_XXX", as MessageSpy
// writes), and a pump that runs the thread object's loop until it is idle.
#pragma once

#include <afx.h>

#include <string>
#include <vector>

namespace marlevo::testkit {

// Records shared by several spied windows, in the order messages arrived.
struct SpyJournal {
    std::vector<std::string> records;
    std::vector<std::string> Take();
    // Only the records of these messages.
    std::vector<std::string> Take(const std::vector<UINT>& messages);
    int Count(const std::string& name, UINT message) const;

private:
    friend class SpyWnd;
    std::vector<std::pair<std::string, UINT>> m_entries;
};

class SpyWnd : public CWnd {
public:
    explicit SpyWnd(std::string name, SpyJournal* journal = nullptr);
    const std::string& Name() const { return m_name; }
    SpyJournal& Journal() { return *m_journal; }
    // Creates a window of the spy's window class (a top-level one without a parent).
    BOOL CreateSpied(DWORD style, const RECT& rect, CWnd* parent, UINT id = 0, DWORD exStyle = 0);
    static LPCSTR ClassName();

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    std::string m_name;
    SpyJournal m_ownJournal;
    SpyJournal* m_journal;
};

// Runs the thread object's loop as Run does: pumps what waits (through
// PumpMessage, so pre-translation happens), then calls OnIdle with a
// growing count until it answers FALSE or a message arrives; stops when
// nothing waits and idle work is done. Successive calls continue one loop:
// idle work that finished runs again only after a message that counts
// (IsIdleMessage) was pumped. Returns the messages pumped; stops
// early at WM_QUIT (left pending for the caller) or after `limit` messages.
int PumpAppUntilIdle(int limit = 10000);

}  // namespace marlevo::testkit
