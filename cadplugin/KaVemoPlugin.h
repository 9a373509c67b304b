#pragma once
// Start and end of the plug-in inside the host: the banner, the commands of group "KAVEMO", the LISP function,
// the connection to the main program, the ribbon and the editor reactor.

#include <string>

class KaVemoAutoCad;

// Prints the banner, registers the commands (a failed registration skips nothing else) and the LISP functions
// (the first failure stops them and is printed), connects the controller to the main program, builds the
// installed ribbon (KaRibbonBuilder) and installs the editor reactor that labels received points with the
// controller's stamps.
void KaVemoPluginInit(KaVemoAutoCad& controller);
// Removes the editor reactor, the command group and the LISP functions; the controller stays.
void KaVemoPluginUnload();
// The version line printed at start, naming the host (its system variable ACADVER).
std::wstring KaVemoBanner();
// The plug-in file's full path; empty, with a message, when the system does not tell.
std::wstring GetDllPath();
