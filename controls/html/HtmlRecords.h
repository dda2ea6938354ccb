// The plain records of the HTML tip drawer: where it notifies, the style in
// force, the laid-out lines, tables with their cells, image tags, animation
// frames and the hot areas of links.
#pragma once

#include <string>
#include <vector>

#include <windows.h>

// A window and message to notify; nothing is sent unless both are set.
struct CHtmlNotify {
    HWND hWnd = nullptr;
    UINT message = 0;
    LPARAM lParam = 0;
};

// The style of the moment: font, colours, alignment, borders and link.
struct CHtmlStyle {
    std::string name;  // matches a closing tag with its opening tag
    int fontSize = 16;
    int weight = 400;
    int italic = 0;
    int underline = 0;
    int strikeOut = 0;
    int overline = 0;
    std::string faceName = "Verdana";
    COLORREF textColor = 0x00000000;
    COLORREF bkColor = 0x00FFFFFF;
    COLORREF borderLight = 0x00000000;
    COLORREF borderDark = 0x00000000;
    COLORREF bkMidColor = 0x00FFFFFF;
    COLORREF bkEndColor = 0x00FFFFFF;
    int bkMode = TRANSPARENT;
    int bkEffect = -1;  // -1 none, else a background effect code
    std::string bkImage;
    int hAlign = 0;  // 0 left, 1 centre, 2 right, 3 justified
    int vAlign = 3;  // 0 top, 1 middle, 2 bottom, 3 baseline
    int borderStyle = 0;  // 0 none, 1 solid, 2 dashed, 3 dotted, 6 double
    int borderWidth = 0;
    int width = 0;   // cells only
    int height = 0;  // cells only
    int textTransform = 0;  // 0 none, 1 upper, 2 lower, 3 capitalised
    int cellInset = 2;
    int cellSpacing = 0;
    int linkKind = 0;  // 0 none, 1 target to open, 2 message text
    std::string linkTarget;
};

// One laid-out line, made by the measuring pass and replayed by drawing.
struct CHtmlLine {
    int width = 0;
    int height = 0;  // the largest ascent while measuring, ascent + descent once closed
    int descent = 0;
    int percent = 0;  // percentage widths of horizontal lines
    int align = 0;
    int spaces = 0;
    int wrapped = 0;  // 1 when the line ended because the next item did not fit
    int end = -1;     // where a wrapped line ends in its fragment's text
};

struct CHtmlCell {
    int colspan = 0;  // -1 for a position covered by another cell's span
    int rowspan = 0;
    int width = 0;
    int contentHeight = 0;
    int cellWidth = 0;
    int cellHeight = 0;
    int fixed = 0;
};

struct CHtmlTable {
    int columns = 0;
    int rows = 0;
    std::vector<CHtmlCell> cells;  // rows x columns
    std::vector<int> columnWidths;
    std::vector<int> rowHeights;
    std::vector<int> fixedColumns;

    CHtmlTable() = default;
    CHtmlTable(int columnCount, int rowCount);
    CHtmlCell& cell(int row, int column) { return cells[size_t(row) * size_t(columns) + size_t(column)]; }
};

// The attributes of one image tag.
struct CHtmlImage {
    int index = 0;
    int resourceId = 0;
    int moduleResourceId = 0;
    UINT_PTR handle = 0;
    int frameWidth = 0;
    int frameHeight = 0;
    int width = 100;
    int height = 100;
    int speed = 0;
    int style = 0;
    int hotStyle = 0;
    int maskFlag = 0;
    int widthPercent = 1;
    int heightPercent = 1;
    COLORREF maskColor = 0x00FF00FF;
    std::string file;
    std::string module;
};

// The frame of an animated strip; the owner advances it on its timer.
struct CHtmlAnimation {
    int frame = 0;
    int frameCount = 0;
    int ticks = 0;
    int speed = 0;
};

struct CHtmlHotArea {
    RECT rect{};
    int linkKind = 0;
    int linkIndex = 0;
    std::string target;
};
