/*
 * Replaces the OpenGL and context functions of opengl32.dll with ones that write each call as a
 * line of text, so that a test can compare the calls an engine makes. The constructor clears the
 * recording, saves the module's own addresses and registers the recorders; the destructor
 * registers the saved addresses again. The replacements are plain functions with no object to
 * refer to, so the log, the script and the last transform arguments sit in one static Recording
 * that all GlRecorder objects share. Building a second recorder while one is in use therefore
 * wipes the first one's log and script.
 */
#include "GlRecorder.h"

#include <GL/gl.h>  // after the platform's types: it keeps their APIENTRY
#include <GL/glext.h>

#include <cstdio>
#include <utility>

#include "platform/base/VirtualModules.h"

namespace gltest {
namespace {

struct Recording {
    std::vector<std::string> log;
    GlScript script;
    // The last transform arguments are kept as numbers too, because the log text is rounded to six
    // significant digits. They are zero until the matching call is made.
    double scale[3] = {0, 0, 0}, translated[3] = {0, 0, 0}, translatef[3] = {0, 0, 0};
};

// The recording is created on first use and lives until the program ends. It is returned by
// reference, so assigning to Rec() resets it in place and pointers into its arrays stay valid.
Recording& Rec()
{
    static Recording recording;
    return recording;
}

// A value not in the table is logged as a decimal number, for example GL_CULL_FACE as 2884. Lookup
// is by number alone, and some OpenGL constants share one: GL_ONE is 1, the same as GL_LINES, so
// it is logged as LINES. The map keeps the first entry for a number, so a second name for it would
// have no effect.
std::string Name(GLenum value)
{
    static const std::map<GLenum, const char*> names = {
        {GL_DEPTH_TEST, "DEPTH_TEST"},
        {GL_POLYGON_OFFSET_FILL, "POLYGON_OFFSET_FILL"},
        {GL_LINE_SMOOTH, "LINE_SMOOTH"},
        {GL_BLEND, "BLEND"},
        {GL_ALPHA_TEST, "ALPHA_TEST"},
        {GL_POLYGON, "POLYGON"},
        {GL_LINES, "LINES"},
        {GL_LINE_STRIP, "LINE_STRIP"},
        {GL_LINE_LOOP, "LINE_LOOP"},
        {GL_FRONT_AND_BACK, "FRONT_AND_BACK"},
        {GL_FILL, "FILL"},
        {GL_LINE, "LINE"},
        {GL_PROJECTION, "PROJECTION"},
        {GL_MODELVIEW, "MODELVIEW"},
        {GL_BACK, "BACK"},
        {GL_SMOOTH, "SMOOTH"},
        {GL_LEQUAL, "LEQUAL"},
        {GL_GREATER, "GREATER"},
        {GL_SRC_ALPHA, "SRC_ALPHA"},
        {GL_ONE_MINUS_SRC_ALPHA, "ONE_MINUS_SRC_ALPHA"},
        {GL_LINE_SMOOTH_HINT, "LINE_SMOOTH_HINT"},
        {GL_NICEST, "NICEST"},
        {GL_PACK_ALIGNMENT, "PACK_ALIGNMENT"},
        {GL_BGRA_EXT, "BGRA"},
        {GL_UNSIGNED_BYTE, "UNSIGNED_BYTE"},
    };
    const auto found = names.find(value);
    return found != names.end() ? found->second : std::to_string(value);
}

std::string Num(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

void Log(std::string call)
{
    Rec().log.push_back(std::move(call));
}

// ---- the recording module's functions ----

INT_PTR APIENTRY RecGetProcAddress()
{
    return 0;
}
BOOL APIENTRY RecMakeCurrent(HDC dc, HGLRC context)
{
    // Handles are logged only as present or null, since their values can differ from run to run.
    Log(std::string("wglMakeCurrent(") + (dc ? "dc" : "null") + "," + (context ? "rc" : "null") + ")");
    // Releasing the context, which is a call with a null one, succeeds whatever the script says;
    // only making a context current can be scripted to fail.
    return context == nullptr || Rec().script.makeCurrent;
}
HGLRC APIENTRY RecCreateContext(HDC)
{
    Log("wglCreateContext");
    // A made-up handle. It has to be non-null because a null result from wglCreateContext means
    // failure, and the recorders never look behind it.
    return reinterpret_cast<HGLRC>(static_cast<INT_PTR>(0x6C));
}
BOOL APIENTRY RecDeleteContext(HGLRC)
{
    Log("wglDeleteContext");
    return TRUE;
}
void APIENTRY RecShadeModel(GLenum mode)
{
    Log("glShadeModel(" + Name(mode) + ")");
}
void APIENTRY RecClearColor(GLclampf r, GLclampf g, GLclampf b, GLclampf a)
{
    Log("glClearColor(" + Num(r) + "," + Num(g) + "," + Num(b) + "," + Num(a) + ")");
}
void APIENTRY RecClearDepth(GLclampd depth)
{
    Log("glClearDepth(" + Num(depth) + ")");
}
void APIENTRY RecClear(GLbitfield mask)
{
    // Only the exact pair of colour and depth is spelled out; another mask is logged as a number,
    // so the colour bit alone gives glClear(16384).
    Log(mask == (GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT) ? "glClear(COLOR|DEPTH)" : "glClear(" + Num(mask) + ")");
}
void APIENTRY RecEnable(GLenum what)
{
    Log("glEnable(" + Name(what) + ")");
}
void APIENTRY RecDisable(GLenum what)
{
    Log("glDisable(" + Name(what) + ")");
}
GLboolean APIENTRY RecIsEnabled(GLenum what)
{
    Log("glIsEnabled(" + Name(what) + ")");
    // No state is tracked: line smoothing answers from the script and everything else reads as
    // disabled, even after a logged glEnable.
    return what == GL_LINE_SMOOTH && Rec().script.lineSmooth ? GL_TRUE : GL_FALSE;
}
void APIENTRY RecDepthFunc(GLenum f)
{
    Log("glDepthFunc(" + Name(f) + ")");
}
void APIENTRY RecHint(GLenum target, GLenum mode)
{
    Log("glHint(" + Name(target) + "," + Name(mode) + ")");
}
void APIENTRY RecAlphaFunc(GLenum f, GLclampf ref)
{
    Log("glAlphaFunc(" + Name(f) + "," + Num(ref) + ")");
}
void APIENTRY RecBlendFunc(GLenum s, GLenum d)
{
    Log("glBlendFunc(" + Name(s) + "," + Name(d) + ")");
}
void APIENTRY RecViewport(GLint x, GLint y, GLsizei w, GLsizei h)
{
    Log("glViewport(" + Num(x) + "," + Num(y) + "," + Num(w) + "," + Num(h) + ")");
}
void APIENTRY RecMatrixMode(GLenum mode)
{
    Log("glMatrixMode(" + Name(mode) + ")");
}
void APIENTRY RecLoadIdentity()
{
    Log("glLoadIdentity");
}
void APIENTRY RecTranslatef(GLfloat x, GLfloat y, GLfloat z)
{
    // Stored apart from the glTranslated arguments, so a test can read the last of each kind when
    // the engine uses both.
    Rec().translatef[0] = x, Rec().translatef[1] = y, Rec().translatef[2] = z;
    Log("glTranslatef(" + Num(x) + "," + Num(y) + "," + Num(z) + ")");
}
void APIENTRY RecTranslated(GLdouble x, GLdouble y, GLdouble z)
{
    Rec().translated[0] = x, Rec().translated[1] = y, Rec().translated[2] = z;
    Log("glTranslated(" + Num(x) + "," + Num(y) + "," + Num(z) + ")");
}
void APIENTRY RecScaled(GLdouble x, GLdouble y, GLdouble z)
{
    Rec().scale[0] = x, Rec().scale[1] = y, Rec().scale[2] = z;
    Log("glScaled(" + Num(x) + "," + Num(y) + "," + Num(z) + ")");
}
void APIENTRY RecDrawBuffer(GLenum b)
{
    Log("glDrawBuffer(" + Name(b) + ")");
}
void APIENTRY RecReadBuffer(GLenum b)
{
    Log("glReadBuffer(" + Name(b) + ")");
}
void APIENTRY RecPixelStorei(GLenum what, GLint value)
{
    Log("glPixelStorei(" + Name(what) + "," + Num(value) + ")");
}
// Only the call is logged. Nothing is written to the pixels, so the caller's buffer keeps the
// contents it had.
void APIENTRY RecReadPixels(GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLenum type, GLvoid* pixels)
{
    Log("glReadPixels(" + Num(x) + "," + Num(y) + "," + Num(w) + "," + Num(h) + "," + Name(format) + "," +
        Name(type) + "," + (pixels ? "bits" : "null") + ")");
}
void APIENTRY RecLineWidth(GLfloat width)
{
    Log("glLineWidth(" + Num(width) + ")");
}
void APIENTRY RecBegin(GLenum mode)
{
    Log("glBegin(" + Name(mode) + ")");
}
void APIENTRY RecEnd()
{
    Log("glEnd");
}
void APIENTRY RecColor4d(GLdouble r, GLdouble g, GLdouble b, GLdouble a)
{
    Log("glColor4d(" + Num(r) + "," + Num(g) + "," + Num(b) + "," + Num(a) + ")");
}
void APIENTRY RecVertex3d(GLdouble x, GLdouble y, GLdouble z)
{
    Log("glVertex3d(" + Num(x) + "," + Num(y) + "," + Num(z) + ")");
}
void APIENTRY RecNormal3d(GLdouble x, GLdouble y, GLdouble z)
{
    Log("glNormal3d(" + Num(x) + "," + Num(y) + "," + Num(z) + ")");
}
// Reads three doubles through the pointer and logs them at once, so the array need not outlive the
// call.
void APIENTRY RecNormal3dv(const GLdouble* v)
{
    Log("glNormal3dv(" + Num(v[0]) + "," + Num(v[1]) + "," + Num(v[2]) + ")");
}
void APIENTRY RecPolygonMode(GLenum face, GLenum mode)
{
    Log("glPolygonMode(" + Name(face) + "," + Name(mode) + ")");
}
void APIENTRY RecPolygonOffset(GLfloat factor, GLfloat units)
{
    Log("glPolygonOffset(" + Num(factor) + "," + Num(units) + ")");
}
void APIENTRY RecFlush()
{
    Log("glFlush");
}
void APIENTRY RecFinish()
{
    Log("glFinish");
}

// Drops the function's signature so that all recorders fit in one table. The compiler can no
// longer check it, so each recorder has to match the parameters and calling convention its callers
// use.
template <class Function>
FARPROC Proc(Function function)
{
    return reinterpret_cast<FARPROC>(function);
}

// The constructor installs just what is listed here. A new recorder needs a row with the exact
// export name, or the module's own function stays in use and its calls are missing from the log.
const std::vector<std::pair<const char*, FARPROC>>& Recorders()
{
    static const std::vector<std::pair<const char*, FARPROC>> table = {
        {"wglGetProcAddress", Proc(&RecGetProcAddress)},
        {"wglMakeCurrent", Proc(&RecMakeCurrent)},
        {"wglCreateContext", Proc(&RecCreateContext)},
        {"wglDeleteContext", Proc(&RecDeleteContext)},
        {"glShadeModel", Proc(&RecShadeModel)},
        {"glClearColor", Proc(&RecClearColor)},
        {"glClearDepth", Proc(&RecClearDepth)},
        {"glClear", Proc(&RecClear)},
        {"glEnable", Proc(&RecEnable)},
        {"glDisable", Proc(&RecDisable)},
        {"glIsEnabled", Proc(&RecIsEnabled)},
        {"glDepthFunc", Proc(&RecDepthFunc)},
        {"glHint", Proc(&RecHint)},
        {"glAlphaFunc", Proc(&RecAlphaFunc)},
        {"glBlendFunc", Proc(&RecBlendFunc)},
        {"glViewport", Proc(&RecViewport)},
        {"glMatrixMode", Proc(&RecMatrixMode)},
        {"glLoadIdentity", Proc(&RecLoadIdentity)},
        {"glTranslatef", Proc(&RecTranslatef)},
        {"glTranslated", Proc(&RecTranslated)},
        {"glScaled", Proc(&RecScaled)},
        {"glDrawBuffer", Proc(&RecDrawBuffer)},
        {"glReadBuffer", Proc(&RecReadBuffer)},
        {"glPixelStorei", Proc(&RecPixelStorei)},
        {"glReadPixels", Proc(&RecReadPixels)},
        {"glLineWidth", Proc(&RecLineWidth)},
        {"glBegin", Proc(&RecBegin)},
        {"glEnd", Proc(&RecEnd)},
        {"glColor4d", Proc(&RecColor4d)},
        {"glVertex3d", Proc(&RecVertex3d)},
        {"glNormal3d", Proc(&RecNormal3d)},
        {"glNormal3dv", Proc(&RecNormal3dv)},
        {"glPolygonMode", Proc(&RecPolygonMode)},
        {"glPolygonOffset", Proc(&RecPolygonOffset)},
        {"glFlush", Proc(&RecFlush)},
        {"glFinish", Proc(&RecFinish)},
    };
    return table;
}

}  // namespace

GlRecorder::GlRecorder()
{
    Rec() = Recording();
    HMODULE module = LoadLibraryA("opengl32.dll");
    // Without the module nothing is saved or registered and m_installed stays false, so tests can
    // ask Installed() and skip.
    if (module == nullptr) return;
    for (const auto& [name, recorder] : Recorders()) {
        // The address is read before the recorder is registered under the same name, so that the
        // saved one is the module's own.
        m_originals[name] = GetProcAddress(module, name);
        RegisterVirtualExport("opengl32.dll", name, recorder);
    }
    FreeLibrary(module);
    m_installed = true;
}

// Goes through the saved addresses and not the table, so it does nothing when the constructor
// returned early.
GlRecorder::~GlRecorder()
{
    for (const auto& [name, original] : m_originals)
        if (original != nullptr) RegisterVirtualExport("opengl32.dll", name.c_str(), original);
}

GlScript& GlRecorder::Script()
{
    return Rec().script;
}

std::vector<std::string> GlRecorder::Take()
{
    // Hands over the log and leaves an empty one, so a test can call Take after the setup to drop
    // those calls and then look only at the next step.
    return std::exchange(Rec().log, {});
}

// Points at three live values in the shared recording. The next glScaled overwrites them, so copy
// them before comparing two calls.
const double* GlRecorder::LastScale() const
{
    return Rec().scale;
}

const double* GlRecorder::LastTranslated() const
{
    return Rec().translated;
}

const double* GlRecorder::LastTranslatef() const
{
    return Rec().translatef;
}

std::vector<std::string> CallsStartingWith(const std::vector<std::string>& log, const std::string& prefix)
{
    std::vector<std::string> found;
    // Matches at position 0 only. The prefix glClear also finds glClearColor and glClearDepth; add
    // the opening bracket to get glClear alone.
    for (const std::string& call : log)
        if (call.rfind(prefix, 0) == 0) found.push_back(call);
    return found;
}

// Compares the whole text, arguments included. When checking the order of two calls, rule out -1
// first, since a missing call would otherwise seem to come before the other.
int IndexOf(const std::vector<std::string>& log, const std::string& call)
{
    for (size_t i = 0; i < log.size(); ++i)
        if (log[i] == call) return int(i);
    return -1;
}

}  // namespace gltest
