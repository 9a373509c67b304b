/*
 * Makes marked classes visible outside the shared library when UIKIT_BUILD is defined.
 */
#pragma once

#if defined(UIKIT_BUILD)
#define UIKIT_API __attribute__((visibility("default")))
#else
#define UIKIT_API
#endif
