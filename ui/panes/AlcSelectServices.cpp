/*
 * Lets the operator pick whole programs or single audio components of one input. BuildTree copies
 * the components out of the PSI tables into a map keyed by program name, then fills the tree from
 * that map. Program items carry their program number and component items their index in the
 * program's vector, which OnOK uses to record the choice. The caller reads the choice after the
 * dialog closes and gets the PIDs through ComponentsAt, so map positions must stay unchanged until
 * then.
 */
#include "ui/panes/AlcSelectServices.h"

#include <cstdio>
#include <iterator>

#include "engine/PsiTableSet.h"
#include "engine/TSInputContainer.h"
#include "platform/afxdlg/DataExchange.h"
#include "ui/panes/PaneLayout.h"

namespace {

std::string ComponentText(const alctable::CAudioComponent& component, bool hexadecimal)
{
    char text[160];
    // PID 256 is written as "PID: 0x0100" or "PID: 0256", followed by the description. A text too
    // long for the buffer is cut off.
    std::snprintf(text, sizeof text, hexadecimal ? "PID: 0x%.4X %s" : "PID: %.4d %s", component.pid,
                  component.description.c_str());
    return text;
}

}  // namespace

BEGIN_MESSAGE_MAP(CAlcSelectServices, CDialog)
END_MESSAGE_MAP()

CAlcSelectServices::CAlcSelectServices(CTSInputContainer& input, bool hexadecimal, CWnd* parent)
    : CDialog(kTemplateId, parent), m_input(input), m_hexadecimal(hexadecimal)
{
}

CAlcSelectServices::~CAlcSelectServices() = default;

void CAlcSelectServices::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, kTreeId, m_tree);
}

BOOL CAlcSelectServices::OnInitDialog()
{
    CDialog::OnInitDialog();
    panelayout::AttachTreeImages(m_tree, m_images, m_stateImages);
    BuildTree();
    return TRUE;
}

// Programs are keyed by name: a later program of the same name replaces the
// components of the earlier one.
void CAlcSelectServices::BuildTree()
{
    m_programsByName.clear();
    {
        CPsiTableSet& tables = m_input.PsiTables();
        // Held only while the tables are read. The tree below is built from the copies, without
        // the lock.
        CPsiLockGuard guard(tables.PsiLock());
        const bool sdtReceived = !tables.SdtTables().empty();
        const int transportStreamId = tables.Pat().transportStreamId;
        for (const CProgramEntry& program : tables.Programs()) {
            std::string name = "Program " + std::to_string(program.programNumber);
            char formatted[CPsiTableSet::kServiceNameSize] = {};
            const int programNumber = program.programNumber;
            // The numbered name stays unless an SDT has arrived and the lookup succeeds.
            if (sdtReceived && tables.FormatServiceName(transportStreamId, programNumber, formatted, false) >= 0)
                name = formatted;
            std::vector<alctable::CAudioComponent> components = alctable::ProgramAudioComponents(m_input, program);
            // Programs without audio are left out, so every vector in the map has a front element
            // and every program item gets children.
            if (!components.empty())
                m_programsByName[name] = std::move(components);
        }
    }
    m_tree.DeleteAllItems();
    for (const auto& [name, components] : m_programsByName) {
        HTREEITEM item = m_tree.InsertItem(name.c_str(), kProgramImage, kProgramImage);
        m_tree.SetItemData(item, DWORD_PTR(components.front().programNumber));
        m_tree.SetItemState(item, TVIS_BOLD, TVIS_BOLD);
        m_tree.StoreItemColor(item, 0);
        for (size_t index = 0; index < components.size(); ++index) {
            HTREEITEM child = m_tree.InsertItem(ComponentText(components[index], m_hexadecimal).c_str(),
                                                kComponentImage, kComponentImage, item);
            m_tree.SetItemData(child, DWORD_PTR(index));
        }
    }
}

std::vector<alctable::CAudioComponent> CAlcSelectServices::ComponentsAt(int index) const
{
    // An index outside the map, including the -1 for a program not found, gives an empty list.
    if (index < 0 || size_t(index) >= m_programsByName.size())
        return {};
    return std::next(m_programsByName.begin(), index)->second;
}

// Positions follow the map's order by name, not by program number: "Program 10" sorts before
// "Program 2", so with just those two, program 10 is at 0 and program 2 at 1.
int CAlcSelectServices::PositionOfProgram(int programNumber) const
{
    int position = 0;
    for (const auto& entry : m_programsByName) {
        if (!entry.second.empty() && entry.second.front().programNumber == programNumber)
            return position;
        ++position;
    }
    return -1;
}

// Whole programs win over components picked at the same time.
void CAlcSelectServices::OnOK()
{
    HTREEITEM caret = m_tree.GetSelectedItem();
    // With no current item, OK does nothing and the dialog stays open.
    if (caret == nullptr)
        return;
    // Cleared on each attempt, so the caller sees only the choice that closed the dialog.
    m_programs.clear();
    m_components.clear();
    m_programIndex = -1;
    for (HTREEITEM item = m_tree.GetRootItem(); item != nullptr; item = m_tree.GetNextSiblingItem(item)) {
        // Only root items are walked, so the item data read here is a program number. Selected
        // programs beyond kMaxPrograms are ignored.
        if ((m_tree.GetItemState(item, TVIS_SELECTED) & TVIS_SELECTED) != 0 && m_tree.ItemHasChildren(item) &&
            m_programs.size() < kMaxPrograms)
            m_programs.push_back(int(m_tree.GetItemData(item)));
    }
    if (!m_programs.empty()) {
        EndDialog(IDOK);
        return;
    }
    if (m_tree.ItemHasChildren(caret))
        return;  // a program item that is not selected
    ChooseComponents(caret);
    EndDialog(IDOK);
}

// The caret component and the selected siblings after it.
void CAlcSelectServices::ChooseComponents(HTREEITEM caret)
{
    // The parent item holds the program number, which is turned into the map position that
    // ComponentsAt expects.
    m_programIndex = PositionOfProgram(int(m_tree.GetItemData(m_tree.GetParentItem(caret))));
    // The caret component is taken without testing its selected state and counts towards
    // kMaxComponents.
    m_components.push_back(int(m_tree.GetItemData(caret)));
    for (HTREEITEM item = m_tree.GetNextSiblingItem(caret); item != nullptr && m_components.size() < kMaxComponents;
         item = m_tree.GetNextSiblingItem(item)) {
        if ((m_tree.GetItemState(item, TVIS_SELECTED) & TVIS_SELECTED) != 0)
            m_components.push_back(int(m_tree.GetItemData(item)));
    }
}
