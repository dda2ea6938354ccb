// A tile of a tile board: a name at the bottom, a header, word-wrapped text,
// an image (faded in when asked), a badge (a number, a standard glyph or a
// custom glyph: setting one clears the others as the setters say), a group
// and an importance that order it, its kind (regular, wide, large) and its
// colours. Its size follows from the board's square.
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/core/KTBrush.h"
#include "toolkit/core/KTImage.h"
#include "toolkit/core/KTTextFormat.h"
#include "toolkit/diagrams/KTWinUIBaseObject.h"
#include "toolkit/graphics/KTAnimationManager.h"

enum DAVI_WINUI_TILE_TYPE {
    DAVI_WINUI_TILE_REGULAR = 0,
    DAVI_WINUI_TILE_WIDE = 1,
    DAVI_WINUI_TILE_LARGE = 2,
};

class CKTWinUITile : public CKTWinUIBaseObject, public CKTAnimationManager {
    DECLARE_DYNCREATE(CKTWinUITile)
    // The description's collector and constructor read and set the stored values.
    friend class CKTVisualCollector;
    friend class CKTVisualConstructor;

public:
    static constexpr double kBadgeGlyphSide = 15.0;
    static constexpr UINT kMinFadeMs = 50;

    CKTWinUITile();
    CKTWinUITile(const CString& name, DAVI_WINUI_TILE_TYPE type, const CKTColor& clrText = CKTColor(),
                 const CKTBrush& brBackground = CKTBrush(), const CKTColor& clrBorder = CKTColor());
    ~CKTWinUITile() override;

    void OnDraw(CKTWinUITiles* board, CKTGraphicsManager* gm, BOOL selected, BOOL highlighted) override;
    BOOL IsWide() const override { return m_nType == DAVI_WINUI_TILE_WIDE || m_nType == DAVI_WINUI_TILE_LARGE; }
    BOOL IsLarge() const override { return m_nType == DAVI_WINUI_TILE_LARGE; }
    CString GetAccName() const override;
    CString GetAccDescription() const override { return m_strText; }

    // ---- the parts, measured and drawn ----
    virtual void OnDrawName(CKTGraphicsManager* gm, const CKTRect& rect, const CKTTextFormat& format,
                            const CKTColor& color);
    virtual CKTSize GetNameSize(CKTGraphicsManager* gm, const CKTTextFormat& format, double width);
    virtual void OnDrawBadge(CKTGraphicsManager* gm, const CKTRect& rect, const CKTTextFormat& format,
                             const CKTColor& color);
    virtual CKTSize GetBadgeSize(CKTGraphicsManager* gm, const CKTTextFormat& format);
    virtual void OnDrawHeader(CKTGraphicsManager* gm, const CKTRect& rect, const CKTTextFormat& format,
                              const CKTColor& color);
    virtual CKTSize GetHeaderSize(CKTGraphicsManager* gm, const CKTTextFormat& format, double width);
    virtual void OnDrawText(CKTGraphicsManager* gm, const CKTRect& rect, const CKTTextFormat& format,
                            const CKTColor& color);
    virtual CKTSize GetTextSize(CKTGraphicsManager* gm, const CKTTextFormat& format, double width);
    virtual void OnDrawImage(CKTGraphicsManager* gm, const CKTRect& box);
    virtual CKTSize GetImageSize(CKTGraphicsManager* gm);

    // Square based: 0 x 0 without an owner.
    CKTSize GetSize() const;

    void SetHeader(const CString& header) { m_strHeader = header; }
    const CString& GetHeader() const { return m_strHeader; }
    void SetText(const CString& text) { m_strText = text; }
    const CString& GetText() const { return m_strText; }
    void SetBadgeNumber(int number);
    int GetBadgeNumber() const { return m_nBadgeNumber; }
    void SetBadgeGlyph(int index);
    int GetBadgeGlyph() const { return m_nBadgeGlyph; }
    void SetCustomBadgeGlyph(int index);
    int GetCustomBadgeGlyph() const { return m_nCustomBadgeGlyph; }
    // The focus colour: darker by 0.5 for a light colour, else lightness 0.97.
    void SetBorderColor(const CKTColor& color);
    const CKTColor& GetBorderColor() const { return m_clrBorder; }
    const CKTColor& GetBorderFocusedColor() const { return m_clrBorderFocused; }
    void SetGroup(int group, BOOL recalc = TRUE);
    int GetGroup() const { return m_nGroup; }
    void SetImportance(int importance);
    int GetImportance() const { return m_nImportance; }
    // Fades in over max(50, ms) when asked and the tile has an owner.
    void SetImage(const CKTImage& image, BOOL fade = FALSE, UINT ms = 0, BOOL stretch = FALSE);
    const CKTImage& GetImage() const { return m_Image; }
    double GetImageOpacity() const { return m_dblImageOpacity; }
    void SetImageVertAlign(int align) { m_nImageVertAlign = align; }
    DAVI_WINUI_TILE_TYPE GetType() const { return m_nType; }
    void SetType(DAVI_WINUI_TILE_TYPE type) { m_nType = type; }
    // The hot fill is made again from the new one when next drawn.
    void SetBackground(const CKTBrush& brush)
    {
        m_brBackground = brush;
        m_brBackgroundHot = CKTBrush();
    }
    const CKTBrush& GetBackground() const { return m_brBackground; }
    const CKTBrush& GetBackgroundHot() const { return m_brBackgroundHot; }
    void SetBorderWidth(double width) { m_dblBorderWidth = width; }
    double GetHorzPadding() const { return m_dblHorzPadding; }
    double GetVertPadding() const { return m_dblVertPadding; }

protected:
    void OnAnimationValueChanged(double previous, double current) override;

private:
    friend class CKTWinUITiles;

    // The tile's layout boxes, measured for one drawing.
    struct Boxes;
    void DrawShape(CKTGraphicsManager* gm, const CKTRect& rect, const CKTBrush& brush, double width, BOOL fill);

    double m_dblHorzPadding = 15.0;
    double m_dblVertPadding = 5.0;
    int m_nBadgeNumber = -1;
    int m_nBadgeGlyph = -1;
    int m_nCustomBadgeGlyph = -1;
    CString m_strHeader;
    CString m_strText;
    CKTImage m_Image;
    int m_nImageVertAlign = 2;  // 0 top, 1 bottom, 2 centre
    BOOL m_bStretchImage = FALSE;
    double m_dblImageOpacity = 1.0;
    int m_nGroup = 0;
    int m_nImportance = 0;
    DAVI_WINUI_TILE_TYPE m_nType = DAVI_WINUI_TILE_REGULAR;
    CKTBrush m_brBackground;     // empty: the board's
    CKTBrush m_brBackgroundHot;  // made on first use
    CKTColor m_clrBorder;
    CKTColor m_clrBorderFocused;
    double m_dblBorderWidth = 2.0;
};
