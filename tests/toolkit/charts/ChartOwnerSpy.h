// A chart's host window on a headless desktop with an owner window (SpyWnd)
// that records every chart and legend message it receives (with a copy of the hit
// record a mouse message points at) and answers chosen results.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include <afx.h>

#include "platform/afxwin/CWnd.h"
#include "platform/testkit/MessageSpy.h"
#include "toolkit/charts/DAVIChartHitInfo.h"
#include "toolkit/charts/KTChartVisualObject.h"

class SpyWnd {
public:
    struct Message {
        UINT message = 0;
        WPARAM wParam = 0;
        LPARAM lParam = 0;
        DAVIChartHitInfo hit;  // filled for the mouse messages
    };

    // With owned: the host is an owned popup of the spy; else its child.
    explicit SpyWnd(BOOL owned = TRUE)
    {
        m_owner = m_spy.Create("owner", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200);
        const HWND host = owned ? m_spy.Create("host", WS_POPUP | WS_VISIBLE, 10, 10, 280, 180, m_owner)
                                : m_spy.Create("host", WS_CHILD | WS_VISIBLE, 0, 0, 280, 180, m_owner);
        m_host.Attach(host);
        m_spy.SetHandler([this](HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
            if (window != m_owner || !IsChartMessage(message)) return false;
            Message record{message, wParam, lParam, {}};
            if (IsMouseMessage(message) && lParam != 0) record.hit = *reinterpret_cast<DAVIChartHitInfo*>(lParam);
            m_messages.push_back(record);
            if (m_onMessage) m_onMessage(record);
            const auto answer = m_answers.find(message);
            result = answer != m_answers.end() ? answer->second : 0;
            return true;
        });
    }
    ~SpyWnd()
    {
        const HWND host = m_host.Detach();
        ::DestroyWindow(host);
        ::DestroyWindow(m_owner);
    }
    SpyWnd(const SpyWnd&) = delete;
    SpyWnd& operator=(const SpyWnd&) = delete;

    CWnd* Host() { return &m_host; }
    HWND Owner() const { return m_owner; }
    void Answer(UINT message, LRESULT result) { m_answers[message] = result; }
    void OnMessage(std::function<void(const Message&)> call) { m_onMessage = std::move(call); }
    const std::vector<Message>& Messages() const { return m_messages; }
    std::vector<Message> Of(UINT message) const
    {
        std::vector<Message> found;
        for (const Message& m : m_messages)
            if (m.message == message) found.push_back(m);
        return found;
    }
    UINT Last() const { return m_messages.empty() ? 0 : m_messages.back().message; }
    void Clear() { m_messages.clear(); }

    static bool IsMouseMessage(UINT message)
    {
        return message == VIVI_ON_CHART_MOUSE_DOWN || message == VIVI_ON_CHART_MOUSE_UP ||
               message == VIVI_ON_CHART_MOUSE_TRACK;
    }
    static bool IsChartMessage(UINT message)
    {
        for (UINT m : {VIVI_ON_CHART_AFTER_BEGIN_3DDRAW, VIVI_ON_CHART_AFTER_DRAW, VIVI_ON_CHART_AFTER_RECALC_LAYOUT,
                       VIVI_ON_CHART_AXIS_SCROLLED, VIVI_ON_CHART_AXIS_ZOOMED, VIVI_ON_CHART_BEFORE_END_3DDRAW,
                       VIVI_ON_CHART_MOUSE_DOWN, VIVI_ON_CHART_MOUSE_TRACK, VIVI_ON_CHART_MOUSE_UP,
                       VIVI_ON_CHART_LEGEND_AFTER_DRAW, VIVI_ON_CHART_LEGEND_CONTENT_CREATED,
                       VIVI_ON_CHART_LEGEND_MOUSE_DOWN, VIVI_ON_CHART_LEGEND_MOUSE_UP})
            if (m == message) return true;
        return false;
    }

private:
    marlevo::testkit::MessageSpy m_spy;
    HWND m_owner = nullptr;
    CWnd m_host;
    std::vector<Message> m_messages;
    std::map<UINT, LRESULT> m_answers;
    std::function<void(const Message&)> m_onMessage;
};

// A chart hosted for the length of a scope: a headless desktop, the spied
// owner and host, and the chart's host window set (and cleared at the end).
class OwnedChart {
public:
    explicit OwnedChart(CKTChartVisualObject& chart, BOOL owned = TRUE) : m_chart(chart), m_spy(owned)
    {
        m_chart.SetOwnerWnd(m_spy.Host());
    }
    ~OwnedChart() { m_chart.SetOwnerWnd(nullptr); }
    OwnedChart(const OwnedChart&) = delete;
    OwnedChart& operator=(const OwnedChart&) = delete;

    SpyWnd& Spy() { return m_spy; }

private:
    marlevo::testkit::HeadlessDesktop m_desktop;
    CKTChartVisualObject& m_chart;
    SpyWnd m_spy;
};
