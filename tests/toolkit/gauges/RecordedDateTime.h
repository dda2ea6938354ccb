// A date-time indicator (or a kind of it) that records the characters and
// separators it draws on a recording graphics manager.
#pragma once

#include <string>
#include <vector>

#include "RecordingGraphicsManager.h"
#include "toolkit/gauges/KTNumericDateTimeIndicatorImpl.h"

template <class Base>
struct RecordedDateTime : Base {
    struct Drawn {
        char c;
        int type;  // -1 for a separator
        CKTRect rect;
    };

    explicit RecordedDateTime(int style = Base::kSegmentStyle, double width = 160) : Base(style)
    {
        this->SetRect(CKTRect(0, width, 0, 40));
        gm.BindDC(reinterpret_cast<CDC*>(&gm));
        gm.BeginDraw();
    }
    void DrawChar(CKTGraphicsManager* g, const CKTTextFormat& format, const CKTRect& rect, char c, int cell,
                  int type) override
    {
        drawn.push_back(Drawn{c, type, rect});
        Base::DrawChar(g, format, rect, c, cell, type);
    }
    void DrawSeparatorChar(CKTGraphicsManager* g, const CKTTextFormat& format, const CKTRect& rect, char c) override
    {
        drawn.push_back(Drawn{c, -1, rect});
        const std::size_t before = gm.Log().size();
        Base::DrawSeparatorChar(g, format, rect, c);
        for (std::size_t i = before; i < gm.Log().size(); ++i)
            if (gm.Log()[i].starts_with("Fill")) ++separatorFills;
    }
    std::vector<std::string> Draw()
    {
        drawn.clear();
        separatorFills = 0;
        gm.TakeLog();
        this->OnDraw(&gm, this->GetRect(), CKTBaseVisualObject::kDrawAll);
        return gm.TakeLog();
    }
    // Left to right: a separator as "[c]", a marker letter as "<c>", a tab as '~'.
    std::string Shown() const
    {
        std::string shown;
        for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
            const std::string c(1, it->c == '\t' ? '~' : it->c);
            if (it->type == -1)
                shown += "[" + c + "]";
            else if (it->type == Base::kCellSign)
                shown += "<" + c + ">";
            else
                shown += c;
        }
        return shown;
    }

    RecordingGraphicsManager gm;
    std::vector<Drawn> drawn;
    int separatorFills = 0;  // what the separators drew
};
