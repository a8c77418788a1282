// The key decoder over any bytes a terminal could send: every call consumes
// what it reports, a key is a well-formed DOS key code, and once no more
// bytes can come nothing is left waiting.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "check.h"
#include "terminal/key_decoder.h"

namespace {

using paglet::DecodedKey;
using paglet::fuzz::Require;

void CheckKey(const DecodedKey& d, std::size_t available) {
  Require(d.length <= available, "a key is made of bytes that were there");
  if (d.kind == DecodedKey::Kind::NeedMore) return;
  Require(d.length > 0, "a key or a dropped sequence consumes bytes");
  if (d.kind != DecodedKey::Kind::Key) return;
  Require(static_cast<bool>(d.key), "a decoded key is a key");
  Require(!d.key.IsExtended() || d.key.scan() != 0, "an extended key has a scan code");
}

}  // namespace

// The first byte says where the terminal's bytes pause: bit k set means
// more may follow after the k-th decoded key, k counted modulo 8.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const unsigned pauses = data[0];
  std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  for (unsigned k = 0; !bytes.empty(); ++k) {
    const bool moreMayFollow = (pauses >> (k % 8) & 1) != 0;
    DecodedKey d = paglet::DecodeKey(bytes, moreMayFollow);
    CheckKey(d, bytes.size());
    if (d.kind == DecodedKey::Kind::NeedMore) {
      Require(moreMayFollow, "nothing waits once no more bytes can come");
      // The rest never came, so the key is decoded as it stands.
      d = paglet::DecodeKey(bytes, false);
      CheckKey(d, bytes.size());
      Require(d.kind != DecodedKey::Kind::NeedMore, "nothing waits once no more bytes can come");
    }
    bytes.remove_prefix(d.length);
  }
  return 0;
}
