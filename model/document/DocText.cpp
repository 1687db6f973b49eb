// Preparing the raw plot text. The label scan follows the reader's own command scan (command
// letters, blanks between the two letters of a mnemonic, "DT" setting the terminator and "DF",
// "IN" and "SC" resetting it), so both always agree on where a label ends.
#include "model/document/DocText.h"


namespace {

constexpr char kEtx = 3;

// Byte classes of the scan: most bytes of a plot file are digits and commas, and pass at once.
enum ByteClass : unsigned char { kOrdinary = 0, kBlank = 1, kCommandLetter = 2 };

struct Tables {
  unsigned char byteClass[256] = {};
  bool mnemonic[26][26] = {};
  Tables() {
    byteClass[static_cast<unsigned char>(' ')] = kBlank;
    for (const char* m : {"DF", "IN", "IP", "SC", "IW", "RO", "PG", "PU", "PD", "PA", "PR", "FT", "LT", "PW", "SM",
                          "SP", "CS", "CA", "SS", "SA", "DT", "LB", "DI", "DR", "CP", "SI", "SR", "SL", "UC", "LO"}) {
      byteClass[static_cast<unsigned char>(m[0])] = kCommandLetter;
      mnemonic[m[0] - 'A'][m[1] - 'A'] = true;
    }
  }
};

const Tables& Table() {
  static const Tables tables;
  return tables;
}

bool IsMnemonic(char a, char b) {
  if (a < 'A' || a > 'Z' || b < 'A' || b > 'Z') return false;
  return Table().mnemonic[a - 'A'][b - 'A'];
}

bool IsSkipped(char c) { return c == '\r' || c == '\n' || c == ' '; }

}  // namespace

void InsertDefaultPen(std::string& text) {
  if (text.find("SP") != std::string::npos) return;
  const std::size_t in = text.rfind("IN;");
  text.insert(in == std::string::npos ? 0 : in + 3, "SP1;");
}

void ApplyBlankRule(std::string& text) {
  if (text.find(' ') == std::string::npos) return;
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n && text[i] == ' ') ++i;
  char terminator = kEtx;
  // The byte before the current one as it was read, so that a run of blanks gives one comma.
  bool previousBlank = false;
  const unsigned char* byteClass = Table().byteClass;
  while (i < n) {
    const char c = text[i];
    const unsigned char cls = byteClass[static_cast<unsigned char>(c)];
    if (cls == kOrdinary) {
      previousBlank = false;
      ++i;
      continue;
    }
    if (cls == kCommandLetter) {
      std::size_t j = i + 1;
      while (j < n && IsSkipped(text[j])) ++j;
      if (j < n) {
        const char second = text[j];
        std::size_t next = j + 1;
        if (!IsMnemonic(c, second)) {
          // A pair that names no command: the reader passes over both bytes, so the second one
          // starts nothing here either.
          previousBlank = false;
          i = next;
          continue;
        }
        // Blanks between the two letters stay: the reader skips them, and a comma there would
        // hide the command.
        if (c == 'D' && second == 'T') {
          if (next < n) {
            if (text[next] != ';') terminator = text[next];
            ++next;
          }
        } else if (c == 'L' && second == 'B') {
          // The label text keeps its blanks, up to and including the terminator.
          while (next < n && text[next] != terminator) ++next;
          if (next < n) ++next;
        } else if ((c == 'D' && second == 'F') || (c == 'I' && second == 'N') || (c == 'S' && second == 'C')) {
          terminator = kEtx;
        }
        previousBlank = text[next - 1] == ' ';
        i = next;
        continue;
      }
    }
    if (c == ' ' && !previousBlank) {
      text[i] = ',';
      previousBlank = true;
    } else {
      previousBlank = c == ' ';
    }
    ++i;
  }
}
