// CKTSVGImageList: writing the images' kept sources into one SVG file.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>

#include "platform/base/Files.h"
#include "platform/mfc/CFile.h"
#include "platform/mfc/ReplacedDocument.h"
#include "platform/user/MessageBox.h"
#include "toolkit/graphics/svg/KTSVGImageList.h"
#include "toolkit/graphics/xml/KTXmlDocument.h"

namespace {

// Tells the user why the file could not be written, in the exception's own words.
void ReportExportFailure(const CString& path, const std::string& why)
{
    // The path comes first so that the user can tell which file is meant; the reason is converted
    // from the std::string that ExportToSvgFile fills.
    const CString text = path + " could not be written: " + CString(why.c_str());
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

constexpr char kSvgNamespace[] = "http://www.w3.org/2000/svg";
constexpr char kSvgGeneratorComment[] = "Generated automatically by the toolkit's ribbon and toolbar designer";
// Up to eight entries stay in a single row; from nine on the layout turns to a near-square grid.
constexpr int kSvgOneRowLimit = 8;

// Writes up to fifteen significant digits without trailing zeros, so 16.0 becomes 16 and 0.1 stays
// 0.1.
CString SvgNumber(double value)
{
    CString text;
    text.Format("%.15g", value);
    return text;
}

// The source of one entry placed at (x, y), or empty when it has none.
CString SvgPlacedSource(const CString& source, double x, double y)
{
    CKTXmlDocument document;
    CKTXmlElement root;
    // The tests run left to right and stop at the first failure, so an empty source costs no
    // parser set-up and the root is asked for only after a good load.
    if (source.IsEmpty() || !CKTSVGImage::PrepareParser(document) || !document.LoadXmlText(source) ||
        !document.GetDocumentElement(root))
        return CString();
    // One VARIANT serves both attributes: VT_R8 holds its number inline, so it can be refilled and
    // needs no VariantClear.
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_R8;
    value.dblVal = x;
    root.SetAttribute("x", value);
    value.dblVal = y;
    root.SetAttribute("y", value);
    CString text;
    return root.GetXml(text) ? text : CString();
}

CString SvgRedCross(double width, double height, double x, double y)
{
    CString path;
    // Two diagonals, inset by half the default stroke width of 1. For 16 by 16 they run from
    // 0.5,0.5 to 15.5,15.5 and from 15.5,0.5 to 0.5,15.5.
    path.Format("M%f,%fL%f,%fM%f,%fL%f,%f", 0.5, 0.5, width - 0.5, height - 0.5, width - 0.5, 0.5, 0.5, height - 0.5);
    CString text;
    text.Format("<svg xmlns=\"%s\" width=\"%s\" height=\"%s\" x=\"%s\" y=\"%s\"><path style=\"stroke:red\" d=\"%s\"/></svg>",
                kSvgNamespace, static_cast<LPCSTR>(SvgNumber(width)), static_cast<LPCSTR>(SvgNumber(height)),
                static_cast<LPCSTR>(SvgNumber(x)), static_cast<LPCSTR>(SvgNumber(y)), static_cast<LPCSTR>(path));
    return text;
}

}  // namespace

// Measures the largest image first, then places the sources row by row at their own sizes. The
// list must hold at least one entry, because columns would otherwise be 0 and rows divides by it;
// ExportToSvgFile returns before that.
CString CKTSVGImageList::BuildSvgText(BOOL placeholders)
{
    const INT_PTR count = m_images.GetSize();
    double cellWidth = 0;
    double cellHeight = 0;
    for (INT_PTR i = 0; i < count; ++i) {
        if (m_images[i] == nullptr) continue;
        cellWidth = std::max(cellWidth, m_images[i]->GetDocument().m_width);
        cellHeight = std::max(cellHeight, m_images[i]->GetDocument().m_height);
    }
    // Ten entries give round(3.16) = 3 columns and (10 + 2) / 3 = 4 rows. Null entries count here
    // although the loops skip them.
    const INT_PTR columns = count <= kSvgOneRowLimit ? count : std::llround(std::sqrt(static_cast<double>(count)));
    const INT_PTR rows = (count + columns - 1) / columns;
    CString body;
    double x = 0;
    double y = 0;
    double rowHeight = 0;
    INT_PTR column = 0;
    for (INT_PTR i = 0; i < count; ++i) {
        if (m_images[i] == nullptr) continue;
        const CKTSVG& document = m_images[i]->GetDocument();
        CString placed = SvgPlacedSource(document.m_sourceText, x, y);
        double width = document.m_width;
        double height = document.m_height;
        if (placed.IsEmpty()) {
            // Leaving before x and column move on makes the later images close up instead of
            // leaving a gap.
            if (!placeholders) continue;
            placed = SvgRedCross(cellWidth, cellHeight, x, y);
            width = cellWidth;
            height = cellHeight;
        }
        body += placed;
        rowHeight = std::max(rowHeight, height);
        // The next row starts below the tallest image of this one: with 3 columns of 16 by 16
        // images the fourth goes to 0,16.
        if (++column == columns) {
            x = 0;
            y += rowHeight;
            column = 0;
            rowHeight = 0;
        } else {
            x += width;
        }
    }
    CString text;
    // The outer size is the grid times the largest cell, so 3 columns and 4 rows of 16 by 16 give
    // 48 by 64. The casts are needed because Format takes variable arguments.
    text.Format("<?xml version=\"1.0\" encoding=\"utf-8\"?><svg xmlns=\"%s\" width=\"%s\" height=\"%s\"><!--%s-->",
                kSvgNamespace, static_cast<LPCSTR>(SvgNumber(static_cast<double>(columns) * cellWidth)),
                static_cast<LPCSTR>(SvgNumber(static_cast<double>(rows) * cellHeight)), kSvgGeneratorComment);
    return text + body + "</svg>";
}

BOOL CKTSVGImageList::ExportToSvgFile(const CString& path, BOOL placeholders)
{
    // These two cases answer FALSE without a message, and the second also protects the division in
    // BuildSvgText.
    if (!CKTSVGViewBox::s_keepSource || m_images.GetSize() == 0) return FALSE;
    // Whatever fails on the way (memory while the text is built, the file)
    // is told to the user and answered false, never thrown at the caller.
    std::string why;
    try {
        CKTXmlDocument head;
        CKTXmlDocument output;
        // The joined text is parsed and indented before the target is touched, so text that does
        // not load cannot replace an existing file.
        if (!CKTSVGImage::PrepareParser(head) || !head.LoadXmlText(BuildSvgText(placeholders)) ||
            !head.FormatIndented(output))
            return FALSE;
        // Written beside the target and put in its place only when complete.
        if (WriteReplacingDocument(path, [&output](CFile& file) { return output.SaveToFile(file) != FALSE; }, &why))
            return TRUE;
    } catch (CException* error) {
        // Starts as an empty string so that it is terminated even if GetErrorMessage writes
        // nothing.
        char message[256] = "";
        error->GetErrorMessage(message, sizeof message);
        // MFC exceptions caught by pointer are released with Delete, after the message has been
        // copied out.
        error->Delete();
        why = message;
    } catch (const std::bad_alloc&) {
        why = "out of memory";
    }
    ReportExportFailure(path, why);
    return FALSE;
}
