// Entry point of every test program: tests never see the user's own configuration or display.

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    setenv("XDG_CONFIG_HOME", KAVEMO_TEST_CONFIG_HOME, 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
