// A gauge with scripted geometry for the base's tests: one scale 0..100
// laid along x (the value under a point is its x), a scale area 0 <= y <= 20
// (scale 1, when there is one, lies below it), and pointers "on" whose shape
// lies within 2 units of their value. An owner window on the headless
// desktop records the gauge messages and may answer and rewrite them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/afxwin/CWnd.h"
#include "platform/testkit/MessageSpy.h"
#include "toolkit/gauges/KTCircularProgressIndicatorOptions.h"
#include "toolkit/gauges/KTGaugeImpl.h"

class ScriptedGauge : public CKTGaugeImpl {
    DECLARE_DYNCREATE(ScriptedGauge)

public:
    ScriptedGauge();
    // A pointer on the scale at its start.
    int AddTestPointer(int scale = 0);
    int AddTestScale(double start, double finish);

    void OnDraw(CKTGraphicsManager*, const CKTRect&, DWORD) override {}
    CKTSize GetDefaultSize() override { return CKTSize(100, 20); }
    int GetColorThemesCount() const override { return themes; }
    BOOL ValueFromPoint(const CKTPoint& point, double& value, int scale, BOOL checkInside) override;
    int HitTestPointer(const CKTPoint& point, int scale, BOOL& onPointer) override;
    int HitTestScale(const CKTPoint& point) override;
    BOOL IsValueChangeAllowed(double value, int) override { return allowed(value); }

    int themes = 0;
    std::function<bool(double)> allowed = [](double) { return true; };
};

// What one registered gauge message carried.
struct GaugeMessage {
    std::string name;
    UINT id = 0;
    double value = 0.0;
    bool hasRecord = false;
    LPARAM lParam = 0;  // a click's point
};

// A top-level window on the headless desktop that records the gauge
// messages; `answer` decides the result and may rewrite the record's value.
class GaugeOwner {
public:
    using Answer = std::function<LRESULT(const std::string& name, double& value)>;

    explicit GaugeOwner(marlevo::testkit::MessageSpy& spy, const char* name = "owner", HWND ownerOfThis = nullptr);
    ~GaugeOwner();
    GaugeOwner(const GaugeOwner&) = delete;
    GaugeOwner& operator=(const GaugeOwner&) = delete;

    CWnd* get() { return &m_wnd; }
    HWND hwnd() const { return m_wnd.GetSafeHwnd(); }
    std::vector<std::string> Names() const;

    std::vector<GaugeMessage> messages;
    Answer answer;

private:
    CWnd m_wnd;
};

// Installs one spy handler that routes gauge messages to the owners.
void RouteGaugeMessages(marlevo::testkit::MessageSpy& spy, std::vector<GaugeOwner*> owners);

// Progress indicator options of a ring style, in value or marquee mode.
inline CKTCircularProgressIndicatorOptions ProgressShape(int shape, BOOL marquee = FALSE)
{
    CKTCircularProgressIndicatorOptions options;
    options.m_nShape = shape;
    options.m_bMarqueeStyle = marquee;
    return options;
}
