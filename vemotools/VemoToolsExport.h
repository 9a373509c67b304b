#pragma once

#if defined(VEMOTOOLS_BUILD)
#define VEMOTOOLS_API __attribute__((visibility("default")))
#else
#define VEMOTOOLS_API
#endif
