// Hands arbitrary text to the SVG value parsers and to path data: lengths,
// colours, paints, dashes, transform lists, declarations, stops and paths
// never crash, and their work stays bounded by the length of the text.
#include <cstddef>
#include <cstdint>

#include "toolkit/core/KTStrokeStyle.h"
#include "toolkit/graphics/svg/KTSVGBrush.h"
#include "toolkit/graphics/svg/SvgPathData.h"
#include "toolkit/graphics/svg/SvgValues.h"

namespace {
constexpr std::size_t kMaxText = 1 << 16;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size > kMaxText) return 0;
    const CString text(reinterpret_cast<const char*>(data), static_cast<int>(size));
    SvgParseLength(text, 1.0);
    SvgParseOpacity(text);
    SvgParseColor(text);
    SvgParseColorComponent(text);
    CKTSVGBrush brush;
    SvgParsePaint(text, brush);
    CKTStrokeStyle style;
    SvgParseLineCap(text, style);
    SvgParseLineJoin(text, style);
    SvgParseDashArray(text, style);
    SvgParseDashOffset(text, style);
    std::vector<CKTTransformMatrix> transforms;
    SvgParseTransformList(text, static_cast<int>(size % 2), transforms);
    SvgFindDeclaration(text, "stop-color");
    SvgParseGradientStop(text, text, text, text);
    KTSvgFigures figures;
    CStringArray messages;
    KTSvgPathMarkers markers;
    markers.wantStart = markers.wantEnd = TRUE;
    SvgReadPathData(text, figures, &messages, markers);
    return 0;
}
