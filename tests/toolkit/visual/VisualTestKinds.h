// Test kinds of visual objects: they record what the base asks of them
// (drawing, rectangle changes, animation callbacks, scrolling), and an owner
// window on the headless desktop.
#pragma once

#include <string>
#include <vector>

#include <afx.h>

#include "platform/afxwin/CWnd.h"
#include "platform/testkit/MessageSpy.h"
#include "toolkit/visual/KTBaseVisualObject.h"
#include "toolkit/visual/KTVisualDataObject.h"

// Overrides log or count their calls without forwarding to the base. The public fields range,
// minSize, takesMouse and connector work the other way: a test sets them and the base gets them as
// answers.
class RecordingObject : public CKTBaseVisualObject {
    DECLARE_DYNCREATE(RecordingObject)

public:
    // Dynamic creation needs this constructor; the object logs no death until SetDeathLog is
    // called.
    RecordingObject() = default;
    explicit RecordingObject(const CKTRect& rect, std::vector<std::string>* deaths = nullptr) : m_deaths(deaths)
    {
        // Members are already initialised here, so an OnRectChanged call made from SetRect would
        // land in rectChanges before the test's own changes.
        SetRect(rect, FALSE);
    }
    ~RecordingObject() override
    {
        // The name is copied because the object is going. Entries follow destruction order, and
        // the log must outlive every object pointing to it.
        if (m_deaths != nullptr) m_deaths->push_back(std::string(GetName()));
    }

    void OnDraw(CKTGraphicsManager*, const CKTRect&, DWORD flags) override { draws.push_back(flags); }
    // Keeps the previous rectangle; the new one has to be read from the object.
    void OnRectChanged(const CKTRect& old, BOOL) override { rectChanges.push_back(old); }
    void OnAnimationValueChanged(CKTVisualDataObject* data) override { animated.push_back(data->GetAnimationValue()); }
    void OnAnimationFinished(CKTVisualDataObject*) override { ++finished; }
    double GetAnimationRange(int) override { return range; }
    CKTSize GetMinSize() const override { return minSize; }
    void OnMouseMove(const CKTPoint&) override { ++moves; }
    void OnMouseLeave() override { ++leaves; }
    // Presses are not counted, only releases, in ups.
    BOOL OnMouseDown(int, const CKTPoint&) override { return takesMouse; }
    void OnMouseUp(int, const CKTPoint&) override { ++ups; }
    BOOL IsDiagramConnector() const override { return connector; }
    void OnScroll(CKTVisualScrollBar*, double delta) override { scrolls.push_back(delta); }
    void SetDeathLog(std::vector<std::string>* deaths) { m_deaths = deaths; }

    std::vector<DWORD> draws;
    std::vector<CKTRect> rectChanges;
    std::vector<double> animated;
    int finished = 0;
    double range = 0.0;
    CKTSize minSize;
    int moves = 0;
    int leaves = 0;
    int ups = 0;
    std::vector<double> scrolls;
    BOOL takesMouse = FALSE;
    BOOL connector = FALSE;

private:
    std::vector<std::string>* m_deaths = nullptr;
};

// A top-level window on the headless desktop as a CWnd.
class OwnerWindow {
public:
    explicit OwnerWindow(marlevo::testkit::MessageSpy& spy, const char* name = "owner", int width = 300,
                         int height = 200)
    {
        // A popup without border or caption has a client area equal to its window size, 300 x 200
        // by default.
        m_wnd.Attach(spy.Create(name, WS_POPUP | WS_VISIBLE, 0, 0, width, height));
    }
    ~OwnerWindow()
    {
        // Detaching first leaves m_wnd without a handle, so its destructor has no window to
        // destroy a second time.
        const HWND window = m_wnd.Detach();
        if (window != nullptr) ::DestroyWindow(window);
    }
    // A copy would destroy the same window twice.
    OwnerWindow(const OwnerWindow&) = delete;
    OwnerWindow& operator=(const OwnerWindow&) = delete;

    CWnd* get() { return &m_wnd; }
    HWND hwnd() const { return m_wnd.GetSafeHwnd(); }

private:
    CWnd m_wnd;
};
