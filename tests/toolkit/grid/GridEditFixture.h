// A grid to edit on a headless desktop: three 100-pixel columns of numbers
// and texts in 20-pixel rows, an owner that records the grid's editing
// notifications, and input typed through a pump that pre-translates.
#pragma once

#include <string>
#include <vector>

#include "GridFixtures.h"
#include "platform/afxwin/CWinThread.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/MessageSpy.h"
#include "toolkit/grid/KTGridMessages.h"

namespace gridtest {

// Dispatches the queue as an application's loop does: each message is
// offered to the windows' pre-translation first.
inline int PumpWithPreTranslate()
{
    MSG message;
    int count = 0;
    for (; count < 10000 && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE); ++count) {
        if (AfxPreTranslateMessage(&message)) continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return count;
}

// One notification the owner received, with the record read at that time.
struct Note {
    std::string what;  // "begin", "change", "end", "dblclick"
    int row = -1;
    int column = -1;
    LONGLONG reason = 0;
    CKTGridItem* item = nullptr;
};

template <class Grid = CKTGridCtrl>
struct EditingGrid {
    marlevo::testkit::HeadlessDesktop desktop;
    marlevo::testkit::MessageSpy spy;
    Grid grid;
    HWND owner = nullptr;
    std::vector<Note> notes;
    // The answer the owner gives to begin and double-click notifications.
    LRESULT beginAnswer = 0;
    LRESULT dblClickAnswer = 0;

    explicit EditingGrid(int rows = 6, int width = 300, int height = 200)
    {
        owner = spy.Create("owner", WS_POPUP | WS_VISIBLE, 0, 0, 320, 240);
        spy.SetHandler([this](HWND, UINT message, WPARAM, LPARAM lParam, LRESULT& result) {
            auto* info = reinterpret_cast<DAVI_GRID_ITEM_INFO*>(lParam);
            const char* what = message == VIVI_GRID_ITEM_BEGININPLACEEDIT ? "begin"
                               : message == VIVI_GRID_ITEM_CHANGED        ? "change"
                               : message == VIVI_GRID_ITEM_ENDINPLACEEDIT ? "end"
                               : message == VIVI_GRID_ITEM_DBLCLICK       ? "dblclick"
                                                                          : nullptr;
            if (what == nullptr) return false;
            notes.push_back({what, info->nRow, info->nCol, info->dwResultCode, info->pItem});
            result = message == VIVI_GRID_ITEM_BEGININPLACEEDIT ? beginAnswer
                     : message == VIVI_GRID_ITEM_DBLCLICK        ? dblClickAnswer
                                                                 : 0;
            return true;
        });
        EXPECT_TRUE(grid.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, width, height), CWnd::FromHandle(owner), 7));
        AddColumns(grid, {"A", "B", "C"});
        grid.m_nCustomRowHeight = 20;
        for (int i = 0; i < rows; ++i) {
            CKTGridRow* row = NewRow(grid, static_cast<DWORD_PTR>(i));
            Value number, text, other;
            MakeI4(number, i);
            MakeText(text, ("t" + std::to_string(i)).c_str());
            MakeI4(other, 100 + i);
            SetCell(row, 0, number);
            SetCell(row, 1, text);
            SetCell(row, 2, other);
            grid.AppendRow(row, FALSE);
        }
        grid.AdjustLayout();
        grid.SetFocus();
        Pump();
    }
    ~EditingGrid()
    {
        if (grid.GetSafeHwnd() != nullptr) grid.DestroyWindow();
        PumpWithPreTranslate();
    }

    void Pump() { PumpWithPreTranslate(); }
    CKTGridItem* Item(int row, int column) { return grid.GetRowById(row)->GetItem(column); }
    CPoint Center(int row, int column) { return Item(row, column)->GetRect().CenterPoint(); }
    CPoint Screen(CPoint client)
    {
        grid.ClientToScreen(&client);
        return client;
    }
    void Current(int row, int column) { grid.SetCurSel(CKTGridItemID(row, column), 0x88, TRUE); }
    CKTGridItemID Active() const { return grid.GetActiveId(); }
    void Key(BYTE key, UINT modifiers = 0)
    {
        if (modifiers != 0)
            marlevo::testkit::PressChord(modifiers, key);
        else
            marlevo::testkit::PressKey(key);
        Pump();
    }
    void Type(const char* text)
    {
        marlevo::testkit::TypeText(text);
        Pump();
    }
    void Click(CPoint client)
    {
        marlevo::testkit::ClickAt(Screen(client));
        Pump();
    }
    // A press and release the click delay takes as a click on the current item.
    void QuickClick(CPoint client)
    {
        marlevo::testkit::HoldButton(Screen(client), 50);
        Pump();
    }
    CWnd* Editor()
    {
        CKTGridRow* row = grid.GetCurrentRow();
        return row != nullptr ? row->GetInPlaceEdit() : nullptr;
    }
    CString EditorText()
    {
        CString text;
        if (CWnd* editor = Editor()) editor->GetWindowText(text);
        return text;
    }
    std::string Text(int row, int column) { return std::string(Item(row, column)->GetLabel().GetString()); }
    std::vector<std::string> NoteNames() const
    {
        std::vector<std::string> names;
        for (const Note& note : notes) names.push_back(note.what);
        return names;
    }
};

}  // namespace gridtest
