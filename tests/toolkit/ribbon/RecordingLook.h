// A base look that records each ribbon slot a button drawing calls, with the
// rectangle and the display states the button has at the call, and then
// draws as the base look does. It is the current look while it lives.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "toolkit/ribbon/KTRibbonButton.h"
#include "toolkit/ribbon/KTRibbonTab.h"
#include "toolkit/themes/KTVisualManager.h"

namespace ribbon_fixture {

struct SlotCall {
    std::string slot;
    CRect rect;
    BOOL highlighted, pressed, disabled, checked, menuHot, commandHot;
};

class RecordingLook : public CKTVisualManager {
public:
    std::vector<SlotCall> calls;

    COLORREF FillRibbonButton(CDC* dc, CKTRibbonButton* button) override;
    void DrawRibbonButtonBorder(CDC* dc, CKTRibbonButton* button) override;
    void DrawRibbonCheckMark(CDC* dc, CKTBaseRibbonElement* element, CRect rect) override;
    // Tabs are recorded with the active flag the tab passed in place of "checked".
    COLORREF DrawRibbonTab(CDC* dc, CKTRibbonTab* tab, BOOL active) override;
    // A collapsed panel's button, drawn whole by the look.
    void DrawRibbonDefaultPanelButton(CDC* dc, CKTRibbonDefaultPanelButton* button) override;
    // Menu arrows: where they were drawn.
    void DrawRibbonMenuArrow(CDC* dc, CKTBaseRibbonElement* element, int glyph, CRect rect) override;
    std::vector<CRect> arrows;
    // Badges: rectangle, counter and colour.
    struct Badge {
        CRect rect;
        int count;
        COLORREF color;
        bool operator==(const Badge&) const = default;
    };
    std::vector<Badge> badges;
    void DrawBadge(CDC* dc, CRect rect, int count, COLORREF color) override;
    // The round mark of an element without a picture: rectangle, disabled
    // flag and the plain-mark setting at the call; and the menu checks.
    struct Mark {
        CRect rect;
        BOOL disabled, plain;
        bool operator==(const Mark&) const = default;
    };
    std::vector<Mark> marks;
    void DrawIndicatorDot(CDC* dc, CRect rect, BOOL disabled) override;
    struct MenuCheck {
        CRect rect;
        BOOL highlighted, radio;
        bool operator==(const MenuCheck&) const = default;
    };
    std::vector<MenuCheck> menuChecks;
    void DrawMenuImageArea(CDC* dc, const CKTLookButtonState& button, CRect rect, BOOL highlighted,
                           BOOL radio) override;

private:
    void Record(const char* slot, CKTRibbonButton* button, CRect rect);
};

// Makes the look current for its lifetime (the look before it is destroyed
// and made again on the next use).
template <class Look>
class ScopedLook {
public:
    ScopedLook()
    {
        CKTVisualManager::DestroyCurrent();
        look = std::make_unique<Look>();
    }
    ~ScopedLook() { look.reset(); }
    ScopedLook(const ScopedLook&) = delete;
    ScopedLook& operator=(const ScopedLook&) = delete;
    std::unique_ptr<Look> look;
};

}  // namespace ribbon_fixture
