/* A device plug-in written in C with a hand-built virtual table: it proves the
 * slot numbering of the host's interface headers independently of any C++
 * compiler, and reads CDeviceParameters by raw byte offsets. Built in many
 * variants (see CMakeLists.txt) to give the plug-in manager malformed modules:
 *   RAW_KIND       4 = input object table, 5 = output object table
 *   RAW_DLL_TYPE   value GetDllType returns (default RAW_KIND)
 *   RAW_NAME       object name
 *   RAW_OMIT_TYPE, RAW_OMIT_VERSION, RAW_OMIT_CLASS   leave that export out
 *   RAW_NULL_CLASS GetClass returns null
 *   RAW_PROBE      result of the probe (input Probe, output Open)
 */
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#ifndef RAW_KIND
#define RAW_KIND 4
#endif
#ifndef RAW_DLL_TYPE
#define RAW_DLL_TYPE RAW_KIND
#endif
#ifndef RAW_NAME
#define RAW_NAME "Raw Plugin"
#endif
#ifndef RAW_PROBE
#define RAW_PROBE 1
#endif

#define EXPORT __attribute__((visibility("default")))
#define TRACE_CAPACITY 64
#define IPPORT_OFFSET 984
#define BINDPORT_OFFSET 1248

/* Like the table any compiler of this ABI emits, ours is preceded by the
 * offset to the top of the object and type information that names the
 * interface as the base class, so run-time type checks in the host accept
 * the object as one derived from the interface. */
extern void* _ZTVN10__cxxabiv117__class_type_infoE[];
extern void* _ZTVN10__cxxabiv120__si_class_type_infoE[];

typedef struct ClassTypeInfo {
    void* vtable;
    const char* name;
} ClassTypeInfo;

typedef struct DerivedTypeInfo {
    void* vtable;
    const char* name;
    const ClassTypeInfo* base;
} DerivedTypeInfo;

#if RAW_KIND == 4
#define RAW_SLOT_COUNT 24
#define RAW_INTERFACE_NAME "13CSourcePlugin"
#else
#define RAW_SLOT_COUNT 17
#define RAW_INTERFACE_NAME "13COutputPlugin"
#endif

static const ClassTypeInfo kInterfaceType = {&_ZTVN10__cxxabiv117__class_type_infoE[2], RAW_INTERFACE_NAME};
static const DerivedTypeInfo kObjectType = {&_ZTVN10__cxxabiv120__si_class_type_infoE[2], "9RawObject",
                                            &kInterfaceType};

typedef struct VirtualTable {
    long offsetToTop;
    const void* typeInfo;
    void* slots[RAW_SLOT_COUNT];
} VirtualTable;

typedef struct RawObject {
    void* const* vtable; /* points at the first slot, behind the prefix */
    int probeResult;
} RawObject;

static int g_traceSlot[TRACE_CAPACITY];
static long long g_traceArgument[TRACE_CAPACITY];
static int g_traceCount;
static int g_alive;

static void Trace(int slot, long long argument) {
    if (g_traceCount < TRACE_CAPACITY) {
        g_traceSlot[g_traceCount] = slot;
        g_traceArgument[g_traceCount] = argument;
        ++g_traceCount;
    }
}

EXPORT int RawTraceCount(void) { return g_traceCount; }
EXPORT int RawTraceSlot(int i) { return i >= 0 && i < g_traceCount ? g_traceSlot[i] : -1; }
EXPORT long long RawTraceArgument(int i) { return i >= 0 && i < g_traceCount ? g_traceArgument[i] : -1; }
EXPORT void RawTraceReset(void) { g_traceCount = 0; }
EXPORT int RawAliveObjects(void) { return g_alive; }

/* Operations shared by both tables, named by what the host calls them. */
static void Destroy(RawObject* self, int flags) {
    Trace(0, flags);
    --g_alive;
    free(self);
}
static const char* GetName(RawObject* self) {
    (void)self;
    Trace(1, 0);
    return RAW_NAME;
}
static int Unused(RawObject* self) {
    (void)self;
    Trace(99, 0);
    return 0;
}
/* Slot number and first integer argument of every remaining operation. */
#define SLOT_INT(n) \
    static int Slot##n(RawObject* self, int a) { (void)self; Trace(n, a); return n; }
