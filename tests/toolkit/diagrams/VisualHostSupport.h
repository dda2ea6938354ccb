// A host window for the diagram objects' input tests: an owner window on the
// headless desktop with a child host window that the object draws into;
// the click reports posted to the owner are collected with their
// parameters.
#pragma once

#include <vector>

#include "platform/afxwin/CWnd.h"
#include "platform/testkit/MessageSpy.h"

struct PostedReport {
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

class ReportingHost {
public:
    // Reports of these messages to the owner are collected.
    explicit ReportingHost(std::vector<UINT> messages, int width = 300, int height = 200)
        : m_messages(std::move(messages))
    {
        const HWND owner = m_spy.Create("owner", WS_POPUP | WS_VISIBLE, 0, 0, width + 20, height + 20);
        m_owner.Attach(owner);
        m_host.Attach(m_spy.Create("host", WS_CHILD | WS_VISIBLE, 0, 0, width, height, owner));
        m_spy.SetHandler([this](HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
            if (window != m_owner.GetSafeHwnd()) return false;
            for (UINT wanted : m_messages)
                if (message == wanted) {
                    reports.push_back({message, wParam, lParam});
                    result = 0;
                    return true;
                }
            return false;
        });
    }
    ~ReportingHost()
    {
        m_spy.SetHandler(nullptr);
        const HWND host = m_host.Detach();
        const HWND owner = m_owner.Detach();
        if (host != nullptr) ::DestroyWindow(host);
        if (owner != nullptr) ::DestroyWindow(owner);
    }
    ReportingHost(const ReportingHost&) = delete;
    ReportingHost& operator=(const ReportingHost&) = delete;

    CWnd* host() { return &m_host; }
    HWND hostHwnd() const { return m_host.GetSafeHwnd(); }
    // Runs the queue and hands back what reached the owner since the last call.
    std::vector<PostedReport> Take()
    {
        marlevo::testkit::PumpUntilIdle();
        std::vector<PostedReport> taken;
        taken.swap(reports);
        return taken;
    }

    std::vector<PostedReport> reports;

private:
    marlevo::testkit::MessageSpy m_spy;
    std::vector<UINT> m_messages;
    CWnd m_owner;
    CWnd m_host;
};
