/*
 * Drives a cadhost session with scripted lines and checks what commands receive, what the
 * transcript shows and what reactors are told. Many tests register a TestCommand whose body calls
 * the aced request functions, feed it lines through session.Execute, and then examine values the
 * body stored through its captures. Transcript and drawing carry over from one Execute to the next
 * within a test, so the order of the runs matters. The last tests read lines through
 * StreamLineSource directly, from pipes, files, a device and a terminal, and check when the host
 * may wait and when the input counts as ended.
 */
#include "cadhost/AcDbHostApplicationServices.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbOpen.h"
#include "cadhost/AcApDocManager.h"
#include "cadhost/AcedFunctions.h"
#include "cadhost/AcEditor.h"
#include "cadhost/AcGsManager.h"
#include "cadhost/Session.h"
#include "core/util/KaTextCodec.h"
#include "tests/cadhost/TestCommand.h"
#include "tests/support/PtyPair.h"
#include "tests/support/WaitUntil.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <future>
#include <numbers>
#include <optional>
#include <vector>

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// What one request inside a command gave back. Members that a request does not fill keep their
// defaults, so a test compares only those that matter to it.
struct Answer {
    int status = 0;
    std::wstring text;
    AcGePoint3d point;
};

// GoogleTest builds a new fixture for each test, so every test starts with its own session and no
// answers. Command bodies append to answers, and the test reads it once Execute has returned.
class CadhostInputTest : public ::testing::Test {
protected:
    cadhost::Session session;
    std::vector<Answer> answers;
};

// Counts the editor's notices around commands.
class RecordingReactor : public AcEditorReactor {
public:
    // The name is copied into a string of its own, so the record does not depend on how long the
    // host keeps its buffer.
    void commandWillStart(const ACHAR* name) override { events.push_back(L"start " + std::wstring(name)); }
    void commandEnded(const ACHAR* name) override { events.push_back(L"end " + std::wstring(name)); }
    void commandCancelled(const ACHAR* name) override { events.push_back(L"cancel " + std::wstring(name)); }
    void commandFailed(const ACHAR* name) override { events.push_back(L"fail " + std::wstring(name)); }
    std::vector<std::wstring> events;
};

TEST_F(CadhostInputTest, KeywordsMatchLocalOrGlobalNamesAndUniqueBeginnings)
{
    TestCommand command(0, L"Ask", L"Frage", [&] {
        // The buffer starts with "?" so that the cases expecting an empty text prove that the
        // request cleared it.
        ACHAR result[64] = L"?";
        // Local keywords stand before the lone underscore, global ones after it, paired by
        // position: Breite gives width, Unten bottom, Oben top. The request returns the global
        // name whichever was typed.
        acedInitGet(0, L"Breite Unten Oben _ width bottom top");
        const int status = acedGetKword(L"\nOption [Breite/Unten/Oben]: ", result, 64);
        answers.push_back(Answer{status, result, {}});
    });
    const struct {
        std::vector<std::wstring> input;
        int status;
        std::wstring keyword;
    } cases[] = {
        {{L"Breite"}, RTNORM, L"width"},
        {{L"unten"}, RTNORM, L"bottom"},
        {{L"O"}, RTNORM, L"top"},
        {{L"_bottom"}, RTNORM, L"bottom"},
        {{L"_t"}, RTNORM, L"top"},
        // A global keyword without the underscore is no local keyword: asked again.
        {{L"width", L"B"}, RTNORM, L"width"},
        {{L""}, RTNONE, L""},
        {{L"^C"}, RTCAN, L""},
    };
    // The command asks once per run, so a refused line must be followed by a new prompt inside the
    // same request: for "width" then "B" there is still a single answer.
    for (const auto& c : cases) {
        answers.clear();
        std::vector<std::wstring> script{L"Frage"};
        script.insert(script.end(), c.input.begin(), c.input.end());
        session.Execute(script);
        ASSERT_EQ(answers.size(), 1u) << c.input[0];
        EXPECT_EQ(answers[0].status, c.status) << c.input[0];
        EXPECT_EQ(answers[0].text, c.keyword) << c.input[0];
    }
    // The transcript spans the whole loop; this message stems from the case that types "width"
    // without its underscore.
    EXPECT_THAT(session.Transcript(), HasSubstr(L"Invalid option keyword."));
}

TEST_F(CadhostInputTest, AnAmbiguousBeginningIsAskedAgain)
{
    TestCommand command(0, L"Ask", L"Ask", [&] {
        ACHAR result[64] = L"";
        // Without an underscore part the listed words serve as the result themselves. "A" begins
        // both of them, "Ab" only Abbrechen.
        acedInitGet(0, L"Alle Abbrechen");
        answers.push_back(Answer{acedGetKword(L"Wahl: ", result, 64), result, {}});
    });
    session.Execute({L"ASK", L"A", L"Ab"});
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].text, L"Abbrechen");
    EXPECT_THAT(session.Transcript(), HasSubstr(L"Ambiguous response"));
}

