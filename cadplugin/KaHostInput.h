#pragma once
// The plug-in's small functions around the host's input: keyword and point prompts, conversions between the
// world and the user coordinate system (UCS), Escape and typed text for the command line. Host's thread only.

#include "cadhost/AcGePoint3d.h"

#include <string>

// Asks for one of keywords (one text, separated by blanks). The prompt gets ": " unless it ends with ":" or
// ": ", then " <first>/second/... " up to the first empty keyword. True with the keyword's index, 0 for Enter
// (the first keyword is the default); false for Escape or an answer that is none of them.
bool KaPromptKeyword(int& index, const std::wstring& prompt, const std::wstring& keywords);

// Asks for a point (base in user coordinates, may be null); point is (0, 0, 0) first and holds the answer
// afterwards, in world coordinates with toWorld, else in user coordinates. True only for a point.
bool KaGetPointPrompt(const std::wstring& prompt, AcGePoint3d& point, const AcGePoint3d* base, bool toWorld);

// Converts in place between user and world coordinates; false, the point unchanged, when the host cannot.
bool KaUcsToWcs(AcGePoint3d& point);
bool KaWcsToUcs(AcGePoint3d& point);
// The converted copy (the point itself when the host cannot convert).
AcGePoint3d KaWcsToUcsStatic(const AcGePoint3d& point);
AcGePoint3d KaUcsToWcsStatic(const AcGePoint3d& point);

// Cancels a running prompt: Escape twice to the command line.
void KaPostEscape();
// Queues text as typed input of the current document's command line (a running command takes it, else the
// command prompt); KaVemoDone when the host took it, else KaVemoFailed after a beep.
int KaInjectCommandLine(const std::wstring& text);

// Whether a command runs in the host, so that typed input answers it; false at the command prompt, and when the
// host does not say.
bool KaHostCommandActive();

// Asks "<prompt> <value> " for a number; true with value replaced by the answer.
bool KaGetRealPrompt(const std::wstring& prompt, double& value);
// The keyword entered last (after an RTKWORD answer); empty when there is none.
std::wstring KaGetInput();
