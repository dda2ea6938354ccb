// A device context: the drawing state GDI keeps per HDC and the surface it
// draws on. Memory DCs draw on their selected bitmap; surface DCs (window,
// client, screen) draw on a surface owned by the display at an origin, inside
// a visible region the window manager gives them.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/ObjectTable.h"
#include "platform/gdi/PageText.h"
#include "platform/gdi/Region.h"
#include "platform/gdi/Surface.h"

namespace marlevo::gdi {

struct DcState {
    HGDIOBJ pen = nullptr;
    HGDIOBJ brush = nullptr;
    HGDIOBJ font = nullptr;
    HGDIOBJ bitmap = nullptr;
    HGDIOBJ palette = nullptr;
    COLORREF textColor = 0x000000;
    COLORREF bkColor = 0xFFFFFF;
    int bkMode = OPAQUE;
    int rop2 = R2_COPYPEN;
    int stretchMode = BLACKONWHITE;
    int polyFillMode = ALTERNATE;
    POINT brushOrg{0, 0};
    UINT textAlign = TA_LEFT | TA_TOP | TA_NOUPDATECP;
    int charExtra = 0;
    int justifyExtra = 0;
    int justifyCount = 0;
    COLORREF dcBrushColor = 0xFFFFFF;
    COLORREF dcPenColor = 0x000000;
    int arcDirection = AD_COUNTERCLOCKWISE;
    int graphicsMode = GM_COMPATIBLE;
    XFORM world{1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f};  // only GM_ADVANCED changes it
    bool worldIsIdentity = true;
    DWORD layout = 0;
    int mapMode = MM_TEXT;
    POINT windowOrg{0, 0};
    POINT viewportOrg{0, 0};
    SIZE windowExt{1, 1};
    SIZE viewportExt{1, 1};
    POINT currentPos{0, 0};
    bool hasClip = false;
    Region clip;  // device coordinates (DC origin at 0,0)
};

// The figure being recorded between BeginPath and EndPath, in device
// coordinates, with the PT_* type of each point.
struct GdiPath {
    enum class State { None, Open, Closed };
    State state = State::None;
    std::vector<POINT> points;
    std::vector<BYTE> types;
};

class Recording;

class DeviceContext : public GdiObject {
public:
    enum class Kind { Memory, Surface, Info };

    DeviceContext(Kind kind, int dpi);

    Kind dcKind() const { return m_kind; }
    bool isMemory() const { return m_kind == Kind::Memory; }
    int dpi() const { return m_dpi; }
    // A recording DC standing in for a device of another resolution takes its DPI.
    void setDpi(int dpi) { m_dpi = dpi; }

    DcState& state() { return m_state; }
    const DcState& state() const { return m_state; }
    int save();
    bool restore(int level);

    // The surface drawn on (null for a DC with nothing to draw on). Every
    // drawing reaches its pixels through these, which note the reach.
    Surface* surface() const
    {
        m_pixelsReached = true;
        return m_surface.get();
    }
    const std::shared_ptr<Surface>& sharedSurface() const
    {
        m_pixelsReached = true;
        return m_surface;
    }
    // Whether anything reached the pixels since the last call: a window DC
    // that only measured text or read metrics has nothing to present.
    bool takePixelsReached() { return std::exchange(m_pixelsReached, false); }
    void attachSurface(std::shared_ptr<Surface> surface, POINT origin, const Region* visible);
    POINT origin() const { return m_origin; }
    // Device-space size: the bitmap or the visible area.
    SIZE deviceSize() const;

    // Effective clip in surface coordinates: surface bounds, visible region and
    // the application's clip region together.
    const Region& clip();
    void invalidateClip() { m_clipValid = false; }
    bool clipIsRect();

    // Logical to surface coordinates.
    POINT toSurface(LONG x, LONG y) const;
    POINT deviceToSurface(POINT device) const;
    POINT toDevice(LONG x, LONG y) const;
    POINT fromDevice(LONG x, LONG y) const;
    // Logical length to device length along x (for pen widths) and y (font heights).
    int scaleX(int length) const;
    int scaleY(int length) const;
    bool isIdentityTransform() const;
    // A world transform that turns or shears: shapes become polygons.
    bool worldTurns() const;

    // A printer DC: its surface is the page, its DPI the printer's.
    bool isPrinter() const { return m_printer; }
    void markPrinter() { m_printer = true; }
    // The texts drawn on a printer DC's page since the page began (kept only
    // while a page is printed, so a DC that merely draws keeps nothing).
    bool keepsPageTexts() const { return m_keepPageTexts; }
    void keepPageTexts(bool keep) { m_keepPageTexts = keep; }
    std::vector<PageTextRun>& pageTexts() { return m_pageTexts; }

    // The recording of a metafile DC (null for every other DC).
    Recording* recording() const { return m_recording.get(); }
    void setRecording(std::shared_ptr<Recording> recording) { m_recording = std::move(recording); }
    std::shared_ptr<Recording> takeRecording() { return std::move(m_recording); }

    GdiPath& path() { return m_path; }
    // The path being recorded, or null when drawing goes to the surface.
    GdiPath* recordingPath() { return m_path.state == GdiPath::State::Open ? &m_path : nullptr; }

    // Pixel colour under the surface point as the DC's format yields it.
    COLORREF readPixel(int sx, int sy) const;

private:
    Kind m_kind;
    int m_dpi;
    DcState m_state;
    std::vector<DcState> m_saved;
    std::shared_ptr<Surface> m_surface;
    POINT m_origin{0, 0};
    bool m_hasVisible = false;
    Region m_visible;  // surface coordinates
    Region m_clip;
    bool m_clipValid = false;
    bool m_clipIsRect = true;
    GdiPath m_path;
    std::shared_ptr<Recording> m_recording;
    bool m_printer = false;
    bool m_keepPageTexts = false;
    std::vector<PageTextRun> m_pageTexts;
    mutable bool m_pixelsReached = false;
};

DeviceContext* LookupDc(HDC hdc);

}  // namespace marlevo::gdi
