// Problems with what the user's earlier runs stored (the registry file, the
// layout's values) found while the program starts and runs: each becomes an
// error entry of the log (a note that is no fault a message entry), so it
// shows in the log pane and in the daily file.
// Those found before the log takes entries are held until Open().
//
// Any thread may add.
#pragma once

#include <string>

class CStoredDataReports {
public:
    static void Add(const std::string& text);
    // Something worth knowing that is no fault: a message entry.
    static void Inform(const std::string& text);
    // The log pane takes entries from now on: what was held is posted.
    static void Open();
    // Every diagnostic line of the toolkit (a damaged stored value, a layout
    // not applied) is added too, and the registry file as read is kept as a
    // backup before it is next written.
    static void ListenToDiagnostics();
};
