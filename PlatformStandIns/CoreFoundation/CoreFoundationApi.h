#pragma once

// The C interface of the CoreFoundation stand-in (CoreFoundation.dll): the entry points the engine
// binds by name, plus a live-object counter for tests. Every object is opaque to its users and
// reference counted; a "Create" or "Copy" result belongs to the caller, who releases it.

#include <cstdint>

#include "PlatformStandIns/StandInExport.h"

using CFTypeRef = const void*;
using CFIndex = long;
using Boolean = unsigned char;
using CFStringEncoding = uint32_t;
using CFNumberType = CFIndex;
using CFOptionFlags = unsigned long;
using CFTypeID = unsigned long;
using CFPropertyListFormat = CFIndex;
using CFAllocatorRef = const void*;
using CFPropertyListRef = CFTypeRef;

// Only declared here, so callers can't dereference these pointers, and a CFStringRef passed where
// a CFDataRef is wanted fails to compile.
struct OpaqueCFString;
struct OpaqueCFNumber;
struct OpaqueCFBoolean;
struct OpaqueCFData;
struct OpaqueCFArray;
struct OpaqueCFDictionary;
// Like the mutable kinds, CFErrorRef is non-const; the property-list functions take a CFErrorRef*
// out-parameter for it.
struct OpaqueCFError;
using CFStringRef = const OpaqueCFString*;
using CFNumberRef = const OpaqueCFNumber*;
using CFBooleanRef = const OpaqueCFBoolean*;
using CFDataRef = const OpaqueCFData*;
using CFArrayRef = const OpaqueCFArray*;
using CFMutableArrayRef = OpaqueCFArray*;
using CFDictionaryRef = const OpaqueCFDictionary*;
using CFMutableDictionaryRef = OpaqueCFDictionary*;
using CFErrorRef = OpaqueCFError*;

// CFIndex is a signed long, so -1 is never a valid index or count and can signal absence.
constexpr CFIndex kCFNotFound = -1;

// Encoding values for CFStringCreateWithCString, CFStringGetCString and
// CFStringGetMaximumSizeForEncoding; only ASCII and UTF-8 are named here.
constexpr CFStringEncoding kCFStringEncodingASCII = 0x0600;
constexpr CFStringEncoding kCFStringEncodingUTF8 = 0x08000100;

// Number type codes for CFNumberCreate and CFNumberGetValue; each names the C type of the value
// pointer's target: a 32- or 64-bit integer, int, long long or double.
constexpr CFNumberType kCFNumberSInt32Type = 3;
constexpr CFNumberType kCFNumberSInt64Type = 4;
constexpr CFNumberType kCFNumberFloat64Type = 6;
constexpr CFNumberType kCFNumberIntType = 9;
constexpr CFNumberType kCFNumberLongLongType = 11;
constexpr CFNumberType kCFNumberDoubleType = 13;

// Formats for the property-list functions, one for XML and one for binary.
constexpr CFPropertyListFormat kCFPropertyListXMLFormat_v1_0 = 100;
constexpr CFPropertyListFormat kCFPropertyListBinaryFormat_v1_0 = 200;

// Objects.
STANDIN_EXPORT CFTypeRef CFRetain(CFTypeRef object);
// Balanced against one Create or Copy result or one CFRetain.
STANDIN_EXPORT void CFRelease(CFTypeRef object);
// The type of an object, to compare with the type identifiers of the kinds.
STANDIN_EXPORT CFTypeID CFGetTypeID(CFTypeRef object);
// Only these three kinds have type-identifier functions, so data, arrays and dictionaries can't be
// matched against a declared identifier through this interface.
STANDIN_EXPORT CFTypeID CFStringGetTypeID();
STANDIN_EXPORT CFTypeID CFNumberGetTypeID();
STANDIN_EXPORT CFTypeID CFBooleanGetTypeID();

// Strings (UTF-8 inside; lengths and indexes count UTF-16 units).
STANDIN_EXPORT CFStringRef __CFStringMakeConstantString(const char* text);
STANDIN_EXPORT CFStringRef CFStringCreateWithCString(CFAllocatorRef allocator, const char* text,
                                                     CFStringEncoding encoding);
