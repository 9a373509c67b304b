#pragma once
// The stamp commands "KavStamp", "KavStamp2", "KavStamp3": a text from the stamp dialog's token sequence placed
// for each pair of measured points.

// Asks for pairs of points until a prompt gets no point, and places the text of stamp (1, 2 or 3) for each pair.
void KavStampCommand(int stamp);