TEST_F(CadhostInputTest, PointsAreTypedInTheUcsAndInvalidOnesAreAskedAgain)
{
    // UCS origin (10,0,0), x axis along world y.
    AcGeMatrix3d ucs;
    ucs.setCoordSystem(AcGePoint3d(10, 0, 0), AcGeVector3d(0, 1, 0), AcGeVector3d(-1, 0, 0), AcGeVector3d(0, 0, 1));
    ASSERT_EQ(acedSetCurrentUCS(ucs), Acad::eOk);
    TestCommand command(0, L"Pick", L"Pick", [&] {
        ads_point p = {0, 0, 0};
        // The point comes back in the coordinates of the UCS in which it was typed, so it is
        // converted before it is compared with world points.
        const int status = acedGetPoint(nullptr, L"Punkt: ", p);
        resbuf fromUcs;
        fromUcs.restype = RTSHORT;
        fromUcs.resval.rint = 1;
        resbuf toWorld;
        toWorld.restype = RTSHORT;
        toWorld.resval.rint = 0;
        ads_point world;
        // The 0 before the result asks for a point rather than a displacement, so the UCS origin
        // is added as well.
        acedTrans(p, &fromUcs, &toWorld, 0, world);
        answers.push_back(Answer{status, L"", AcGePoint3d(world[X], world[Y], world[Z])});
    });
    // The first run refuses three lines before it takes "1,2": (10,0,0) + 1·(0,1,0) + 2·(-1,0,0) =
    // (8,1,0). The second run shows that blanks around the commas do no harm and that a third
    // number is z.
    session.Execute({L"PICK", L"abc", L"1,2,3,4", L"1;2", L"1,2", L"PICK", L"1, 2 ,3"});
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0].status, RTNORM);
    EXPECT_TRUE(answers[0].point.isEqualTo(AcGePoint3d(8, 1, 0)));
    EXPECT_TRUE(answers[1].point.isEqualTo(AcGePoint3d(8, 1, 3)));
    const std::wstring& transcript = session.Transcript();
    std::size_t complaints = 0;
    // Stepping one character past each hit keeps find from returning the same place again.
    for (std::size_t at = 0; (at = transcript.find(L"Point or option keyword required.", at)) != std::wstring::npos; ++at)
        ++complaints;
    EXPECT_EQ(complaints, 3u);

    AcGeMatrix3d skewed = ucs;
    // The x axis becomes (2,1,0), neither of unit length nor at right angles to the y axis, so the
    // matrix is no valid UCS.
    skewed.entry[0][0] = 2;
    EXPECT_EQ(acedSetCurrentUCS(skewed), Acad::eInvalidInput);
}

TEST_F(CadhostInputTest, SentTextIsSplitAtBlanksAndTheRestStaysTyped)
{
    TestCommand command(0, L"Take", L"Take", [&] {
        // The blanks cut this into "1.5,2", "_width" and an empty answer between the two blanks.
        // "7,8" has no blank after it and so remains an unfinished answer.
        acDocManager->sendStringToExecute(acDocManager->curDocument(), L"1.5,2 _width  7,8");
        ads_point p = {0, 0, 0};
        int status = acedGetPoint(nullptr, L"A: ", p);
        answers.push_back(Answer{status, L"", AcGePoint3d(p[X], p[Y], p[Z])});
        acedInitGet(0, L"Breite _ width");
        status = acedGetPoint(nullptr, L"B: ", p);
        // RTKWORD says only that a keyword was given; its name has to be fetched with
        // acedGetInput.
        ACHAR keyword[32] = L"";
        acedGetInput(keyword, 32);
        answers.push_back(Answer{status, keyword, {}});
        answers.push_back(Answer{acedGetPoint(nullptr, L"C: ", p), L"", {}});
        // This text joins the "7,8" still waiting, and its blank finishes the answer as "7,8,9".
        acDocManager->sendStringToExecute(acDocManager->curDocument(), L",9 ");
        status = acedGetPoint(nullptr, L"D: ", p);
        answers.push_back(Answer{status, L"", AcGePoint3d(p[X], p[Y], p[Z])});
    });
    session.Execute({L"TAKE"});
    ASSERT_EQ(answers.size(), 4u);
    EXPECT_EQ(answers[0].status, RTNORM);
    EXPECT_TRUE(answers[0].point.isEqualTo(AcGePoint3d(1.5, 2, 0)));
    EXPECT_EQ(answers[1].status, RTKWORD);
    EXPECT_EQ(answers[1].text, L"width");
    EXPECT_EQ(answers[2].status, RTNONE); // two blanks in a row
    EXPECT_EQ(answers[3].status, RTNORM);
    EXPECT_TRUE(answers[3].point.isEqualTo(AcGePoint3d(7, 8, 9)));
    // Sent text is echoed as if typed.
    EXPECT_THAT(session.Transcript(), HasSubstr(L"A: 1.5,2\nB: _width\nC: \nD: 7,8,9\n"));
}

