#pragma once
// The room commands: "KavDrawRoom" measures the walls of a room two points each and draws them, closed, with
// the room polygon and its area; "KavDrawRoomLine" makes the room polygon from lines the user selects.

void KavDrawRoomCommand();
void KavDrawRoomLineCommand();
