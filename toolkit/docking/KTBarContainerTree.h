// Questions about a whole group tree that the layout readers ask before
// they accept a tree they have read.
#pragma once

class CKTBarContainer;

// Whether a slider inside the tree says it is a group's own.
bool HoldsGroupSlider(const CKTBarContainer* node);