// An answer never runs into its prompt: a prompt that ends in neither a blank nor a line break gets a blank.
TEST_F(CadhostInputTest, TheAnswerStandsApartFromItsPrompt)
{
    const struct {
        const wchar_t* prompt;
        // The prompt as it must appear in the transcript, with the typed answer and its line
        // break.
        const wchar_t* shown;
    } cases[] = {
        {L"Wand 1", L"Wand 1 1,0,0\n"},
        {L"\nTüre messen [Breite/Unten/Oben]", L"\nTüre messen [Breite/Unten/Oben] 1,0,0\n"},
        {L"Punkt: ", L"Punkt: 1,0,0\n"},
        {L"Punkt:\n", L"Punkt:\n1,0,0\n"},
    };
    for (const auto& c : cases) {
        TestCommand ask(0, L"Ask", L"Ask", [&] {
            ads_point p;
            acedGetPoint(nullptr, c.prompt, p);
        });
        // Output of an earlier case must not satisfy the check of a later one.
        session.Output().ClearTranscript();
        session.Execute({L"ASK", L"1,0,0"});
        EXPECT_THAT(session.Transcript(), HasSubstr(c.shown));
    }
}

TEST_F(CadhostInputTest, APostedEscapeCancelsTheRunningCommand)
{
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    RecordingReactor reactor;
    acedEditor->addReactor(&reactor);
    // The callback captures this variable by reference, because it needs the number that WatchFd
    // has yet to return. It runs only once the command has written to the pipe, when the number is
    // already stored.
    int watch = 0;
    watch = cadhost::WatchFd(fds[0], [&] {
        char byte;
        EXPECT_EQ(::read(fds[0], &byte, 1), 1);
        // The byte is consumed and the watch removed, so the callback posts its two Escapes only
        // once.
        cadhost::UnwatchFd(watch);
        cadhost::PostCommandLineChar(27);
        cadhost::PostCommandLineChar(27);
    });
    ASSERT_GT(watch, 0);
    TestCommand command(0, L"Wait", L"Wait", [&] {
        // A message arrives on the descriptor while the command waits for a point.
        EXPECT_EQ(::write(fds[1], "x", 1), 1);
        ads_point p;
        answers.push_back(Answer{acedGetPoint(nullptr, L"Messen: ", p), L"", {}});
    });
    session.Execute({L"WAIT"});
    ASSERT_EQ(answers.size(), 1u);
    // The body simply returns after RTCAN, yet the reactor is told of a cancel and not of a normal
    // end: the cancelled request decides which notice is sent.
    EXPECT_EQ(answers[0].status, RTCAN);
    EXPECT_THAT(reactor.events, ElementsAre(L"start WAIT", L"cancel WAIT"));
    // The second Escape reaches the command prompt.
    EXPECT_THAT(session.Transcript(), HasSubstr(L"Messen: *Cancel*\nCommand: *Cancel*\n"));
    // The session belongs to the fixture and outlives this function, whereas the reactor is a
    // local variable, so it has to be taken off the list before it goes out of scope.
    acedEditor->removeReactor(&reactor);
    ::close(fds[0]);
    ::close(fds[1]);
}

TEST_F(CadhostInputTest, AReactorSeesStartEndCancelAndFailure)
{
    RecordingReactor reactor;
    acedEditor->addReactor(&reactor);
    TestCommand fine(0, L"Fine", L"Gut", [&] {
        ads_point p;
        acedGetPoint(nullptr, L"P: ", p);
    });
    // An exception that leaves the body must not leave Execute: it becomes the failure notice and
    // an error line in the transcript.
    TestCommand broken(1, L"Broken", L"Kaputt", [] { throw std::runtime_error("kaputt"); });
    // The runs in turn: "gut" gets its point and ends, "_fine" is cancelled at its prompt,
    // "KAPUTT" throws. The reactor receives the global name in capitals, however the command was
    // called.
    session.Execute({L"gut", L"1,1", L"_fine", L"^C", L"KAPUTT"});
    EXPECT_THAT(reactor.events, ElementsAre(L"start FINE", L"end FINE", L"start FINE", L"cancel FINE",
                                            L"start BROKEN", L"fail BROKEN"));
    EXPECT_THAT(session.Transcript(), HasSubstr(L"; error: kaputt"));
    acedEditor->removeReactor(&reactor);
}

