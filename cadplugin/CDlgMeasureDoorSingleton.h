#pragma once
// The one measuring dialog of the door command: the host's form "door".

class CDlgMeasureOpening;

class CDlgMeasureDoorSingleton {
public:
    static CDlgMeasureOpening& Dialog();
};
