// The menu from which the user of a toolkit application picks the look: a
// descriptor whose flag word chooses the groups of the standard looks, the
// popup menu it builds once, and the command ids of its items.
#pragma once

#include <afx.h>
#include <windows.h>

#include <cstdint>

class CKTLookMenuDescriptor {
public:
    // Look groups by flag bit (the standard look table's indices in brackets).
    static constexpr uint32_t kWindowsNative = 0x1;        // [0]
    static constexpr uint32_t kOffice2000 = 0x2;           // [1]
    static constexpr uint32_t kOfficeXP = 0x4;             // [2]
    static constexpr uint32_t kOffice2003 = 0x8;           // [3]
    static constexpr uint32_t kVisualStudio2005 = 0x10;    // [4]
    static constexpr uint32_t kOffice2007 = 0x20;          // [5-8]
    static constexpr uint32_t kCarbon = 0x40;              // [9]
    static constexpr uint32_t kVisualStudio2008 = 0x80;    // [10]
    static constexpr uint32_t kVisualStudio2010 = 0x100;   // [11]
    static constexpr uint32_t kWindowsScenic = 0x200;      // [12]
    static constexpr uint32_t kOffice2010 = 0x400;         // [13-15]
    static constexpr uint32_t kOffice2013 = 0x800;         // [19-21]
    static constexpr uint32_t kVisualStudio2017 = 0x1000;  // [22-24]
    static constexpr uint32_t kOffice2016 = 0x2000;        // [25-28]
    static constexpr uint32_t kVisualStudio2019 = 0x4000;  // [29-31]
    static constexpr uint32_t kOffice2019 = 0x8000;        // [32-35]
    static constexpr uint32_t kOffice2022 = 0x10000;       // [36-39]

    // Items get the ids firstCommand + table index; the range ends at lastCommand.
    CKTLookMenuDescriptor(uint32_t lookFlags, UINT firstCommand, UINT lastCommand);
    // Destroys the built menu.
    virtual ~CKTLookMenuDescriptor();
    CKTLookMenuDescriptor(const CKTLookMenuDescriptor&) = delete;
    CKTLookMenuDescriptor& operator=(const CKTLookMenuDescriptor&) = delete;

    // One item per entry of the standard look table from first to last:
    // the menu text after the line feed, the id firstCommand + index, the
    // text before the line feed as the command's prompt. FALSE, adding
    // nothing, when an id would pass lastCommand; FALSE when an item cannot
    // be added.
    virtual BOOL AddLooks(int first, int last);
    // Makes the empty popup menu and gives the caller the result value.
    virtual BOOL CreateMenu(int* result);

    // A text the application is about to keep under the id (prompt, line
    // feed, menu text): the descriptor sees it first and may change it.
    virtual void OnSetText(int /*id*/, CString& /*text*/) {}

    BOOL IsInCommandRange(UINT id) const { return id >= firstCommand && id <= lastCommand; }

    uint32_t flags = 0;
    HMENU menu = nullptr;
    int result = 0;
    UINT firstCommand = 0;
    UINT lastCommand = 0;
};

// Fills the descriptor's menu with the groups its flags select, in the
// table's bit order (0x2000 before 0x1000); the first group that cannot be
// added ends it. Nothing is added when the application object is not a
// toolkit application.
void BuildAppMenu(CKTLookMenuDescriptor& descriptor, int* result);