TEST_F(CadhostInputTest, AScriptThatRunsOutCancelsTheRunningCommand)
{
    RecordingReactor reactor;
    acedEditor->addReactor(&reactor);
    int requests = 0;
    TestCommand polite(0, L"Polite", L"Polite", [&] {
        ads_point p;
        answers.push_back(Answer{acedGetPoint(nullptr, L"P: ", p), L"", {}});
    });
    // This command never accepts a cancel and asks again each time. With the input at its end that
    // would go on forever, so the host stops it: 1000 requests return RTCAN, then the command is
    // ended as failed.
    TestCommand stubborn(1, L"Stubborn", L"Stubborn", [&] {
        ads_point p;
        while (acedGetPoint(nullptr, L"P: ", p) == RTCAN)
            ++requests;
    });
    // The script holds nothing but the command's name, so the first request already finds no input
    // left.
    session.Execute({L"POLITE"});
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].status, RTCAN);
    EXPECT_THAT(session.Transcript(), HasSubstr(L"*Input ended: command cancelled*"));
    session.Execute({L"STUBBORN"});
    EXPECT_EQ(requests, 1000);
    EXPECT_THAT(reactor.events, ElementsAre(L"start POLITE", L"cancel POLITE", L"start STUBBORN", L"fail STUBBORN"));
    acedEditor->removeReactor(&reactor);
}

TEST_F(CadhostInputTest, AnObjectLeftOpenAfterACommandIsReportedAndClosed)
{
    // Returns with model space still open for write, which is the state the host has to clean up.
    TestCommand leak(0, L"Leak", L"Leak", [] {
        AcDbBlockTableRecord* modelSpace = nullptr;
        acdbOpenObject(modelSpace, acdbHostApplicationServices()->workingDatabase()->modelSpaceId(), AcDb::kForWrite);
    });
    Acad::ErrorStatus second = Acad::eOk;
    TestCommand after(1, L"After", L"After", [&] {
        AcDbBlockTableRecord* modelSpace = nullptr;
        second = acdbOpenObject(modelSpace, acdbHostApplicationServices()->workingDatabase()->modelSpaceId(),
                                AcDb::kForWrite);
        if (modelSpace)
            modelSpace->close();
    });
    session.Execute({L"LEAK", L"AFTER"});
    // A single report is expected: the second command closes what it opens and adds none.
    ASSERT_EQ(session.Diagnostics().size(), 1u);
    EXPECT_THAT(session.Diagnostics()[0], HasSubstr(L"(AcDbBlockTableRecord) left open for write after command LEAK"));
    // A second open for write can succeed only if the host closed the object left open by LEAK.
    EXPECT_EQ(second, Acad::eOk);
}

