// Ids of the toolkit's own strings that the ribbon shows.
#pragma once

#include <windows.h>

namespace ktribbon_strings {

constexpr UINT kMoreButtons = 16026;                                         // "More Buttons"
constexpr UINT kPrintPreview = 17091;                                        // "&Print Preview"
constexpr UINT kPrintPanel = 17092, kZoomPanel = 17093, kPreviewPanel = 17094;  // the panels' names
constexpr UINT kCustomizeQAT = 17096;                                        // "Customize Quick Access Toolbar"
constexpr UINT kMinimizeRibbon = 17086, kPinRibbon = 17410;                  // the minimise button's tooltips
constexpr UINT kStatusBarConfiguration = 17087;                              // "Status Bar Configuration"
constexpr UINT kGalleryMore = 17107;                                         // "More"
constexpr UINT kNewDocument = 16017;                                         // "New"
constexpr UINT kActiveFiles = 17043;                                         // "Active Files"
constexpr UINT kGalleryRow = 17108, kGalleryRows = 17109;                    // a gallery's scroll tooltips
constexpr UINT kGalleryRowUp = 17123, kGalleryRowDown = 17124;               // "Row Up", "Row Down"

}  // namespace ktribbon_strings
