// libFuzzer target: any bytes as a test script. The parser either gives
// commands or a SyntaxError naming FILE:LINE; any other exception, a crash or
// undefined behaviour is a fault (the sanitizers and libFuzzer report it).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/headless/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  try {
    tc::script::parse(text, "fuzz.tcs");
  } catch (const tc::script::SyntaxError& e) {
    if (std::string(e.what()).rfind("fuzz.tcs:", 0) != 0) std::abort();  // the message must name the line
  }
  return 0;
}
