#pragma once
// A photo's transformation from pixel to image coordinates (pre, main or inverse polynomial reseau
// transform): a 2D transformation with an id and a name.

#include "core/KasoExport.h"
#include "core/geometry/KaTrafo2d.h"
#include "core/objects/KaObject.h"

#include <iosfwd>

class CZipWrapper;
class KaReaderObject;

class KASO_API KaReseauTrafo : public KaTrafo2d, public KaObject {
public:
    // The state of a new transform (KaTrafo2d::Init), id 0, no name.
    KaReseauTrafo();
    // Both take only the transform: id 0, no name.
    explicit KaReseauTrafo(const KaTrafo2d& trafo);
    KaReseauTrafo(const KaReseauTrafo& other);
    // Copies id and transform; the name stays.
    KaReseauTrafo& operator=(const KaReseauTrafo& other);
    ~KaReseauTrafo() override;

    // The transform's text record.
    int Read(KaReaderObject* reader);
    // The transform's older text record, then the name as a quoted string.
    int ReadV50(KaReaderObject* reader);
    std::ostream& Write(std::ostream& os) const;
    // The transform's binary record; the name is not stored.
    bool ReadV9(CZipWrapper* zip);
    bool WriteV9(CZipWrapper* zip) const;
};
