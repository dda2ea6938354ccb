// The grid's exports of a range: an HTML table (every text escaped) and
// separated text (cells quoted whenever they hold the separator in use, a
// double quote or a line break).
#include "toolkit/core/DrawManager.h"
#include "toolkit/grid/KTGridCtrl.h"
#include "toolkit/grid/KTGridItem.h"
#include "toolkit/grid/KTGridRow.h"

namespace {

const char kLineEnd[] = "\r\n";

CString HtmlColor(COLORREF color)
{
    CString text;
    // A COLORREF holds red in its lowest byte, so the parts are taken out one by one: RGB(255,
    // 128, 0) becomes #ff8000.
    text.Format("#%02x%02x%02x", GetRValue(color), GetGValue(color), GetBValue(color));
    return text;
}

LPCSTR HtmlAlignment(DWORD flags)
{
    // The alignment bits are compared as a whole. A combination that matches none of the cases
    // gives null, and HtmlCell then writes no align attribute.
    const DWORD bits = flags & 0x7000;
    if (bits == CKTGridItem::kFlagAlignCenter) return "center";
    if (bits == CKTGridItem::kFlagAlignRight) return "right";
    if ((bits & 0x6000) == 0) return "left";
    return nullptr;
}

}  // namespace

// ---- texts ----

void CKTGridCtrl::EscapeHtmlText(CString& text) const
{
    // The ampersand must go first; done last, it would turn the &lt; made from < into &amp;lt;.
    text.Replace("&", "&amp;");
    text.Replace("<", "&lt;");
    text.Replace(">", "&gt;");
}

void CKTGridCtrl::QuoteText(CString& text, DWORD flags) const
{
    // Without a separator flag the text is left as it is.
    if ((flags & 0x3) == 0) return;
    CString special = GetExportSeparator(flags) + "\"\r\n";
    // For list output both the semicolon and the comma force quotes, whichever of them is the
    // separator in use, so the text also survives a reader that splits at the other one.
    if (flags & 0x1) special += ";,";
    if (text.FindOneOf(special) < 0) return;
    // Inner quotes are doubled before the outer pair is added, or the outer pair would be doubled
    // too: a"b becomes "a""b".
    text.Replace("\"", "\"\"");
    text = "\"" + text + "\"";
}

CString CKTGridCtrl::GetExportSeparator(DWORD flags) const
{
    // Bit 0x1 wins when both are set. With neither, the separator is empty and the cells of a row
    // run together.
    if (flags & 0x1) return m_strListSeparator;
    if (flags & 0x2) return CString("\t");
    return CString();
}

// ---- HTML ----

void CKTGridCtrl::ExportToHTML(CString& text, const CKTGridRange& range, DWORD flags)
{
    ExportContext context;
    context.pOutput = &text;
    context.dwFlags = flags;
    text = CString("<TABLE BORDER=1>") + kLineEnd;
    // Row names take a column of their own, so the header row needs an empty corner cell above
    // them. HtmlRowStart tests the same flag, which keeps both in step.
    if (flags & 0x2000) context.strHeader = CString("  <TH>&nbsp;</TH>") + kLineEnd;
    for (int column : GetRangeColumns(range)) HtmlHeaderCell(context, column);
    text += CString(" <TR>") + kLineEnd + context.strHeader + "</TR>" + kLineEnd;
    // Cells collect in the context's strRow between row start and row end; HtmlRowEnd then moves
    // the finished row to the output.
    WalkRange(range, [&](CKTGridRow* row, const std::vector<int>& columns) {
        HtmlRowStart(context, row);
        for (int column : columns)
            if (CKTGridItem* item = row->GetItem(column)) HtmlCell(context, item);
        HtmlRowEnd(context);
    });
    text += CString("</TABLE>") + kLineEnd;
}

