#include "Cameras.h"

#include <quorvid/sdk/vantor.h>

#include <ctype.h>
#include <dirent.h>
#include <dlfcn.h>
#include <libgen.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

typedef int32_t (*LoginCall)(const char* address, const char* user, const char* password);

/// The wall lies in the library's folder.
static void PathBesideLibrary(char path[PATH_MAX], const char* name)
{
    char program[PATH_MAX] = "";
    const ssize_t length = readlink("/proc/self/exe", program, sizeof program - 1);
    snprintf(path, PATH_MAX, "%s/%s", length > 0 ? dirname(program) : ".", name);
}

// No QV_ function logs in. The host does it in the device's SDK, which it shares with the library.
int LogInToDevice(void)
{
    char path[PATH_MAX];
    PathBesideLibrary(path, "Vantor_SDK/libVantorSDK.so");
    void* sdk = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    void* symbol = sdk != NULL ? dlsym(sdk, "LNK_DEV_Login_V30") : NULL;
    if (symbol == NULL)
    {
        return -1;
    }
    LoginCall login;
    memcpy(&login, &symbol, sizeof login);
    return login("local", "", "");
}

static int CompareNumbers(const void* one, const void* other)
{
    const unsigned left = *(const unsigned*)one;
    const unsigned right = *(const unsigned*)other;
    return (left > right) - (left < right);
}

// Camera N is the file "N.<extension>".
int ListCameras(unsigned* numbers, int capacity)
{
    char defaultFolder[PATH_MAX];
    PathBesideLibrary(defaultFolder, "media");
    const char* named = getenv("QV_MEDIA_DIR");
    DIR* folder = opendir(named != NULL && *named != '\0' ? named : defaultFolder);
    if (folder == NULL)
    {
        return 0;
    }

    int count = 0;
    for (const struct dirent* file = readdir(folder); file != NULL && count < capacity; file = readdir(folder))
    {
        char* end = NULL;
        const unsigned long number = strtoul(file->d_name, &end, 10);
        if (isdigit((unsigned char)file->d_name[0]) && *end == '.')
        {
            numbers[count++] = (unsigned)number;
        }
    }
    closedir(folder);
    qsort(numbers, (size_t)count, sizeof *numbers, CompareNumbers);
    return count;
}
