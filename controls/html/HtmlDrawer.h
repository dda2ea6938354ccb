// The renderer of the markup that the tips show: a small HTML-like language
// (fonts, colours, alignment, line breaks, tabs, horizontal lines, tables,
// images, links) with a CSS-like style sheet. It has no window: the owner
// measures a text on a DC (PrepareOutput), draws it into a rectangle
// (DrawPreparedOutput) and forwards the mouse for links (OnSetCursor,
// GetHotAreaAt, ActivateLink). Runs on its owner's thread; no locks.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <windows.h>

#include "controls/html/HtmlDrawManager.h"
#include "controls/html/HtmlRecords.h"

class CHtmlDrawer {
public:
    CHtmlDrawer();
    virtual ~CHtmlDrawer();
    CHtmlDrawer(const CHtmlDrawer&) = delete;
    CHtmlDrawer& operator=(const CHtmlDrawer&) = delete;

    // Owner settings; the drawer never changes them.
    CHtmlNotify m_hotLinkTarget;
    CHtmlNotify m_linkMessageTarget;
    int m_maxWidth = 0;  // 0: lines never wrap
    int m_enabled = 1;
    COLORREF m_disabledColor = 0;
    int m_convertLineFeeds = 1;
    int m_tabWidth = 32;
    HINSTANCE m_resourceModule = nullptr;
    int m_ownsResourceModule = 0;
    HIMAGELIST m_imageList = nullptr;
    int m_imageListWidth = 0;
    int m_imageListHeight = 0;
    int m_shadowGradient = 1;
    int m_shadowOffsetX = 4;
    int m_shadowOffsetY = 4;
    int m_shadowDepthX = 7;
    int m_shadowDepthY = 7;
    int m_shadowDarkness = 50;
    COLORREF m_shadowColor = 0;

    // Measuring and drawing (the owner sets the drawing mode before DrawPreparedOutput).
    void PrepareOutput(HDC dc, const std::string& text, SIZE* size);
    void DrawPreparedOutput(HDC dc, const RECT& rect);
    void SetMeasuring(int measuring) { m_measuring = measuring; }
    const std::string& preparedText() const { return m_prepared; }

    // Markup syntax.
    void PrepareText();
    std::string GetNextToken(const std::string& text, size_t& pos, std::string& tagBody) const;
    std::string SplitTag(std::string& tagBody) const;
    int GetTagCode(const std::string& name, CHtmlStyle& style, int& closing) const;
    std::string GetNextAttribute(const std::string& attributes, size_t& pos, std::string& name) const;
    // Calls visit(name, value) for every attribute in turn.
    void ForEachAttribute(const std::string& attributes,
                          const std::function<void(const std::string&, const std::string&)>& visit) const;
    bool FindTag(const std::string& text, size_t& pos, const std::string& name) const;
    char SearchOneOf(const std::string& text, size_t& pos, const char* set) const;
    char SkipChars(const std::string& text, size_t& pos, const char* set) const;
    COLORREF ParseColor(const std::string& value, COLORREF defaultColor) const;
    COLORREF GetColorByName(const std::string& name, COLORREF defaultColor) const;
    int ParseLength(const std::string& value, int current, int fontSize) const;
    std::string LoadResourceString(UINT id) const;
    std::string GetStringResourcePart(UINT id) const;

    // Style sheet and style stack.
    void SetCssStyles(const char* text);
    void SetDefaultCssStyles();
    void SetStyleRule(const std::string& selector, const std::string& declarations);
    const std::string* GetStyleRule(const std::string& selector) const;
    void ApplyNamedStyle(const std::string& selector, CHtmlStyle& style) const;
    void ApplyStyleDeclarations(const std::string& declarations, CHtmlStyle& style) const;
    std::string GetStyleValue(const std::string& declarations, size_t& pos, const char* delimiters) const;
    void ParseTextDecoration(const std::string& value, CHtmlStyle& style) const;
    int ParseBorderStyle(const std::string& value, int current) const;
    int PushOrPopStyle(int pop);
    void SelectStyleFont();
    CHtmlStyle& currentStyle() { return m_style; }
    const LOGFONTA& currentLogFont() const { return m_logFont; }
    const TEXTMETRICA& textMetrics() const { return m_metrics; }

    // Layout records of the last measurement.
    const std::vector<CHtmlLine>& lines() const { return m_lines; }
    const std::vector<CHtmlTable>& tables() const { return m_tables; }

    // Images, hot areas and links.
    void ParseImageAttributes(const std::string& attributes, CHtmlImage& image) const;
    void AddHotArea(int left, int top, int right, int bottom);
    BOOL OnSetCursor(POINT point);
    int GetHotAreaAt(POINT point) const;
    void ActivateLink(int position);
    void LoadHandCursor();
    // Advances the animated strips by one timer tick; true when a frame changed.
    bool AdvanceAnimations();
    const std::vector<CHtmlHotArea>& hotAreas() const { return m_hotAreas; }
    std::vector<CHtmlAnimation>& animations() { return m_animations; }
    int hotLinkIndex() const { return m_hotLink; }
    HCURSOR handCursor() const { return m_handCursor; }

    // Background effects by name, tables and the tables' background image.
    int ParseBkEffect(const std::string& value, int current) const;
    void ParseTableAttributes(const std::string& attributes, CHtmlStyle& style, bool table, int& colspan,
                              int& rowspan) const;
    void GetTableDimensions(const std::string& table, int& columns, int& rows) const;
    size_t FindTableEnd(const std::string& text, size_t pos) const;
    size_t FindRowEnd(const std::string& text, size_t pos) const;
    size_t FindCellEnd(const std::string& text, size_t pos) const;

