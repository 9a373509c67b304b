// The drawing database layer: model space through the connector, layers, host error texts and the model-space
// listing.

#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbOpen.h"
#include "cadhost/AcDbPoint.h"
#include "cadhost/AcDbTypedSymbolTable.h"
#include "cadhost/AcedFunctions.h"
#include "cadhost/Session.h"
#include "cadplugin/AcDbConnector.h"
#include "cadplugin/AcDbLayers.h"
#include "tests/cadplugin/TestLayer.h"
#include "cadplugin/KaHostErrorText.h"
#include "cadplugin/KavDumpModelSpaceHandles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::MatchesRegex;

// GoogleTest builds a new fixture object for each TEST_F, so each test gets its own session and
// can switch the database off without putting it back for the next test.
class DrawingDatabaseTest : public ::testing::Test {
protected:
    // The block's id list can still name erased entities, so each id is looked up and only live
    // ones add 1. Reading goes through peekObject(), which needs no close, so a call leaves
    // nothing open for a later openObjects() check to trip over.
    std::size_t ModelSpaceCount() const
    {
        AcDbDatabase* db = session.Database();
        std::size_t count = 0;
        for (AcDbObjectId id : AcDbBlockTableRecord::cast(db->peekObject(db->modelSpaceId()))->entityIds())
            count += !db->peekObject(id)->isErased();
        return count;
    }
    // Adds a layer with the states given, by the host's own means.
    AcDbObjectId AddLayer(const wchar_t* name, bool off, bool frozen, bool locked)
    {
        return AddTestLayer(session.Database(), name, off, frozen, locked);
    }

    // AcDbCurrentLayerName() and KavDumpModelSpaceHandles() take no session argument, yet what
    // they return or print follows this object. It therefore has to outlive every call made in a
    // test.
    cadhost::Session session;
};

TEST_F(DrawingDatabaseTest, ConnectorAppendsToModelSpaceAndClosesEverything)
{
    AcDbObjectId id;
    {
        // The connector sits in an inner block because its destructor does the closing; the
        // open-object check below is only meaningful once it has run.
        AcDbConnector connector;
        ASSERT_TRUE(connector.IsOpen());
        EXPECT_EQ(connector.CurrentLayerId(), session.Database()->clayer());
        EXPECT_TRUE(connector.Append(new AcDbPoint({1, 2, 3}), id));
        EXPECT_FALSE(id.isNull());
    }
    EXPECT_EQ(ModelSpaceCount(), 1u);
    EXPECT_TRUE(session.Database()->openObjects().empty());
    AcDbPoint* point = nullptr;
    ASSERT_EQ(acdbOpenObject(point, id, AcDb::kForRead), Acad::eOk);
    EXPECT_TRUE(point->position().isEqualTo({1, 2, 3}));
    point->close();
}

// A refused entity is erased and freed (the sanitizer finds no leak), and nothing is drawn.
TEST_F(DrawingDatabaseTest, RefusedAppendsLeaveNothingBehind)
{
    session.Database()->setFailAppends(true);
    // Starts as a non-null id, so the isNull() check after the refused append proves that Append()
    // resets it.
    AcDbObjectId id(session.Database(), 99);
    {
        AcDbConnector connector;
        ASSERT_TRUE(connector.IsOpen());
        EXPECT_FALSE(connector.Append(new AcDbLine({0, 0, 0}, {1, 1, 0}), id));
        EXPECT_TRUE(id.isNull());
    }
    // Switched off again so that the failures below come from the absent database alone.
    session.Database()->setFailAppends(false);

    session.SetDatabaseAvailable(false);
    AcDbConnector connector;
    EXPECT_FALSE(connector.IsOpen());
    // An explicit retry must fail just as the constructor's attempt did, and the calls after it
    // must cope with a connector that never opened.
    EXPECT_FALSE(connector.Open());
    EXPECT_FALSE(connector.Append(new AcDbPoint({1, 1, 1})));
    EXPECT_TRUE(connector.CurrentLayerId().isNull());
    session.SetDatabaseAvailable(true);
    EXPECT_EQ(ModelSpaceCount(), 0u);
}

