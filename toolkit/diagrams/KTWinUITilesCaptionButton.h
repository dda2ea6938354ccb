// A button of a tile board's caption bar: an image, a name and a smaller
// description line under it, a command id. Right-aligned; the back button
// (CKTWinUITilesNavigationButton) is the one left-aligned kind.
#pragma once

#include "toolkit/core/KTImage.h"
#include "toolkit/diagrams/KTWinUIBaseObject.h"

class CKTWinUITilesCaptionButton : public CKTWinUIBaseObject {
    DECLARE_DYNCREATE(CKTWinUITilesCaptionButton)

public:
    explicit CKTWinUITilesCaptionButton(UINT commandId = 0) : m_nCommandID(commandId) {}

    void OnDraw(CKTWinUITiles* board, CKTGraphicsManager* gm, BOOL pressed, BOOL highlighted) override;
    // Its size in the caption bar; stores the text heights for drawing.
    virtual CKTSize GetSize(CKTGraphicsManager* gm);
    virtual BOOL IsRightAligned() const { return TRUE; }

    UINT GetCommandID() const { return m_nCommandID; }
    void SetDescriptionText(const CString& text) { m_strDescriptionText = text; }
    const CString& GetDescriptionText() const { return m_strDescriptionText; }
    void SetImage(const CKTImage& image) { m_Image = image; }
    const CKTImage& GetImage() const { return m_Image; }
    double GetNameHeight() const { return m_dblNameHeight; }
    double GetTextHeight() const { return m_dblTextHeight; }

protected:
    UINT m_nCommandID = 0;
    CKTImage m_Image;
    CString m_strDescriptionText;
    double m_dblNameHeight = 0.0;
    double m_dblTextHeight = 0.0;
};