    CHtmlDrawManager& drawManager() { return m_drawManager; }

private:
    struct TagEntry {
        int code = 0;
        std::string style;
    };
    // The flow of one fragment: its rectangle, the pen position and the size it takes.
    struct Flow {
        RECT rect{};
        int lineWidth = 0;
        int x = 0;
        int y = 0;
        int lineStartX = 0;
        SIZE size{};
        const std::string* text = nullptr;
        int firstLine = 0;
        int remaining = 0;    // drawing: natural width of the line still to draw
        int spacesLeft = 0;   // drawing: spaces of the line still to draw
        int trailingWidth = 0;   // measuring: width of the spaces the line ends with so far
        int trailingSpaces = 0;
    };
    struct ImageBox;

    void InitTags();
    void AddTag(const std::string& name, int code, const std::string& style);
    void InitEntities();
    void InitColors();
    void AddColor(const std::string& name, COLORREF color);

    // Passes.
    void BeginPass(const RECT& rect);
    void EndPass();
    void DrawHtml(SIZE* size, const RECT& rect);
    void DrawHtmlString(SIZE* size, const std::string& fragment, const RECT& rect);
    int BeginLine(Flow& flow, int x);
    void CloseLine(Flow& flow, int wrapped, int end, int count = 1);
    int AlignTextVertically(int y, int pieceHeight);
    int AlignBoxVertically(int y, int boxHeight, int boxAscent) const;
    void LayOutRun(Flow& flow, std::string run, size_t runStart);
    void DrawPiece(Flow& flow, std::string piece, int top, int& width);
    // The run's piece that fits `width` on this line, cut at the last word
    // break that fits within `window`; returns the bytes taken (0: none fit
    // on a line already begun).
    size_t SplitAtWordBreak(std::string& piece, std::string_view window, int lineWidth, int& width);
    // The length of the text's start measured: a start wider than `width`,
    // or the whole text; its extent in `extent`.
    size_t MeasureWindow(std::string_view text, int width, SIZE& extent) const;
    static constexpr size_t kFirstMeasuredWindow = 16;
    void ActOnTag(Flow& flow, const std::string& name, const std::string& attributes, size_t tagStart);
    void ApplyFontAttributes(const std::string& attributes);
    void DrawHorizontalLine(Flow& flow, const std::string& attributes);
    void LineBreak(Flow& flow, const std::string& attributes);
    void Tab(Flow& flow, const std::string& attributes);
    void DrawStringResource(Flow& flow, const std::string& attributes);
    SIZE TextExtent(std::string_view text) const;

    // Tables.
    void DrawHtmlTable(SIZE* size, const std::string& table, const RECT& rect);
    void DrawHtmlTableRow(const std::string& row, const RECT& inner, CHtmlTable& table, int rowIndex);
    void DrawHtmlTableCell(const std::string& cell, const RECT& rect, CHtmlCell& record);
    // Pushes the style under "table", "tr" or "td", applies that rule and the tag's attributes;
    // returns the position after the tag.
    size_t BeginTableLevel(const char* level, const std::string& text, bool table, int& colspan, int& rowspan);
    void EndTableLevel(const char* level);
    void DrawBackgroundImage(HDC dc, int x, int y, int width, int height, const std::string& image);
    void DrawBackground(const CHtmlStyle& style, const RECT& rect, bool image);
    template <typename Visit>
    void ForEachCell(const std::string& row, Visit visit) const;

    // Images and links.
    void DrawImage(Flow& flow, int code, const std::string& attributes, size_t tagStart);
    bool LoadImageBox(int code, const CHtmlImage& image, ImageBox& box);
    void PlaceImage(Flow& flow, ImageBox& box, const CHtmlImage& image, size_t tagStart);
    void PaintBitmap(ImageBox& box, const CHtmlImage& image, int x, int top, int flags);
    void PaintIcon(ImageBox& box, int x, int top, int flags);
    void PaintShadow(HBITMAP source, int width, int height, BOOL useMask, COLORREF maskColor, int x, int top,
                     int flags);
    void NotifyHotLink(int index);

    std::map<std::string, TagEntry> m_tags;
    std::map<std::string, std::string> m_entities;
    std::map<std::string, COLORREF> m_colors;
    std::map<std::string, std::string> m_styleSheet;
    std::string m_styleSheetText;

    CHtmlDrawManager m_drawManager;
    HCURSOR m_handCursor = nullptr;
    std::string m_text;      // as the owner gave it
    std::string m_prepared;  // after text preparation

    // Per-pass state.
    int m_measuring = 1;
    HDC m_dc = nullptr;
    CHtmlStyle m_style;
    std::vector<CHtmlStyle> m_stack;
    LOGFONTA m_logFont{};
    TEXTMETRICA m_metrics{};
    HFONT m_font = nullptr;
    HGDIOBJ m_previousFont = nullptr;
    int m_previousBkMode = 0;
    COLORREF m_previousTextColor = 0;
    COLORREF m_previousBkColor = 0;
    std::vector<CHtmlLine> m_lines;
    CHtmlLine m_line;
    int m_lineIndex = 0;
    std::vector<CHtmlTable> m_tables;
    int m_tableIndex = -1;
    int m_tableDepth = 0;
    int m_linkCounter = -1;
    int m_animationCounter = -1;
    int m_hotLink = -2;
    std::vector<CHtmlHotArea> m_hotAreas;
    std::vector<CHtmlAnimation> m_animations;
};
