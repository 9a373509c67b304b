#pragma once
// The host's C functions for output, input, coordinate systems, temporary graphics, selection sets, LISP
// and system variables, as far as the plug-in calls them. All run on the host's one thread, inside the
// running session (cadhost::Session); without a session they return RTERROR.
//
// Input rules of the stand-in:
// - Input requests take answers from the input queue (text sent to execute, posted characters), then from
//   the session's script or terminal, one line per answer (an empty line is Enter, the line "^C" Escape).
// - Points are typed as "x,y" or "x,y,z" (a point decimal, never a comma) in the current UCS, and
//   acedGetPoint returns them in the UCS; "x,y" means z 0. Input that is neither a point nor a keyword of the
//   request prints "Point or option keyword required." and asks again.
// - acedInitGet applies to the next input request only. Its keyword list is "local ... _ global ...";
//   without "_" the globals are the locals. An answer beginning with "_" is matched against the global
//   keywords, any other against the local ones; case does not count and a unique beginning of a keyword
//   suffices. The answer is always returned as the matching global keyword (by acedGetKword, or by
//   acedGetInput after RTKWORD). An ambiguous beginning or an unknown keyword asks again.
// - Enter gives RTNONE (asked again with RSG_NONULL), Escape RTCAN.
// - When the script ends while a command waits for input and no descriptor is watched, the host prints
//   "*Input ended: command cancelled*" and every further request of that command returns RTCAN (a command
//   that keeps asking is stopped after 1000 more requests and counts as failed). With descriptors watched
//   the host first waits for them up to the session's input time-out.

#include "cadhost/AcDbObjectId.h"
#include "cadhost/AcGeMatrix3d.h"
#include "cadhost/AcadErrorStatus.h"
#include "cadhost/AcadTypes.h"
#include "cadhost/CadhostExport.h"

#include <cstddef>
#include <functional>

// Writes to the command line; the format is the project's wide printf (%ls for wide text, %hs narrow).
CADHOST_API int acutPrintf(const ACHAR* format, ...);
// Shows a message box; the stand-in writes "ALERT: " and the text to the command line and goes on.
CADHOST_API int acedAlert(const ACHAR* message);

CADHOST_API int acedInitGet(int flags, const ACHAR* keywords);
// base (UCS, may be null) draws a rubber band in a real host; result in the UCS.
CADHOST_API int acedGetPoint(const ads_point base, const ACHAR* prompt, ads_point result);
// Needs keywords from acedInitGet; Enter gives RTNONE and an empty result.
CADHOST_API int acedGetKword(const ACHAR* prompt, ACHAR* result, std::size_t bufferSize);
// The keyword of the last RTKWORD answer.
CADHOST_API int acedGetInput(ACHAR* result, std::size_t bufferSize);
CADHOST_API int acedGetReal(const ACHAR* prompt, ads_real* result);
CADHOST_API int acedGetString(int acceptBlanks, const ACHAR* prompt, ACHAR* result, std::size_t bufferSize);

// Converts between world (RTSHORT 0) and the current UCS (RTSHORT 1); with displacement a vector.
CADHOST_API int acedTrans(const ads_point point, const resbuf* from, const resbuf* to, int displacement,
                          ads_point result);
CADHOST_API Acad::ErrorStatus acedGetCurrentUCS(AcGeMatrix3d& ucs);
// The matrix must be orthonormal (eInvalidInput otherwise).
CADHOST_API Acad::ErrorStatus acedSetCurrentUCS(const AcGeMatrix3d& ucs);
// A list of the viewports: number (RTSHORT, 2 for the one viewport), lower left and upper right corner
// (RTPOINT); free it with acutRelRb.
CADHOST_API int acedVports(resbuf** viewports);

// System variables: CLAYER (RTSTR), TEXTSTYLE (RTSTR), TEXTSIZE (RTREAL), INSUNITS (RTSHORT). A string
// result is the caller's: free it with acutDelString.
CADHOST_API int acedGetVar(const ACHAR* name, resbuf* result);
CADHOST_API int acedSetVar(const ACHAR* name, const resbuf* value);

// Temporary vector between two UCS points: drawing the same vector again removes it; colour -1 draws in
// the complement colour. A redraw (acedRedraw with a null entity) removes them all.
CADHOST_API int acedGrDraw(const ads_point from, const ads_point to, int color, int highlight);
CADHOST_API int acedRedraw(const ads_name entity, int mode);

// Selection with mode null: "Select objects: " asked until Enter; answers "ALL" (every entity of model
// space on a layer that is not frozen), "L" (the last entity), "H:1A,2B" (entities by handle). Mode "X"
// selects all without asking (the filter is ignored). RTERROR when nothing was selected, RTCAN on Escape.
CADHOST_API int acedSSGet(const ACHAR* mode, const void* point1, const void* point2, const resbuf* filter,
                          ads_name selection);
CADHOST_API int acedSSLength(const ads_name selection, Adesk::Int32* length);
CADHOST_API int acedSSName(const ads_name selection, Adesk::Int32 index, ads_name entity);
CADHOST_API int acedSSFree(const ads_name selection);
CADHOST_API Acad::ErrorStatus acdbGetObjectId(AcDbObjectId& id, const ads_name entity);

// LISP: "(Name)" typed at the command prompt calls the function registered for Name's code and prints its
// result.
CADHOST_API int acedDefun(const ACHAR* name, int functionCode);
CADHOST_API int acedUndef(const ACHAR* name, int functionCode);
CADHOST_API int acedRegFunc(int (*function)(), int functionCode);
CADHOST_API int acedGetFunCode();
CADHOST_API int acedRetPoint(const ads_point point);
CADHOST_API int acedRetNil();

CADHOST_API resbuf* acutNewRb(int type);
// Frees a whole list with its strings.
CADHOST_API int acutRelRb(resbuf* list);
CADHOST_API ACHAR* acutNewString(const ACHAR* text);
CADHOST_API void acutDelString(ACHAR*& text);

namespace cadhost {

// A character posted to the command line window: ESC (27) puts an Escape before all waiting input, a
// carriage return or line feed ends the typed answer, any other character is typed.
CADHOST_API void PostCommandLineChar(wchar_t character);
// Calls onReadable on the host's thread whenever fd is readable while the host waits for input (inside a
// prompt or at the command prompt). Returns the watch's number (above 0), or 0 without a session.
CADHOST_API int WatchFd(int fd, std::function<void()> onReadable);
CADHOST_API bool UnwatchFd(int watch);

} // namespace cadhost
