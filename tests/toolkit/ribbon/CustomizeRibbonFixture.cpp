/*
 * Builds a ribbon with optional context tabs and an optional user-defined tab, and keeps
 * customisation data that matches it. The constructor adds the tabs to the bar, records the hidden
 * panel and the user's tab in the data, and lays the bar out once at the end. Trees made
 * afterwards work on that same bar, and the row helpers turn their contents into text that tests
 * can compare.
 */
#include "tests/toolkit/ribbon/CustomizeRibbonFixture.h"

#include "toolkit/grid/KTGridCaptionRow.h"
#include "toolkit/grid/KTGridItem.h"
#include "toolkit/grid/KTGridRow.h"
#include "toolkit/ribbon/KTRibbonButton.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/ribbon/customize/KTRibbonTreeCtrl.h"

namespace ribbon_fixture {

namespace {

constexpr UINT kTreeId = 4201;

CKTRibbonButton* Command(UINT id, LPCSTR text, LPCSTR description = nullptr)
{
    auto* button = new CKTRibbonButton(id, text, 0, -1, FALSE, 1, FALSE);
    if (description != nullptr) button->SetDescription(description);
    return button;
}

// The first category with exactly this name wins; null if there is none.
CKTRibbonCategory* FindCategory(CKTRibbonBar& bar, LPCSTR name)
{
    for (int i = 0; i < bar.GetCategoryCount(); ++i)
        if (bar.GetCategory(i)->GetName() == name) return bar.GetCategory(i);
    return nullptr;
}

}  // namespace

CustomizeRibbonHost::CustomizeRibbonHost(BOOL withContexts, BOOL withCustomTab, int dpi) : host(dpi, 900, 500)
{
    CKTRibbonBar& bar = *host.bar;
    home = FindCategory(bar, "Home");
    view = bar.AddCategory("&View", kHomeSmallStrip, kHomeLargeStrip);
    show = view->AddPanel("Show", nullptr);
    show->Add(Command(kZoom, "&Zoom", "Zoom the document in and out"));
    show->Add(Command(kRuler, "Ruler", "Ruler"));
    // Shares its id with the button above but has another text, giving a case where one command
    // occurs twice in a panel.
    show->Add(Command(kRuler, "Ruler again"));
    extras = view->AddPanel("Extras", nullptr);
    extras->Add(Command(kGrid, "Grid"));
    // The hiding is recorded only in the customisation data; the panel itself stays in its
    // category.
    data.SetPanelVisible(extras, FALSE);
    if (withContexts) {
        format = bar.AddContextCategory("F&ormat", "Picture Tools", kPictureContext, 2, kHomeSmallStrip,
                                        kHomeLargeStrip);
        format->AddPanel("Adjust", nullptr)->Add(Command(kSharpen, "Sharpen"));
        layout = bar.AddContextCategory("&Layout", "Picture Tools", kPictureContext, 2, kHomeSmallStrip,
                                        kHomeLargeStrip);
        layout->AddPanel("Arrange", nullptr)->Add(Command(kAlign, "Align"));
        blank = bar.AddContextCategory("Shape", "", kBlankContext, 3, kHomeSmallStrip, kHomeLargeStrip);
        blank->AddPanel("Edit", nullptr)->Add(Command(kCrop, "Crop"));
    }
    if (withCustomTab) {
        mine = new CKTRibbonCategory(&bar);
        mine->SetName("Mine");
        mine->m_bIsCustom = TRUE;
        bar.AddCustomCategory(mine, 0);
        int position = 0;
        // Counts the tabs that are neither the new one nor part of a context. With Home and View
        // as the main tabs the position is 2, whether or not the context tabs were added, as their
        // context ids are not 0.
        for (int i = 0; i < bar.GetCategoryCount(); ++i)
            if (bar.GetCategory(i) != mine && bar.GetCategory(i)->m_nContextId == 0) ++position;
        // Recorded as the page records a new tab and then its new group: the
        // tab's record holds no group, the group's own record its command.
        data.AddCustomCategory(mine, position, 0);
        myGroup = mine->AddPanel("My Group", nullptr);
        myGroup->m_bIsCustom = TRUE;
        myGroup->Add(Command(kLogin, "Login"));
        data.AddCustomPanel(myGroup, 0);
    }
    bar.RecalcLayout();
}

CustomizeRibbonHost::~CustomizeRibbonHost() = default;

std::unique_ptr<CKTRibbonTreeCtrl> CustomizeRibbonHost::MakeTree(BOOL ribbonTree, CRect rect)
{
    // Only the ribbon tree gets the customisation data; the other kind gets null. Both point into
    // this host, so a tree must not outlive it.
    auto tree = std::make_unique<CKTRibbonTreeCtrl>(ribbonTree ? &data : nullptr, host.bar.get());
    tree->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, rect, host.frame, kTreeId);
    tree->SetHeaderFlags(FALSE);
    tree->GetColumnsInfo().SetStretchMode(TRUE);
    tree->InsertColumn(0, "Name", 80);
    return tree;
}

std::string CustomizeRibbonHost::Label(const CKTGridRow* row)
{
    // Caption rows are tested first and put in brackets, which keeps them distinct from item rows
    // of the same text. A row without items gives an empty string.
    if (const auto* caption = dynamic_cast<const CKTGridCaptionRow*>(row))
        return "[" + std::string(caption->GetCaption()) + "]";
    CKTGridItem* item = row->GetItemCount() > 0 ? row->GetItem(0) : nullptr;
    return item != nullptr ? std::string(item->FormatItem()) : std::string();
}

std::vector<std::string> CustomizeRibbonHost::Rows(const CKTRibbonTreeCtrl& tree, BOOL shownOnly)
{
    std::vector<std::string> out;
    const CKTGridCtrl::RowList& rows = tree.GetDisplayRows();
    for (POSITION p = rows.GetHeadPosition(); p != nullptr;) {
        // GetNext moves the position on before the row is tested, so skipping a row cannot stall
        // the loop.
        const CKTGridRow* row = rows.GetNext(p);
        if (shownOnly && !row->AreAncestorsExpanded()) continue;
        // A row at depth 2 gets four blanks before its label.
        out.push_back(std::string(size_t(2 * row->GetDepth()), ' ') + Label(row));
    }
    return out;
}

}  // namespace ribbon_fixture
