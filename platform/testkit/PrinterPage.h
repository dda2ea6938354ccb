// One page open on the platform's PDF printer for painting tests: the DC is
// ready to draw on while the object lives; the document goes to a scratch
// folder that is removed with it.
#pragma once

#include <string>

#include <windows.h>

namespace marlevo::testkit {

class PrinterPage {
public:
    PrinterPage();
    ~PrinterPage();
    PrinterPage(const PrinterPage&) = delete;
    PrinterPage& operator=(const PrinterPage&) = delete;

    // Null when the printer or the page could not be opened.
    HDC dc() const { return m_open ? m_dc : nullptr; }

private:
    HDC m_dc = nullptr;
    bool m_open = false;
    std::string m_folder;
};

}  // namespace marlevo::testkit
