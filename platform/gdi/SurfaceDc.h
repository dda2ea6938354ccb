// The entry points through which the window manager and the display give
// DCs their surfaces: a window or screen DC draws on a top-level surface at
// an origin, inside a visible region (both in surface coordinates).
#pragma once

#include <memory>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/PageText.h"
#include "platform/gdi/Region.h"
#include "platform/gdi/Surface.h"

namespace marlevo::gdi {

HDC CreateSurfaceDc(std::shared_ptr<Surface> surface, POINT origin, const Region* visible);
// A printer DC drawing on a page surface at the printer's DPI.
HDC CreatePrinterDc(std::shared_ptr<Surface> page, int dpi);
// A printer's page: from BeginPageTexts the texts a printer DC draws are kept;
// TakePageTexts hands them over in the order drawn and stops keeping them.
bool BeginPageTexts(HDC hdc);
std::vector<PageTextRun> TakePageTexts(HDC hdc);
// Moves an existing surface DC (a window moved or its surface was reallocated).
bool RetargetSurfaceDc(HDC hdc, std::shared_ptr<Surface> surface, POINT origin, const Region* visible);
// Whether a drawing reached the DC's pixels since the last call (a DC that
// only measured text or read metrics did not); clears the note.
bool TakePixelsReached(HDC hdc);
// Puts a DC back to its default state (as GetDC hands out a fresh one).
bool ResetDcState(HDC hdc);
// The surface a DC draws on and its origin, for composition and tests.
std::shared_ptr<Surface> DcSurface(HDC hdc, POINT* origin);
// The surface of a bitmap (DIB section or DDB).
std::shared_ptr<Surface> BitmapSurface(HBITMAP hbm);
// Live GDI objects, for leak checks in tests.
size_t LiveObjectCount();

// A DC over a surface for the length of a drawing call (icons, image lists).
class ScopedSurfaceDc {
public:
    explicit ScopedSurfaceDc(std::shared_ptr<Surface> surface)
        : m_dc(CreateSurfaceDc(std::move(surface), POINT{0, 0}, nullptr))
    {
    }
    ~ScopedSurfaceDc() { DeleteDC(m_dc); }
    ScopedSurfaceDc(const ScopedSurfaceDc&) = delete;
    ScopedSurfaceDc& operator=(const ScopedSurfaceDc&) = delete;
    HDC dc() const { return m_dc; }

private:
    HDC m_dc;
};

}  // namespace marlevo::gdi
