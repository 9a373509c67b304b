// Test module for the module loader and the version block.
extern "C" __attribute__((visibility("default"))) int kaso_test_answer()
{
    return 42;
}
