#pragma once

// Marks the library's public symbols; everything else stays hidden.
#if defined(_WIN32)
#  if defined(KEST_CORE_BUILDING)
#    define KEST_API __declspec(dllexport)
#  else
#    define KEST_API __declspec(dllimport)
#  endif
#else
#  define KEST_API __attribute__((visibility("default")))
#endif
