// The grid's exports of a range: an HTML table (every text escaped) and
// separated text (cells quoted whenever they hold the separator in use, a
// double quote or a line break).
#include "toolkit/grid/KTGridCtrl.h"
#include "toolkit/grid/KTGridItem.h"
#include "toolkit/grid/KTGridRow.h"

namespace {

const char kLineEnd[] = "\r\n";

CString HtmlColor(COLORREF color)
{
    CString text;
    text.Format("#%02x%02x%02x", GetRValue(color), GetGValue(color), GetBValue(color));
    return text;
}

LPCSTR HtmlAlignment(DWORD flags)
{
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
    text.Replace("&", "&amp;");
    text.Replace("<", "&lt;");
    text.Replace(">", "&gt;");
}

void CKTGridCtrl::QuoteText(CString& text, DWORD flags) const
{
    if ((flags & 0x3) == 0) return;
    CString special = GetExportSeparator(flags) + "\"\r\n";
    if (flags & 0x1) special += ";,";
    if (text.FindOneOf(special) < 0) return;
    text.Replace("\"", "\"\"");
    text = "\"" + text + "\"";
}

CString CKTGridCtrl::GetExportSeparator(DWORD flags) const
{
    if (flags & 0x1) return m_strListSeparator;
    if (flags & 0x2) return CString("\t");
    return CString();
}

// ---- HTML ----

void CKTGridCtrl::ExportToHTML(CString& text, const CKTGridRange& range, DWORD flags)
{
    const std::vector<int> columns = GetRangeColumns(range);
    text = CString("<TABLE BORDER=1>") + kLineEnd;
    CString header;
    if (flags & 0x2000) header = CString("  <TH>&nbsp;</TH>") + kLineEnd;
    for (int column : columns) {
        if (!IsExportedColumn(column)) continue;
        CString caption = m_Columns.GetColumnName(column);
        EscapeHtmlText(caption);
        header += "  <TH>" + caption + "</TH>" + kLineEnd;
    }
    text += CString(" <TR>") + kLineEnd + header + "</TR>" + kLineEnd;
    WalkRange(range, [&](CKTGridRow* row, const std::vector<int>& rangeColumns) {
        CString cells;
        if (flags & 0x2000) {
            CString name;
            GetRowHeaderText(name, row);
            if (name.IsEmpty())
                name = "&nbsp;";
            else
                EscapeHtmlText(name);
            cells += "  <TD>" + name + "</TD>" + kLineEnd;
        }
        for (int column : rangeColumns) {
            CKTGridItem* item = row->GetItem(column);
            if (item == nullptr || !IsExportedColumn(column)) continue;
            int colspan = 0, rowspan = 0;
            CKTGridRange merged;
            if (item->GetMergedCells() != nullptr && item->GetMergedRange(merged)) {
                if (row->GetRowId() != merged.m_nTop || column != merged.m_nLeft) continue;
                const size_t width = GetRangeColumns(merged).size();
                colspan = width > 1 ? static_cast<int>(width) : 0;
                rowspan = merged.m_nBottom - merged.m_nTop + 1;
            }
            CString style, tag = "<TD";
            if ((flags & 0x100) && item->GetTextColor() != CKTGridItem::kNoColor)
                style += "color:" + HtmlColor(item->GetTextColor()) + ";";
            if ((flags & 0x200) && item->GetBackgroundColor() != CKTGridItem::kNoColor)
                style += "background-color:" + HtmlColor(item->GetBackgroundColor()) + ";";
            CString attribute;
            if (colspan >= 2) tag += (attribute.Format(" colspan=\"%d\"", colspan), attribute);
            if (rowspan >= 2) tag += (attribute.Format(" rowspan=\"%d\"", rowspan), attribute);
            if (!style.IsEmpty()) tag += " style=\"" + style + "\"";
            if (flags & 0x400)
                if (LPCSTR align = HtmlAlignment(item->GetFlags())) tag += CString(" align=\"") + align + "\"";
            cells += "  " + tag + ">" + item->FormatItemForHtml() + "</TD>" + kLineEnd;
        }
        if (!cells.IsEmpty()) text += CString(" <TR>") + kLineEnd + cells + " </TR>" + kLineEnd;
    });
    text += CString("</TABLE>") + kLineEnd;
}

void CKTGridCtrl::ExportAllToHTML(CString& text, DWORD flags)
{
    CKTGridRange range;
    if (GetWholeRange(range))
        ExportToHTML(text, range, flags);
    else
        text.Empty();
}

void CKTGridCtrl::ExportRowToHTML(CKTGridRow* row, CString& text, DWORD /*flags*/)
{
    text.Empty();
    if (row == nullptr || row->GetItemCount() == 0) return;
    text = CString(" <TR>") + kLineEnd;
    for (int i = 0; i < row->GetItemCount(); ++i)
        if (CKTGridItem* item = row->GetItem(i)) text += "  <TD>" + item->FormatItemForHtml() + "</TD>" + kLineEnd;
    text += CString(" </TR>") + kLineEnd;
}

// ---- text ----

void CKTGridCtrl::ExportToText(CString& text, const CKTGridRange& range, DWORD flags)
{
    const CString separator = GetExportSeparator(flags);
    text.Empty();
    if (flags & 0x1000) {
        CString line = (flags & 0x2000) ? separator : CString();
        BOOL first = TRUE;
        for (int column : GetRangeColumns(range)) {
            if (!IsExportedColumn(column)) continue;
            CString name = m_Columns.GetColumnName(column);
            QuoteText(name, flags);
            if (!first) line += separator;
            line += name;
            first = FALSE;
        }
        text += line;
    }
    WalkRange(range, [&](CKTGridRow* row, const std::vector<int>& columns) {
        CString line;
        BOOL first = TRUE;
        if (flags & 0x2000) {
            GetRowHeaderText(line, row);
            QuoteText(line, flags);
            first = FALSE;
        }
        for (int column : columns) {
            CKTGridItem* item = row->GetItem(column);
            if (item == nullptr || !IsExportedColumn(column)) continue;
            CString cell = item->FormatItem();
            QuoteText(cell, flags);
            if (!first) line += separator;
            line += cell;
            first = FALSE;
        }
        if (line.IsEmpty()) return;
        if (!text.IsEmpty()) text += kLineEnd;
        text += line;
    });
}

void CKTGridCtrl::ExportAllToText(CString& text, DWORD flags)
{
    CKTGridRange range;
    if (GetWholeRange(range))
        ExportToText(text, range, flags);
    else
        text.Empty();
}
