#pragma once

#include <QString>

// The heavy recognisers (faces, printed text, speech, barcodes) are built as small shared
// libraries of their own, so a start of the program maps none of their libraries. Each is opened
// the first time it is needed, from the "lumbra-modules" folder beside the running program (in its
// private library folder once installed) and nowhere else: never the current folder, never a path
// the environment names.
//
// A module exports one C function, `lumbra_module_table`, that takes the version of the table the
// caller was built with and returns that table of entry points, or null for another version.
namespace EngineModule {

// The folder the modules are looked for in (absolute); empty when the program's own path is
// unknown.
QString folder();

// The file a module of this name would be loaded from; empty for a name that is not a plain word
// of letters, digits and underscores.
QString path(const QString& name);

// The module's table of the given version, loaded once for the life of the process (a module is
// never unloaded, so the table stays valid); null when the module is missing, does not load or
// knows no table of that version. Safe on any thread.
const void* table(const QString& name, int version);

// Why the last failed `table` of this name returned null, in words for a log; empty when it did
// not fail.
QString failure(const QString& name);

} // namespace EngineModule

// For a module's own source: the one exported entry point.
#define LUMBRA_MODULE_TABLE extern "C" __attribute__((visibility("default"))) const void* lumbra_module_table
