// A plain thread and a QTimer slot both write one int, with or without a lock ("locked" as the one argument).
// Built with ThreadSanitizer, the unlocked run must be reported as a data race, the locked one not at all.

#include <QCoreApplication>
#include <QTimer>

#include <cstring>
#include <mutex>
#include <thread>

namespace {

std::mutex g_lock;

// Kept out of line so that a report names them.
[[gnu::noinline]] void WriteFromThread(int& value, bool locked)
{
    if (locked) {
        const std::lock_guard<std::mutex> guard(g_lock);
        value = 1;
    } else {
        value = 1;
    }
}

[[gnu::noinline]] void WriteFromSlot(int& value, bool locked)
{
    if (locked) {
        const std::lock_guard<std::mutex> guard(g_lock);
        value = 2;
    } else {
        value = 2;
    }
}

} // namespace

int main(int argc, char** argv)
{
    const bool locked = argc == 2 && std::strcmp(argv[1], "locked") == 0;
    QCoreApplication app(argc, argv);
    int value = 0;
    std::thread writer(WriteFromThread, std::ref(value), locked);
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &app, [&] {
        WriteFromSlot(value, locked);
        QCoreApplication::quit();
    });
    timer.start(0);
    const int result = QCoreApplication::exec();
    writer.join();
    return result;
}
