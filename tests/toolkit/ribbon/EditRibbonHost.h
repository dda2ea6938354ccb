// A frame whose ribbon holds the text-entry elements: a panel "Text" with a
// size box (label, spin buttons 1 to 100), a search box (prompt "Find"),
// a combo box with an edit box and a list-only combo box, with the size box
// and the combo box also on the quick access toolbar.
#pragma once

#include <functional>
#include <memory>

#include "tests/toolkit/ribbon/RibbonFrameHost.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/ribbon/elements/KTRibbonComboBox.h"
#include "toolkit/ribbon/elements/KTRibbonEdit.h"

namespace ribbon_fixture {

enum EditCommand : UINT { kSizeBox = 33101, kSearchBox = 33102, kFontBox = 33103, kListBox = 33104 };

class EditRibbonHost {
public:
    // beforeFrame runs once the desktop is up, before the frame is made (an X display started on it).
    explicit EditRibbonHost(int dpi = 96, const std::function<void()>& beforeFrame = nullptr);
    // The commands its windows post while they go are no longer recorded.
    ~EditRibbonHost();

    // The copy of the command on the quick access toolbar.
    template <class Element>
    Element* QATCopy(UINT id) const
    {
        CKTRibbonElementArray same;
        bar().GetElementsByID(id, same);
        for (CKTBaseRibbonElement* element : same)
            if (element->IsOnQAT()) return dynamic_cast<Element*>(element);
        return nullptr;
    }
    // The centre of an element's edit window (else of the element) on the screen.
    POINT EditPoint(const CKTRibbonEdit& element) const;
    // Lays the bar out again and takes the queue.
    void Relayout();
    // The commands the frame got since the last call, each with the reason the element gave.
    struct Command {
        UINT id;
        int reason;
        bool operator==(const Command& other) const { return id == other.id && reason == other.reason; }
    };
    std::vector<Command> TakeCommands();

    CKTRibbonBar& bar() const { return *host.bar; }

private:
    std::vector<Command> m_commands;

public:
    RibbonFrameHost host;
    CKTRibbonCategory* category = nullptr;
    CKTRibbonPanel* panel = nullptr;
    CKTRibbonEdit* size = nullptr;
    CKTRibbonEdit* search = nullptr;
    CKTRibbonComboBox* font = nullptr;
    CKTRibbonComboBox* list = nullptr;
};

}  // namespace ribbon_fixture
