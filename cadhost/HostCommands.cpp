/*
 * Implements the host's built-in commands as functions that ask the session for points, keywords
 * and text, then act on its database, view, ribbon, forms or modules. Find maps a name to such a
 * function and Run calls it. A prompt that returns anything but RTNORM ends the command, and what
 * earlier rounds did stays. Database objects opened for write are closed again before the next
 * prompt.
 */
#include "cadhost/HostCommands.h"

#include "cadhost/AcDbBlockReference.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbOpen.h"
#include "cadhost/AcDbPoint.h"
#include "cadhost/NameFold.h"
#include "cadhost/PointText.h"
#include "cadhost/Session.h"
#include "core/util/KaTextCodec.h"

namespace cadhost {

// This file's helpers, apart from same-named helpers of the sources compiled in one batch with it.
namespace host_commands {
namespace {

// Takes ownership of entity whatever the outcome: it is deleted when the model space cannot be
// opened or refuses it, and closed once it has been added. Callers pass a fresh object and must
// not use the pointer afterwards.
bool AppendToModelSpace(Session& session, AcDbEntity* entity)
{
    std::unique_ptr<AcDbEntity> owned(entity);
    AcDbDatabase* db = session.Database();
    AcDbBlockTableRecord* modelSpace = nullptr;
    if (!db || acdbOpenObject(modelSpace, db->modelSpaceId(), AcDb::kForWrite) != Acad::eOk) {
        session.Print(L"*No drawing to add to*\n");
        return false;
    }
    const Acad::ErrorStatus es = modelSpace->appendAcDbEntity(entity);
    // Closed before the result is looked at, so that the failure path leaves the record closed
    // too.
    modelSpace->close();
    if (es != Acad::eOk) {
        session.Print(std::wstring(L"*Cannot add the entity: ") + acadErrorStatusText(es) + L"*\n");
        return false;
    }
    // The database owns the entity from here on, so the pointer is released instead of deleted;
    // close then ends the access under which it was added.
    owned.release()->close();
    return true;
}

void Line(Session& session)
{
    AcGePoint3d from;
    if (session.GetPoint(nullptr, L"Specify first point: ", from) != RTNORM)
        return;
    // Each accepted point ends one segment and starts the next: points A, B and C give the lines
    // A-B and B-C. A segment that cannot be added is reported, and the loop goes on from its end
    // point.
    for (;;) {
        AcGePoint3d to;
        if (session.GetPoint(&from, L"Specify next point: ", to) != RTNORM)
            return;
        // Only the line's ends are converted to world. from and to stay in UCS coordinates,
        // because from is handed back to GetPoint as the base point of the next prompt.
        AppendToModelSpace(session, new AcDbLine(session.View().UcsToWorld(from), session.View().UcsToWorld(to)));
        from = to;
    }
}

void Point(Session& session)
{
    AcGePoint3d at;
    if (session.GetPoint(nullptr, L"Specify a point: ", at) == RTNORM)
        AppendToModelSpace(session, new AcDbPoint(session.View().UcsToWorld(at)));
}

void Layer(Session& session)
{
    AcDbDatabase* db = session.Database();
    if (!db)
        return;
    // One round handles one option and one layer name; an empty name leaves the command as a
    // cancelled prompt does.
    for (;;) {
        session.InitGet(0, L"New Set On Off Freeze Thaw Lock Unlock");
        std::wstring option;
        if (session.GetKword(L"Enter an option [New/Set/On/Off/Freeze/Thaw/Lock/Unlock]: ", option) != RTNORM)
            return;
        std::wstring name;
        if (session.GetString(true, L"Enter layer name: ", name) != RTNORM || name.empty())
            return;
        AcDbLayerTable* table = nullptr;
        if (db->getLayerTable(table, AcDb::kForWrite) != Acad::eOk)
            return;
        AcDbObjectId id;
        if (option == L"New") {
            // A name that exists already is passed over without a message. A new layer does not
            // become the current one; that takes a round with Set.
            if (!table->has(name.c_str())) {
                auto* record = new AcDbLayerTableRecord;
                record->setLinetypeObjectId(db->continuousLinetype());
                // Until add succeeds the record belongs to this function, so a refused name or a
                // failed add has to delete it. Afterwards the table owns it and it may only be
                // closed.
                if (record->setName(name.c_str()) == Acad::eOk && table->add(record) == Acad::eOk)
                    record->close();
                else
                    delete record;
            }
            table->close();
            continue;
        }
        const Acad::ErrorStatus found = table->getAt(name.c_str(), id);
        // Only the id is needed from here on, so the table is closed before the result is checked
        // and each path below leaves it closed.
        table->close();
        if (found != Acad::eOk) {
            session.Print(L"Cannot find layer \"" + name + L"\".\n");
            continue;
        }
        if (option == L"Set") {
            db->setClayer(id);
            continue;
        }
        AcDbLayerTableRecord* record = nullptr;
        if (acdbOpenObject(record, id, AcDb::kForWrite) != Acad::eOk)
            continue;
        // The two keywords of a pair share one setter, and the comparison supplies the flag:
        // Freeze passes true, Thaw false. The last branch takes whatever is left, now Lock and
        // Unlock, so a further keyword needs its own branch ahead of it.
        if (option == L"On" || option == L"Off")
            record->setIsOff(option == L"Off");
        else if (option == L"Freeze" || option == L"Thaw")
            record->setIsFrozen(option == L"Freeze");
        else
            record->setIsLocked(option == L"Lock");
        record->close();
    }
}

void Ucs(Session& session)
{
    session.InitGet(0, L"World Normal");
    std::wstring option;
    if (session.GetKword(L"Enter an option [World/Normal]: ", option) != RTNORM)
        return;
    if (option == L"World") {
        session.View().SetUcs(AcGeMatrix3d::kIdentity);
        return;
    }
    AcGePoint3d origin;
    AcGePoint3d normal;
    if (session.GetPoint(nullptr, L"World origin: ", origin) != RTNORM ||
        session.GetPoint(nullptr, L"World normal: ", normal) != RTNORM)
        return;
    // The typed point is read as a vector from 0,0,0, not from the origin entered before it: 0,0,5
    // becomes the direction 0,0,1. A vector of zero length gives no plane and is refused.
    const AcGeVector3d z = normal.asVector().normal();
    if (z.isZeroLength()) {
        session.Print(L"*Invalid normal*\n");
        return;
    }
    // The user gives only the z axis, so x is some perpendicular of it and the turn about z is not
    // the user's choice. The product has to be z by x to make the system right-handed: z 0,0,1 and
    // x 1,0,0 give y 0,1,0, while the other order would mirror it.
    const AcGeVector3d x = z.perpVector();
    AcGeMatrix3d ucs;
    ucs.setCoordSystem(origin, x, z.crossProduct(x).normal(), z);
    session.View().SetUcs(ucs);
}

void List(Session& session)
{
    AcDbDatabase* db = session.Database();
    if (!db)
        return;
    const auto* modelSpace = AcDbBlockTableRecord::cast(db->peekObject(db->modelSpaceId()));
    // The id list can still hold erased entities, which are skipped. Objects are only peeked at
    // here, without the open and close of the commands that write.
    for (AcDbObjectId id : modelSpace->entityIds()) {
        const auto* entity = AcDbEntity::cast(db->peekObject(id));
        if (entity && !entity->isErased())
            session.Print(entity->objectHandle().text() + L" " + entity->isA()->name() + L" layer \"" +
                          entity->layerName() + L"\"\n");
    }
}

// Shared body of SAVE and OPEN. Only OpenDxf is handed the warning, which is printed when opening
// succeeded; a failure prints the error alone.
void SaveOrOpen(Session& session, bool save)
{
    std::wstring path;
    if (session.GetString(true, L"File name: ", path) != RTNORM || path.empty())
        return;
    std::wstring error;
    std::wstring warning;
    const std::string file = wstring2string(path);
    if (!(save ? session.SaveDxf(file, &error) : session.OpenDxf(file, &error, &warning)))
        session.Print(L"*" + error + L"*\n");
    else if (!warning.empty())
        session.Print(L"*" + warning + L"*\n");
}

void Ribbon(Session& session)
{
    AcRibbonPaletteSet* palette = session.Ribbon(false);
    if (!palette) {
        session.Print(L"No ribbon.\n");
        return;
    }
    session.InitGet(0, L"Show Click Select Text");
    std::wstring option;
    if (session.GetKword(L"Ribbon [Show/Click/Select/Text]: ", option) != RTNORM)
        return;
    if (option == L"Show") {
        session.Print(palette->ribbonControl()->describe());
        return;
    }
    std::wstring id;
    if (session.GetString(false, L"Item id: ", id) != RTNORM)
        return;
    bool done = false;
    if (option == L"Click") {
        done = palette->click(id);
    } else {
        // Click needs no more than the id, so only Select and Text ask for a value.
        std::wstring value;
        if (session.GetString(true, option == L"Select" ? L"Entry index: " : L"Text: ", value) != RTNORM)
            return;
        double index = -1;
        // The number must parse before choose is called, so text that is no number ends in the
        // message below. The cast drops a fraction: 2.7 picks entry 2.
        done = option == L"Text" ? palette->type(id, value)
                                 : ParseNumberText(value, index) && palette->choose(id, static_cast<int>(index));
    }
    if (!done)
        session.Print(L"*No such ribbon item: " + id + L"*\n");
}

void FormCommand(Session& session)
{
    std::wstring name;
    if (session.GetString(false, L"Form name: ", name) != RTNORM)
        return;
    Form* form = session.FindForm(name);
    if (!form) {
        session.Print(L"*No form " + name + L"*\n");
        return;
    }
    session.Print(form->Describe());
    for (;;) {
        std::wstring answer;
        if (session.GetString(true, L"Property=value or action: ", answer) != RTNORM || answer.empty())
            return;
        // The first equals sign splits the answer, so "a=b=c" sets a to "b=c" and a value may
        // contain the sign. An answer without one is taken whole as an action's name.
        const std::size_t eq = answer.find(L'=');
        const bool ok = eq == std::wstring::npos ? form->Run(answer)
                                                  : form->Set(answer.substr(0, eq), answer.substr(eq + 1));
        if (!ok)
            session.Print(L"*Invalid* " + answer + L"\n");
        // What an action typed goes to the request that the form interrupted.
        if (ok && eq == std::wstring::npos && !session.Queue().Empty())
            return;
        // The form may have gone with its command.
        form = session.FindForm(name);
        if (!form)
            return;
    }
}

// Loads and unloads plug-in modules: "?" lists them, "Load" asks for a path, "Unload" for a module's name or
// path.
void Arx(Session& session)
{
    session.InitGet(0, L"? Load Unload");
    std::wstring option;
    if (session.GetKword(L"Enter an option [?/Load/Unload]: ", option) != RTNORM)
        return;
    if (option == L"?") {
        for (const std::string& path : session.ModulePaths())
            session.Print(string2wstring(path) + L"\n");
        return;
    }
    std::wstring name;
    if (session.GetString(true, option == L"Load" ? L"Module file to load: " : L"Module to unload: ", name) != RTNORM ||
        name.empty())
        return;
    if (option == L"Load") {
        std::string error;
        if (!session.LoadModule(wstring2string(name), &error))
            session.Print(L"*Cannot load " + name + L": " + string2wstring(error) + L"*\n");
    } else if (!session.UnloadModule(wstring2string(name))) {
        session.Print(L"*Not loaded: " + name + L"*\n");
    }
}

} // namespace
} // namespace host_commands

HostCommands::Body HostCommands::Find(const std::wstring& name)
{
    // The name is folded once here, so the names compared below must be written in capitals or
    // they would not match.
    const std::wstring key = UpperName(name);
    if (key == L"LINE")
        return host_commands::Line;
    if (key == L"POINT")
        return host_commands::Point;
    if (key == L"LAYER")
        return host_commands::Layer;
    if (key == L"UCS")
        return host_commands::Ucs;
    if (key == L"REDRAW")
        return [](Session& session) { session.Temp().Clear(); };
    if (key == L"LIST")
        return host_commands::List;
    // Body takes only a session, so the lambda fixes the save flag; OPEN does the same with false.
    if (key == L"SAVE")
        return [](Session& session) { host_commands::SaveOrOpen(session, true); };
    if (key == L"OPEN")
        return [](Session& session) { host_commands::SaveOrOpen(session, false); };
    if (key == L"RIBBON")
        return host_commands::Ribbon;
    if (key == L"FORM")
        return host_commands::FormCommand;
    if (key == L"ARX")
        return host_commands::Arx;
    if (key == L"QUIT")
        return [](Session& session) { session.EndLoop(); };
    return {};
}

bool HostCommands::Run(Session& session, const std::wstring& name)
{
    const Body body = Find(name);
    if (body)
        body(session);
    // Tells whether the command exists, not whether it achieved anything: a LINE cancelled at its
    // first prompt still gives true.
    return static_cast<bool>(body);
}

} // namespace cadhost
