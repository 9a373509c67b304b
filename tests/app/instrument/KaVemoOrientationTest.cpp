/*
 * Checks when an orientation object tells its observers of a change and what copying it carries
 * over. A recorder attaches itself to one orientation and stores the type and sender of each
 * event, which the tests then compare with the calls made.
 */
#include "app/instrument/KaVemoOrientation.h"

#include "core/objects/KaObserver.h"

#include <gtest/gtest.h>

#include <vector>

// This file's tests and helpers, apart from same-named helpers of the sources compiled in one batch with it.
namespace vemo_orientation_test {
namespace {

struct Heard {
    std::int32_t type;
    KaStandardNotifier* notifier;
};

class Recorder : public KaObserver {
public:
    explicit Recorder(KaStandardNotifier& notifier) { SetNotifyParent(&notifier); }
    std::vector<Heard> heard;

protected:
    void Notify(KaNotifyEvent* event) override { heard.push_back({event->type, event->notifier}); }
};

TEST(KaVemoOrientation, TellsItsObserversOnlyWhenValidityChanges)
{
    KaVemoOrientation orientation;
    EXPECT_FALSE(orientation.IsValid());
    Recorder recorder(orientation);

    // The orientation starts invalid, so this call changes nothing, and a new angle or deviation
    // alone is no event.
    orientation.SetValid(false);
    orientation.SetAngle(1.5);
    orientation.SetStdDev(0.002);
    EXPECT_TRUE(recorder.heard.empty());

    // Invalid to valid gives the first event; the second call changes the angle from 0.5 to 0.7
    // but stays valid, so it adds none. Becoming invalid gives the second event and leaves the
    // values readable.
    orientation.Set(0.5, 1.0, 0.001, true);
    orientation.Set(0.7, 1.0, 0.001, true);
    orientation.SetValid(false);
    ASSERT_EQ(recorder.heard.size(), 2u);
    EXPECT_EQ(recorder.heard[0].type, KaVemoOrientation::BecameValid);
    EXPECT_EQ(recorder.heard[0].notifier, &orientation);
    EXPECT_EQ(recorder.heard[1].type, KaVemoOrientation::BecameInvalid);
    EXPECT_EQ(orientation.GetAngle(), 0.7);
    EXPECT_EQ(orientation.GetScale(), 1.0);
    EXPECT_EQ(orientation.GetStdDev(), 0.001);
}

TEST(KaVemoOrientation, CopiesTakeTheValuesButNotTheObservers)
{
    KaVemoOrientation source(0.25, 0.9999, 0.003, true);
    Recorder sourceRecorder(source);
    KaVemoOrientation target;
    Recorder targetRecorder(target);

    target = source;
    EXPECT_TRUE(target.IsValid());
    EXPECT_EQ(target.GetAngle(), 0.25);
    EXPECT_EQ(target.GetScale(), 0.9999);
    EXPECT_EQ(target.GetStdDev(), 0.003);
    EXPECT_TRUE(targetRecorder.heard.empty()) << "assignment does not notify";

    // Were observers copied too, invalidating the copy or the target would reach the source's
    // recorder.
    KaVemoOrientation copy(source);
    copy.SetValid(false);
    target.SetValid(false);
    EXPECT_TRUE(sourceRecorder.heard.empty());
    ASSERT_EQ(targetRecorder.heard.size(), 1u);
    EXPECT_EQ(targetRecorder.heard[0].notifier, &target);
}

} // namespace
} // namespace vemo_orientation_test