STANDIN_EXPORT CFIndex CFStringGetLength(CFStringRef string);
// Pairs with CFStringGetCString: the answer sizes a buffer for a string of the given UTF-16 length
// in that encoding.
STANDIN_EXPORT CFIndex CFStringGetMaximumSizeForEncoding(CFIndex length, CFStringEncoding encoding);
// bufferSize is the whole buffer in bytes, and the text is written as a zero-terminated C string
// in the given encoding.
STANDIN_EXPORT Boolean CFStringGetCString(CFStringRef string, char* buffer, CFIndex bufferSize,
                                          CFStringEncoding encoding);
STANDIN_EXPORT uint16_t CFStringGetCharacterAtIndex(CFStringRef string, CFIndex index);
STANDIN_EXPORT const uint16_t* CFStringGetCharactersPtr(CFStringRef string);
STANDIN_EXPORT CFStringEncoding CFStringGetSystemEncoding();

// Numbers and booleans.
STANDIN_EXPORT CFNumberRef CFNumberCreate(CFAllocatorRef allocator, CFNumberType type, const void* value);
STANDIN_EXPORT Boolean CFNumberGetValue(CFNumberRef number, CFNumberType type, void* value);
STANDIN_EXPORT Boolean CFBooleanGetValue(CFBooleanRef boolean);

// Data.
STANDIN_EXPORT CFDataRef CFDataCreate(CFAllocatorRef allocator, const uint8_t* bytes, CFIndex length);
STANDIN_EXPORT CFDataRef CFDataCreateWithBytesNoCopy(CFAllocatorRef allocator, const uint8_t* bytes,
                                                     CFIndex length, CFAllocatorRef bytesDeallocator);
STANDIN_EXPORT const uint8_t* CFDataGetBytePtr(CFDataRef data);
STANDIN_EXPORT CFIndex CFDataGetLength(CFDataRef data);

// Arrays and dictionaries: readable; building them is not offered (creation answers null).
STANDIN_EXPORT CFIndex CFArrayGetCount(CFArrayRef array);
// The element comes back borrowed; the answer is null for a non-array or an out-of-range index.
STANDIN_EXPORT const void* CFArrayGetValueAtIndex(CFArrayRef array, CFIndex index);
STANDIN_EXPORT CFMutableArrayRef CFArrayCreateMutable(CFAllocatorRef allocator, CFIndex capacity,
                                                      const void* callBacks);
STANDIN_EXPORT void CFArrayAppendValue(CFMutableArrayRef array, const void* value);
// Matches string keys by their UTF-8 text; a non-string key finds nothing.
STANDIN_EXPORT const void* CFDictionaryGetValue(CFDictionaryRef dictionary, const void* key);
STANDIN_EXPORT Boolean CFDictionaryContainsKey(CFDictionaryRef dictionary, const void* key);
STANDIN_EXPORT CFDictionaryRef CFDictionaryCreate(CFAllocatorRef allocator, const void** keys,
                                                  const void** values, CFIndex count,
                                                  const void* keyCallBacks, const void* valueCallBacks);
STANDIN_EXPORT CFMutableDictionaryRef CFDictionaryCreateMutable(CFAllocatorRef allocator, CFIndex capacity,
                                                                const void* keyCallBacks,
                                                                const void* valueCallBacks);
// Does nothing, as with CFDictionarySetValue and CFArrayAppendValue.
STANDIN_EXPORT void CFDictionaryAddValue(CFMutableDictionaryRef dictionary, const void* key, const void* value);
STANDIN_EXPORT void CFDictionarySetValue(CFMutableDictionaryRef dictionary, const void* key, const void* value);

// Property lists: binary or XML in, XML out.
STANDIN_EXPORT CFPropertyListRef CFPropertyListCreateWithData(CFAllocatorRef allocator, CFDataRef data,
                                                              CFOptionFlags options,
                                                              CFPropertyListFormat* format,
                                                              CFErrorRef* error);
STANDIN_EXPORT CFDataRef CFPropertyListCreateXMLData(CFAllocatorRef allocator, CFPropertyListRef propertyList);
// errorText is an out-parameter for a string that describes a failure.
STANDIN_EXPORT CFPropertyListRef CFPropertyListCreateFromXMLData(CFAllocatorRef allocator, CFDataRef xmlData,
                                                                 CFOptionFlags options, CFStringRef* errorText);
STANDIN_EXPORT CFDataRef CFPropertyListCreateData(CFAllocatorRef allocator, CFPropertyListRef propertyList,
                                                  CFPropertyListFormat format, CFOptionFlags options,
                                                  CFErrorRef* error);

// For tests: how many objects are alive, constant strings and the two booleans not counted.
STANDIN_EXPORT long StandInCFLiveObjectCount();
