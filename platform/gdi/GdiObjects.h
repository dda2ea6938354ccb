// The drawing objects behind HPEN, HBRUSH, HBITMAP and HRGN handles.
#pragma once

#include <memory>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/ObjectTable.h"
#include "platform/gdi/Region.h"
#include "platform/gdi/Surface.h"

namespace marlevo::gdi {

class PenObject : public GdiObject {
public:
    explicit PenObject(bool extended) : GdiObject(extended ? OBJ_EXTPEN : OBJ_PEN) {}
    DWORD style = PS_SOLID;  // full style word: kind, end cap, join and type
    int width = 1;
    COLORREF color = 0;
    std::vector<DWORD> userStyle;
    bool usesDcColor = false;  // the DC_PEN stock object

    int lineStyle() const { return int(style & PS_STYLE_MASK); }
    bool geometric() const { return (style & PS_TYPE_MASK) == PS_GEOMETRIC; }
};

class BrushObject : public GdiObject {
public:
    BrushObject() : GdiObject(OBJ_BRUSH) {}
    UINT style = BS_SOLID;
    COLORREF color = 0;
    int hatch = 0;
    std::shared_ptr<Surface> pattern;  // own copy of the pattern bitmap
    bool usesDcColor = false;          // the DC_BRUSH stock object
};

class BitmapObject : public GdiObject {
public:
    BitmapObject() : GdiObject(OBJ_BITMAP) {}
    std::shared_ptr<Surface> surface;
    bool isDibSection = false;
    BITMAPINFOHEADER header{};  // as given for a DIB section
    SIZE dimension{0, 0};       // SetBitmapDimensionEx value
    HDC selectedInto = nullptr;  // a bitmap lives in one memory DC at a time
};

class RegionObject : public GdiObject {
public:
    RegionObject() : GdiObject(OBJ_REGION) {}
    Region region;
};

class PaletteObject : public GdiObject {
public:
    PaletteObject() : GdiObject(OBJ_PAL) {}
    std::vector<PALETTEENTRY> entries;
};

// Creates and registers an object; returns its handle (null on failure).
template <class T>
void* Register(std::unique_ptr<T> object)
{
    return ObjectTable::instance().add(std::move(object));
}

}  // namespace marlevo::gdi
