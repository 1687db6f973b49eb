// The DXF importer: turns the text of a DXF drawing into the HPGL text that the plot reader
// parses. A drawing that gives nothing to cut fails with a status and a reason rather than
// opening as an empty job; the operator gets one message for it through app/Messages.h.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Bound of the HPGL made from a DXF file, final NUL included.
constexpr std::size_t kDxfTextBufferSize = 9502700;

enum class DxfStatus {
  Ok,
  Empty,           // no text at all
  Binary,          // a binary DXF, which the importer does not read
  UnknownVersion,  // no version group, or a drawing version the importer does not know
  MissingSection,  // no BLOCKS section, or no ENTITIES section after it
  Truncated,       // the text ends before its EOF group
  NoDrawing,       // the drawing converts to nothing that can be cut or drawn
  TooLarge,        // the HPGL would not fit the buffer
};

struct DxfResult {
  DxfStatus status = DxfStatus::Ok;
  int length = 0;      // bytes of HPGL written; 0 unless ok()
  std::string reason;  // what went wrong, in English, for logs and tests
  bool ok() const { return status == DxfStatus::Ok; }
};

// Converts the DXF text (all its bytes; only a text of 0 bytes is empty) into HPGL at out, which holds capacity bytes; the
// text and its final NUL always fit, so length < capacity. On failure out holds an empty text and
// the message (8,0) "The file is empty!" or, for TooLarge, (8,1) has been shown.
DxfResult DxfToHpgl(std::string_view dxfText, char* out, std::size_t capacity = kDxfTextBufferSize);
// The same into a text that grows as it is written, to at most limit - 1 bytes (limit counts a
// final NUL, as capacity does above); the text is empty on failure.
DxfResult DxfToHpgl(std::string_view dxfText, std::string& hpgl, std::size_t limit = kDxfTextBufferSize);