#define SLOT_VOID(n) \
    static void Slot##n##v(RawObject* self, int a) { (void)self; Trace(n, a); }

#if RAW_KIND == 4
static int Probe(RawObject* self, void* context) {
    Trace(2, (long long)(intptr_t)context);
    return self->probeResult;
}
static int Open(RawObject* self, void* owner, int mode) {
    (void)self;
    Trace(3, (long long)(intptr_t)owner + mode);
    return 1;
}
SLOT_VOID(4)
SLOT_INT(5)
SLOT_VOID(6)
/* Read fills the destination with the count's low byte so the host can see
 * both arguments arrived. */
static void Read(RawObject* self, unsigned char* destination, unsigned count) {
    (void)self;
    Trace(12, count);
    memset(destination, (int)(count & 0xFF), count);
}
SLOT_INT(13)
SLOT_INT(14)
SLOT_INT(15)
SLOT_INT(16)
SLOT_INT(17)
SLOT_INT(18)
SLOT_INT(19)
static void SetParameters(RawObject* self, const unsigned char* parameters) {
    int32_t port;
    (void)self;
    memcpy(&port, parameters + IPPORT_OFFSET, sizeof port);
    Trace(21, port);
}
SLOT_VOID(22)
SLOT_INT(23)

static const VirtualTable kTable __attribute__((unused)) = {0, &kObjectType, {
    (void*)Destroy, (void*)GetName, (void*)Probe,   (void*)Open,   (void*)Slot4v, (void*)Slot5,
    (void*)Slot6v,  (void*)Unused,  (void*)Unused,  (void*)Unused, (void*)Unused, (void*)Unused,
    (void*)Read,    (void*)Slot13,  (void*)Slot14,  (void*)Slot15, (void*)Slot16, (void*)Slot17,
    (void*)Slot18,  (void*)Slot19,  (void*)Unused,  (void*)SetParameters, (void*)Slot22v, (void*)Slot23,
}};
#else
static int Open(RawObject* self, void* owner) {
    Trace(2, (long long)(intptr_t)owner);
    return owner == NULL ? self->probeResult : 1;
}
SLOT_VOID(3)
SLOT_INT(4)
SLOT_VOID(5)
static int GetBufferState(RawObject* self, int which, unsigned char* state) {
    (void)self;
    Trace(8, which);
    state[0] = 20;
    state[1] = 5;
    return 1;
}
static void Write(RawObject* self, const unsigned char* bytes, int length) {
    (void)self;
    Trace(13, length > 0 ? bytes[0] * 1000 + length : length);
}
static void GetParameters(RawObject* self, unsigned char* parameters) {
    int32_t port = 1234;
    (void)self;
    Trace(15, 0);
    memcpy(parameters + BINDPORT_OFFSET, &port, sizeof port);
}
static void SetParameters(RawObject* self, const unsigned char* parameters) {
    int32_t port;
    (void)self;
    memcpy(&port, parameters + BINDPORT_OFFSET, sizeof port);
    Trace(16, port);
}

static const VirtualTable kTable __attribute__((unused)) = {0, &kObjectType, {
    (void*)Destroy, (void*)GetName, (void*)Open,   (void*)Slot3v, (void*)Slot4,          (void*)Slot5v,
    (void*)Unused,  (void*)Unused,  (void*)GetBufferState, (void*)Unused, (void*)Unused, (void*)Unused,
    (void*)Unused,  (void*)Write,   (void*)Unused, (void*)GetParameters,  (void*)SetParameters,
}};
#endif

#ifndef RAW_OMIT_TYPE
EXPORT int GetDllType(void) { return RAW_DLL_TYPE; }
#endif
#ifndef RAW_OMIT_VERSION
EXPORT int GetDllVersion(void) { return 1; }
#endif
#ifndef RAW_OMIT_CLASS
EXPORT void* GetClass(void) {
#ifdef RAW_NULL_CLASS
    return NULL;
#else
    RawObject* object = (RawObject*)calloc(1, sizeof(RawObject));
    if (object == NULL)
        return NULL;
    object->vtable = kTable.slots;
    object->probeResult = RAW_PROBE;
    ++g_alive;
    return object;
#endif
}
#endif
