#include "search/text_finder.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <thread>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "pc/cp437.h"

namespace paglet {
namespace {

// A thread takes a piece of the range at a time, read in blocks of the
// scan's chunk size, so that memory stays as small as the scan's.
constexpr std::int64_t kChunkBytes = 2 * 1024 * 1024;
constexpr std::int64_t kReadBytes = 512 * 1024;
constexpr unsigned char kFormFeed = 12;
constexpr unsigned char kFormFeedStandIn = 2;

int Workers() {
  const unsigned n = std::thread::hardware_concurrency();
  return static_cast<int>(std::clamp(n, 1u, 16u));
}

// Every raw byte that folds to `folded`: at most two.
struct Variants {
  unsigned char a = 0;
  unsigned char b = 0;
};

Variants VariantsOf(const TextFolding& fold, unsigned char folded) {
  Variants v{folded, folded};
  bool first = true;
  for (int c = 0; c < 256; ++c) {
    if (fold(static_cast<unsigned char>(c)) != folded) continue;
    if (first) {
      v.a = v.b = static_cast<unsigned char>(c);
      first = false;
    } else {
      v.b = static_cast<unsigned char>(c);
    }
  }
  return v;
}

// The occurrences of the folded needle in `bytes` that start before
// `startsBefore`, handed to `found` in order until it returns false.
template <typename Found>
void Scan(std::string_view bytes, std::size_t startsBefore, std::string_view needle,
          const TextFolding& fold, Found found) {
  const std::size_t n = needle.size();
  if (bytes.size() < n) return;
  const std::size_t lastStart = std::min(startsBefore, bytes.size() - n + 1);
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto matchesAt = [&](std::size_t i) {
    for (std::size_t k = 0; k < n; ++k) {
      if (fold(data[i + k]) != static_cast<unsigned char>(needle[k])) return false;
    }
    return true;
  };
  std::size_t i = 0;
#if defined(__SSE2__)
  const Variants first = VariantsOf(fold, static_cast<unsigned char>(needle.front()));
  const Variants last = VariantsOf(fold, static_cast<unsigned char>(needle.back()));
  const __m128i fa = _mm_set1_epi8(static_cast<char>(first.a));
  const __m128i fb = _mm_set1_epi8(static_cast<char>(first.b));
  const __m128i la = _mm_set1_epi8(static_cast<char>(last.a));
  const __m128i lb = _mm_set1_epi8(static_cast<char>(last.b));
  for (; i + 16 <= lastStart; i += 16) {
    const __m128i head = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
    const __m128i tail = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i + n - 1));
    const __m128i h = _mm_or_si128(_mm_cmpeq_epi8(head, fa), _mm_cmpeq_epi8(head, fb));
    const __m128i t = _mm_or_si128(_mm_cmpeq_epi8(tail, la), _mm_cmpeq_epi8(tail, lb));
    auto mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(h, t)));
    while (mask != 0) {
      const std::size_t at = i + static_cast<std::size_t>(std::countr_zero(mask));
      if (matchesAt(at) && !found(at)) return;
      mask &= mask - 1;
    }
  }
#endif
  for (; i < lastStart; ++i) {
    if (matchesAt(i) && !found(i)) return;
  }
}

// One piece of the range: the bytes that start there, and the needle's
// length less one after them, so that nothing across its end is missed.
struct Piece {
  std::int64_t begin = 0;
  std::int64_t end = 0;
  std::int64_t hit = -1;  // the first (or last) occurrence starting inside
};

// Searches the pieces of [from, to) on several threads, in windows of one
// piece a thread, nearest first; returns the hit of the first piece in
// the order given that has one.
std::int64_t Search(const FindRequest& request, const std::vector<Piece>& order, bool wantLast,
                    std::int64_t to) {
  const std::string folded = [&] {
    const TextFolding fold(request.exactCase);
    std::string s(request.needle);
    for (char& c : s) c = static_cast<char>(fold(static_cast<unsigned char>(c)));
    return s;
  }();
  const TextFolding fold(request.exactCase);
  const auto overlap = static_cast<std::int64_t>(folded.size()) - 1;
  const int workers = Workers();
  std::vector<std::vector<char>> buffers(static_cast<std::size_t>(workers));

  for (std::size_t window = 0; window < order.size(); window += static_cast<std::size_t>(workers)) {
    const std::size_t count = std::min(order.size() - window, static_cast<std::size_t>(workers));
    std::vector<Piece> pieces(order.begin() + static_cast<std::ptrdiff_t>(window),
                              order.begin() + static_cast<std::ptrdiff_t>(window + count));
    auto work = [&](std::size_t k) {
      Piece& piece = pieces[k];
      std::vector<char>& buffer = buffers[k];
      for (std::int64_t block = piece.begin; block < piece.end; block += kReadBytes) {
        const std::int64_t blockEnd = std::min(block + kReadBytes, piece.end);
        const std::int64_t readEnd = std::min(blockEnd + overlap, to);
        buffer.resize(static_cast<std::size_t>(readEnd - block));
        const std::size_t got =
            (*request.source)(block, std::span<char>(buffer.data(), buffer.size()));
        bool more = true;
        Scan(std::string_view(buffer.data(), got), static_cast<std::size_t>(blockEnd - block),
             folded, fold, [&](std::size_t at) {
               piece.hit = block + static_cast<std::int64_t>(at);
               // The first is enough going forward.
               more = wantLast;
               return wantLast;
             });
        if (!more) return;
      }
    };
    if (count == 1) {
      work(0);
    } else {
      std::vector<std::thread> threads;
      for (std::size_t k = 1; k < count; ++k) threads.emplace_back(work, k);
      work(0);
      for (std::thread& t : threads) t.join();
    }
    for (const Piece& piece : pieces) {
      if (piece.hit >= 0) return piece.hit;
    }
    if (request.progress) request.progress(pieces.back().end);
  }
  return -1;
}

}  // namespace

TextFolding::TextFolding(bool exactCase) {
  for (int c = 0; c < 256; ++c) {
    unsigned char f = static_cast<unsigned char>(c);
    if (f == kFormFeed) f = kFormFeedStandIn;
    if (!exactCase) f = static_cast<unsigned char>(UpperAz(static_cast<char>(f)));
    table_[c] = f;
  }
}

bool TextFolding::Holds(std::string_view text, std::string_view needle) const {
  if (needle.empty()) return true;
  const auto found =
      std::search(text.begin(), text.end(), needle.begin(), needle.end(), [this](char x, char y) {
        return (*this)(static_cast<unsigned char>(x)) == (*this)(static_cast<unsigned char>(y));
      });
  return found != text.end();
}

std::int64_t FindFirst(const FindRequest& request, std::int64_t from, std::int64_t to) {
  if (request.needle.empty() || to - from < static_cast<std::int64_t>(request.needle.size()))
    return -1;
  std::vector<Piece> order;
  for (std::int64_t at = from; at < to; at += kChunkBytes) {
    order.push_back({at, std::min(at + kChunkBytes, to)});
  }
  return Search(request, order, false, to);
}

std::int64_t FindLast(const FindRequest& request, std::int64_t from, std::int64_t to) {
  if (request.needle.empty() || to - from < static_cast<std::int64_t>(request.needle.size()))
    return -1;
  std::vector<Piece> order;
  for (std::int64_t at = to; at > from; at -= kChunkBytes) {
    order.push_back({std::max(from, at - kChunkBytes), at});
  }
  return Search(request, order, true, to);
}

}  // namespace paglet
