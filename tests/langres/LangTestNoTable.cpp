// A module with a version block and no string table.
extern "C" __attribute__((visibility("default"))) int LangTestNothing()
{
    return 0;
}
