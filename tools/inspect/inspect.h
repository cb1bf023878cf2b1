// velora_inspect: validates engine data files and prints what they hold. One
// entry per format in the table of inspect.cpp; each format's printer has its
// own source (inspect_anim.cpp for banks).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Tools::Inspect {

struct Result {
  bool ok = false;
  std::string report;  // what the file holds, when ok
  std::string error;   // the reader's message naming file and field, when not
};

// A format's printer: bytes of the whole file and its name (for messages).
using Inspector = Result (*)(const std::vector<std::uint8_t>& bytes, const std::string& name);

struct Format {
  const char* extension;  // ".anb"
  const char* description;
  Inspector inspect;
};

const std::vector<Format>& Formats();
// By the name's extension; an unknown extension or an unreadable file is an error too.
Result InspectFile(const std::string& path);

// The formats' printers.
Result InspectAnimBank(const std::vector<std::uint8_t>& bytes, const std::string& name);
Result InspectTypeset(const std::vector<std::uint8_t>& bytes, const std::string& name);
Result InspectLayer(const std::vector<std::uint8_t>& bytes, const std::string& name);
Result InspectTileset(const std::vector<std::uint8_t>& bytes, const std::string& name);
Result InspectScene(const std::vector<std::uint8_t>& bytes, const std::string& name);

}  // namespace Tools::Inspect
