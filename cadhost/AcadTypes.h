#pragma once
// Plain types, status codes and the result buffer of the CAD host's C interface, as the plug-in uses them.

#include <cstdint>

using ACHAR = wchar_t;

namespace Adesk {
using UInt8 = std::uint8_t;
using Int16 = std::int16_t;
using UInt16 = std::uint16_t;
using Int32 = std::int32_t;
using UInt32 = std::uint32_t;
using Int64 = std::int64_t;
using UInt64 = std::uint64_t;
using Boolean = bool;
constexpr bool kTrue = true;
constexpr bool kFalse = false;
} // namespace Adesk

using ads_real = double;
using ads_point = ads_real[3];
// An entity or selection-set name: two words whose meaning belongs to the host.
using ads_name = std::int64_t[2];
using ads_pointp = ads_real*;
using ads_namep = std::int64_t*;

enum { X = 0, Y = 1, Z = 2 };

// Results of the input and utility functions.
constexpr int RTNONE = 5000;   // empty input (Enter)
constexpr int RTNORM = 5100;   // success
constexpr int RTERROR = -5001; // failure
constexpr int RTCAN = -5002;   // cancelled (Escape)
constexpr int RTREJ = -5003;   // request rejected
constexpr int RTKWORD = -5005; // a keyword was entered; acedGetInput returns it

// Types of result-buffer values.
constexpr short RTREAL = 5001;
constexpr short RTPOINT = 5002;
constexpr short RTSHORT = 5003;
constexpr short RTSTR = 5005;
constexpr short RT3DPOINT = 5009;
constexpr short RTLONG = 5010;

// acedInitGet flags the stand-in honours: with RSG_NONULL an empty answer is refused and asked again.
constexpr int RSG_NONULL = 1;

// One link of a result-buffer list. Lists from the host are freed with acutRelRb; a string value belongs to
// the buffer (acutRelRb frees it) or, from acedGetVar, to the caller (free it with acutDelString).
struct resbuf {
    resbuf* rbnext = nullptr;
    short restype = 0;
    union {
        ads_real rreal;
        ads_real rpoint[3];
        short rint;
        ACHAR* rstring;
        std::int32_t rlong;
    } resval{};
};

namespace AcDb {
enum OpenMode { kForRead = 0, kForWrite = 1, kForNotify = 2 };
enum Poly3dType { k3dSimplePoly = 0, k3dQuadSplinePoly = 1, k3dCubicSplinePoly = 2 };
// How a single-line text stands at its alignment point: across (left, centre, right) and up (base line, bottom,
// middle, top); left on the base line stands at its position.
enum TextHorzMode { kTextLeft = 0, kTextCenter = 1, kTextRight = 2 };
enum TextVertMode { kTextBase = 0, kTextBottom = 1, kTextVertMid = 2, kTextTop = 3 };
} // namespace AcDb

namespace AcRx {
// Messages the host sends to a module's acrxEntryPoint.
enum AppMsgCode {
    kNullMsg = 0,
    kInitAppMsg = 1,
    kUnloadAppMsg = 2,
    kLoadDwgMsg = 3,
    kUnloadDwgMsg = 4,
    kInvkSubrMsg = 5,
    kEndMsg = 16,
};
enum AppRetCode { kRetOK = 0, kRetError = 3 };
} // namespace AcRx

// A command handler of the command table.
using AcRxFunctionPtr = void (*)();
