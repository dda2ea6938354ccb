/*
 * Extends the ribbon frame host with a filled backstage category and gives tests ways to open the
 * view and find things in it. The constructor adds the elements to the source panel and installs
 * the command update handler; opening then goes through the ribbon bar. The lookups keep no
 * pointer but ask for the currently open view each time, so they follow a view that is closed and
 * opened again. A recent page must be added before the view is opened at it.
 */
#include "tests/toolkit/ribbon/backstage/BackstageHost.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/PixelCanvas.h"

#include "platform/afxwin/CCmdUI.h"
#include "tests/toolkit/ribbon/AppRibbon.h"
#include "toolkit/ribbon/KTRibbonButton.h"
#include "toolkit/ribbon/backstage/KTRibbonBackstagePageRecent.h"
#include "toolkit/ribbon/backstage/KTRibbonBackstageViewItemForm.h"

namespace backstage_fixture {

namespace {

// What makes a button a page is its sub item, the form built from the dialog template. A button
// without one, such as "&Close", is a plain command.
CKTRibbonButton* PageButton(UINT id, LPCSTR text, UINT page, LPCSTR caption)
{
    auto* button = new CKTRibbonButton(id, text);
    button->AddSubItem(new CKTRibbonBackstageViewItemForm(page, caption));
    return button;
}

}  // namespace

BackstageHost::BackstageHost(int dpi, int width, int height, const std::function<void()>& beforeFrame)
    : RibbonFrameHost(dpi, width, height, TRUE, beforeFrame)
{
    // The base class has already made the frame and the bar. The panel is kept because
    // AddRecentPage inserts into it later.
    source = bar->AddBackstageCategory("File", ribbon_fixture::kMainSmallStrip);
    source->Add(PageButton(kInfo, "&Info", kInfoPage, "Info"));
    source->Add(PageButton(kSave, "Save &As", kLargePage, "Save As"));
    source->Add(PageButton(kExport, "&Export", kExportPage, "Export"));
    source->Add(PageButton(kTall, "&Tall", kTallPage, "Tall"));
    source->Add(PageButton(kWide, "&Wide", kWidePage, "Wide"));
    source->Add(new CKTRibbonButton(kCloseDocument, "&Close"));
    auto* keep = new CKTRibbonButton(kKeepOpen, "&Options");
    keep->SetDontCloseParentPopup(TRUE);
    source->Add(keep);
    bar->SetBackstageMode(TRUE);
    frame->onUpdate = [this](CCmdUI* update) {
        // Answers only for ids 4801 to 4811, which include the recent page's 4806, and returns
        // false for others. The disabled set is read at each update, so a test can change it after
        // construction.
        if (update->m_nID < kInfo || update->m_nID > kKeepOpen) return false;
        update->Enable(disabled.count(update->m_nID) == 0);
        return true;
    };
}

void BackstageHost::AddRecentPage(UINT flags)
{
    auto* button = new CKTRibbonButton(kRecent, "&Recent");
    auto* item = new CKTRibbonBackstageViewItemForm(17230, "Recent", RUNTIME_CLASS(CKTRibbonBackstagePageRecent));
    item->SetRecentPageFlags(flags);
    button->AddSubItem(item);
    // The five form pages hold indexes 0 to 4, so 5 is the place just before "&Close", and Open(5)
    // shows this page.
    source->Insert(button, 5);
}

CKTRibbonBackstageView* BackstageHost::Open(int page)
{
    bar->OpenBackstageAt(page);
    // Queued messages run before the view is looked up; the result is null when no view is open.
    Pump();
    return View();
}

CKTRibbonBackstageViewPanel* BackstageHost::Panel()
{
    return View() != nullptr ? View()->GetBackstagePanel() : nullptr;
}

CKTBaseRibbonElement* BackstageHost::Element(UINT id)
{
    CKTRibbonBackstageViewPanel* panel = Panel();
    if (panel == nullptr) return nullptr;
    // The first element with the id wins; a closed view has ended the search above with null.
    for (int i = 0; i < panel->GetElementCount(); ++i)
        if (panel->GetElement(i)->GetID() == id) return panel->GetElement(i);
    return nullptr;
}

POINT BackstageHost::ViewPoint(CPoint client)
{
    POINT point = client;
    ::ClientToScreen(View()->GetSafeHwnd(), &point);
    return point;
}

::testing::AssertionResult BackstageViewMatchesGolden(const std::string& name, int tolerance)
{
    CKTRibbonBackstageView* view = BackstageHost::View();
    if (view == nullptr) return ::testing::AssertionFailure() << "no view open for " << name;
    CRect client;
    view->GetClientRect(client);
    marlevo::testkit::PixelCanvas canvas(client.Width(), -client.Height());
    // The message is handled before SendMessage returns, so the canvas is complete when it is
    // compared. PRF_CHILDREN brings in the child windows, which the view's own client painting
    // would leave out.
    view->SendMessage(WM_PRINT, reinterpret_cast<WPARAM>(canvas.dc()), PRF_CLIENT | PRF_CHILDREN | PRF_ERASEBKGND);
    return marlevo::testkit::CanvasMatchesGolden(
        canvas, std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/ribbon/golden/" + name + ".png", tolerance, name);
}

}  // namespace backstage_fixture
