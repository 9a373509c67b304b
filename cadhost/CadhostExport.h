/*
 * Exports marked symbols while CADHOST_BUILD is defined; otherwise the macro is empty.
 */
#pragma once

#if defined(CADHOST_BUILD)
#define CADHOST_API __attribute__((visibility("default")))
#else
#define CADHOST_API
#endif
