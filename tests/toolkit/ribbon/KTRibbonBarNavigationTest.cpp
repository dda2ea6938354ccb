// The ribbon's keyboard navigation over elements placed by hand: Tab in
// array order (Shift backwards) with its scroll codes, Left and Right
// through the probe strip (Ctrl jumping by panel), Up and Down probing
// around the centre, and an element outside the area that ends the scan.
#include <gtest/gtest.h>

#include <afx.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/testkit/InputScript.h"
#include "platform/testkit/MessageSpy.h"
#include "tests/toolkit/ribbon/FakeRibbonElements.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonPanel.h"

namespace {

// Two stacked elements in each of the first two panels, one in the third,
// and one element out of the area below it.
class Layout {
public:
    Layout()
    {
        Add("a", CRect(10, 10, 60, 30), panels[0]);
        Add("b", CRect(10, 40, 60, 60), panels[0]);
        Add("c", CRect(100, 10, 150, 30), panels[1]);
        Add("d", CRect(100, 40, 150, 60), panels[1]);
        Add("e", CRect(200, 10, 250, 30), panels[2]);
        Add("out", CRect(400, 200, 450, 220), panels[2]);
    }
    ~Layout()
    {
        for (CKTBaseRibbonElement* element : elements) delete element;
    }
    Layout(const Layout&) = delete;
    Layout& operator=(const Layout&) = delete;

    CKTBaseRibbonElement* operator[](const std::string& name) { return byName.at(name); }
    std::string Name(const CKTBaseRibbonElement* element) const
    {
        for (const auto& [name, known] : byName)
            if (known == element) return name;
        return "none";
    }

    const CRect area{0, 0, 300, 100};
    CKTRibbonPanel panels[3];
    CKTRibbonElementArray elements;

private:
    void Add(const std::string& name, const CRect& rect, CKTRibbonPanel& panel)
    {
        auto* element = new CFakeRibbonElement;
        element->SetRect(rect);
        element->m_pParentPanel = &panel;
        elements.push_back(element);
        byName[name] = element;
    }
    std::map<std::string, CKTBaseRibbonElement*> byName;
};

// Holds the modifier keys down while it lives.
class HeldKeys {
public:
    explicit HeldKeys(std::vector<BYTE> keys) : m_keys(std::move(keys))
    {
        for (BYTE key : m_keys) marlevo::user::InjectKey(key, true);
        marlevo::testkit::PumpUntilIdle();
    }
    ~HeldKeys()
    {
        for (BYTE key : m_keys) marlevo::user::InjectKey(key, false);
        marlevo::testkit::PumpUntilIdle();
    }
    HeldKeys(const HeldKeys&) = delete;
    HeldKeys& operator=(const HeldKeys&) = delete;

private:
    std::vector<BYTE> m_keys;
};

TEST(KTRibbonBarNavigation, TheNextElementByKeyModifiersAndScrollButtons)
{
    marlevo::testkit::HeadlessDesktop desktop(640, 480);
    Layout layout;
    const struct Case {
        const char* what;
        int key;
        std::vector<BYTE> held;
        const char* from;
        BOOL left, right, wrap;
        const char* expected;
        int code;
    } cases[] = {
        {"Tab goes on in array order", VK_TAB, {}, "a", FALSE, FALSE, TRUE, "b", 0},
        {"Tab wraps past the end", VK_TAB, {}, "out", FALSE, FALSE, TRUE, "a", 0},
        {"Tab past the end asks to scroll right", VK_TAB, {}, "out", FALSE, TRUE, TRUE, "none", 1},
        {"Tab past the end goes to the first", VK_TAB, {}, "out", TRUE, FALSE, TRUE, "none", -2},
        {"Tab past the end without wrapping", VK_TAB, {}, "out", FALSE, FALSE, FALSE, "none", 0},
        {"Shift+Tab goes back", VK_TAB, {VK_SHIFT}, "c", FALSE, FALSE, TRUE, "b", 0},
        {"Shift+Tab past the start asks to scroll left", VK_TAB, {VK_SHIFT}, "a", TRUE, FALSE, TRUE, "none", -1},
        {"Shift+Tab past the start goes to the last", VK_TAB, {VK_SHIFT}, "a", FALSE, TRUE, TRUE, "none", 2},
        {"Shift+Tab wraps past the start", VK_TAB, {VK_SHIFT}, "a", FALSE, FALSE, TRUE, "out", 0},
        {"Right finds the next in the row", VK_RIGHT, {}, "a", FALSE, FALSE, TRUE, "c", 0},
        {"Right wraps to the row's start", VK_RIGHT, {}, "e", FALSE, FALSE, TRUE, "a", 0},
        {"Right at the end asks to scroll right", VK_RIGHT, {}, "e", FALSE, TRUE, TRUE, "none", 1},
        {"Left finds the previous in the row", VK_LEFT, {}, "c", FALSE, FALSE, TRUE, "a", 0},
        {"Left at the start asks to scroll left", VK_LEFT, {}, "a", TRUE, FALSE, TRUE, "none", -1},
        {"Ctrl+Right lands on the next panel's first", VK_RIGHT, {VK_CONTROL}, "b", FALSE, FALSE, TRUE, "c", 0},
        {"Ctrl+Left lands on the previous panel's first", VK_LEFT, {VK_CONTROL}, "e", FALSE, FALSE, TRUE, "c", 0},
        {"Down finds the one below", VK_DOWN, {}, "a", FALSE, FALSE, TRUE, "b", 0},
        {"Up finds the one above", VK_UP, {}, "d", FALSE, FALSE, TRUE, "c", 0},
        {"Down below the last row finds nothing", VK_DOWN, {}, "b", FALSE, FALSE, TRUE, "none", 0},
        {"Right from outside the area ends after one pass", VK_RIGHT, {}, "out", FALSE, FALSE, TRUE, "none", 0},
        {"Left from outside the area ends after one pass", VK_LEFT, {}, "out", FALSE, FALSE, TRUE, "none", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HeldKeys keys(c.held);
        int code = 99;
        CKTBaseRibbonElement* next = CKTRibbonBar::FindNextFocusElement(c.key, layout.elements, layout.area,
                                                                        layout[c.from], c.left, c.right, code, c.wrap);
        EXPECT_EQ(layout.Name(next), c.expected);
        EXPECT_EQ(code, c.code);
    }
    // An element that is not in the list has no next one.
    CFakeRibbonElement stranger;
    int code = 99;
    EXPECT_EQ(CKTRibbonBar::FindNextFocusElement(VK_TAB, layout.elements, layout.area, &stranger, FALSE, FALSE, code),
              nullptr);
    EXPECT_EQ(code, 0);
}

}  // namespace
