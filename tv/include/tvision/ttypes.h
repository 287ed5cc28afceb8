/*
 * Defines the short names for integers, Booleans, indexes and callbacks, and the collection size
 * limit, that the other headers use.
 */
#ifndef TVISION_TTYPES_H
#define TVISION_TTYPES_H

#include <cstddef>
#include <cstdint>

typedef unsigned char uchar;
typedef unsigned short ushort;
typedef unsigned long ulong;

typedef bool Boolean;
constexpr Boolean False = false;
constexpr Boolean True = true;

typedef int ccIndex;
typedef Boolean (*ccTestFunc)(void *, void *);
typedef void (*ccAppFunc)(void *, void *);

constexpr ccIndex maxCollectionSize = 0x3FFFFFFF;

#endif
