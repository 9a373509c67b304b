/*
 * Checks the rules of the drawing database: who may open an object and how, what erasing and
 * appending do, and how symbol tables find names. Each test gets a fresh session and works on its
 * database through the open functions. What is opened must be closed again, because an object left
 * open would make later opens fail with another status. An object the database has refused still
 * belongs to the test, which closes or deletes it.
 */
#include "cadhost/AcDbBlockTableRecordIterator.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbOpen.h"
#include "cadhost/AcDbPoint.h"
#include "cadhost/AcDbText.h"
#include "cadhost/Session.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class CadhostDatabaseTest : public ::testing::Test {
protected:
    AcDbDatabase* Db() { return session.Database(); }

    // A line in model space, closed.
    AcDbObjectId AddLine()
    {
        // Model space has to be open for write to take an entity. The checks here are EXPECT
        // because the ASSERT forms need a function that returns nothing.
        AcDbBlockTableRecord* modelSpace = nullptr;
        EXPECT_EQ(acdbOpenObject(modelSpace, Db()->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
        auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
        AcDbObjectId id;
        EXPECT_EQ(modelSpace->appendAcDbEntity(id, line), Acad::eOk);
        // Appending leaves the new line open. It must be closed here, as must model space, or the
        // opens in the tests would be refused.
        line->close();
        modelSpace->close();
        return id;
    }

    cadhost::Session session;
};

TEST_F(CadhostDatabaseTest, OpenRulesAllowManyReadersOrOneWriter)
{
    const AcDbObjectId id = AddLine();
    // The open mode already held, the one asked for next, and the status the second open must
    // give. The status names the mode that is in the way: a writer after a reader gets
    // eWasOpenForRead.
    const struct {
        AcDb::OpenMode first;
        AcDb::OpenMode second;
        Acad::ErrorStatus expected;
    } cases[] = {
        {AcDb::kForRead, AcDb::kForRead, Acad::eOk},
        {AcDb::kForRead, AcDb::kForWrite, Acad::eWasOpenForRead},
        {AcDb::kForWrite, AcDb::kForRead, Acad::eWasOpenForWrite},
        {AcDb::kForWrite, AcDb::kForWrite, Acad::eWasOpenForWrite},
    };
    for (const auto& c : cases) {
        AcDbEntity* a = nullptr;
        AcDbEntity* b = nullptr;
        ASSERT_EQ(acdbOpenAcDbEntity(a, id, c.first), Acad::eOk);
        EXPECT_EQ(acdbOpenAcDbEntity(b, id, c.second), c.expected);
        // A refused open must leave the pointer null, so that b is closed only when it was really
        // opened.
        EXPECT_EQ(b != nullptr, c.expected == Acad::eOk);
        if (b)
            b->close();
        a->close();
        // Once every open is closed, a writer gets it again.
        ASSERT_EQ(acdbOpenAcDbEntity(a, id, AcDb::kForWrite), Acad::eOk);
        a->close();
    }
    // A refused open is an ordinary answer and leaves no entry in the diagnostics, unlike a change
    // to an object open for read only.
    EXPECT_TRUE(session.Diagnostics().empty());
}

TEST_F(CadhostDatabaseTest, ErasedObjectsOpenOnlyWhenAskedFor)
{
    const AcDbObjectId id = AddLine();
    AcDbEntity* line = nullptr;
    ASSERT_EQ(acdbOpenAcDbEntity(line, id, AcDb::kForWrite), Acad::eOk);
    ASSERT_EQ(line->erase(), Acad::eOk);
    line->close();
    // line still holds the pointer from the first open, so the null check after this shows that a
    // failed open clears it.
    EXPECT_EQ(acdbOpenAcDbEntity(line, id, AcDb::kForRead), Acad::eWasErased);
    EXPECT_EQ(line, nullptr);
    // The last argument asks for erased objects too. The same id then opens, so erasing marks the
    // object and does not remove it.
    ASSERT_EQ(acdbOpenAcDbEntity(line, id, AcDb::kForRead, true), Acad::eOk);
    line->close();

    // Looks at model space without opening it. The line was its only entity, so an iterator that
    // passes over erased ones is done at once.
    const auto* modelSpace = AcDbBlockTableRecord::cast(Db()->peekObject(Db()->modelSpaceId()));
    AcDbBlockTableRecordIterator* it = nullptr;
    modelSpace->newIterator(it);
    EXPECT_TRUE(it->done());
    // The caller owns the iterator.
    delete it;
}

TEST_F(CadhostDatabaseTest, ChangingAnObjectThatIsNotOpenForWriteFailsAndIsReported)
{
    const AcDbObjectId id = AddLine();
    AcDbLine* line = nullptr;
    ASSERT_EQ(acdbOpenObject(line, id, AcDb::kForRead), Acad::eOk);
    // The setter refuses and must leave the end point as it was, at (1, 0, 0). The refusal is also
    // noted in the session, exactly once.
    EXPECT_EQ(line->setEndPoint(AcGePoint3d(9, 9, 9)), Acad::eNotOpenForWrite);
    EXPECT_TRUE(line->endPoint().isEqualTo(AcGePoint3d(1, 0, 0)));
    line->close();
    ASSERT_EQ(session.Diagnostics().size(), 1u);
    EXPECT_NE(session.Diagnostics()[0].find(L"not open for write"), std::wstring::npos);
}

TEST_F(CadhostDatabaseTest, OpeningAsTheWrongClassLeavesTheObjectClosed)
{
    const AcDbObjectId id = AddLine();
    AcDbText* text = nullptr;
    // The id is valid but belongs to a line. If the failed call left the object open for write,
    // the open as a line below would return eWasOpenForWrite.
    EXPECT_EQ(acdbOpenObject(text, id, AcDb::kForWrite), Acad::eNotThatKindOfClass);
    EXPECT_EQ(text, nullptr);
    AcDbLine* line = nullptr;
    EXPECT_EQ(acdbOpenObject(line, id, AcDb::kForWrite), Acad::eOk);
    line->close();
    AcDbEntity* none = nullptr;
    EXPECT_EQ(acdbOpenAcDbEntity(none, AcDbObjectId::kNull, AcDb::kForRead), Acad::eNullObjectId);
}

TEST_F(CadhostDatabaseTest, AppendFillsTheDatabaseDefaultsAndRefusesTwice)
{
    AcDbBlockTableRecord* modelSpace = nullptr;
    ASSERT_EQ(acdbOpenObject(modelSpace, Db()->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    // The text is given no layer, height or style. Appending fills them from the database: the
    // current layer, a height of 0.25 and the current text style.
    auto* text = new AcDbText(AcGePoint3d(), L"x");
    ASSERT_EQ(modelSpace->appendAcDbEntity(text), Acad::eOk);
    EXPECT_EQ(text->layerId(), Db()->clayer());
    EXPECT_DOUBLE_EQ(text->height(), 0.25);
    EXPECT_EQ(text->textStyle(), Db()->textstyle());
    // The text now belongs to the database, so the second append is refused and the text stays as
    // it is, still open until the close below.
    EXPECT_EQ(modelSpace->appendAcDbEntity(text), Acad::eAlreadyInDb);
    text->close();

    // Makes the next append fail on purpose. The point must then stay outside the database and in
    // the hands of the test.
    Db()->setFailAppends(true);
    auto* point = new AcDbPoint(AcGePoint3d());
    EXPECT_EQ(modelSpace->appendAcDbEntity(point), Acad::eOutOfMemory);
    EXPECT_FALSE(point->isDatabaseResident());
    // Closing an object that is in no database frees it (the sanitizer would report a leak otherwise).
    EXPECT_EQ(point->erase(), Acad::eNotInDatabase);
    point->close();
    modelSpace->close();
}

TEST_F(CadhostDatabaseTest, SymbolNamesCompareWithoutCase)
{
    AcDbLayerTable* layers = nullptr;
    ASSERT_EQ(Db()->getLayerTable(layers, AcDb::kForWrite), Acad::eOk);
    auto* walls = new AcDbLayerTableRecord;
    walls->setName(L"Wände");
    ASSERT_EQ(layers->add(walls), Acad::eOk);
    walls->close();
    auto* again = new AcDbLayerTableRecord;
    again->setName(L"WÄNDE");
    EXPECT_EQ(layers->add(again), Acad::eDuplicateKey);
    // The refused record never entered the table, so the test still owns it and deletes it.
    delete again;
    EXPECT_TRUE(layers->has(L"wände"));
    // Ignoring case does not mean ignoring umlauts or endings: "Wand" is not "Wände".
    EXPECT_FALSE(layers->has(L"Wand"));
    layers->close();
}

// Many records, renamed and erased ones among them: each name finds its own record, ignoring case; a
// renamed record is found only under its new name; an erased record gives way to a new one of its name
// and is found only when erased records are asked for.
TEST_F(CadhostDatabaseTest, SymbolLookupFollowsRenamesAndErasedRecords)
{
    AcDbLayerTable* layers = nullptr;
    ASSERT_EQ(Db()->getLayerTable(layers, AcDb::kForWrite), Acad::eOk);
    std::vector<AcDbObjectId> ids;
    // Puts the id of layer "Lage<n>" at index n, which the lookups below rely on.
    for (int n = 0; n < 2000; ++n) {
        auto* layer = new AcDbLayerTableRecord;
        layer->setName((L"Lage" + std::to_wstring(n)).c_str());
        AcDbObjectId id;
        ASSERT_EQ(layers->add(id, layer), Acad::eOk);
        layer->close();
        ids.push_back(id);
    }
    // Opens record n for write; the caller closes it.
    const auto layer = [&](int n) {
        AcDbLayerTableRecord* record = nullptr;
        EXPECT_EQ(acdbOpenObject(record, ids[static_cast<std::size_t>(n)], AcDb::kForWrite), Acad::eOk);
        return record;
    };
    AcDbLayerTableRecord* renamed = layer(7);
    EXPECT_EQ(renamed->setName(L"Türen"), Acad::eOk);
    // "Lage8" exists, so the name is refused in any case. The record keeps "Türen", as the lookup
    // of "TÜREN" below shows.
    EXPECT_EQ(renamed->setName(L"LAGE8"), Acad::eDuplicateKey);
    renamed->close();
    AcDbLayerTableRecord* erased = layer(9);
    // Frees the name "Lage9" for a new record while the old one stays in the table as erased.
    EXPECT_EQ(erased->erase(), Acad::eOk);
    erased->close();
    auto* again = new AcDbLayerTableRecord;
    again->setName(L"lage9");
    AcDbObjectId againId;
    ASSERT_EQ(layers->add(againId, again), Acad::eOk);
    again->close();

    // For each name, the id expected from a plain lookup and from one that includes erased
    // records; a null id means not found. "LAGE9" gives the new record in the first and the erased
    // ids[9] in the second. "Lage" is only the start of many names and finds nothing.
    const struct {
        const wchar_t* name;
        AcDbObjectId id;
        AcDbObjectId withErased;
    } cases[] = {
        {L"Lage0", ids[0], ids[0]},
        {L"lage1999", ids[1999], ids[1999]},
        {L"TÜREN", ids[7], ids[7]},
        {L"Lage7", AcDbObjectId::kNull, AcDbObjectId::kNull},
        {L"LAGE9", againId, ids[9]},
        {L"Lage2000", AcDbObjectId::kNull, AcDbObjectId::kNull},
        {L"Lage", AcDbObjectId::kNull, AcDbObjectId::kNull},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AcDbObjectId id;
        EXPECT_EQ(layers->getAt(c.name, id) == Acad::eOk, !c.id.isNull());
        EXPECT_EQ(id, c.id);
        EXPECT_EQ(layers->getAt(c.name, id, true) == Acad::eOk, !c.withErased.isNull());
        EXPECT_EQ(id, c.withErased);
    }
    // Samples 21 untouched records, from 0 to 1940 in steps of 97, written in capitals.
    for (int n = 0; n < 2000; n += 97) {
        if (n == 7 || n == 9)
            continue;
        AcDbObjectId id;
        EXPECT_EQ(layers->getAt((L"LAGE" + std::to_wstring(n)).c_str(), id), Acad::eOk);
        EXPECT_EQ(id, ids[static_cast<std::size_t>(n)]);
    }
    // Asked by id, the table still knows its erased record. The ids of another table's record and
    // of an entity are refused below.
    EXPECT_TRUE(layers->has(ids[9]));
    EXPECT_TRUE(layers->has(againId));
    EXPECT_FALSE(layers->has(Db()->continuousLinetype())) << "a record of another table";
    EXPECT_FALSE(layers->has(AddLine())) << "an entity";
    // The one layer the table starts with, the 2000 from the loop and the new "lage9". The erased
    // record is still counted, so the sum is 2002.
    EXPECT_EQ(layers->recordIds().size(), 1u + 2000u + 1u);
    layers->close();
}

} // namespace
