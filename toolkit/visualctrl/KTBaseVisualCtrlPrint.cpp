// Printing what a visual control window shows: laid out for the page with
// one ratio for both directions, drawn straight or through a bitmap, and
// put back as it was. A job the control opens itself gets one page and is
// aborted when nothing could be printed.
#include <algorithm>
#include <memory>

#include "platform/afxframe/CPrintDialog.h"
#include "platform/afxframe/CPrintInfo.h"
#include "platform/afxwin/CWinApp.h"
#include "platform/print/Printer.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGraphicsManager.h"
#include "toolkit/visual/KTVisualContainer.h"
#include "toolkit/visual/KTVisualHelpers.h"
#include "toolkit/visualctrl/KTBaseVisualCtrl.h"

namespace {

// The printer's DC as drawing code sees it: a DC that prints.
class PrinterDC : public CDC {
public:
    explicit PrinterDC(HDC dc) { Attach(dc); }
    ~PrinterDC() override { Detach(); }  // the dialog owns the DC
    PrinterDC(const PrinterDC&) = delete;
    PrinterDC& operator=(const PrinterDC&) = delete;
    BOOL IsPrinting() const override { return TRUE; }
};

// The one-page job the control opens when no print framework gives it a page.
class OwnPrintJob {
public:
    // FALSE when the user cancels or the printer refuses the document.
    bool Open()
    {
        if (m_dialog.DoModal() != IDOK) return false;
        // The chosen printer's DC (the dialog keeps and deletes it).
        const HDC printer = m_dialog.GetPrinterDC() != nullptr ? m_dialog.GetPrinterDC() : m_dialog.CreatePrinterDC();
        if (printer == nullptr) return false;
        DOCINFOA document{};
        document.cbSize = sizeof document;
        const CString title = AfxGetAppName() != nullptr ? CString(AfxGetAppName()) : CString();
        document.lpszDocName = title;
        if (::StartDocA(printer, &document) <= 0) {
            ::AbortDoc(printer);
            return false;
        }
        ::StartPage(printer);
        m_dc = std::make_unique<PrinterDC>(printer);
        m_info.m_rectDraw = CRect(0, 0, ::GetDeviceCaps(printer, HORZRES), ::GetDeviceCaps(printer, VERTRES));
        return true;
    }
    // Ends the page and the document, or aborts it when nothing was printed.
    void Finish(bool printed)
    {
        if (!m_dc) return;
        const HDC printer = m_dc->GetSafeHdc();
        if (printed) {
            ::EndPage(printer);
            ::EndDoc(printer);
        } else {
            ::AbortDoc(printer);
        }
        m_dc.reset();
    }
    CDC* dc() const { return m_dc.get(); }
    CPrintInfo* info() { return &m_info; }

private:
    CPrintDialog m_dialog{FALSE};
    std::unique_ptr<PrinterDC> m_dc;
    CPrintInfo m_info;
};

void FillPrintedWhite(CDC& dc, const CRect& rect)
{
    ::FillRect(dc.GetSafeHdc(), &rect, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
}

// The picture at the page's top-left, at its own size; halftone while it lasts.
void BlitToPage(CDC& page, const CPoint& at, CDC& source, const CSize& size)
{
    const int mode = ::SetStretchBltMode(page.GetSafeHdc(), HALFTONE);
    ::BitBlt(page.GetSafeHdc(), at.x, at.y, size.cx, size.cy, source.GetSafeHdc(), 0, 0, SRCCOPY);
    ::SetStretchBltMode(page.GetSafeHdc(), mode);
}

// The content as one bitmap, stretched onto the page within the output size.
BOOL PrintPicture(CKTGraphicsManager& gm, CKTVisualContainer* container, CKTBaseVisualObject* object, CDC& page,
                         const CRect& drawRect, const CSize& output)
{
    const CKTBrush white(CKTColor::FromColorRef(RGB(255, 255, 255)));
    HBITMAP picture = container != nullptr ? container->CopyToBitmap(&gm, TRUE, white) : object->CopyToBitmap(&gm, white);
    if (picture == nullptr) return FALSE;
    BITMAP info{};
    ::GetObject(picture, sizeof info, &info);
    BOOL drawn = FALSE;
    if (info.bmWidth > 0 && info.bmHeight > 0) {
        CDC source;
        source.CreateCompatibleDC(&page);
        HGDIOBJ previous = ::SelectObject(source.GetSafeHdc(), picture);
        const double fit = std::min(static_cast<double>(output.cx) / info.bmWidth,
                                    static_cast<double>(output.cy) / info.bmHeight);
        const int cx = std::clamp(static_cast<int>(info.bmWidth * fit), 0, static_cast<int>(output.cx));
        const int cy = std::clamp(static_cast<int>(info.bmHeight * fit), 0, static_cast<int>(output.cy));
        const int mode = ::SetStretchBltMode(page.GetSafeHdc(), HALFTONE);
        drawn = ::StretchBlt(page.GetSafeHdc(), drawRect.left, drawRect.top, cx, cy, source.GetSafeHdc(), 0, 0,
                             info.bmWidth, info.bmHeight, SRCCOPY);
        ::SetStretchBltMode(page.GetSafeHdc(), mode);
        ::SelectObject(source.GetSafeHdc(), previous);
    }
    ::DeleteObject(picture);
    return drawn;
}

// The object laid out for the output and drawn in both its parts.
void DrawObjectForPrint(CKTGraphicsManager& gm, CKTBaseVisualObject& object, const CKTRect& output,
                               double ratio)
{
    object.SetImageCache(FALSE);
    object.SetRect(output, FALSE);
    object.SetScaleRatio(CKTSize(ratio, ratio));
    object.SetDirty(TRUE, FALSE);
    gm.Clear();
    object.OnDraw(&gm, output, CKTBaseVisualObject::kDrawAll);
}

}  // namespace

BOOL CKTBaseVisualCtrl::DoPrint(CDC* dc, CPrintInfo* info)
{
    CKTBaseAccessibleObject* shown = GetVisualObject();
    auto* container = dynamic_cast<CKTVisualContainer*>(shown);
    auto* object = container == nullptr ? dynamic_cast<CKTBaseVisualObject*>(shown) : nullptr;
    if ((container == nullptr && object == nullptr) || GetGraphicsManager() == nullptr) return FALSE;
    OwnPrintJob job;
    if (dc == nullptr || info == nullptr) {
        if (!job.Open()) return FALSE;
        dc = job.dc();
        info = job.info();
    }
    CRuntimeClass* replaced = nullptr;
    if (m_bPrintThroughGDI && m_pGM->GetBackEndType() != CKTGraphicsManager::kGdi) {
        replaced = m_pGM->GetRuntimeClass();
        RecreateGraphicsManager(CKTGraphicsManager::kGdi);
    }
    const CRect page = info->m_rectDraw;
    const CKTSize source = container != nullptr ? container->GetPrintExtent() : object->GetRect().Size();
    BOOL printed = FALSE;
    // An empty source has no ratio to fit the page with: nothing is printed.
    if (m_pGM != nullptr && source.cx > 0.0 && source.cy > 0.0) {
        const double ratio = std::min(page.Width() / source.cx, page.Height() / source.cy);
        const CSize output(std::clamp(static_cast<int>(source.cx * ratio), 0, static_cast<int>(page.Width())),
                           std::clamp(static_cast<int>(source.cy * ratio), 0, static_cast<int>(page.Height())));
        if (m_bPrintAsBitmap)
            printed = PrintPicture(*m_pGM, container, object, *dc, page, output);
        else
            printed = PrintDrawn(*dc, *info, container, object, output, ratio);
    }
    job.Finish(printed != FALSE);
    if (replaced != nullptr) {
        SetGraphicsManager(replaced);
        RedrawNow();
    }
    return printed;
}

// Drawn by the manager for the page: into a bitmap for the GDI kinds, onto
// the page for the others; the content is put back afterwards.
BOOL CKTBaseVisualCtrl::PrintDrawn(CDC& page, CPrintInfo& info, CKTVisualContainer* container,
                                   CKTBaseVisualObject* object, const CSize& output, double ratio)
{
    SendMessage(WM_SETREDRAW, FALSE);
    const int kind = m_pGM->GetBackEndType();
    const bool viaBitmap = kind == CKTGraphicsManager::kGdi || kind == CKTGraphicsManager::kGdiPlus;
    CDC memory;
    HBITMAP bitmap = nullptr;
    HGDIOBJ previous = nullptr;
    CDC* target = &page;
    CKTRect area(0.0, output.cx, 0.0, output.cy);
    if (viaBitmap) {
        memory.CreateCompatibleDC(&page);
        bitmap = CKTDrawManager::CreateDibSection32(output, nullptr);
        previous = ::SelectObject(memory.GetSafeHdc(), bitmap);
        target = &memory;
    } else {
        m_pGM->SetPrintInfo(&info);
        area.Offset(info.m_rectDraw.left, info.m_rectDraw.top);
    }
    const CKTRect savedRect = object != nullptr ? object->GetRect() : CKTRect();
    const CKTSize savedScale = object != nullptr ? object->GetScaleRatio() : CKTSize();
    CKTVisualContainer::PrintState saved;
    if (container != nullptr) saved = container->BeginPrintLayout(area, ratio);
    FillPrintedWhite(*target, KTVisualTruncatedRect(area));
    m_pGM->BindDC(target, KTVisualTruncatedRect(area));
    const bool drawn = (!viaBitmap || bitmap != nullptr) && m_pGM->BeginDraw();
    if (drawn) {
        if (container != nullptr)
            container->DrawForPrint(m_pGM, area);
        else
            DrawObjectForPrint(*m_pGM, *object, area, ratio);
        m_pGM->EndDraw();
    } else {
        FillPrintedWhite(*target, KTVisualTruncatedRect(area));
        ::TextOutA(target->GetSafeHdc(), static_cast<int>(area.left), static_cast<int>(area.top), "Out of memory", 13);
    }
    m_pGM->BindDC(nullptr, TRUE);
    if (viaBitmap) {
        if (bitmap != nullptr) {
            CKTDrawManager::SetBitmapAlphaInRect(CRect(CPoint(0, 0), output), bitmap, 255);
            BlitToPage(page, info.m_rectDraw.TopLeft(), memory, output);
            ::SelectObject(memory.GetSafeHdc(), previous);
            ::DeleteObject(bitmap);
        }
    } else {
        m_pGM->SetPrintInfo(nullptr);
    }
    if (container != nullptr) {
        container->EndPrintLayout(saved, drawn);
    } else {
        object->SetScaleRatio(savedScale);
        object->SetRect(savedRect, FALSE);
        object->SetDirty(TRUE, FALSE);
        object->SetImageCache(TRUE);
    }
    SendMessage(WM_SETREDRAW, TRUE);
    SetWindowPos(nullptr, -1, -1, -1, -1,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    return drawn ? TRUE : FALSE;
}
