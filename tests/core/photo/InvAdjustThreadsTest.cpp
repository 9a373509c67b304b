// The process-wide inverse-correction tables under use from several threads at once.

#include "core/photo/camera/KaCamera.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

namespace {

TEST(InvAdjustThreads, CamerasOnSeveralThreadsShareTheTableList)
{
    constexpr int kThreads = 4;
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The table-sharing threads must not touch shared test state except through the atomic
        // counter; t is copied, because the loop changes it while threads already run.
        threads.emplace_back([t, &wrong] {
            // Two threads share each id and constant, with different distortions.
            KaCamera camera(static_cast<unsigned int>(100 + t / 2), 50.0, 0.05, -0.03, 1e-5 * (1 + t % 2), -1e-8,
                            10.0, "");
            for (int round = 0; round < 3; ++round) {
                for (double x = -20; x <= 20; x += 8) {
                    // Adjust and InvAdjust overwrite ax and ay, so x keeps the start. From x = -20
                    // the point is (-20, 10) and has to come back within 1e-4.
                    double ax = x, ay = -x / 2;
                    camera.Adjust(ax, ay);
                    if (!camera.InvAdjust(ax, ay) || std::hypot(ax - x, ay + x / 2) > 1e-4)
                        ++wrong;
                }
            }
        });
    }
    // Deletes the tables while the others may be using them; their results must stay right all the
    // same.
    threads.emplace_back([] {
        for (int i = 0; i < 3; ++i)
            KaCamera::DeleteInvAdjustTables();
    });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(wrong.load(), 0);
    KaCamera::DeleteInvAdjustTables();
}

} // namespace
