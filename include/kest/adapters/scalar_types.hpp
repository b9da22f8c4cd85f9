#pragma once

// The scalar native types that every adapter converts with a step of its own: the native
// types of `KEST_NATIVE_TYPES` but `Void`. `KEST_ADAPT_SCALAR_TYPES(X)` calls `X(Type)`
// for each, so that the adapters declare and define their steps from this one list.
#define KEST_ADAPT_SCALAR_TYPES(X) \
  X(long long)                     \
  X(double)                        \
  X(bool)                          \
  X(std::vector<unsigned char>)    \
  X(std::string)                   \
  X(Kest::SecretString)            \
  X(Kest::DateTime)
