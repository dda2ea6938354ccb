/*
 * Gives gauge tests a gauge whose geometry can be worked out by hand, and owner windows that log
 * the gauge messages sent to them. A point's x is the value itself, so a test picks coordinates
 * and knows the result. The spy's handler finds the owner by window, lets its answer function set
 * the result and change the tracked value, then logs the message.
 */
#include "GaugeTestKinds.h"

#include <cmath>

#include "toolkit/gauges/KTGaugeMessages.h"

IMPLEMENT_DYNCREATE(ScriptedGauge, CKTGaugeImpl)

ScriptedGauge::ScriptedGauge()
{
    SetRect(CKTRect(0, 100, 0, 40));
    SetInteractive(TRUE);
    AddTestScale(0.0, 100.0);
}

// The returned index relies on AdoptScale placing the new scale last.
int ScriptedGauge::AddTestScale(double start, double finish)
{
    auto* scale = new CKTGaugeScaleObject;
    scale->m_dblStart = start;
    scale->m_dblFinish = finish;
    AdoptScale(scale);
    return GetScalesCount() - 1;
}

// The scale must already exist, because the pointer starts at that scale's start value.
int ScriptedGauge::AddTestPointer(int scale)
{
    auto* pointer = new CKTGaugeDataObject;
    pointer->m_nScale = scale;
    pointer->SetValue(GetScaleStart(scale));
    const int index = AddData(pointer);
    pointer->AttachTo(this);
    pointer->SetColorThemesCount(GetColorThemesCount());
    return index;
}

// The scale argument is ignored and x is never clamped: x = 150 gives 150 even on a scale ending
// at 100. The inside check looks at y alone, with 0 and 40 both inside; on FALSE the value is left
// untouched.
BOOL ScriptedGauge::ValueFromPoint(const CKTPoint& point, double& value, int, BOOL checkInside)
{
    if (checkInside && (point.y < 0 || point.y > 40)) return FALSE;
    value = point.x;
    return TRUE;
}

// Returns the nearest pointer of the scale even when the point is not on it; onPointer tells the
// two apart. With pointers at 10 and 20, x = 18 gives the second and TRUE, while x = 15 is a tie
// that keeps the first and gives FALSE. With no pointer on the scale the result is -1 and FALSE.
int ScriptedGauge::HitTestPointer(const CKTPoint& point, int scale, BOOL& onPointer)
{
    int nearest = -1;
    for (int i = 0; i < GetPointersCount(); ++i) {
        if (GetPointer(i)->m_nScale != scale) continue;
        if (nearest < 0 || std::fabs(GetValue(i) - point.x) < std::fabs(GetValue(nearest) - point.x)) nearest = i;
    }
    onPointer = nearest >= 0 && std::fabs(GetValue(nearest) - point.x) <= 2.0;
    return nearest;
}

int ScriptedGauge::HitTestScale(const CKTPoint& point)
{
    return point.y > 20 && GetScalesCount() > 1 ? 1 : 0;
}

GaugeOwner::GaugeOwner(marlevo::testkit::MessageSpy& spy, const char* name, HWND ownerOfThis)
{
    m_wnd.Attach(spy.Create(name, WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, ownerOfThis));
}

GaugeOwner::~GaugeOwner()
{
    // Detached first, so m_wnd no longer holds the handle when the window is destroyed.
    const HWND window = m_wnd.Detach();
    if (window != nullptr) ::DestroyWindow(window);
}

std::vector<std::string> GaugeOwner::Names() const
{
    std::vector<std::string> names;
    for (const GaugeMessage& message : messages) names.push_back(message.name);
    return names;
}

namespace {

const char* GaugeMessageName(UINT message)
{
    if (message == VIVI_ON_GAUGE_START_TRACK) return "START";
    if (message == VIVI_ON_GAUGE_TRACK) return "TRACK";
    if (message == VIVI_ON_GAUGE_FINISH_TRACK) return "FINISH";
    if (message == VIVI_ON_GAUGE_CANCEL_TRACK) return "CANCEL";
    if (message == VIVI_ON_GAUGE_CLICK) return "CLICK";
    if (message == VIVI_ON_GAUGE_SCROLL_FINISHED) return "SCROLL_FINISHED";
    return nullptr;
}

}  // namespace

// The handler keeps its own copy of the list but not of the owners, which must live as long as
// messages can arrive.
void RouteGaugeMessages(marlevo::testkit::MessageSpy& spy, std::vector<GaugeOwner*> owners)
{
    spy.SetHandler([owners](HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
        const char* name = GaugeMessageName(message);
        if (name == nullptr) return false;
        for (GaugeOwner* owner : owners) {
            if (owner->hwnd() != window) continue;
            GaugeMessage record{name, static_cast<UINT>(wParam), 0.0, false, lParam};
            auto* data = reinterpret_cast<CKTGaugeTrackingData*>(lParam);
            // For these two messages lParam is logged but never read as a tracking record.
            const bool tracking = message != VIVI_ON_GAUGE_CLICK && message != VIVI_ON_GAUGE_SCROLL_FINISHED;
            if (tracking && data != nullptr) {
                record.hasRecord = true;
                record.value = data->dblValue;
            }
            // The answer works on a copy, so the log keeps the value as it arrived. If 30 comes in
            // and the answer makes it 25, the log says 30 and the sender's record gets 25.
            double value = record.value;
            result = owner->answer ? owner->answer(name, value) : 0;
            if (record.hasRecord) data->dblValue = value;
            owner->messages.push_back(record);
            return true;
        }
        return false;
    });
}
