// Loads the start-up fixture DLL named on the command line, prints the order
// in which its static objects and DllMain ran, then what its destructor list
// has left in the environment before and after FreeLibrary.
#include <stdio.h>
#include <windows.h>

typedef const char* (*OrderFunction)(void);

static const char* Unloaded(void) {
    static char state[32];
    if (GetEnvironmentVariableA("STARTUP_FIXTURE_DLL", state, sizeof state) == 0) return "-";
    return state;
}

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: startup_client DLL\n");
        return 2;
    }
    HMODULE dll = LoadLibraryA(argv[1]);
    if (dll == NULL) {
        fprintf(stderr, "startup_client: cannot load %s\n", argv[1]);
        return 2;
    }
    OrderFunction order = (OrderFunction)(void (*)(void))GetProcAddress(dll, "StartupOrder");
    if (order == NULL) {
        fprintf(stderr, "startup_client: %s exports no StartupOrder\n", argv[1]);
        return 2;
    }
    printf("order: %s\n", order());
    printf("loaded: %s\n", Unloaded());
    FreeLibrary(dll);
    printf("freed: %s\n", Unloaded());
    return 0;
}
