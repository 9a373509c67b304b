#pragma once
// One read error of the block text reader: where the parser stood and what went wrong.

#include "core/KasoExport.h"
#include "core/objects/KaListnode.h"
#include "core/objects/TKaListHeader.h"
#include "core/textio/KaParserStatus.h"

class KASO_API KaReaderError : public KaListnode, public KaParserStatus {
public:
    explicit KaReaderError(const KaParserStatus& status);
    KaReaderError(const KaReaderError& other);
    ~KaReaderError() override;

    KaReaderError* Next() { return static_cast<KaReaderError*>(KaListnode::Next()); }
    KaReaderError* Previous() { return static_cast<KaReaderError*>(KaListnode::Previous()); }
    const KaReaderError* NextConst() const { return static_cast<const KaReaderError*>(KaListnode::NextConst()); }
    const KaReaderError* PreviousConst() const
    {
        return static_cast<const KaReaderError*>(KaListnode::PreviousConst());
    }
};

using KaReaderErrorList = TKaListHeader<KaReaderError>;
