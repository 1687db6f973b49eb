/* Ovrin: DXF text in, HPGL text out, in one call with C linkage.
   Result: 0 when the text is empty (the user is told so), 1 when the HPGL and its final NUL
   were copied into out, -1 when they do not fit capacity bytes: then only out[0] is set to NUL
   (nothing at all with capacity 0 or a null out). *needed, when given, gets the HPGL's length
   plus one on every call with a non-empty text, so a caller can size the buffer and call again.
   scale multiplies every DXF value, taken as millimetres. */
#ifndef DXFCONV_OVRIN_H
#define DXFCONV_OVRIN_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

__attribute__((visibility("default"))) int Ovrin(const char* dxfText, char* out, int scale,
                                                 size_t capacity, size_t* needed);

#ifdef __cplusplus
}
#endif

#endif
