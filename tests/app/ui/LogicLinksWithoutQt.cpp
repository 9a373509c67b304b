// Linked with every object of the main program's logic library and no Qt: the link fails when a logic class
// comes to need Qt or a window.
int main() { return 0; }
