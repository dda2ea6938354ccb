// What a tree pass puts into one tree item, worked out before the tree is
// touched: its text, images, colour, weight and the children below it. The
// panes build these under an input's PSI lock and insert them after.
#pragma once

#include <string>
#include <vector>

#include <windows.h>

struct CTreeNodePlan {
    static constexpr COLORREF kNoColour = static_cast<COLORREF>(-1);

    std::string text;
    int image = 0;
    int selectedImage = 0;
    int stateImage = 0;           // 0: none
    COLORREF colour = kNoColour;  // kNoColour: the tree's own text colour
    bool bold = false;
    std::vector<CTreeNodePlan> children;
};
