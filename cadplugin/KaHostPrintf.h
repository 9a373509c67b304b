#pragma once
// Command-line output of the plug-in: the project's wide printf (%ls wide text, %hs narrow), numbers with '.'
// whatever the locale, so that typed coordinates and listings read the same everywhere.

void KaHostPrintf(const wchar_t* format, ...);
