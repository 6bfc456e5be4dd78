#pragma once
// Little-endian fields of a file's bytes, every read checked against the
// end: a field past it throws "the file ends before the picture is complete".
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

namespace convert {

[[noreturn]] inline void EndsEarly() {
  throw std::runtime_error("the file ends before the picture is complete");
}

class ByteReader {
 public:
  explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}
  size_t size() const { return bytes_.size(); }
  bool Has(uint64_t at, uint64_t n) const { return at <= bytes_.size() && n <= bytes_.size() - at; }
  const uint8_t* At(uint64_t at, uint64_t n) const {
    if (!Has(at, n)) EndsEarly();
    return reinterpret_cast<const uint8_t*>(bytes_.data()) + at;
  }
  uint32_t U8(uint64_t at) const { return *At(at, 1); }
  uint32_t U16(uint64_t at) const {
    const uint8_t* p = At(at, 2);
    return p[0] | p[1] << 8;
  }
  uint32_t U32(uint64_t at) const {
    const uint8_t* p = At(at, 4);
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
  }
  int32_t S32(uint64_t at) const { return static_cast<int32_t>(U32(at)); }

 private:
  std::string_view bytes_;
};

}  // namespace convert
