#pragma once
// The host's document manager: the one document of the stand-in, and text sent to it as typed input.

#include "cadhost/AcadErrorStatus.h"
#include "cadhost/CadhostExport.h"

class AcApDocument;

class CADHOST_API AcApDocManager {
public:
    AcApDocument* curDocument() const;
    AcApDocument* mdiActiveDocument() const { return curDocument(); }
    // Queues the text as typed input behind what is already waiting; it is never run before this call
    // returns. A blank or line feed ends one answer: "1.5,2 " is one point, "_width " one keyword, two
    // blanks in a row give an empty answer (Enter); ESC (27) is an Escape. Text after the last blank stays
    // typed in the command line and is continued by the next sent text. The echo flag writes each answer
    // to the command line when it is taken; activation and wrap-up mean nothing with one document.
    Acad::ErrorStatus sendStringToExecute(AcApDocument* document, const ACHAR* text, bool activate = true,
                                          bool wrapUpInactiveDoc = false, bool echoString = true);
};

// The document manager of the running session (null without one).
CADHOST_API AcApDocManager* acDocManagerObject();
#define acDocManager (acDocManagerObject())
