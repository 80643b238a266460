/* Starts a program under a model of an old Windows:
     model_launcher MODEL RULES LOG PROGRAM [ARGUMENT...]
   MODEL is 95, 98, me or nt4 (or none: the program runs as it is), RULES
   the table of the old systems' rules, LOG the file where the model writes
   what it did. The program is started suspended; before its first
   instruction runs, the model's DLL (old_windows_model.dll, beside this
   program) is put first among the DLLs its image imports, in the memory of
   the new process only. The loader then runs the model's DllMain before the
   DllMain of any DLL of ours, so it rewrites the import tables of the
   program and of VELK32.dll before either runs a line. The files on disk
   stay as they are. Ends with the program's exit status; the program
   inherits standard input, output and error. */
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>
#include <winternl.h>

static int Fail(const char* what) {
    fprintf(stderr, "model_launcher: %s (error %lu)\n", what, GetLastError());
    return 125;
}

/* The arguments from PROGRAM on, as the command line of the new process. */
static char* ProgramCommandLine(int argc, char** argv) {
    size_t size = 1;
    int i;
    char* line;
    for (i = 4; i < argc; i++) size += strlen(argv[i]) + 3;
    line = (char*)calloc(size, 1);
    for (i = 4; i < argc; i++) {
        if (i > 4) strcat(line, " ");
        strcat(line, "\"");
        strcat(line, argv[i]);
        strcat(line, "\"");
    }
    return line;
}

/* The block the new import directory lives in: the model's descriptor,
   the program's own ones after it, and the name and thunks it refers to. */
typedef struct ModelImport {
    DWORD NameTable[2];
    DWORD AddressTable[2];
    WORD Hint;
    char FunctionName[16];
    char DllPath[MAX_PATH];
} ModelImport;

/* Memory in the new process above its image, so that every address in it
   is an RVA of the image. */
