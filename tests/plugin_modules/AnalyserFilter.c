/* A stand-in for the analyser filter that start-up registers. It appends one
 * line per event to the file named by MARLEVO_TEST_FILTER_CALLS: "load" and
 * "unload" as the loader maps and unmaps it, "register <current directory>"
 * when its registration export is called, which answers FILTER_RESULT. Built
 * with FILTER_NO_EXPORT it has no registration export. */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

static void Note(const char* event, const char* detail)
{
    const char* path = getenv("MARLEVO_TEST_FILTER_CALLS");
    FILE* calls = path != NULL ? fopen(path, "a") : NULL;
    if (calls == NULL)
        return;
    fprintf(calls, detail != NULL ? "%s %s\n" : "%s\n", event, detail);
    fclose(calls);
}

__attribute__((constructor)) static void Loaded(void)
{
    Note("load", NULL);
}

__attribute__((destructor)) static void Unloaded(void)
{
    Note("unload", NULL);
}

#ifndef FILTER_NO_EXPORT
__attribute__((visibility("default"))) int32_t DllRegisterServer(void)
{
    char folder[4096];
    Note("register", getcwd(folder, sizeof folder) != NULL ? folder : "?");
    return (int32_t)(FILTER_RESULT);
}
#endif
