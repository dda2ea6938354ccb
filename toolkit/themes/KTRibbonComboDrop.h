// The ribbon combo box whose drop button is being drawn. The base look hands
// a ribbon combo's drop button on to the combo drop button, whose slot takes
// a window; a look that draws a ribbon edit's button apart asks for the box
// here (null outside that call).
#pragma once

class CKTRibbonComboBox;

const CKTRibbonComboBox* KTRibbonComboBeingDrawn();
