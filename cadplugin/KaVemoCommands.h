#pragma once
// The handlers of the plug-in's commands (group "KAVEMO") and of its LISP function. Each works on the
// installed controller (KaVemoAutoCad::Instance).

// Lists the commands with their global and localized names.
void KavHelp();
// Connects to the main program again; says so when it does not run.
void KavStart();
// Asks the main program for its point list and draws it.
void KavExportCooToAcad();
// Sends the block references of the drawing to the main program.
void KavExportBlocksToKaVemo();
// Sets the UCS from the main program's projection plane.
void KavSetUCS();
// Asks for points in the drawing until the prompt gets no point, and sends each to the main program.
void KavGetPoint();
// Drops the points waiting for the end of the running command and edits the point labels.
void KavSetPointNbr();
// Lists the entities of model space.
void KavemoTest1();
// Do nothing.
void KavemoTest2();
void KavemoMarker();
// Place the text of stamp 1, 2 or 3 for pairs of measured points.
void KavStamp();
void KavStamp2();
void KavStamp3();
// The commands whose drawing functions are not in this build yet: each says so.
void KavDrawDoor();
void KavDrawWindow();
void KavDrawRoom();
void KavDrawRoomLine();

// LISP function "KavGetStation": returns the station's position (world coordinates) as the main program answers
// it, nil (after a message on the command line) when it does not. RTNORM.
int KavGetStation();
