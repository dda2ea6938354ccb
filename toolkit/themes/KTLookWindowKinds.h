// The looks tell bars, menus and panes apart by run-time class name: those
// classes live in libraries above the looks, so a look cannot name their
// class records, only ask whether a window's class is (derived from) one.
#pragma once

class CWnd;

// TRUE when the window's run-time class, or one of its bases, has the name.
bool KTIsWindowOfClass(const CWnd* window, const char* className);
// The window's parent when it has a live handle, else null.
CWnd* KTParentOf(CWnd* window);
