// A recording "opengl32.dll" for the OpenGL engine's tests: while it is
// installed, the module's context calls and GL entry points are the
// recorder's, which log each call with its arguments and answer as the test
// scripts them. Removing it puts the module's own functions back.
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <vector>

namespace gltest {

struct GlScript {
    BOOL makeCurrent = TRUE;     // what wglMakeCurrent answers
    BOOL lineSmooth = TRUE;      // what glIsEnabled(GL_LINE_SMOOTH) answers
};

class GlRecorder {
public:
    // Installs the recorder over the module's functions.
    GlRecorder();
    // Puts the module's own functions back.
    ~GlRecorder();
    GlRecorder(const GlRecorder&) = delete;
    GlRecorder& operator=(const GlRecorder&) = delete;

    // False when the module is missing here (its library is absent).
    bool Installed() const { return m_installed; }
    GlScript& Script();
    // The calls logged since the last Take, e.g. "glViewport(0,0,200,100)".
    std::vector<std::string> Take();
    // The last glScaled, glTranslated and glTranslatef arguments.
    const double* LastScale() const;
    const double* LastTranslated() const;
    const double* LastTranslatef() const;

private:
    bool m_installed = false;
    std::map<std::string, FARPROC> m_originals;
};

// The calls of the log whose text starts with the prefix.
std::vector<std::string> CallsStartingWith(const std::vector<std::string>& log, const std::string& prefix);
// The index of the first call equal to the text, or -1.
int IndexOf(const std::vector<std::string>& log, const std::string& call);

}  // namespace gltest
