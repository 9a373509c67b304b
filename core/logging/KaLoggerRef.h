#pragma once
// List node that refers to an attached logger, which it does not own.

#include "core/KasoExport.h"
#include "core/objects/KaListnode.h"

class KaLogger;

class KASO_API KaLoggerRef : public KaListnode {
public:
    explicit KaLoggerRef(KaLogger* logger = nullptr) : m_logger(logger) {}
    KaLoggerRef(const KaLoggerRef&) = default;
    KaLoggerRef& operator=(const KaLoggerRef&) = default;
    ~KaLoggerRef() override = default;

    KaLogger* GetLogger() const { return m_logger; }

private:
    KaLogger* m_logger;
};
