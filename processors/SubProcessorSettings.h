// The configured part of a subtitle item, stored in Outputs.xml under the
// keys named beside each field and edited by the subtitle settings dialog.
#pragma once

#include <cstdint>
#include <string>

#include "core/SettingInt.h"

struct CSubProcessorSettings {
    std::string m_label;                 // Label
    int m_inputMode = 0;                 // input_mode (stored only)
    // InputReaderID: input threads read it while the UI thread carries a renumbered input's ID.
    CSettingInt m_inputReaderId = 0;
    int m_backgroundMode = 0;            // background_mode: 0 transparent, 1 ghost box, 2 solid box
    std::string m_languageCode = "ger";  // LngCode
    int m_inputPid = 0;                  // input_pid
    int m_teletextPage = 0x888;          // txtPage: magazine x 256 + tens x 16 + units
    int m_outputPid = 0;                 // output_pid
    int m_subtitleStandard = 0;          // subtitle_standard: 0..9; 2 and 7 are condensed
    int m_width = 720;                   // width
    int m_height = 576;                  // height
    int m_fontSize = 34;                 // fontsize
    int m_transparency = 0;              // transparancy (stored only)
    float m_outlineThickness = 0.1f;     // f_outline_thickness; 0 turns outlines off
    bool m_overrideColour = false;       // bOverideColor
    uint32_t m_textColour = 0xFF666666;  // TextColor: blue 23..16, green 15..8, red 7..0
    int m_ptsOffsetMs = 0;               // PTSOffset
    std::string m_fontFile;              // FontFile
    bool m_outputTeletext = false;       // OutputTXTPID
    int m_teletextOutputPid = 0;         // txt_output_pid
    int m_bottomYOffset = 50;            // BottomYOffset (stored only)
    bool m_italic = false;               // Italic
    bool m_bold = false;                 // Bold
    int m_spacingX = 0;                  // SpacingX
    int m_spacingY = 0;                  // SpacingY (stored only)
    int m_pageId = 1;                    // PageID
    bool m_useDisplayDefinitionSegment = false;  // UseDisplayDefinitionSegment (stored only)
    int m_stuffingMode = 0;              // StuffingMode: 0 off, 1 adaptation-only packets, else empty sets
    int m_subtitleClearTimeoutS = 20;    // TSAdaptationClearTimeout
    bool m_teletextStuffing = false;     // TXTSubStuffing
    int m_teletextClearTimeoutS = 20;    // TxtClearTimeout
    bool m_outputSubtitleDescriptor = false;  // OutputTXTSubDescriptor
    int m_teletextSubtitlePage = 888;    // txtSubPage, the page's decimal digits
};