void CKTGridCtrl::HtmlHeaderCell(ExportContext& context, int column)
{
    // HtmlCell makes the same test, so a column left out of the header is left out of the rows as
    // well.
    if (!IsExportedColumn(column)) return;
    CString caption = m_Columns.GetColumnName(column);
    EscapeHtmlText(caption);
    context.strHeader += "  <TH>" + caption + "</TH>" + kLineEnd;
}

void CKTGridCtrl::HtmlRowStart(ExportContext& context, CKTGridRow* row)
{
    if ((context.dwFlags & 0x2000) == 0) return;
    CString name;
    GetRowHeaderText(name, row);
    if (name.IsEmpty())
        name = "&nbsp;";
    else
        EscapeHtmlText(name);
    context.strRow += "  <TD>" + name + "</TD>" + kLineEnd;
}

void CKTGridCtrl::HtmlCell(ExportContext& context, CKTGridItem* item)
{
    const int column = item->GetColumnId();
    const CKTGridRow* row = item->GetParentRow();
    if (row == nullptr || !IsExportedColumn(column)) return;
    int colspan = 0, rowspan = 0;
    CKTGridRange merged;
    if (item->GetMergedCells() != nullptr && item->GetMergedRange(merged)) {
        // Only the top left cell of a merged block is written. The others are covered by its
        // spans, and writing them would push the rest of the row to the right.
        if (row->GetRowId() != merged.m_nTop || column != merged.m_nLeft) return;
        // The width counts the columns GetRangeColumns returns rather than the difference of the
        // edges. The height is taken from the row numbers: rows 2 to 4 give a rowspan of 3.
        const size_t width = GetRangeColumns(merged).size();
        colspan = width > 1 ? static_cast<int>(width) : 0;
        rowspan = merged.m_nBottom - merged.m_nTop + 1;
    }
    COLORREF textColor = item->GetTextColor();
    COLORREF backColor = item->GetBackgroundColor();
    // A colour-scale cell shows its scale colour behind a contrasting text.
    if (COLORREF scale = CKTGridItem::kNoColor; item->GetColorScaleColor(scale, FALSE)) {
        backColor = scale;
        const COLORREF gray = CKTDrawManager::ContrastGray(scale, textColor, 0.5);
        // The text keeps its own colour when no contrasting one is found.
        if (gray != CKTGridItem::kNoColor) textColor = gray;
    }
    const DWORD flags = context.dwFlags;
    CString style, tag = "<TD";
    // Flags 0x100, 0x200 and 0x400 each ask for text colour, background and alignment; an unset
    // colour writes nothing, leaving the choice to the page.
    if ((flags & 0x100) && textColor != CKTGridItem::kNoColor) style += "color:" + HtmlColor(textColor) + ";";
    if ((flags & 0x200) && backColor != CKTGridItem::kNoColor)
        style += "background-color:" + HtmlColor(backColor) + ";";
    CString attribute;
    // Format returns nothing, so the comma passes the formatted string on. Spans of 0 or 1 need no
    // attribute.
    if (colspan >= 2) tag += (attribute.Format(" colspan=\"%d\"", colspan), attribute);
    if (rowspan >= 2) tag += (attribute.Format(" rowspan=\"%d\"", rowspan), attribute);
    if (!style.IsEmpty()) tag += " style=\"" + style + "\"";
    if (flags & 0x400)
        if (LPCSTR align = HtmlAlignment(item->GetFlags())) tag += CString(" align=\"") + align + "\"";
    context.strRow += "  " + tag + ">" + item->FormatItemForHtml() + "</TD>" + kLineEnd;
}

void CKTGridCtrl::HtmlRowEnd(ExportContext& context)
{
    // A row that gave no cells writes no TR pair. The buffer is emptied afterwards, or the next
    // row would repeat these cells.
    if (!context.strRow.IsEmpty()) *context.pOutput += CString(" <TR>") + kLineEnd + context.strRow + " </TR>" + kLineEnd;
    context.strRow.Empty();
}

