/*
 * Checks the first and last hit that the finder reports in a range of a 7 MiB text against a slow
 * search that tries every offset. The text lives in memory and reaches the finder through a
 * callback, as a file would. Each needle is tried with each range, and both searches must agree on
 * the offset, or on -1 where there is no hit. A smaller test covers how letters outside a to z
 * compare.
 */
#include "search/text_finder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace paglet {
namespace {

constexpr std::int64_t kMiB = 1024 * 1024;

// The plain rule: every offset where the folded needle stands wholly inside
// [from, to).
std::vector<std::int64_t> Occurrences(const std::string& text, std::string_view needle,
                                      bool exactCase, std::int64_t from, std::int64_t to) {
  const TextFolding fold(exactCase);
  std::vector<std::int64_t> found;
  const auto n = static_cast<std::int64_t>(needle.size());
  // A hit must end by `to` as well as start from `from`: six characters at 10 count in [10, 16)
  // but not in [10, 15). Overlapping hits are all listed, in rising order, so front and back are
  // the first and the last.
  for (std::int64_t at = from; at + n <= to; ++at) {
    bool same = true;
    for (std::int64_t k = 0; k < n && same; ++k) {
      same = fold(static_cast<unsigned char>(text[static_cast<std::size_t>(at + k)])) ==
             fold(static_cast<unsigned char>(needle[static_cast<std::size_t>(k)]));
    }
    if (same) found.push_back(at);
  }
  return found;
}

TEST(TextFinder, FindsWhatThePlainRuleFindsWhereverThePiecesFall) {
  std::string text(7 * kMiB, 'x');
  for (std::size_t i = 79; i < text.size(); i += 80) text[i] = '\n';
  // Across the 2 MiB pieces the finder reads, at both ends of the text, in
  // other cases, and with a form feed where the needle has code 2.
  const std::vector<std::pair<std::int64_t, std::string>> placed = {
      {0, "Needle"},
      {2 * kMiB - 3, "NEEDLE"},
      {2 * kMiB, "needle"},
      {4 * kMiB - 1, "nEEdle"},
      {5 * kMiB + 7, "ne\fdle"},
      {7 * kMiB - 6, "needle"},
  };
  // Each replacement is six bytes for six, so the text keeps its size and the other offsets stay
  // true.
  for (const auto& [at, words] : placed) text.replace(static_cast<std::size_t>(at), 6, words);
  // Near the end this gives fewer bytes than asked for: 2 MiB wanted at 6 MiB yields 1 MiB.
  const ScanSource source = [&text](std::int64_t offset, std::span<char> out) {
    const auto size = static_cast<std::int64_t>(text.size());
    const std::size_t n = static_cast<std::size_t>(
        std::max<std::int64_t>(0, std::min<std::int64_t>(size - offset, out.size())));
    std::memcpy(out.data(), text.data() + offset, n);
    return n;
  };
  // The literal with code 2 is split because "\x02d" would read the d as another hex digit.
  // "xneedlex" needs a neighbour on both sides, so the needles at the very start and very end
  // cannot satisfy it.
  const struct {
    const char* needle;
    bool exactCase;
  } needles[] = {{"needle", false},
                 {"needle", true},
                 {"NEEDLE", true},
                 {"ne\x02"
                  "dle",
                  false},
                 {"e", false},
                 {"xneedlex", false}};
  // Several bounds cut a hit by a byte or so: 4 MiB + 4 stops one byte short of the end of the
  // needle at 4 MiB - 1, and 7 MiB - 1 does the same to the last one. The final range is empty and
  // must give -1.
  const std::vector<std::pair<std::int64_t, std::int64_t>> ranges = {{0, 7 * kMiB},
                                                                     {1, 7 * kMiB},
                                                                     {2 * kMiB - 2, 4 * kMiB + 4},
                                                                     {2 * kMiB - 3, 2 * kMiB + 3},
                                                                     {3, 7 * kMiB - 1},
                                                                     {4 * kMiB, 4 * kMiB}};
  for (const auto& c : needles) {
    for (const auto& [from, to] : ranges) {
      SCOPED_TRACE(std::string(c.needle) + (c.exactCase ? " exact " : " ") + std::to_string(from) +
                   ".." + std::to_string(to));
      const std::vector<std::int64_t> all = Occurrences(text, c.needle, c.exactCase, from, to);
      const FindRequest request{&source, c.needle, c.exactCase, {}};
      EXPECT_EQ(FindFirst(request, from, to), all.empty() ? -1 : all.front());
      EXPECT_EQ(FindLast(request, from, to), all.empty() ? -1 : all.back());
    }
  }
}

TEST(TextFinder, AccentedLettersAreComparedAsTheyAre) {
  const TextFolding fold(false);
  EXPECT_TRUE(fold.Holds("caf\x82 au lait", "CAF\x82"));
  EXPECT_FALSE(fold.Holds("caf\x82", "CAF\x90")) << "e acute is no capital E acute";
}

}  // namespace
}  // namespace paglet
