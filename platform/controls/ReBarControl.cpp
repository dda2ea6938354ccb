/*
 * Keeps an ordered list of bands for a rebar window and answers the messages that insert, delete,
 * move, change and read them. A caller's record is first cut to the size it declares, then its
 * masked fields are merged into a band; reading runs the same field copy the other way. Both
 * directions go through Carries, which decides from mask and size together whether a field may be
 * touched. A band is known by its place in the list, so inserting, deleting or moving one shifts
 * the indexes of its neighbours.
 */
#include "platform/controls/ReBarControl.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/controls/CommonControlKit.h"
#include "platform/controls/ReBar.h"

namespace marlevo::controls {
namespace {

// CopyFields leaves lpText and cch out, so a caller's text buffer may be freed once the message
// returns.
struct Band {
    REBARBANDINFOA info{};  // lpText unused: the text lives in `text`
    std::string text;
};

struct ReBarState {
    std::vector<Band> bands;
};

// Fields a record of this size carries for the mask bit.
bool Carries(const REBARBANDINFOA& record, UINT bit)
{
    if (!(record.fMask & bit))
        return false;
    // The fields up to wID are the least a record can hold. A record of that size with
    // RBBIM_LPARAM set still gets false, because lParam lies beyond its end.
    size_t end = REBARBANDINFOA_V3_SIZE;
    if (bit & (RBBIM_IDEALSIZE | RBBIM_LPARAM | RBBIM_HEADERSIZE))
        end = REBARBANDINFOA_V6_SIZE;
    else if (bit & (RBBIM_CHEVRONLOCATION | RBBIM_CHEVRONSTATE))
        end = sizeof(REBARBANDINFOA);
    return record.cbSize >= end;
}

// The caller's record, read no further than its size says.
bool ReadRecord(LPARAM lParam, REBARBANDINFOA& record)
{
    const auto* given = reinterpret_cast<const REBARBANDINFOA*>(lParam);
    if (!given || given->cbSize < REBARBANDINFOA_V3_SIZE)
        return false;
    // Zeroing first leaves the tail of a short record at zero, and the cap on the copy keeps a
    // larger cbSize from overrunning the local record.
    record = REBARBANDINFOA{};
    std::memcpy(&record, given, std::min<size_t>(given->cbSize, sizeof record));
    return true;
}

// Copies the fields the record's mask names and its size carries (the text aside).
void CopyFields(const REBARBANDINFOA& from, REBARBANDINFOA& to, const REBARBANDINFOA& record)
{
    // Mask and size come from `record` whichever way the copy runs; it is the caller's side in
    // both Apply and Fill.
    auto carries = [&](UINT bit) { return Carries(record, bit); };
    if (carries(RBBIM_STYLE))
        to.fStyle = from.fStyle;
    if (carries(RBBIM_COLORS)) {
        to.clrFore = from.clrFore;
        to.clrBack = from.clrBack;
    }
    if (carries(RBBIM_IMAGE))
        to.iImage = from.iImage;
    if (carries(RBBIM_CHILD))
        to.hwndChild = from.hwndChild;
    if (carries(RBBIM_CHILDSIZE)) {
        to.cxMinChild = from.cxMinChild;
        to.cyMinChild = from.cyMinChild;
        // This one mask bit covers fields on both sides of wID. A short record gives or receives
        // the two minimums, while the three height fields need the longer size.
        if (record.cbSize >= REBARBANDINFOA_V6_SIZE) {
            to.cyChild = from.cyChild;
            to.cyMaxChild = from.cyMaxChild;
            to.cyIntegral = from.cyIntegral;
        }
    }
    if (carries(RBBIM_SIZE))
        to.cx = from.cx;
    if (carries(RBBIM_BACKGROUND))
        to.hbmBack = from.hbmBack;
    if (carries(RBBIM_ID))
        to.wID = from.wID;
    if (carries(RBBIM_IDEALSIZE))
        to.cxIdeal = from.cxIdeal;
    if (carries(RBBIM_LPARAM))
        to.lParam = from.lParam;
    if (carries(RBBIM_HEADERSIZE))
        to.cxHeader = from.cxHeader;
    if (carries(RBBIM_CHEVRONLOCATION))
        to.rcChevronLocation = from.rcChevronLocation;
    if (carries(RBBIM_CHEVRONSTATE))
        to.uChevronState = from.uChevronState;
}

// Merges a record into a band: fields it does not carry keep their values, which is how one
// function serves both a new band and a change. Null text with RBBIM_TEXT set empties the band's
// text.
void Apply(HWND window, Band& band, const REBARBANDINFOA& record)
{
    CopyFields(record, band.info, record);
    if (Carries(record, RBBIM_TEXT))
        band.text = record.lpText ? record.lpText : "";
    HWND child = band.info.hwndChild;
    // A child that already has this rebar as its parent is left alone, so setting the same child
    // again causes no reparenting.
    if (Carries(record, RBBIM_CHILD) && child && GetParent(child) != window)
        SetParent(child, window);
}

// A fixed-size band stored with cxMinChild 100 reports 96; one stored with 3 reports 0 rather than
// wrapping round below zero.
constexpr UINT kFixedBandEdge = 4;

// Fills the caller's record: the fields its mask asks for, within its size.
BOOL Fill(const Band& band, REBARBANDINFOA* record)
{
    REBARBANDINFOA answer{};
    const size_t size = std::min<size_t>(record->cbSize, sizeof answer);
    // Starting from the caller's own bytes returns the fields it did not ask for unchanged, and
    // keeps its lpText and cch at hand for the text copy below.
    std::memcpy(&answer, record, size);
    CopyFields(band.info, answer, answer);
    // A fixed-size band keeps a 4-pixel edge beside its child, and the minimum
    // child width it reports leaves that edge out; savers add it back.
    if (Carries(answer, RBBIM_CHILDSIZE) && (band.info.fStyle & RBBS_FIXEDSIZE))
        answer.cxMinChild = answer.cxMinChild > kFixedBandEdge ? answer.cxMinChild - kFixedBandEdge : 0;
    if (Carries(answer, RBBIM_TEXT) && answer.lpText && answer.cch > 0) {
        // cch counts the terminator. With cch 5 the text "Search" is cut to "Sear" plus the
        // closing zero.
        const size_t count = std::min<size_t>(band.text.size(), answer.cch - 1);
        std::memcpy(answer.lpText, band.text.data(), count);
        answer.lpText[count] = '\0';
    }
    std::memcpy(record, &answer, size);
    return TRUE;
}

// The index is unsigned, so -1 turns into a huge value and fails here. Insert does its own check
// because it accepts -1.
bool ValidIndex(const ReBarState& s, WPARAM index)
{
    return index < s.bands.size();
}

LRESULT Insert(HWND window, ReBarState& s, WPARAM wParam, LPARAM lParam)
{
    REBARBANDINFOA record;
    if (!ReadRecord(lParam, record))
        return FALSE;
    const int index = int(wParam);
    // An index equal to the count is allowed and appends. With three bands, 0 to 3 and -1 pass,
    // while 4 and -2 are refused.
    if (index != -1 && (index < 0 || size_t(index) > s.bands.size()))
        return FALSE;
    Band band;
    band.info.cbSize = sizeof band.info;
    Apply(window, band, record);
    s.bands.insert(index == -1 ? s.bands.end() : s.bands.begin() + index, std::move(band));
    return TRUE;
}

// `to` is the index the band ends up with, counted after its removal. Moving 0 to 2 in A B C D
// first leaves B C D, then gives B C A D. A `to` of the old last index is the end of the shortened
// list, still a valid place to insert.
LRESULT Move(ReBarState& s, WPARAM from, LPARAM to)
{
    if (!ValidIndex(s, from) || !ValidIndex(s, WPARAM(to)))
        return FALSE;
    Band band = std::move(s.bands[from]);
    s.bands.erase(s.bands.begin() + from);
    s.bands.insert(s.bands.begin() + to, std::move(band));
    return TRUE;
}

// When several bands share an id, the first in order wins. Bands given no id hold 0, so asking for
// 0 finds the first of those.
LRESULT IdToIndex(const ReBarState& s, UINT id)
{
    for (size_t i = 0; i < s.bands.size(); ++i)
        if (s.bands[i].info.wID == id)
            return LRESULT(i);
    return -1;
}

LRESULT Handle(HWND window, ReBarState& s, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
    case WM_PRINTCLIENT:
        PaintControl(window, wParam, [&](HDC dc) {
            RECT client;
            GetClientRect(window, &client);
            FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
        });
        return 0;
    // WM_PAINT fills the whole client area, so erasing beforehand would only add flicker.
    case WM_ERASEBKGND: return 1;
    case RB_INSERTBANDA: return Insert(window, s, wParam, lParam);
    case RB_DELETEBAND:
        if (!ValidIndex(s, wParam))
            return FALSE;
        s.bands.erase(s.bands.begin() + wParam);
        return TRUE;
    case RB_SETBANDINFOA: {
        REBARBANDINFOA record;
        if (!ValidIndex(s, wParam) || !ReadRecord(lParam, record))
            return FALSE;
        Apply(window, s.bands[wParam], record);
        return TRUE;
    }
    case RB_GETBANDINFOA: {
        auto* record = reinterpret_cast<REBARBANDINFOA*>(lParam);
        // Fill uses the record without checking it, so a null pointer or a size below the shortest
        // layout has to be refused here.
        if (!ValidIndex(s, wParam) || !record || record->cbSize < REBARBANDINFOA_V3_SIZE)
            return FALSE;
        return Fill(s.bands[wParam], record);
    }
    case RB_GETBANDCOUNT: return LRESULT(s.bands.size());
    case RB_IDTOINDEX: return IdToIndex(s, UINT(wParam));
    case RB_MOVEBAND: return Move(s, wParam, lParam);
    default: return DefWindowProcA(window, message, wParam, lParam);
    }
}

LRESULT CALLBACK ReBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return StateProcedure<ReBarState>(window, message, wParam, lParam, Handle);
}

}  // namespace

void RegisterReBarClass()
{
    RegisterCommonControlClass(REBARCLASSNAMEA, ReBarProc, CS_HREDRAW | CS_VREDRAW);
}

}  // namespace marlevo::controls
