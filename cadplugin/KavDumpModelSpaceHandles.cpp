#include "cadplugin/KavDumpModelSpaceHandles.h"

#include "cadhost/AcDbBlockTableRecordIterator.h"
#include "cadhost/AcedFunctions.h"
#include "cadplugin/AcDbConnector.h"

#include <memory>
#include <string>

void KavDumpModelSpaceHandles()
{
    AcDbConnector connector;
    if (!connector.IsOpen())
        return;
    AcDbBlockTableRecordIterator* iterator = nullptr;
    if (connector.GetBlockTableRecord()->newIterator(iterator, true, true) != Acad::eOk)
        return;
    const std::unique_ptr<AcDbBlockTableRecordIterator> owned(iterator);
    for (; !iterator->done(); iterator->step()) {
        AcDbEntity* entity = nullptr;
        if (iterator->getEntity(entity, AcDb::kForRead) != Acad::eOk)
            continue;
        const std::wstring handle = entity->objectHandle().text().substr(0, 20);
        acutPrintf(L"Object Id %llx, handle %ls, class %-15ls ",
                   static_cast<unsigned long long>(entity->objectId().asOldId()), handle.c_str(),
                   entity->isA()->name());
        entity->close();

        const bool writable = iterator->getEntity(entity, AcDb::kForWrite) == Acad::eOk;
        if (writable)
            entity->close();
        acutPrintf(L"AcDb::kForWrite: %d\n", writable ? 1 : 0);
    }
}
