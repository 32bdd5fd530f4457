#pragma once

#include <string>

/// Loads a shared library, with its names kept to itself and its code mapped for good. Null when that fails.
void* XRT_LoadDSo(const std::string& path);
/// Null when the library lacks the name.
void* XRT_GetDsoSym(void* module, const char* name);
void XRT_UnloadDSo(void* module);
/// Why the calling thread's last `XRT_LoadDSo` failed.
std::string XRT_GetDsoError();

/// The file of the library that the process has loaded under `soname`; empty when there is none.
std::string XRT_FindLoadedDSo(const std::string& soname);

/// The absolute folder, without a final "/", of the library or program that this code is linked into.
const std::string& XRT_GetOwnModuleFolder();
