// The tile-board branch of the constructor: the board's look, its group
// captions, caption buttons and tiles. Classes named by the record are used
// only when they are registered, creatable and of the item's own kind.
#include "toolkit/visualctrl/description/KTVisualConstructor.h"

#include "platform/afxwin/CWnd.h"
#include "toolkit/core/KTImage.h"
#include "toolkit/diagrams/KTWinUITile.h"
#include "toolkit/diagrams/KTWinUITiles.h"
#include "toolkit/diagrams/KTWinUITilesCaptionButton.h"
#include "toolkit/diagrams/KTWinUITilesGroupCaption.h"
#include "toolkit/diagrams/KTWinUITilesNavigationButton.h"
#include "toolkit/visual/description/KTVisualInfoTiles.h"

namespace {

// A new object of the named class when it is of kind T, else null.
template <typename T>
T* NewOfClass(const CString& name, const CRuntimeClass* kind)
{
    // The class is looked up before anything is created, so an unsuitable name costs no
    // allocation, and the null result lets the caller choose its own default.
    CRuntimeClass* found = CKTVisualConstructor::FindClass(name, kind);
    if (found == nullptr) return nullptr;
    // CreateObject runs the class's default constructor and returns a plain CObject, or null on
    // failure, hence the checked cast that follows.
    CObject* made = found->CreateObject();
    auto* object = dynamic_cast<T*>(made);
    // An object of the wrong type would have no owner once null is returned, so it is deleted
    // here; deleting null does nothing. On success the caller owns the object.
    if (object == nullptr) delete made;
    return object;
}

void LoadCustomProps(CKTWinUIBaseObject& item, const CKTVisualInfo::XWinUIBaseElement& record)
{
    // Empty properties are not passed on, so the item keeps what it has, but OnAfterLoad runs
    // either way. The callers come here last, when the item's other values are set.
    if (!record.m_strCustomProps.IsEmpty()) item.SetCustomProps(record.m_strCustomProps);
    item.OnAfterLoad();
}

}  // namespace

// Sets what group captions, caption buttons and tiles have in common. Each of the three loops
// calls it on a finished object and then adds the values of its own kind, if there are any.
void CKTVisualConstructor::ApplyTileBase(CKTWinUIBaseObject& item, const CKTVisualInfo::XWinUIBaseElement& record) const
{
    item.SetName(record.m_strName);
    item.SetToolTip(record.m_strToolTip);
    item.SetDescription(record.m_strDescription);
    item.SetTextColor(record.m_clrText);
    item.SetVisible(record.m_bIsVisible);
    // A view must be a window class; any other names no view.
    if (CRuntimeClass* view = FindClass(record.m_strRTIView, RUNTIME_CLASS(CWnd))) {
        item.SetView(view, static_cast<UINT>(record.m_nViewID), record.m_strViewText);
    }
}

void CKTVisualConstructor::ApplyTiles(CKTWinUITiles& board, const CKTVisualInfo::XElement& base) const
{
    // The common part is applied before the record's type is checked, so a record of another kind
    // still sets it and only the board's own settings are skipped.
    ApplyElementBase(board, base);
    const auto* record = dynamic_cast<const CKTVisualInfo::XElementWinUITiles*>(&base);
    if (record == nullptr) return;
    board.SetHorizontalLayout(record->m_bIsHorizontalLayout);
    board.SetRoundedShapes(record->m_bRoundedShapes, 20.0);
    board.SetHorzMargin(record->m_dblHorzMargin);
    board.SetVertMargin(record->m_dblVertMargin);
    board.SetSquareSize(CKTSize(record->m_dblSquareWidth, record->m_dblSquareHeight));
    board.SetFillBrush(record->m_brFill);
    board.SetCaptionForegroundColor(record->m_clrCaptionForeground);
    board.SetCaption(record->m_strCaption, record->m_dblCaptionExtraHeight);
    CKTImage badges;
    ApplyImage(badges, record->m_BadgeCustomImage);
    board.SetCustomBadgeGlyphs(badges);
    board.SetTilesDragAndDrop(record->m_bTilesDragAndDrop);
    // The button is set up only while the board has none. When a board that already has one is
    // configured again, neither the flag nor the class in the record is used.
    if (!board.HasNavigationBackButton()) {
        CRuntimeClass* navigation = record->m_pRTINavigationBackButton;
        // The record holds a class pointer here, not a name, so FindClass is not involved and the
        // checks are made by hand. A class without a create function cannot be built at run time,
        // and one of another kind is no back button; either becomes null, while the flag is still
        // passed on unchanged.
        if (navigation != nullptr && (navigation->m_pfnCreateObject == nullptr ||
                                      !navigation->IsDerivedFrom(RUNTIME_CLASS(CKTWinUITilesNavigationButton)))) {
            navigation = nullptr;
        }
        board.SetNavigationBackButton(record->m_bHasNavigationBackButton, navigation);
    }
    ApplyGroupCaptions(board, *record);
    ApplyCaptionButtons(board, *record);
    ApplyTileItems(board, *record);
}

