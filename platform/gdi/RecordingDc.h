// The recording behind a metafile DC: each call as recorded (for tests that
// check drawing step by step) and a closure that replays it.
//
// Thread contract: a recording belongs to the thread drawing on its DC, as
// the DC does; the closed metafile is read-only and may be played anywhere.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/DeviceContext.h"

namespace marlevo::gdi {

struct RecordedCall {
    std::string name;        // the API name, e.g. "Rectangle", "ExtTextOut", "SelectObject"
    std::vector<int> args;   // logical coordinates and values, in the call's order
    std::string text;        // UTF-8 text of text calls
    // The DC state the call drew with.
    COLORREF textColor = 0;
    COLORREF bkColor = 0;
    int bkMode = 0;
    COLORREF penColor = 0;
    int penStyle = 0;
    int penWidth = 0;
    COLORREF brushColor = 0;
    UINT brushStyle = 0;
    std::string fontFace;
    int fontHeight = 0;
    int fontWeight = 0;
};

// Objects made during one playback, deleted after it.
using PlaybackObjects = std::vector<HGDIOBJ>;
using Replay = std::function<void(HDC, PlaybackObjects&)>;

class Recording {
public:
    void add(RecordedCall call, Replay replay);
    const std::vector<RecordedCall>& calls() const { return m_calls; }
    void play(HDC target, PlaybackObjects& objects) const;

    RECT frame{0, 0, 0, 0};  // device pixels of the recording DC
    // Resources the replays refer to (copied icons, pixel copies), released with the recording.
    std::vector<std::shared_ptr<void>> keep;

private:
    std::vector<RecordedCall> m_calls;
    std::vector<Replay> m_replays;
};

// Records a call on a recording DC unless an outer recorded call is running
// (Rectangle drawn as Polygon is one Rectangle). describe() returns the call
// and is only evaluated when recording.
class RecordScope {
public:
    template <class Describe>
    RecordScope(DeviceContext& dc, Describe&& describe) : m_active(dc.recording() != nullptr)
    {
        if (!m_active)
            return;
        if (depth() == 0) {
            auto [call, replay] = describe();
            add(dc, std::move(call), std::move(replay));
        }
        ++depth();
    }
    ~RecordScope()
    {
        if (m_active)
            --depth();
    }
    RecordScope(const RecordScope&) = delete;
    RecordScope& operator=(const RecordScope&) = delete;

private:
    static int& depth();
    static void add(DeviceContext& dc, RecordedCall call, Replay replay);
    bool m_active;
};

// A call with the DC's current state filled in.
RecordedCall DescribeCall(DeviceContext& dc, const char* name, std::vector<int> args, std::string text = {});

// The calls of a recording DC or of a closed metafile (null for anything else).
const std::vector<RecordedCall>* RecordedCallsOf(HDC hdc);
const std::vector<RecordedCall>* RecordedCallsOf(HENHMETAFILE hmf);

}  // namespace marlevo::gdi

namespace marlevo::gdi {

// The common case: a call whose replay is a plain API call with the same values.
template <class Fn>
std::pair<RecordedCall, Replay> Simple(DeviceContext& dc, const char* name, std::vector<int> args, Fn fn)
{
    return {DescribeCall(dc, name, std::move(args)), [fn](HDC h, PlaybackObjects&) { fn(h); }};
}

// A replay of SelectObject: the object as it was when selected, made anew.
std::pair<RecordedCall, Replay> DescribeSelect(DeviceContext& dc, HGDIOBJ object);
// A replay of FillRect or FrameRect with a copy of the brush.
std::pair<RecordedCall, Replay> DescribeBrushFill(DeviceContext& dc, const char* name, RECT rect, HBRUSH brush);
// A replay of a blit: the source pixels under the rectangle are copied now.
std::pair<RecordedCall, Replay> DescribeBlit(DeviceContext& dc, const char* name, std::vector<int> args,
                                             DeviceContext* source, int xSrc, int ySrc, int wSrc, int hSrc,
                                             std::function<void(HDC, HDC)> blit);

}  // namespace marlevo::gdi
