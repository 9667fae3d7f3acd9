#pragma once
// For functions that call QObject members on any item of the view. The
// web view's page item is among them, and Qt WebEngine builds it without
// run-time type information, so UndefinedBehaviorSanitizer cannot tell it is
// a QObject and reports every call on it; the calls are plain QObject ones,
// so the check is off for the functions marked with this.

#if defined(__clang__) || defined(__GNUC__)
#define HALCYONITE_FOREIGN_OBJECTS __attribute__((no_sanitize("vptr")))
#else
#define HALCYONITE_FOREIGN_OBJECTS
#endif