void CKTGridCtrl::ExportAllToHTML(CString& text, DWORD flags)
{
    CKTGridRange range;
    // Without a range the result is an empty text, not an empty table.
    if (GetWholeRange(range))
        ExportToHTML(text, range, flags);
    else
        text.Empty();
}

void CKTGridCtrl::ExportRowToHTML(CKTGridRow* row, CString& text, DWORD /*flags*/)
{
    text.Empty();
    // The result is a bare TR fragment without a TABLE around it. It takes all items of the row,
    // without the column test, spans and colours of HtmlCell.
    if (row == nullptr || row->GetItemCount() == 0) return;
    text = CString(" <TR>") + kLineEnd;
    for (int i = 0; i < row->GetItemCount(); ++i)
        if (CKTGridItem* item = row->GetItem(i)) text += "  <TD>" + item->FormatItemForHtml() + "</TD>" + kLineEnd;
    text += CString(" </TR>") + kLineEnd;
}

// ---- text ----

void CKTGridCtrl::ExportToText(CString& text, const CKTGridRange& range, DWORD flags)
{
    ExportContext context;
    context.pOutput = &text;
    context.dwFlags = flags;
    context.strSeparator = GetExportSeparator(flags);
    text.Empty();
    if (flags & 0x1000) {
        // The header starts with a separator, which leaves an empty field above the row names.
        if (flags & 0x2000) context.strHeader = context.strSeparator;
        for (int column : GetRangeColumns(range)) TextHeaderCell(context, column);
        // No line end follows here; TextRowEnd puts one before the next row.
        text += context.strHeader;
    }
    WalkRange(range, [&](CKTGridRow* row, const std::vector<int>& columns) {
        TextRowStart(context, row);
        for (int column : columns)
            if (CKTGridItem* item = row->GetItem(column)) TextCell(context, item);
        TextRowEnd(context);
    });
}

void CKTGridCtrl::TextHeaderCell(ExportContext& context, int column)
{
    if (!IsExportedColumn(column)) return;
    CString name = m_Columns.GetColumnName(column);
    QuoteText(name, context.dwFlags);
    // The separator goes before a cell rather than after it, so a line does not end with one.
    if (!context.bFirstCell) context.strHeader += context.strSeparator;
    context.strHeader += name;
    context.bFirstCell = FALSE;
}

void CKTGridCtrl::TextRowStart(ExportContext& context, CKTGridRow* row)
{
    context.bFirstCell = TRUE;
    if ((context.dwFlags & 0x2000) == 0) return;
    CString name;
    GetRowHeaderText(name, row);
    QuoteText(name, context.dwFlags);
    context.strRow += name;
    // The row name counts as the first cell, so the cell after it gets a separator.
    context.bFirstCell = FALSE;
}

void CKTGridCtrl::TextCell(ExportContext& context, CKTGridItem* item)
{
    if (!IsExportedColumn(item->GetColumnId())) return;
    CString cell = item->FormatItem();
    // The cell is quoted before it is joined to the row; afterwards its own separators could not
    // be told from those between cells.
    QuoteText(cell, context.dwFlags);
    if (!context.bFirstCell) context.strRow += context.strSeparator;
    context.strRow += cell;
    context.bFirstCell = FALSE;
}

void CKTGridCtrl::TextRowEnd(ExportContext& context)
{
    // The line end comes before a row once the output holds text, so the export has no trailing
    // break. A row whose text is empty adds no line: one empty cell is skipped, while two empty
    // cells with a separator still make a line.
    if (!context.strRow.IsEmpty()) {
        if (!context.pOutput->IsEmpty()) *context.pOutput += kLineEnd;
        *context.pOutput += context.strRow;
    }
    context.strRow.Empty();
    context.bFirstCell = TRUE;
}

void CKTGridCtrl::ExportAllToText(CString& text, DWORD flags)
{
    CKTGridRange range;
    if (GetWholeRange(range))
        ExportToText(text, range, flags);
    else
        text.Empty();
}