TEST_F(CadhostInputTest, WritingAnEntityOpenElsewhereFailsWithTheHostsStatus)
{
    AcDbObjectId id;
    {
        // The line is added and both objects are closed before the command runs, so that the
        // conflict below comes solely from the command's own two opens.
        AcDbBlockTableRecord* modelSpace = nullptr;
        ASSERT_EQ(acdbOpenObject(modelSpace, session.Database()->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
        auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
        modelSpace->appendAcDbEntity(id, line);
        line->close();
        modelSpace->close();
    }
    Acad::ErrorStatus status = Acad::eOk;
    TestCommand reader(0, L"Read", L"Read", [&] {
        AcDbLine* a = nullptr;
        AcDbLine* b = nullptr;
        acdbOpenObject(a, id, AcDb::kForRead);
        // The object is open for read through the first pointer, so it cannot be opened for write
        // at the same time.
        status = acdbOpenObject(b, id, AcDb::kForWrite);
        // Only the first open succeeded, so only that one is closed. The empty diagnostics below
        // confirm that the failed open left nothing behind.
        a->close();
    });
    session.Execute({L"READ"});
    EXPECT_EQ(status, Acad::eWasOpenForRead);
    EXPECT_TRUE(session.Diagnostics().empty());
}

// Kept at namespace scope because acedRegFunc takes a plain function pointer, which can carry no
// captures.
int g_station[3] = {1, 2, 3};

// Hands its point to the host with acedRetPoint, and the host prints it as the value of the Lisp
// expression. The return value is only the status of the call.
int ReturnStation()
{
    ads_point p = {static_cast<double>(g_station[0]), static_cast<double>(g_station[1]), 3.5};
    return acedRetPoint(p);
}

TEST_F(CadhostInputTest, LispFunctionsAreCalledByName)
{
    // acedDefun ties the Lisp name to code 1, and acedRegFunc then ties a function to that code.
    // Code 2 was never defined, so registering for it fails.
    ASSERT_EQ(acedDefun(L"KavGetStation", 1), RTNORM);
    ASSERT_EQ(acedRegFunc(&ReturnStation, 1), RTNORM);
    EXPECT_EQ(acedRegFunc(&ReturnStation, 2), RTERROR);
    session.Execute({L"(kavgetstation)", L"(Unknown)"});
    // Whole numbers are printed without decimals: 1.0 appears as 1, while 3.5 keeps its fraction.
    EXPECT_THAT(session.Transcript(), HasSubstr(L"(kavgetstation)\n(1 2 3.5)\n"));
    EXPECT_THAT(session.Transcript(), HasSubstr(L"; error: no function definition: UNKNOWN"));
}

TEST_F(CadhostInputTest, CommandsAreFoundByLocalAndGlobalNamesWithoutCase)
{
    int runs = 0;
    TestCommand door(0, L"KavDrawDoor", L"KavTüre", [&] { ++runs; });
    // Three lines run the command: the local name, the global name with an underscore, and the
    // global name without one. "_KavTüre" fails because an underscore admits global names only,
    // and "Tür" because commands, unlike keywords, cannot be shortened.
    session.Execute({L"KAVTÜRE", L"_kavdrawdoor", L"kavdrawdoor", L"_KavTüre", L"Tür", L"", L" ", L" \t "});
    EXPECT_EQ(runs, 3);
    EXPECT_THAT(session.Transcript(), HasSubstr(L"Unknown command \"_KAVTÜRE\""));
    EXPECT_THAT(session.Transcript(), HasSubstr(L"Unknown command \"TÜR\""));
    // An empty line, or blanks alone, run nothing and say nothing, also not the last command again.
    EXPECT_EQ(std::count(session.Transcript().begin(), session.Transcript().end(), L'"'), 4);
    EXPECT_TRUE(session.Transcript().ends_with(L"Command: \nCommand: \nCommand: \nCommand: \n"))
        << wstring2string(session.Transcript());
}

TEST_F(CadhostInputTest, SelectionByHandleOrAllSkipsFrozenLayers)
{
    // The first line is drawn on the layer current at the start. Eis is then made current although
    // it is frozen, so the second line lies on a frozen layer.
    session.Execute({L"LAYER", L"New", L"Eis", L"Freeze", L"Eis", L"", L"LINE", L"0,0", L"1,0", L"", L"LAYER",
                     L"Set", L"Eis", L"", L"LINE", L"0,1", L"1,1", L""});
    std::vector<AcDbObjectId> selected;
    int status = 0;
    TestCommand pick(0, L"Pick", L"Pick", [&] {
        ads_name set;
        // With no mode, points or filter given, the selection is asked for at the prompt, so the
        // script supplies it.
        status = acedSSGet(nullptr, nullptr, nullptr, nullptr, set);
        // Without a selection there is no set to free, so the body leaves before the calls that
        // need one.
        if (status != RTNORM)
            return;
        Adesk::Int32 n = 0;
        acedSSLength(set, &n);
        for (Adesk::Int32 i = 0; i < n; ++i) {
            ads_name entity;
            AcDbObjectId id;
            acedSSName(set, i, entity);
            EXPECT_EQ(acdbGetObjectId(id, entity), Acad::eOk);
            selected.push_back(id);
        }
        acedSSFree(set);
    });
    const auto* modelSpace = AcDbBlockTableRecord::cast(session.Database()->peekObject(session.Database()->modelSpaceId()));
    // The test takes the first entry as the visible line, so it stops here unless both lines were
    // drawn.
    ASSERT_EQ(modelSpace->entityIds().size(), 2u);
    const AcDbObjectId thawed = modelSpace->entityIds()[0];
    session.Execute({L"PICK", L"ALL", L""});
    EXPECT_EQ(status, RTNORM);
    EXPECT_THAT(selected, ElementsAre(thawed));

    // The command body only appends, so what an earlier run selected has to be cleared first.
    selected.clear();
    const std::wstring handle = session.Database()->peekObject(thawed)->objectHandle().text();
    // Handles are given as a list separated by commas; FFFF contributes nothing to the selection
    // and does not spoil the handle before it.
    session.Execute({L"PICK", L"H:" + handle + L",FFFF", L""});
    EXPECT_THAT(selected, ElementsAre(thawed));

    // An object chosen again in the same selection is taken once.
    selected.clear();
    session.Execute({L"PICK", L"ALL", L"ALL", L"H:" + handle, L"L", L""});
    EXPECT_THAT(selected, ElementsAre(thawed));
    // The counts show how many objects each answer adds: the first ALL adds one, the three answers
    // after it add none.
    EXPECT_THAT(session.Transcript(), HasSubstr(L"ALL\n1 found\nSelect objects: ALL\n0 found\nSelect objects: H:"
                                                + handle + L"\n0 found\nSelect objects: L\n0 found\n"));

    session.Execute({L"PICK", L""});
    EXPECT_EQ(status, RTERROR);
    // Also shows that the sets of the earlier runs were given back by acedSSFree.
    EXPECT_EQ(session.Selections().Count(), 0u);
}

TEST_F(CadhostInputTest, SystemVariablesViewportsAndAlerts)
{
    session.Execute({L"LAYER", L"New", L"Wände", L"Set", L"Wände", L""});
    resbuf value;
    ASSERT_EQ(acedGetVar(L"clayer", &value), RTNORM);
    ASSERT_EQ(value.restype, RTSTR);
    EXPECT_STREQ(value.resval.rstring, L"Wände");
    // The string that acedGetVar puts into the buffer belongs to the caller and has to be released
    // with acutDelString.
    acutDelString(value.resval.rstring);
    ASSERT_EQ(acedGetVar(L"TEXTSIZE", &value), RTNORM);
    EXPECT_DOUBLE_EQ(value.resval.rreal, 0.25);
    EXPECT_EQ(acedGetVar(L"NOSUCHVAR", &value), RTERROR);

    // CMDACTIVE: 0 at the command prompt, 1 from the command's start (its reactors told) to its end.
    const auto commandActive = [] {
        resbuf active;
        // -1 stands for a failed query or an unexpected type, so neither can pass for the states 0
        // and 1.
        return acedGetVar(L"CMDACTIVE", &active) == RTNORM && active.restype == RTSHORT ? active.resval.rint : -1;
    };
    EXPECT_EQ(commandActive(), 0);
    std::vector<int> seen;
    struct StartReactor : AcEditorReactor {
        std::function<void()> started;
        void commandWillStart(const ACHAR*) override { started(); }
    } reactor;
    // Set before the reactor is added, since calling an empty std::function throws.
    reactor.started = [&] { seen.push_back(commandActive()); };
    acedEditor->addReactor(&reactor);
    TestCommand command(0, L"Active", L"Aktiv", [&] { seen.push_back(commandActive()); });
    session.Execute({L"AKTIV"});
    acedEditor->removeReactor(&reactor);
    // The first 1 comes from the reactor, the second from the command's body.
    EXPECT_THAT(seen, ElementsAre(1, 1));
    EXPECT_EQ(commandActive(), 0);

    resbuf* viewports = nullptr;
    ASSERT_EQ(acedVports(&viewports), RTNORM);
    ASSERT_EQ(viewports->restype, RTSHORT);
    // The number is copied out first, because the list belongs to the caller and is released on
    // the next line.
    const int number = viewports->resval.rint;
    acutRelRb(viewports);
    AcGsManager* manager = acgsGetGsManager();
    AcGsView* view = manager->createView();
    // Gives the session's view values that can be recognised, so the checks below show that they
    // were copied into the new view.
    session.View().View().setView(AcGePoint3d(1, -10, 2), AcGePoint3d(1, 0, 2), AcGeVector3d(0, 0, 1), 8, 6);
    ASSERT_TRUE(acgsGetViewParameters(number, view));
    EXPECT_TRUE(view->position().isEqualTo(AcGePoint3d(1, -10, 2)));
    EXPECT_TRUE(view->upVector().isEqualTo(AcGeVector3d(0, 0, 1)));
    // No viewport has this number, so the query reports failure.
    EXPECT_FALSE(acgsGetViewParameters(number + 1, view));
    manager->destroyView(view);

    EXPECT_EQ(acedAlert(L"Failed to get block table!"), RTNORM);
    EXPECT_THAT(session.Alerts(), ElementsAre(L"Failed to get block table!"));
}

TEST_F(CadhostInputTest, TemporaryVectorsVanishWhenDrawnAgainOrRedrawn)
{
    // A UCS raised by 5 shows that the vectors are stored in world coordinates: (1,0,0) becomes
    // (1,0,5).
    AcGeMatrix3d ucs = AcGeMatrix3d::translation({0, 0, 5});
    ASSERT_EQ(acedSetCurrentUCS(ucs), Acad::eOk);
    ads_point a = {0, 0, 0};
    ads_point b = {1, 0, 0};
    ads_point c = {0, 1, 0};
    // Colour -1 complements what lies beneath, so drawing the same vector again removes it.
    acedGrDraw(a, b, -1, 1);
    acedGrDraw(a, c, -1, 1);
    ASSERT_EQ(session.Temp().Vectors().size(), 2u);
    EXPECT_TRUE(session.Temp().Vectors()[0].to.isEqualTo(AcGePoint3d(1, 0, 5)));
    // The ends are swapped here: a vector counts as the same in either direction, and the count
    // drops from 2 to 1.
    acedGrDraw(b, a, -1, 1);
    ASSERT_EQ(session.Temp().Vectors().size(), 1u);
    session.Execute({L"REDRAW"});
    EXPECT_TRUE(session.Temp().Vectors().empty());
}

} // namespace

namespace {

TEST(CadhostLineSource, LinesThatArriveTogetherAreNotHeldBack)
{
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    // The stream takes over the reading descriptor, so fclose at the end closes it and only the
    // writing end is closed separately.
    std::FILE* stream = ::fdopen(fds[0], "r");
    ASSERT_NE(stream, nullptr);
    cadhost::StreamLineSource source(stream, true);
    EXPECT_EQ(source.WaitFd(), fds[0]);
    // Covers three forms at once: a line ending in a carriage return and a line feed, one ending
    // in a line feed alone, and a last one with no ending. The bytes C3 BC are ü in UTF-8.
    const char text[] = "Linie\r\n1,2\nT\xC3\xBCre";
    // One less than the array's size, to leave out the terminating null character.
    ASSERT_EQ(::write(fds[1], text, sizeof text - 1), static_cast<ssize_t>(sizeof text - 1));
    ::close(fds[1]);
    EXPECT_EQ(source.NextLine(), std::optional<std::wstring>(L"Linie"));
    // The next line is buffered already: the host must not wait on the descriptor for it.
    EXPECT_EQ(source.WaitFd(), -1);
    EXPECT_EQ(source.NextLine(), std::optional<std::wstring>(L"1,2"));
    EXPECT_EQ(source.NextLine(), std::optional<std::wstring>(L"Türe"));
    EXPECT_EQ(source.NextLine(), std::nullopt);
    // An empty result alone does not mean the end, as a line may still be on its way; Ended tells
    // the two apart.
    EXPECT_TRUE(source.Ended());
    std::fclose(stream);
}

// A line longer than the bound ends the input where it stands, told once, and costs no more than the bound: the
// lines before it are given, none after it. A line at the bound, with or without its carriage return, is given.
TEST(CadhostLineSource, ALineLongerThanTheBoundEndsTheInputThere)
{
    constexpr std::size_t bound = cadhost::StreamLineSource::kMaxLineBytes;
    const std::string atBound(bound, 'x');
    const struct {
        const char* name;
        std::string text;
        std::vector<std::wstring> lines;
        std::wstring failure;
    } cases[] = {
        {"at the bound", "A\n" + atBound + "\r\n" + atBound, {L"A", std::wstring(bound, L'x'), std::wstring(bound, L'x')}, L""},
        {"one byte over, ended",
         "A\n" + atBound + "y\nB\n",
         {L"A"},
         L"line 2 of the input is longer than 65536 bytes; the input ends there"},
        {"one byte over, at the end", atBound + "y", {}, L"line 1 of the input is longer than 65536 bytes; the input ends there"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::FILE* file = std::tmpfile();
        ASSERT_NE(file, nullptr);
        ASSERT_EQ(std::fwrite(c.text.data(), 1, c.text.size(), file), c.text.size());
        // C requires a repositioning between writing to a stream and reading from it, and the
        // reading has to start at the first byte.
        std::rewind(file);
        cadhost::StreamLineSource source(file, false);
        std::vector<std::wstring> lines;
        while (auto line = source.NextLine())
            lines.push_back(*line);
        EXPECT_EQ(lines, c.lines);
        EXPECT_TRUE(source.Ended());
        EXPECT_EQ(source.Failure(), c.failure);
        std::fclose(file);
    }

    // A device that never ends a line: the read stops at the bound.
    std::FILE* zero = std::fopen("/dev/zero", "rb");
    ASSERT_NE(zero, nullptr);
    cadhost::StreamLineSource source(zero, false);
    while (!source.Ended())
        EXPECT_EQ(source.NextLine(), std::nullopt);
    EXPECT_EQ(source.Failure(), L"line 1 of the input is longer than 65536 bytes; the input ends there");
    std::fclose(zero);

    // The session keeps what the source told when it ended.
    cadhost::Session session;
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    const std::string text = "LINE\n0,0\n" + atBound + "yy\n1,1\n";
    ASSERT_EQ(std::fwrite(text.data(), 1, text.size(), file), text.size());
    std::rewind(file);
    // The session owns the source from here on, while the stream is still closed by the test.
    session.SetLineSource(std::make_unique<cadhost::StreamLineSource>(file, false));
    session.RunCommandLoop();
    EXPECT_EQ(session.InputFailure(), L"line 3 of the input is longer than 65536 bytes; the input ends there");
    EXPECT_THAT(session.Transcript(), HasSubstr(L"*Input ended: command cancelled*"));
    std::fclose(file);
}

// The host waits on a pipe or a terminal, watching its other descriptors meanwhile, whether or not a person
// types; a file is read at once.
TEST(CadhostLineSource, TheHostWaitsOnWhatMayBlockNeverOnAFile)
{
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    std::FILE* pipeEnd = ::fdopen(fds[0], "r");
    std::FILE* file = std::tmpfile();
    ASSERT_TRUE(pipeEnd && file);
    // The first two rows differ only in the interactive flag and expect the same descriptor: the
    // kind of stream decides, not who types. -1 means there is nothing to wait for.
    const struct {
        const char* name;
        std::FILE* stream;
        bool interactive;
        int waitFd;
    } cases[] = {
        {"pipe", pipeEnd, false, fds[0]},
        {"typed into a pipe", pipeEnd, true, fds[0]},
        {"file", file, false, -1},
    };
    for (const auto& c : cases) {
        const cadhost::StreamLineSource source(c.stream, c.interactive);
        EXPECT_EQ(source.WaitFd(), c.waitFd) << c.name;
    }
    std::fclose(file);
    std::fclose(pipeEnd);
    ::close(fds[1]);
}

// A read after the host's wait never blocks: the host would not see its watches and signals again. A line may
// come in parts, and a terminal discards its input when Ctrl-C or Ctrl-\ is typed, after the wait saw it.
TEST(CadhostLineSource, AReadAfterTheWaitNeverBlocks)
{
    // Gives what NextLine gave, or fails and lets it go on by unblock where it blocked.
    const auto nextLine = [](cadhost::LineSource& source, const std::function<void()>& unblock) {
        // The read runs on a thread of its own, so that a blocked one shows up as a timeout
        // instead of hanging the test.
        auto line = std::async(std::launch::async, [&] { return source.NextLine(); });
        if (line.wait_for(testsupport::kPatience) != std::future_status::ready) {
            ADD_FAILURE() << "the read blocked";
            // The blocked thread has to be released with a line break first, as get would
            // otherwise wait for it forever.
            unblock();
        }
        return line.get();
    };

    {
        SCOPED_TRACE("a line in parts, through a pipe");
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        std::FILE* stream = ::fdopen(fds[0], "r");
        ASSERT_NE(stream, nullptr);
        cadhost::StreamLineSource source(stream, false);
        ASSERT_EQ(::write(fds[1], "LI", 2), 2);
        // Half a line gives no result, but the input has not ended: the part is kept, and the host
        // goes back to waiting on the same descriptor.
        EXPECT_EQ(nextLine(source, [&] { (void)!::write(fds[1], "\n", 1); }), std::nullopt);
        EXPECT_FALSE(source.Ended());
        EXPECT_EQ(source.WaitFd(), fds[0]);
        ASSERT_EQ(::write(fds[1], "NE\n", 3), 3);
        // The kept "LI" and the new "NE" come out as one line.
        EXPECT_EQ(source.NextLine(), std::optional<std::wstring>(L"LINE"));
        ::close(fds[1]);
        EXPECT_EQ(source.NextLine(), std::nullopt);
        EXPECT_TRUE(source.Ended());
        std::fclose(stream);
    }
    {
        SCOPED_TRACE("a terminal's input discarded after the wait");
        testsupport::PtyPair pty;
        ASSERT_TRUE(pty.Ok());
        // O_NOCTTY keeps the terminal from becoming the controlling terminal of the test process.
        std::FILE* stream = ::fdopen(::open(pty.SlavePath().c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC), "r");
        ASSERT_NE(stream, nullptr);
        cadhost::StreamLineSource source(stream, true);
        ASSERT_TRUE(pty.Write("LINE\n", testsupport::kPatience));
        pollfd ready{source.WaitFd(), POLLIN, 0};
        // Makes sure the line has arrived and the descriptor reports it as readable, as the host's
        // wait would see it.
        ASSERT_EQ(::poll(&ready, 1, testsupport::kPatienceMs), 1);
        // Discards the unread line, so the descriptor that was just reported as readable is empty
        // again when it is read.
        ASSERT_EQ(::tcflush(fileno(stream), TCIFLUSH), 0);
        EXPECT_EQ(nextLine(source, [&] { pty.Write("\n", testsupport::kPatience); }), std::nullopt);
        EXPECT_FALSE(source.Ended());
        ASSERT_TRUE(pty.Write("1,1\n", testsupport::kPatience));
        ASSERT_EQ(::poll(&ready, 1, testsupport::kPatienceMs), 1);
        // The source must still work after the discarded line: the next one is given whole, with
        // nothing of "LINE" in front of it.
        EXPECT_EQ(source.NextLine(), std::optional<std::wstring>(L"1,1"));
        std::fclose(stream);
    }
}

} // namespace
