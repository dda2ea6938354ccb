// What the windows navigator's tests share: an MDI frame that lists its
// children in the order they were made (not in z-order), so a test chooses
// which one comes second, and a way to its open navigator.
#pragma once

#include <string>
#include <vector>

#include "mdi/MDIFixture.h"
#include "toolkit/controls/KTPopupWindow.h"
#include "toolkit/frames/KTWindowsNavigator.h"
#include "toolkit/frames/KTWindowsNavigatorItem.h"

namespace navigatortest {

class CreationOrderFrame : public CKTMDIFrameWnd {
public:
    std::vector<CKTMDIChildWnd*> children;
    void GetDocumentWindows(CList<CKTWindowsNavigatorItem*, CKTWindowsNavigatorItem*>& list) override
    {
        for (CKTMDIChildWnd* child : children) {
            auto* item = new CKTWindowsNavigatorItem;
            item->hWnd = child->GetSafeHwnd();
            child->GetWindowText(item->label);
            list.AddTail(item);
        }
    }
    // Children "Document <n>", numbered on from those it has.
    void AddDocuments(int count)
    {
        for (int i = 0; i < count; ++i) {
            const int number = static_cast<int>(children.size()) + 1;
            if (auto* child = mditest::NewChild(*this, "Document " + std::to_string(number))) children.push_back(child);
        }
    }
};

// The navigator open over the frame implementation, else null.
inline CKTWindowsNavigator* OpenNavigator(CKTFrameImpl& impl)
{
    auto* popup = dynamic_cast<CKTPopupWindow*>(CWnd::FromHandlePermanent(impl.GetNavigatorWindow()));
    return popup != nullptr ? dynamic_cast<CKTWindowsNavigator*>(popup->GetDialog()) : nullptr;
}

}  // namespace navigatortest
