/*
 * Logs the messages that reach spied windows and runs the thread's message loop for a bounded
 * stretch. WindowProc stores each message twice in the journal, as text and as a name and number
 * pair, before the class library handles it. The text serves the plain Take, while the pairs serve
 * the filtered Take and Count, so both lists must grow and empty together.
 */
#include "platform/testkit/AppSpy.h"

#include <algorithm>

#include "platform/testkit/MessageSpy.h"

namespace marlevo::testkit {

std::vector<std::string> SpyJournal::Take()
{
    std::vector<std::string> out;
    out.swap(records);
    m_entries.clear();
    return out;
}

// Also drops the records that were not asked for: with WM_SIZE and WM_PAINT logged, taking
// WM_PAINT returns one record and leaves the journal empty.
std::vector<std::string> SpyJournal::Take(const std::vector<UINT>& messages)
{
    std::vector<std::string> out;
    for (const auto& [name, message] : m_entries) {
        if (std::find(messages.begin(), messages.end(), message) != messages.end())
            out.push_back(name + ":" + MessageName(message));
    }
    records.clear();
    m_entries.clear();
    return out;
}

int SpyJournal::Count(const std::string& name, UINT message) const
{
    return int(std::count(m_entries.begin(), m_entries.end(), std::make_pair(name, message)));
}

// A journal passed in stays the caller's and must outlive the window, since WindowProc writes to
// it through the pointer.
SpyWnd::SpyWnd(std::string name, SpyJournal* journal)
    : m_name(std::move(name)), m_journal(journal ? journal : &m_ownJournal)
{
}

LPCSTR SpyWnd::ClassName()
{
    static LPCSTR name = AfxRegisterWndClass(CS_DBLCLKS, nullptr, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    return name;
}

BOOL SpyWnd::CreateSpied(DWORD style, const RECT& rect, CWnd* parent, UINT id, DWORD exStyle)
{
    // A child window cannot be created without a parent, so the style bit goes.
    if (!parent)
        style &= ~WS_CHILD;
    return CreateEx(exStyle, ClassName(), m_name.c_str(), style, rect, parent, id);
}

LRESULT SpyWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Logging comes before handling, so messages sent from inside a handler appear after the one
    // that caused them.
    m_journal->records.push_back(m_name + ":" + MessageName(message));
    m_journal->m_entries.emplace_back(m_name, message);
    return CWnd::WindowProc(message, wParam, lParam);
}

int PumpAppUntilIdle(int limit)
{
    CWinThread* thread = AfxGetThread();
    int pumped = 0;
    // One loop across calls: finished idle work stays finished until a
    // message that counts (IsIdleMessage) is pumped, as in Run.
    thread_local bool idle = true;
    thread_local LONG idleCount = 0;
    MSG peeked;
    for (;;) {
        while (thread && idle && !::PeekMessageA(&peeked, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!thread->OnIdle(idleCount++))
                idle = false;
        }
        // Peeks again because the loop above skips its own peek once idle is false, and the checks
        // below read `peeked`.
        if (!::PeekMessageA(&peeked, nullptr, 0, 0, PM_NOREMOVE))
            return pumped;  // nothing waits and the idle work is done
        do {
            // These tests run before the pump removes anything, which is what leaves WM_QUIT in
            // the queue.
            if (pumped >= limit || peeked.message == WM_QUIT || !AfxPumpMessage())
                return pumped;
            ++pumped;
            if (thread && AfxIsIdleMessage(&AfxGetThreadState()->m_msgCur)) {
                idle = true;
                idleCount = 0;
            }
        } while (::PeekMessageA(&peeked, nullptr, 0, 0, PM_NOREMOVE));
    }
}

}  // namespace marlevo::testkit
