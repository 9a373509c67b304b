#pragma once

#if defined(KASO_BUILD)
#define KASO_API __attribute__((visibility("default")))
#else
#define KASO_API
#endif
