#include "core/textio/KaReaderError.h"

KaReaderError::KaReaderError(const KaParserStatus& status)
    : KaParserStatus(status)
{
}

KaReaderError::KaReaderError(const KaReaderError& other) = default;

KaReaderError::~KaReaderError() = default;
