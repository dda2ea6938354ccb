/*
 * Turns the model's row callbacks into changes of the report control, and builds the tip for the
 * row under the mouse. New entries and refills go into the model, which calls back through the
 * listener methods; these rely on a row having the same index in the model and in the control.
 * Each callback holds redrawing before it changes anything, and the posted flush message ends in
 * FlushNow. The tip's text is made on request from the cells as the control holds them.
 */
#include "ui/log/LogListCtrl.h"

#include "platform/afxgdi/GdiObject.h"
#include "platform/res/Resource.h"

namespace {

constexpr int kLogRowIconSize = 16;
constexpr int kLogRowIconsInitial = 8;
constexpr int kLogRowIconsGrow = 1;
constexpr UINT kLogColumnDesignDpi = 96;  // the column widths are given for it
constexpr int kTipMaxWidth = 400;
constexpr UINT kTipAutoHide = 30000;
constexpr UINT kTipBehaviour = CHtmlToolTip::kBehaviourRearm;
constexpr size_t kTipColumns = 7;

// Text number i goes between piece i and piece i + 1, hence one piece more than there are columns.
// The texts come in column order; the " - " piece joins ID and input name in one table row.
constexpr const char* kTipPieces[kTipColumns + 1] = {
    "<left><h2>Date/Time: ",
    "</h2><br><hr color=blue></left><br><table><tr><td><right><h3><font color=green>Input:</font></h3></right></td>"
    "<td><left><h3><font color=black>",
    " - ",
    "</font></h3></td></left></tr><tr><td><right><h3><font color=green>PID:</font></h3></right></td><td><left><h3>"
    "<font color=black>",
    "</font></h3></td></left></tr><tr><td><right><h3><font color=green>Service:</font></h3></right></td><td><left>"
    "<h3><font color=black>",
    "</font></h3></td></left></tr><tr><td><right><h3><font color=green>Message:</font></h3></right></td><td><left>"
    "<h3><font color=black>",
    "</font></h3></td></left></tr><tr><td><right><h3><font color=green>Cleared:</font></h3></right></td><td><left>"
    "<h3><font color=black>",
    "</font></h3></td></left></tr></table>",
};

}  // namespace

CLogListCtrl::CLogListCtrl(const CAppSettings& settings, CLogSourceDirectory* directory, CLogModel::Clock clock)
    : m_model(settings, directory, std::move(clock))
{
    m_model.SetListener(this);
}

// The tip window goes while the list still exists, and the model is detached so that no row
// callback reaches a list being torn down.
CLogListCtrl::~CLogListCtrl()
{
    if (m_tip.GetSafeHwnd() != nullptr)
        m_tip.DestroyWindow();
    m_model.SetListener(nullptr);
}

void CLogListCtrl::Initialize()
{
    m_model.Initialize();
    int index = 0;
    const UINT dpi = GetDpiForWindow(m_hWnd);
    for (const CLogColumn& column : m_model.Columns()) {
        // Scales the design width to the window's DPI: 140 becomes 210 at 144 DPI. GetDpiForWindow
        // gives 0 on failure, which is treated as 96 and leaves the width unchanged.
        const int width = static_cast<int>(column.width * (dpi != 0 ? dpi : kLogColumnDesignDpi) / kLogColumnDesignDpi);
        InsertColumn(index, column.header.c_str(), LVCFMT_LEFT, width);
        InitColumnColors(index++);
    }
    if (m_model.Options().icons) {
        m_images.Create(kLogRowIconSize, kLogRowIconSize, ILC_COLOR8 | ILC_MASK, kLogRowIconsInitial, kLogRowIconsGrow);
        CBitmap icons;
        // The image list copies the pixels, so the bitmap may be released when icons goes out of
        // scope. Attach fails for a null handle, and the list then has no icons added.
        if (icons.Attach(::LoadBitmapA(AfxGetResourceHandle(), MAKEINTRESOURCE(kRowIconsBitmap))))
            m_images.Add(&icons, kRowIconsMask);
        SetImageList(&m_images, LVSIL_SMALL);
    }
    SetExtendedStyle(GetExtendedStyle() | LVS_EX_GRIDLINES | LVS_EX_SUBITEMIMAGES | LVS_EX_FULLROWSELECT);
    // The window test keeps a repeated Initialize from creating the tip a second time.
    if (m_tip.GetSafeHwnd() == nullptr && m_tip.Create(this)) {
        // The width is given for 96 DPI, as the columns' are, so the text wraps alike at every DPI.
        m_tip.Drawer().m_maxWidth = static_cast<int>(kTipMaxWidth * (dpi != 0 ? dpi : kLogColumnDesignDpi) / kLogColumnDesignDpi);
        m_tip.m_notify = m_hWnd;
        m_tip.m_autoHideDelay = kTipAutoHide;
        m_tip.m_defaultBehaviour = kTipBehaviour;
        m_tip.AttachToWindow(this);
    }
}

// Doubles '<' and breaks up '&' so that neither starts markup: "a<b&lt;" becomes "a<<b&<>lt;".
std::string CLogListCtrl::EscapeMarkup(const std::string& text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text) {
        if (c == '<')
            escaped += "<<";
        else if (c == '&')
            escaped += "&<>";  // an empty tag draws nothing, and no entity spans it
        else
            escaped += c;
    }
    return escaped;
}

std::string CLogListCtrl::TipMarkup(const std::vector<std::string>& texts)
{
    std::string markup = kTipPieces[0];
    for (size_t column = 0; column < kTipColumns; ++column) {
        // A missing text leaves its cell empty and texts beyond the seventh are ignored, so the
        // table is complete for any input size.
        if (column < texts.size())
            markup += EscapeMarkup(texts[column]);
        markup += kTipPieces[column + 1];
    }
    return markup;
}

