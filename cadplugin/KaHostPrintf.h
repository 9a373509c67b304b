#pragma once
// Command-line output of the plug-in: the project's wide printf (%ls wide text, %hs narrow), numbers as the user
// reads them (StringPrintfShown): with '.' whatever the locale, so that typed coordinates and listings read the
// same everywhere, and without a minus before zeros.

void KaHostPrintf(const wchar_t* format, ...);