static BYTE* AllocateAbove(HANDLE process, BYTE* base, DWORD imageSize, SIZE_T size) {
    ULONG_PTR wanted = ((ULONG_PTR)base + imageSize + 0xFFFF) & ~(ULONG_PTR)0xFFFF;
    int tries;
    for (tries = 0; tries < 4096; tries++, wanted += 0x10000) {
        void* got = VirtualAllocEx(process, (void*)wanted, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
        if (got != NULL) return (BYTE*)got;
    }
    return NULL;
}

static BOOL Read(HANDLE process, const void* at, void* into, SIZE_T size) {
    SIZE_T done = 0;
    return ReadProcessMemory(process, at, into, size, &done) && done == size;
}
static BOOL Write(HANDLE process, void* at, const void* from, SIZE_T size) {
    SIZE_T done = 0;
    return WriteProcessMemory(process, at, from, size, &done) && done == size;
}

static int PutModelFirst(HANDLE process, const char* dllPath) {
    PROCESS_BASIC_INFORMATION basic;
    ULONG length = 0;
    BYTE* base = NULL;
    IMAGE_DOS_HEADER dos;
    IMAGE_NT_HEADERS32 nt;
    IMAGE_DATA_DIRECTORY* imports;
    IMAGE_IMPORT_DESCRIPTOR* descriptors;
    DWORD count = 0, protection, blockSize;
    BYTE* block;
    BYTE* local;
    ModelImport* model;
    BYTE* ntAt;

    if (NtQueryInformationProcess(process, ProcessBasicInformation, &basic, sizeof basic, &length) != 0)
        return Fail("cannot find the process environment block");
    if (!Read(process, (BYTE*)basic.PebBaseAddress + 8, &base, sizeof base))
        return Fail("cannot read the image base");
    if (!Read(process, base, &dos, sizeof dos)) return Fail("cannot read the DOS header");
    ntAt = base + dos.e_lfanew;
    if (!Read(process, ntAt, &nt, sizeof nt)) return Fail("cannot read the PE header");
    imports = &nt.OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];

    /* The program's descriptors, up to the empty one that ends them. */
    descriptors =
        (IMAGE_IMPORT_DESCRIPTOR*)calloc(imports->Size / sizeof *descriptors + 2, sizeof *descriptors);
    for (;;) {
        IMAGE_IMPORT_DESCRIPTOR one;
        if (!Read(process, base + imports->VirtualAddress + count * sizeof one, &one, sizeof one))
            return Fail("cannot read the import directory");
        if (one.Name == 0) break;
        descriptors[count++] = one;
    }

    blockSize = (count + 2) * sizeof *descriptors + sizeof(ModelImport);
    block = AllocateAbove(process, base, nt.OptionalHeader.SizeOfImage, blockSize);
    if (block == NULL) return Fail("cannot find room above the image");
    local = (BYTE*)calloc(blockSize, 1);
    model = (ModelImport*)(local + (count + 2) * sizeof *descriptors);
    {
        const DWORD modelRva = (DWORD)(block - base) + (DWORD)((BYTE*)model - local);
        IMAGE_IMPORT_DESCRIPTOR* first = (IMAGE_IMPORT_DESCRIPTOR*)local;
        strcpy(model->FunctionName, "ModelAttached");
        memcpy(model->DllPath, dllPath, strlen(dllPath) + 1);
        model->NameTable[0] = model->AddressTable[0] = modelRva + offsetof(ModelImport, Hint);
        first->OriginalFirstThunk = modelRva + offsetof(ModelImport, NameTable);
        first->FirstThunk = modelRva + offsetof(ModelImport, AddressTable);
        first->Name = modelRva + offsetof(ModelImport, DllPath);
        memcpy(first + 1, descriptors, count * sizeof *descriptors);
    }
    if (!Write(process, block, local, blockSize)) return Fail("cannot write the new import directory");

    imports->VirtualAddress = (DWORD)(block - base);
    imports->Size = (count + 2) * sizeof *descriptors;
    {
        BYTE* at =
            ntAt + offsetof(IMAGE_NT_HEADERS32, OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT]);
        if (!VirtualProtectEx(process, at, sizeof *imports, PAGE_READWRITE, &protection))
            return Fail("cannot unprotect the PE header");
        if (!Write(process, at, imports, sizeof *imports)) return Fail("cannot point the image at it");
        VirtualProtectEx(process, at, sizeof *imports, protection, &protection);
    }
    return 0;
}

int main(int argc, char** argv) {
    STARTUPINFOA startup;
    PROCESS_INFORMATION started;
    DWORD status = 0;
    char dllPath[MAX_PATH];
    char* slash;
    const BOOL modelled = argc > 4 && strcmp(argv[1], "none") != 0;

    if (argc < 5) {
        fprintf(stderr, "usage: model_launcher 95|98|me|nt4|none RULES LOG PROGRAM [ARGUMENT...]\n");
        return 2;
    }
    GetModuleFileNameA(NULL, dllPath, MAX_PATH);
    slash = strrchr(dllPath, '\\');
    strcpy(slash != NULL ? slash + 1 : dllPath, "old_windows_model.dll");
    SetEnvironmentVariableA("OLD_WINDOWS_MODEL", argv[1]);
    SetEnvironmentVariableA("OLD_WINDOWS_RULES", argv[2]);
    SetEnvironmentVariableA("OLD_WINDOWS_LOG", argv[3]);

    memset(&startup, 0, sizeof startup);
    startup.cb = sizeof startup;
    if (!CreateProcessA(NULL, ProgramCommandLine(argc, argv), NULL, NULL, TRUE,
                        modelled ? CREATE_SUSPENDED : 0, NULL, NULL, &startup, &started))
        return Fail("cannot start the program");
    if (modelled) {
        const int failed = PutModelFirst(started.hProcess, dllPath);
        if (failed != 0) {
            TerminateProcess(started.hProcess, 125);
            return failed;
        }
        ResumeThread(started.hThread);
    }
    WaitForSingleObject(started.hProcess, INFINITE);
    GetExitCodeProcess(started.hProcess, &status);
    return (int)status;
}
