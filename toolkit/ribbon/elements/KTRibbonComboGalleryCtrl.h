// A dialog control that looks like a drop-down button: its face shows the
// selected item (picture and text) and a drop-down glyph; a click opens an
// embedded gallery below it as a list of rows, each an image, a text and an
// optional second line. A chosen row becomes the selection and the parent
// gets the control's id as a command.
#pragma once

#include "toolkit/controls/KTMenuButton.h"
#include "toolkit/ribbon/KTRibbonPaletteButton.h"

class CKTRibbonComboGalleryCtrl : public CKTMenuButton {
    DECLARE_DYNCREATE(CKTRibbonComboGalleryCtrl)
public:
    CKTRibbonComboGalleryCtrl();
    ~CKTRibbonComboGalleryCtrl() override;

    // "text\ndescription"; the new item's index.
    int AddItem(LPCSTR text, int imageIndex = -1);
    void AddSubItem(UINT id, LPCSTR text, BOOL above = FALSE);
    // Item pictures from the resource, items of the width; id 0 leaves none.
    void SetImages(UINT resId, int itemWidth);
    void RemoveAll();
    // Selects without touching other galleries of the id; the previous selection.
    int SelectItem(int index);
    int GetSelectedItem() const { return m_gallery.GetSelectedItem(); }
    int GetCount() const { return m_gallery.GetItemCount(); }
    BOOL HasDescriptions() const { return m_bDescriptions; }
    CKTRibbonPaletteButton& GetGallery() { return m_gallery; }

    void DrawContent(CDC* dc, CRect rect, UINT state) override;
    void OnShowMenu() override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnDpiChanged();

    CKTRibbonPaletteButton m_gallery;
    BOOL m_bDescriptions = FALSE;
    int m_nDpi = 0;
};
