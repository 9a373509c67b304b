#include "drivers/leica/CGeoComReporter.h"
#include "core/util/KaTextCodec.h"
#include "drivers/leica/GeoComReturnCodes.h"

#include <string>

void CGeoComReporter::Report(int16_t code) const
{
    if (!m_window || code == 0 || code == kNotBusy)
        return;
    kaplat::Windows::PostText(m_window, kReportMessage, 0, string2wstring(GeoComReturnCodeText(code)));
}
