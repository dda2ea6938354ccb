// Where the log finds the input an entry came from. The entry carries the
// input's ID and instance serial copied when it was posted; the input itself
// may have gone since, so its pointer is never followed.
//
// Thread contract: the log calls it on the UI thread; the implementation takes
// the application's lists lock and the input's PSI lock while it reads.
#pragma once

#include <cstdint>
#include <string>

class CLogSourceDirectory {
public:
    virtual ~CLogSourceDirectory() = default;

    // The name of the listed input with this ID and serial and, for a PID other
    // than -1, the service name its PID record holds. False (names untouched)
    // when no such input is listed any more.
    virtual bool DescribeLogSource(int inputId, uint64_t serial, int pid, std::string& inputName,
                                   std::string& serviceName) = 0;
};
