/*
 * Sets up a ribbon of edit and combo boxes in a frame and logs each command the frame receives.
 * The constructor builds the bar before creating its window, then hooks the frame's command
 * callback; tests act on the elements and collect the log with TakeCommands.
 */
#include "tests/toolkit/ribbon/EditRibbonHost.h"

#include "tests/toolkit/ribbon/HomeCategory.h"
#include "toolkit/ribbon/elements/KTRibbonEditCtrl.h"

namespace ribbon_fixture {

EditRibbonHost::EditRibbonHost(int dpi, const std::function<void()>& beforeFrame)
    : host(dpi, 900, 500, FALSE, beforeFrame)
{
    host.bar = std::make_unique<CKTRibbonBar>(TRUE);
    category = host.bar->AddCategory("&Home", kHomeSmallStrip, kHomeLargeStrip);
    panel = category->AddPanel("Text", nullptr);
    size = new CKTRibbonEdit(kSizeBox, 40, "Size", 0);
    size->EnableSpinButtons(1, 100);
    search = new CKTRibbonEdit(kSearchBox, 90, "");
    search->EnableSearchMode(TRUE, "Find");
    font = new CKTRibbonComboBox(kFontBox, TRUE, 90, "Font");
    list = new CKTRibbonComboBox(kListBox, FALSE, 60, "Kind");
    for (const char* kind : {"Input", "Output", "Processor"}) list->AddItem(kind);
    // The casts give the braced list a single element type, without which the loop would not
    // compile.
    for (CKTRibbonEdit* element : {size, search, static_cast<CKTRibbonEdit*>(font), static_cast<CKTRibbonEdit*>(list)})
        panel->Add(element);
    host.bar->SetQuickAccessCommands({kSizeBox, kFontBox}, FALSE);
    host.bar->CreateBar(host.frame, kMainRibbonStyle, kMainRibbonId);
    host.frame->onCommand = [this](UINT id) {
        CKTRibbonElementArray same;
        host.bar->GetElementsByID(id, same);
        // Several elements can share an id, as with the quick access copies; the first one found
        // is asked. A reason of -1 means no edit element has the id.
        auto* element = same.empty() ? nullptr : dynamic_cast<CKTRibbonEdit*>(same.front());
        m_commands.push_back({id, element != nullptr ? element->GetNotifyReason() : -1});
    };
    Relayout();
}

EditRibbonHost::~EditRibbonHost()
{
    if (host.frame != nullptr) host.frame->onCommand = nullptr;
}

void EditRibbonHost::Relayout()
{
    panel->ResetElementSizes();
    host.frame->RecalcLayout();
    host.bar->RecalcLayout();
    host.bar->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    RibbonFrameHost::Pump();
}

POINT EditRibbonHost::EditPoint(const CKTRibbonEdit& element) const
{
    CRect rect = element.GetRect();
    // An open edit window reports screen coordinates itself, while the element's rectangle must be
    // converted by the host.
    if (CKTRibbonEditCtrl* edit = element.GetEditWindow()) {
        edit->GetWindowRect(&rect);
        return rect.CenterPoint();
    }
    return host.CenterOf(rect);
}

std::vector<EditRibbonHost::Command> EditRibbonHost::TakeCommands()
{
    // Pumping first delivers commands still queued; the swap then empties the log for the next
    // call.
    RibbonFrameHost::PumpTranslated();
    std::vector<Command> taken;
    taken.swap(m_commands);
    return taken;
}

}  // namespace ribbon_fixture
