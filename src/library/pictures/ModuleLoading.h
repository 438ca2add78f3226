#pragma once

#include <QString>

// The program's modules (the decoders' and the text engine's) are found at fixed places only, so
// that no file put anywhere else is ever loaded:
//   - installed beside the program, at the place the install gives them from the program's file;
//   - for a program of the build (one that lies in the build's folder), in the build's folder;
//   - at the place the program was built to be installed at, for an installed program copied
//     elsewhere (into its library's folder, say).
// Of these, the first whose module was built with this program is taken: one of another build
// (an older install, another build's) may call functions this program no longer has.
namespace ModuleLoading {

// The address of `entrySymbol` in the module `file` of this build, loaded and kept while the
// program runs; null, with why (beginning with the module's file name), when no folder holds
// one that loads.
void* entryOf(const QString& file, const char* entrySymbol, QString* why);

} // namespace ModuleLoading

// Every module carries its build's mark as this text (library/pictures/ModuleBuild.cpp).
#define PICTURE_MODULE_MARK "picture-module-build:" PICTURE_MODULE_BUILD
