#pragma once
// The bodies of the commands "KavDrawDoor" and "KavDrawWindow": doors and windows measured into walls.

void KavDrawDoorCommand();
void KavDrawWindowCommand();
