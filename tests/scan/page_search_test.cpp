/*
 * Checks that FindPage gives the page a plain walk would. A generated text is scanned into page
 * starts, ForEachPage then lists the pages holding the word, and binary searches in that list give
 * the expected answer forward and backward from several pages.
 */
#include "scan/page_search.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "scan/stitching.h"
#include "support/scan_source.h"

namespace paglet {
namespace {

// Words with tabs and long lines, and now and then the word looked for.
std::string Generate(unsigned seed) {
  std::mt19937 random(seed);
  std::string text;
  for (int line = 0; line < 6000; ++line) {
    const unsigned words = random() % 30;
    for (unsigned w = 0; w < words; ++w) {
      text += random() % 900 == 0 ? "needle" : std::string(1 + random() % 8, 'a' + random() % 20);
      text += random() % 7 == 0 ? '\t' : ' ';
    }
    text += random() % 3 == 0 ? "\r\n" : "\n";
  }
  return text;
}

bool HoldsNeedle(const Page& page) {
  for (const ScreenLine& line : page.lines) {
    // Each screen line is searched alone, so a word broken across two lines does not count.
    if (line.bytes.find("needle") != std::string_view::npos) return true;
  }
  return false;
}

TEST(PageSearch, FindsTheNearestPageAsPagingThroughThemWould) {
  const std::string text = Generate(3);
  const ScanSource source = test::StringSource(text);
  const auto length = static_cast<std::int64_t>(text.size());
  PageStarts pages;
  ASSERT_TRUE(ScanPageStarts(source, length, {}, pages));
  const std::int32_t last = pages.lastKnownPage;
  ASSERT_GT(last, 3 * kKeepEveryPage);

  std::vector<std::int32_t> hits;
  ForEachPage(source, length, pages, 0, last, [&hits](const Page& page) {
    // Pages come in rising order, which the binary searches below rely on.
    if (HoldsNeedle(page)) hits.push_back(page.index);
    return true;
  });
  ASSERT_GT(hits.size(), 5u);
  ASSERT_LT(static_cast<std::int32_t>(hits.size()), last / 2);

  // The same with the runs whose bytes lack the word passed over, as the
  // text search passes them over, with the end known and not.
  const auto mayHold = [](std::string_view bytes) {
    return bytes.find("needle") != std::string_view::npos;
  };
  for (const bool filtered : {false, true}) {
    // One flag sets both: the end is unknown without the filter and known with it.
    pages.endKnown = filtered;
    for (const std::int32_t from : {0, 1, 63, 64, 65, last / 2, last - 1, last}) {
      SCOPED_TRACE("from page " + std::to_string(from) + (filtered ? ", runs filtered" : ""));
      PageSearch search{from, last, SearchDirection::Forward};
      if (filtered) search.mayHold = mayHold;
      // A hit on the starting page counts: with hits 4 and 9, from 4 gives 4, from 5 gives 9 and
      // from 10 nothing.
      const auto after = std::lower_bound(hits.begin(), hits.end(), from);
      EXPECT_EQ(FindPage(source, length, pages, search, HoldsNeedle),
                after == hits.end() ? std::nullopt : std::optional(*after));

      search.to = 0;
      search.direction = SearchDirection::Backward;
      // This finds the first hit past the start, so the one before it is the answer: from 9 gives
      // 9, from 3 nothing.
      const auto before = std::upper_bound(hits.begin(), hits.end(), from);
      EXPECT_EQ(FindPage(source, length, pages, search, HoldsNeedle),
                before == hits.begin() ? std::nullopt : std::optional(*(before - 1)));
    }
  }
  // A forward range that ends before it starts is empty.
  EXPECT_EQ(FindPage(source, length, pages, {5, 4, SearchDirection::Forward}, HoldsNeedle),
            std::nullopt);
}

}  // namespace
}  // namespace paglet