// Model space held open for write elsewhere: the connector reports it and stays closed.
TEST_F(DrawingDatabaseTest, ConnectorReportsModelSpaceInUse)
{
    AcDbBlockTableRecord* modelSpace = nullptr;
    ASSERT_EQ(acdbOpenObject(modelSpace, session.Database()->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    AcDbConnector connector;
    EXPECT_FALSE(connector.IsOpen());
    EXPECT_THAT(session.Transcript(), HasSubstr(L"Failed to get block table record!"));
    // The test's own write access has to last until the connector has tried and failed; closing
    // earlier would let it open.
    modelSpace->close();
}

TEST_F(DrawingDatabaseTest, CreateLayerFindsOrMakesALayer)
{
    AcDbDatabase* db = session.Database();
    AcDbObjectId zero;
    // Layer "0" is already in a new drawing, so it is found and the transcript stays empty; the
    // message is printed only for a layer that is made.
    EXPECT_TRUE(AcDbCreateLayer(zero, db, L"0", L"CONTINUOUS", 6));
    EXPECT_FALSE(zero.isNull());
    EXPECT_EQ(session.Transcript(), L"");

    AcDbObjectId labels;
    EXPECT_TRUE(AcDbCreateLayer(labels, db, L"Beschriftung Türen", L"CONTINUOUS", 6));
    AcDbObjectId again;
    // The lookup ignores case, and the colour passed for an existing layer is not applied: the
    // colour index read below is still 6, not 3.
    EXPECT_TRUE(AcDbCreateLayer(again, db, L"beschriftung türen", L"CONTINUOUS", 3));
    EXPECT_EQ(again, labels);
    EXPECT_EQ(session.Transcript(), L"KASOPLANUM: Create Layer: Beschriftung Türen\n");

    AcDbLayerTableRecord* layer = nullptr;
    ASSERT_EQ(acdbOpenObject(layer, labels, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(layer->color().colorIndex(), 6);
    EXPECT_EQ(layer->linetypeObjectId(), db->continuousLinetype());
    EXPECT_FALSE(layer->isOff() || layer->isFrozen() || layer->isLocked() || layer->VPDFLT());
    layer->close();

    AcDbObjectId noLinetype;
    // An unknown linetype does not stop the layer from being made; it just ends up with a null
    // linetype id.
    EXPECT_TRUE(AcDbCreateLayer(noLinetype, db, L"Strich", L"GIBTESNICHT", 1));
    ASSERT_EQ(acdbOpenObject(layer, noLinetype, AcDb::kForRead), Acad::eOk);
    EXPECT_TRUE(layer->linetypeObjectId().isNull());
    layer->close();

    // Non-null beforehand, so the check shows that a refused empty name clears the id.
    AcDbObjectId none(db, 5);
    EXPECT_FALSE(AcDbCreateLayer(none, db, L"", L"CONTINUOUS", 6));
    EXPECT_TRUE(none.isNull());
    EXPECT_FALSE(AcDbCreateLayer(none, nullptr, L"X", L"", 6));
    EXPECT_TRUE(db->openObjects().empty());
}

TEST_F(DrawingDatabaseTest, EntitiesOnHiddenLayersAreRecognised)
{
    const struct {
        const wchar_t* layer;
        bool off, frozen, locked;
    } cases[] = {
        {L"Sichtbar", false, false, false},
        {L"Aus", true, false, false},
        {L"Gefroren", false, true, false},
        {L"Gesperrt", false, false, true},
    };
    for (const auto& c : cases) {
        const AcDbObjectId layer = AddLayer(c.layer, c.off, c.frozen, c.locked);
        AcDbLine line({0, 0, 0}, {1, 0, 0});
        line.setLayer(layer);
        // Any one of the three states is enough, locked included: for "Gesperrt" the expectation
        // is false || false || true, which is true.
        EXPECT_EQ(AcDbIsFrozenOrInInvisibleLayer(&line), c.off || c.frozen || c.locked) << c.layer;
    }
    AcDbLine withoutLayer;
    // Without a layer id the answer is false, so the entity counts as visible, and the transcript
    // carries the error.
    EXPECT_FALSE(AcDbIsFrozenOrInInvisibleLayer(&withoutLayer));
    EXPECT_THAT(session.Transcript(), HasSubstr(L"ERROR AcDbIsFrozenOrInInvisibleLayer: LayerId NULL"));
}

TEST_F(DrawingDatabaseTest, LayerNamesAndTheCurrentLayer)
{
    AddLayer(L"Wände", false, false, false);
    AddLayer(L"Achsen", true, false, false);
    std::vector<std::wstring> names{L"schon da"};
    // The result is the size of the whole vector, not the number of names added: one name already
    // there plus three layers gives 4. Without a database it is 0, even though the vector still
    // holds its entry.
    EXPECT_EQ(AcDbCollectLayerNames(names), 4u);
    // Names follow the order in which the layers were made, not the alphabet, and the switched-off
    // "Achsen" is listed too.
    EXPECT_THAT(names, ElementsAre(L"schon da", L"0", L"Wände", L"Achsen"));
    EXPECT_EQ(AcDbCurrentLayerName(), L"0");

    session.SetDatabaseAvailable(false);
    std::vector<std::wstring> untouched{L"a"};
    EXPECT_EQ(AcDbCollectLayerNames(untouched), 0u);
    EXPECT_THAT(untouched, ElementsAre(L"a"));
    EXPECT_EQ(AcDbCurrentLayerName(), L"");
}

TEST_F(DrawingDatabaseTest, HostErrorTexts)
{
    const struct {
        Acad::ErrorStatus status;
        const wchar_t* context;
        bool always;
        // eOk prints nothing unless always is set. A context is appended after " : ", and a null
        // one leaves that part out. A code with no known name, such as 120, still prints its
        // number.
        std::wstring printed;
    } cases[] = {
        {Acad::eOk, L"ctx", false, L""},
        {Acad::eOk, nullptr, true, L"AutoCAD ERROR: 0 - Acad::eOk\n"},
        {Acad::eWasOpenForRead, L"acdbOpenAcDbObject(): ", false,
         L"AutoCAD ERROR: 82 - Acad::eWasOpenForRead : acdbOpenAcDbObject(): \n"},
        {static_cast<Acad::ErrorStatus>(120), nullptr, false, L"AutoCAD ERROR: 120 - Unknown Acad Error\n"},
    };
    for (const auto& c : cases) {
        // Cleared for each case so that the comparison sees the output of one call only.
        session.Output().ClearTranscript();
        EXPECT_EQ(KaHostErrorText(c.status, c.context, c.always), c.status);
        EXPECT_EQ(session.Transcript(), c.printed);
    }
}

// An entity open for read elsewhere cannot be opened for write; the listing says so and changes nothing.
TEST_F(DrawingDatabaseTest, ModelSpaceListing)
{
    AcDbObjectId lineId;
    AcDbObjectId pointId;
    {
        // The block closes the connector before the listing, which needs to open the entities for
        // write itself.
        AcDbConnector connector;
        connector.Append(new AcDbLine({0, 0, 0}, {1, 0, 0}), lineId);
        connector.Append(new AcDbPoint({1, 1, 1}), pointId);
    }
    AcDbEntity* reader = nullptr;
    // This read access makes the point's write attempt fail, giving 0 in the second line, while
    // the untouched line gives 1. It must stay open until the listing has run.
    ASSERT_EQ(acdbOpenAcDbEntity(reader, pointId, AcDb::kForRead), Acad::eOk);
    KavDumpModelSpaceHandles();
    reader->close();

    const std::wstring transcript = session.Transcript();
    const auto lineEnd = transcript.find(L'\n');
    ASSERT_NE(lineEnd, std::wstring::npos);
    const std::wstring first = transcript.substr(0, lineEnd);
    // The length leaves out both newlines: with them at 10 and 25, the text starts at 11 and is 14
    // long. If the second newline is missing, the length becomes huge and substr() stops at the
    // end of the text.
    const std::wstring second = transcript.substr(lineEnd + 1, transcript.find(L'\n', lineEnd + 1) - lineEnd - 1);
    wchar_t hex[32];
    std::swprintf(hex, 32, L"%llx", static_cast<unsigned long long>(lineId.asOldId()));
    // The class name is padded to 16 characters, eight blanks after AcDbLine and seven after
    // AcDbPoint, so the blanks in both expected texts matter.
    EXPECT_EQ(first, L"Object Id " + std::wstring(hex) + L", handle " +
                         session.Database()->peekObject(lineId)->objectHandle().text() +
                         L", class AcDbLine        AcDb::kForWrite: 1");
    EXPECT_THAT(second, HasSubstr(L", class AcDbPoint       AcDb::kForWrite: 0"));
    EXPECT_EQ(ModelSpaceCount(), 2u);
    EXPECT_TRUE(session.Database()->openObjects().empty());
}

} // namespace