void CLogListCtrl::OnTipDisplay(NMTIPDISPLAY* display)
{
    // The cursor arrives in screen coordinates, while HitTest expects client ones. The copy keeps
    // the caller's point unchanged.
    POINT point = *display->cursor;
    ScreenToClient(&point);
    const int row = HitTest(CPoint(point));
    if (row < 0) {
        // Clears the text left from an earlier row, as there is no row here to describe.
        display->tool->text.clear();
        return;
    }
    std::vector<std::string> texts;
    for (size_t column = 0; column < kTipColumns; ++column)
        texts.emplace_back(static_cast<LPCSTR>(GetItemText(row, static_cast<int>(column))));
    display->tool->text = TipMarkup(texts);
}

BOOL CLogListCtrl::PreTranslateMessage(MSG* msg)
{
    // Lets the tip see the mouse messages before they are dispatched; the message then takes its
    // normal way.
    m_tip.HandleOwnerMessage(*msg);
    return CReportCtrl::PreTranslateMessage(msg);
}

// Has to run before a change to the rows. Repeated calls before the flush do nothing, so redrawing
// is switched off once and one message is queued.
void CLogListCtrl::HoldRedraw()
{
    if (m_flushPending || GetSafeHwnd() == nullptr)
        return;
    m_flushPending = true;
    SetRedraw(FALSE);
    PostMessage(kFlushMessage, 0, 0);
}

void CLogListCtrl::FlushNow()
{
    if (!m_flushPending)
        return;
    m_flushPending = false;
    SetRedraw(TRUE);
    // A selection means somebody may be working with those rows, so the list then keeps its scroll
    // position.
    if (GetSelectedCount() == 0 && GetItemCount() > 0)
        EnsureVisible(GetItemCount() - 1, FALSE);
    // Changes made while redrawing was off did not reach the screen, so the whole list is painted
    // again.
    Invalidate();
}

LRESULT CLogListCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kFlushMessage) {
        FlushNow();
        return 0;
    }
    if (message == WM_NOTIFY) {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        // Other controls, such as the list's own header, also send WM_NOTIFY here; the sender and
        // code are compared so that those messages reach the base class.
        if (header != nullptr && header->code == TIPN_DISPLAY && header->hwndFrom == m_tip.GetSafeHwnd()) {
            OnTipDisplay(reinterpret_cast<NMTIPDISPLAY*>(lParam));
            return 0;
        }
    }
    return CReportCtrl::WindowProc(message, wParam, lParam);
}

void CLogListCtrl::OnRowsReset()
{
    HoldRedraw();
    DeleteAllRows();
    for (const CLogRow& row : m_model.Rows())
        AppendRow(row);
}

void CLogListCtrl::OnRowAppended()
{
    HoldRedraw();
    AppendRow(m_model.Rows().back());
}

// The model has already dropped its first row. An open cell edit is cancelled and the colours of
// row 0 are freed before the deletion, because afterwards index 0 means the next row.
void CLogListCtrl::OnFirstRowRemoved()
{
    HoldRedraw();
    if (GetItemCount() == 0)
        return;
    FinishCellEdit(FALSE);
    FreeRowColors(0);
    DeleteItem(0);
}

void CLogListCtrl::OnRowChanged(size_t row)
{
    HoldRedraw();
    // Ignores a row that the control does not have.
    if (static_cast<int>(row) < GetItemCount())
        ShowRow(static_cast<int>(row), m_model.Rows()[row]);
}

void CLogListCtrl::AppendRow(const CLogRow& row)
{
    LVITEMA item{};
    item.mask = LVIF_TEXT | LVIF_PARAM | (m_model.Options().icons ? LVIF_IMAGE : 0);
    item.iItem = GetItemCount();
    item.pszText = const_cast<char*>(row.texts[0].c_str());
    item.iImage = row.image;
    // The row carries the item's sequence number, which stays the same when earlier rows are
    // removed and the index shifts.
    item.lParam = static_cast<LPARAM>(row.sequence);
    const int index = InsertItem(&item);
    if (index < 0)
        return;
    // ColourRow skips a row without colour storage, so the storage must be attached before
    // ShowRow.
    AttachRowColors(index);
    ShowRow(index, row);
}

void CLogListCtrl::ShowRow(int index, const CLogRow& row)
{
    // Starts at 1 because AppendRow sets the first column at insertion, and a later resolution
    // does not change that time.
    for (size_t column = 1; column < row.texts.size(); ++column)
        SetItemText(index, static_cast<int>(column), row.texts[column].c_str());
    if (m_model.Options().icons) {
        LVITEMA image{};
        image.mask = LVIF_IMAGE;
        image.iItem = index;
        image.iImage = row.image;
        SetItem(&image);
    }
    ColourRow(index, row);
}

// Writes the same pair of colours to each cell of the row. System colours are read at this moment
// and stored as values.
void CLogListCtrl::ColourRow(int index, const CLogRow& row)
{
    CReportRowColors* colours = GetRowColors(index);
    if (colours == nullptr)
        return;
    const COLORREF text = row.whiteText ? RGB(255, 255, 255) : GetSysColor(COLOR_WINDOWTEXT);
    const COLORREF back = row.defaultBackground ? GetSysColor(COLOR_WINDOW) : row.background;
    for (INT_PTR column = 0; column < colours->textColors.GetSize(); ++column) {
        colours->textColors[column] = text;
        colours->backColors[column] = back;
    }
}