void CKTVisualConstructor::ApplyGroupCaptions(CKTWinUITiles& board, const CKTVisualInfo::XElementWinUITiles& record) const
{
    for (int i = 0; i < record.m_arGroupCaptions.GetSize(); ++i) {
        const CKTVisualInfo::XWinUIGroupCaption& caption = *record.m_arGroupCaptions[i];
        // The board makes the caption itself and returns it, unlike the buttons and tiles, which
        // are built here and then added.
        CKTWinUITilesGroupCaption* made = board.SetGroupCaption(caption.m_nGroup, caption.m_strName, caption.m_clrText,
                                                                caption.m_bIsClickable, caption.m_brFill,
                                                                caption.m_brOutline);
        // A null result skips only this caption; the loop goes on with the next record.
        if (made == nullptr) continue;
        ApplyTileBase(*made, caption);
        LoadCustomProps(*made, caption);
    }
}

void CKTVisualConstructor::ApplyCaptionButtons(CKTWinUITiles& board, const CKTVisualInfo::XElementWinUITiles& record) const
{
    for (int i = 0; i < record.m_arCaptionButtons.GetSize(); ++i) {
        const CKTVisualInfo::XWinUICaptionButton& button = *record.m_arCaptionButtons[i];
        auto* made = NewOfClass<CKTWinUITilesCaptionButton>(button.m_strRTI, RUNTIME_CLASS(CKTWinUITilesCaptionButton));
        // A missing or unsuitable class name falls back to the standard button, so a record is not
        // dropped because of its class.
        if (made == nullptr) made = new CKTWinUITilesCaptionButton;
        ApplyTileBase(*made, button);
        made->SetCommandID(static_cast<UINT>(button.m_nCommandID));
        made->SetDescriptionText(button.m_strDescriptionText);
        CKTImage image;
        ApplyImage(image, button.m_Image);
        made->SetImage(image);
        // The pointer is handed to the board and not deleted here. It is used once more below, so
        // the button must still be alive after this call.
        board.AddCaptionButton(made);
        LoadCustomProps(*made, button);
    }
}

void CKTVisualConstructor::ApplyTileItems(CKTWinUITiles& board, const CKTVisualInfo::XElementWinUITiles& record) const
{
    for (int i = 0; i < record.m_arTiles.GetSize(); ++i) {
        const CKTVisualInfo::XWinUITile& tile = *record.m_arTiles[i];
        const auto type = static_cast<DAVI_WINUI_TILE_TYPE>(tile.m_Type);
        auto* made = NewOfClass<CKTWinUITile>(tile.m_strRTI, RUNTIME_CLASS(CKTWinUITile));
        // A tile made through its run-time class gets no constructor arguments, so the five values
        // that the constructor takes in the other branch are given by setters. A value added to
        // one branch must be added to the other too.
        if (made != nullptr) {
            made->SetName(tile.m_strName);
            made->SetTextColor(tile.m_clrText);
            made->SetType(type);
            made->SetBorderColor(tile.m_clrOutline);
            made->SetBackground(tile.m_brFill);
        } else {
            made = new CKTWinUITile(tile.m_strName, type, tile.m_clrText, tile.m_brFill, tile.m_clrOutline);
        }
        // This sets the name and text colour a second time, from the same record, so the values do
        // not change; the tooltip, description, visibility and view are new.
        ApplyTileBase(*made, tile);
        made->SetBorderWidth(tile.m_dblBorderWidth);
        made->SetBadgeGlyph(tile.m_BadgeGlyph);
        made->SetBadgeNumber(tile.m_nBadgeNumber);
        made->SetCustomBadgeGlyph(tile.m_nBadgeCustomNumber);
        made->SetHeader(tile.m_strHeader);
        made->SetText(tile.m_strText);
        made->SetImportance(tile.m_nImportance);
        CKTImage image;
        ApplyImage(image, tile.m_Image);
        made->SetImage(image, FALSE, 0, tile.m_bStretchImage);
        // The group number comes from the tile's record and is passed on unchecked. The tile has
        // its look, texts and image by now; only the custom properties and OnAfterLoad follow, so
        // they run on a tile that has already been added.
        board.AddTile(made, tile.m_nGroup);
        LoadCustomProps(*made, tile);
    }
}
