/*
 * Gives marked classes default symbol visibility when VEMOTOOLSUI_BUILD is defined, otherwise
 * nothing.
 */
#pragma once

#if defined(VEMOTOOLSUI_BUILD)
#define VEMOTOOLSUI_API __attribute__((visibility("default")))
#else
#define VEMOTOOLSUI_API
#endif
