#include "scan/stitching.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <limits>
#include <mutex>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "scan/page_rule.h"
#include "support/scan_source.h"
#include "viewer/line_layout.h"

namespace paglet {
namespace {

// The page rule stated plainly over a string, a 1024-byte block at a time
// read only when the next cut needs it, each screen line cut by the
// display's own layout.
struct RuleRun {
  std::vector<std::int64_t> pages;    // starts of pages 1, 2, ...
  std::vector<std::int64_t> figures;  // shown after each block
  bool stopped = false;
};

// Stops at poll number `stopAtPoll` (1-based); 0 never stops.
RuleRun ScanByTheRule(std::string_view file, int stopAtPoll = 0) {
  const std::string_view text = file.substr(0, std::min(file.find('\x1a'), file.size()));
  RuleRun run;
  std::string buffer;
  std::int64_t pos = 1;
  std::size_t read = 0;
  int lineCount = 1;
  int polls = 0;
  auto more = [&] { return read < text.size(); };
  auto stop = [&] { return ++polls == stopAtPoll; };
  auto needsBlock = [&] {
    if (!more()) return false;
    if (buffer.empty()) return true;
    const std::size_t e = buffer.find_first_of("\r\n");
    if (e == std::string::npos || e > 80) return buffer.size() <= 80;
    return e == buffer.size() - 1 && buffer[e] == '\r';
  };
  do {
    if (stop()) {
      run.stopped = true;
      return run;
    }
    while (needsBlock()) {
      const std::size_t block = (read / 1024 + 1) * 1024;
      const std::size_t n = std::min(block, text.size()) - read;
      buffer.append(text.substr(read, n));
      read += n;
      run.figures.push_back(pos);
      if (stop()) {
        run.stopped = true;
        return run;
      }
    }
    if (buffer.empty()) break;
    const std::size_t e = buffer.find_first_of("\r\n");
    Text rawLine = buffer.substr(0, e);
    const std::size_t lineLength = rawLine.size();
    Text piece;
    LayOutPiece(rawLine, piece, true);
    const std::size_t taken = lineLength - rawLine.size();
    std::size_t cut = taken;
    if (rawLine.empty() && e != std::string::npos) {
      cut += buffer[e] == '\r' && e + 1 < buffer.size() && buffer[e + 1] == '\n' ? 2 : 1;
    }
    buffer.erase(0, cut);
    pos += static_cast<std::int64_t>(cut);
    if (++lineCount == 24) {
      lineCount = 1;
      if (!buffer.empty() || more()) run.pages.push_back(pos);
    }
  } while (!buffer.empty() || more());
  return run;
}

struct CoreRun {
  bool completed = false;
  std::vector<std::int64_t> pages;
  std::vector<std::int64_t> figures;
  int polls = 0;
};

// `keys` is what the polls find, in turn; after it, None.
CoreRun ScanWithCore(const std::string& file, const ScanTuning& tuning,
                     const std::vector<ScanKey>& keys = {}) {
  CoreRun run;
  PageStarts table;
  ScanHooks hooks;
  hooks.poll = [&] {
    const std::size_t at = static_cast<std::size_t>(run.polls++);
    return at < keys.size() ? keys[at] : ScanKey::None;
  };
  hooks.progress = [&](std::int64_t figure) { run.figures.push_back(figure); };
  const ScanSource source = [&file](std::int64_t offset, std::span<char> out) {
    const std::size_t n = std::min(out.size(), file.size() - static_cast<std::size_t>(offset));
    std::memcpy(out.data(), file.data() + offset, n);
    return n;
  };
  run.completed =
      ScanPageStarts(source, static_cast<std::int64_t>(file.size()), hooks, table, tuning);
  EXPECT_EQ(table.KeptStart(0), 1);
  // The kept starts and the ones found between them from those.
  for (std::int32_t page = 1; page <= table.lastKnownPage; ++page) {
    run.pages.push_back(PageStart(source, static_cast<std::int64_t>(file.size()), table, page));
  }
  return run;
}

// Text of many shapes: words and blanks, long runs of letters, control
// characters, and line ends of the kinds `ends` holds.
std::string Generate(unsigned seed, std::size_t size, std::string_view ends) {
  std::mt19937 random(seed);
  auto below = [&random](std::size_t n) { return static_cast<std::size_t>(random() % n); };
  std::string text;
  while (text.size() < size) {
    const std::size_t shape = below(10);
    std::size_t length = shape < 6 ? below(90) : shape < 9 ? 70 + below(100) : 150 + below(400);
    const bool letterRun = below(4) == 0;
    for (std::size_t i = 0; i < length; ++i) {
      const std::size_t k = below(100);
      char c = static_cast<char>('a' + below(26));
      if (!letterRun && k < 15) c = ' ';
      if (!letterRun && k == 15) c = static_cast<char>(1 + below(8));
      if (!letterRun && k == 16) c = static_cast<char>(128 + below(128));
      text += c;
    }
    const std::size_t end = below(ends.size() + 1);
    if (end < ends.size()) {
      if (ends[end] == 'r') text += '\r';
      if (ends[end] == 'n') text += '\n';
      if (ends[end] == 'b') text += "\r\n";
    }
  }
  text.resize(size);
  return text;
}

struct Input {
  const char* name;
  std::string text;
};

// The same with tabs: runs of them, and one now and then among the words,
// so that lines widen past the screen and some only just fit it.
std::string WithTabs(std::string text, unsigned seed) {
  std::mt19937 random(seed);
  for (char& c : text) {
    if (c >= 'a' && c <= 'z' && random() % 9 == 0) c = '\t';
  }
  return text;
}

// Lines cut where the fast ways of reading meet their edges: line ends on
// every byte of a 64-byte block and the byte after it, CR LF split between
// two blocks, a break character on either side of column 80 and of the
// 16-byte steps a cut looks back in, and tabs at and after the last stop.
std::string Edges() {
  std::string s;
  for (int length = 56; length <= 72; ++length) {
    for (const char* end : {"\n", "\r\n", "\r"}) s += std::string(length, 'e') + end;
  }
  // The rest of a line cut one byte off takes one screen line more or less.
  for (const int blank : {0, 15, 16, 47, 48, 63, 64, 78, 79, 80, 81}) {
    for (const int length : {80, 81, 82, blank + 80, blank + 81, blank + 82}) {
      std::string line(length, 'b');
      if (blank < length) line[blank] = blank % 2 == 0 ? ' ' : '-';
      s += line + "\n";
    }
  }
  for (int before = 60; before <= 80; ++before) {
    for (int after = 0; after <= 11; ++after) {
      s += std::string(before, 't') + "\t" + std::string(after, 'u') + (after % 3 == 0 ? "\t" : "");
      s += after % 2 == 0 ? "\n" : "\r\n";
      s += "ab\tc" + std::string(before, 'v') + " w\t" + std::string(after, 'x') + "\n";
    }
  }
  return s;
}

std::vector<Input> Inputs() {
  return {
      {"the edges of the fast ways", Edges()},
      {"lone LF", Generate(1, 9000, "n")},
      {"CR LF", Generate(2, 9000, "b")},
      {"lone CR", Generate(3, 9000, "r")},
      {"mixed", Generate(4, 12000, "rnbbn")},
      {"mixed, long lines", Generate(5, 12000, "rn")},
      {"tabs", WithTabs(Generate(13, 12000, "nbr"), 13)},
      // Runs of lines longer than the screen, one after another: those
      // put by to be cut together fill the room for them.
      {"long lines only",
       [] {
         std::string s;
         for (int i = 0; i < 300; ++i) {
           const int length = 81 + i * 37 % 170;
           for (int at = 0; at < length; ++at) s += at % (3 + i % 11) == 0 ? ' ' : 'l';
           s += i % 3 == 0 ? "\r\n" : "\n";
         }
         return s;
       }()},
      // A tab in column 7 of 8 widens to nine blanks, the most a tab
      // makes: lines that fit the screen but for the ninth blank.
      {"tabs of nine blanks",
       [] {
         std::string s;
         for (int i = 0; i < 240; ++i) {
           const int tabs = 1 + i % 3;
           std::string line;
           for (int t = 0; t < tabs; ++t) line += std::string(t == 0 ? 7 : 15, 's') + "\t";
           s += line + std::string(static_cast<std::size_t>(81 - 16 * tabs + i % 2), 'w') + "\n";
         }
         return s;
       }()},
      {"letters only", std::string(5000, 'q')},
      {"empty lines", std::string(3000, '\n')},
      {"CR LF pairs",
       [] {
         std::string s;
         for (int i = 0; i < 900; ++i) s += "\r\n";
         return s;
       }()},
      {"ends in a lone CR", Generate(6, 4000, "b") + "\r"},
      {"Ctrl+Z in the middle", Generate(7, 6000, "n").replace(3001, 1, "\x1a")},
      // Where a chunk begins at the Ctrl+Z, the page after the last is none.
      {"two whole pages, then Ctrl+Z", "ab\n" + std::string(45, '\n') + "\x1a"},
      {"two whole pages of CR LF, then Ctrl+Z and more",
       [] {
         std::string s;
         for (int i = 0; i < 46; ++i) s += "ab\r\n";
         return s + "\x1a" + "after";
       }()},
  };
}

void ExpectSameAsTheRule(const Input& input, const ScanTuning& tuning) {
  const RuleRun rule = ScanByTheRule(input.text);
  const CoreRun core = ScanWithCore(input.text, tuning);
  ASSERT_TRUE(core.completed);
  ASSERT_EQ(core.pages, rule.pages);
  ASSERT_FALSE(core.figures.empty() && !rule.figures.empty());
  if (rule.figures.empty()) return;
  EXPECT_EQ(core.figures.back(), rule.figures.back());
  for (const std::int64_t figure : core.figures) {
    EXPECT_NE(std::find(rule.figures.begin(), rule.figures.end(), figure), rule.figures.end())
        << figure << " is no figure of the rule";
  }
  EXPECT_TRUE(std::is_sorted(core.figures.begin(), core.figures.end()));
}

// Every way of reading 64 bytes at once; one this processor lacks runs as
// the widest it has.
constexpr BlockInstructions kEveryWay[] = {BlockInstructions::Baseline, BlockInstructions::Avx2,
                                           BlockInstructions::Avx512};

std::string NameOf(BlockInstructions way) {
  const BlockInstructions usable = UsableBlockInstructions(way);
  return usable == BlockInstructions::Avx512 ? "AVX-512"
         : usable == BlockInstructions::Avx2 ? "AVX2"
                                             : "the baseline";
}

TEST(EndOfFileScan, MatchesTheRuleWhereverChunksFall) {
  for (const Input& input : Inputs()) {
    std::vector<std::int64_t> chunks;
    for (std::int64_t chunk = 1; chunk <= 41; ++chunk) chunks.push_back(chunk);
    // Chunks that hold whole runs of 64 bytes, cut 64 at a time.
    chunks.insert(chunks.end(), {64, 65, 129, 555});
    for (const std::int64_t chunk : chunks) {
      for (const BlockInstructions way : kEveryWay) {
        // A chunk shorter than a block is read a byte at a time.
        if (chunk < 64 && way != BlockInstructions::Baseline) continue;
        SCOPED_TRACE(std::string(input.name) + ", chunks of " + std::to_string(chunk) + ", " +
                     NameOf(way));
        ScanTuning tuning;
        tuning.workers = 3;
        tuning.minChunkBytes = tuning.maxChunkBytes = chunk;
        tuning.marginBytes = 1 + chunk % 5 + chunk / 3;  // lines past the margin are resumed
        tuning.streamBlockBytes = 1 + chunk % 7;
        tuning.blockInstructions = way;
        // With no room for counts the workers wait for every chunk taken.
        if (chunk == 7 || chunk == 65) tuning.countBytes = 1;
        ExpectSameAsTheRule(input, tuning);
      }
    }
  }
}

TEST(EndOfFileScan, MatchesTheRuleWithTheDefaultTuning) {
  std::vector<Input> inputs = Inputs();
  // Hundreds of pages: many kept starts, found in chunks of every kind.
  inputs.push_back({"many pages", Generate(11, 400000, "nnbr")});
  inputs.push_back({"many empty lines", std::string(100000, '\n')});
  for (const Input& input : inputs) {
    for (const BlockInstructions way : kEveryWay) {
      SCOPED_TRACE(std::string(input.name) + ", " + NameOf(way));
      ExpectSameAsTheRule(input, ScanTuning{.blockInstructions = way});
      ScanTuning one;
      one.workers = 1;
      one.minChunkBytes = one.maxChunkBytes = 1000;
      one.marginBytes = 100;
      one.blockInstructions = way;
      ExpectSameAsTheRule(input, one);
    }
  }
}

TEST(EndOfFileScan, WhileKeysKeepComingItPollsAndStopsExactlyAsTheRule) {
  const std::string text = Generate(8, 3500, "nb");
  const int allPolls = [&] {
    std::vector<ScanKey> keys(100000, ScanKey::Other);
    return ScanWithCore(text, ScanTuning{}, keys).polls;
  }();
  ASSERT_GT(allPolls, 40);
  for (int stopAt = 1; stopAt <= allPolls; ++stopAt) {
    SCOPED_TRACE("stopped at poll " + std::to_string(stopAt));
    std::vector<ScanKey> keys(static_cast<std::size_t>(stopAt - 1), ScanKey::Other);
    keys.push_back(ScanKey::Stop);
    const RuleRun rule = ScanByTheRule(text, stopAt);
    const CoreRun core = ScanWithCore(text, ScanTuning{}, keys);
    ASSERT_TRUE(rule.stopped);
    EXPECT_FALSE(core.completed);
    EXPECT_EQ(core.pages, rule.pages);
    EXPECT_EQ(core.figures, rule.figures);
  }
}

TEST(EndOfFileScan, OnceNoKeyIsWaitingTheRestIsCutInChunks) {
  const std::string text = Generate(9, 20000, "rnb");
  const RuleRun rule = ScanByTheRule(text);
  ScanTuning tuning;
  tuning.workers = 4;
  tuning.minChunkBytes = tuning.maxChunkBytes = 300;
  tuning.marginBytes = 50;
  for (const int keysFirst : {0, 1, 7, 40}) {
    SCOPED_TRACE(std::to_string(keysFirst) + " keys first");
    const CoreRun core = ScanWithCore(
        text, tuning, std::vector<ScanKey>(static_cast<std::size_t>(keysFirst), ScanKey::Other));
    EXPECT_TRUE(core.completed);
    EXPECT_EQ(core.pages, rule.pages);
    EXPECT_EQ(core.figures.back(), rule.figures.back());
  }
}

// UTF-8 text of the same shapes: characters of two to four bytes, tabs,
// and bytes that are no character (a lone continuation, an overlong form).
std::string GenerateUtf8(unsigned seed, std::size_t size) {
  constexpr std::string_view kPieces[] = {"é", "─", "日", "😀", "\t", "\x80", "\xC0\xAF"};
  std::mt19937 random(seed);
  std::string text = Generate(seed, size, "nb");
  std::string utf8;
  for (const char c : text) {
    // Now and then a letter becomes one of the pieces.
    if (c >= 'a' && c <= 'z' && random() % 5 == 0) {
      utf8 += kPieces[random() % std::size(kPieces)];
    } else {
      utf8 += c;
    }
  }
  return utf8;
}

// Every page start the page rule finds in `text`, read through from its
// first byte by one reader.
std::vector<std::int64_t> ReadThrough(const std::string& text, TextEncoding encoding) {
  const ScanSource source = test::StringSource(text);
  std::vector<std::int64_t> starts;
  ForEachPage(
      source, static_cast<std::int64_t>(text.size()), PageStarts{}, 0,
      std::numeric_limits<std::int32_t>::max(),
      [&starts](const Page& page) {
        starts.push_back(page.start);
        return true;
      },
      encoding);
  return starts;
}

TEST(EndOfFileScan, AUtf8FileIsCutByCharactersWhereverChunksFall) {
  const std::string text = GenerateUtf8(11, 400000);
  const std::vector<std::int64_t> starts = ReadThrough(text, TextEncoding::Utf8);
  ASSERT_GT(starts.size(), 3u * kKeepEveryPage);
  ASSERT_NE(starts, ReadThrough(text, TextEncoding::Cp437)) << "cut by characters, not bytes";
  const ScanSource source = test::StringSource(text);
  for (const auto& [chunk, way] : {std::pair{std::int64_t{97}, BlockInstructions::Baseline},
                                   std::pair{std::int64_t{1000}, BlockInstructions::Avx2},
                                   std::pair{std::int64_t{64 * 1024}, BlockInstructions::Baseline},
                                   std::pair{std::int64_t{64 * 1024}, BlockInstructions::Best}}) {
    SCOPED_TRACE("chunks of " + std::to_string(chunk) + ", " + NameOf(way));
    ScanTuning tuning;
    tuning.blockInstructions = way;
    tuning.workers = 3;
    tuning.minChunkBytes = tuning.maxChunkBytes = chunk;
    tuning.marginBytes = 1 + chunk % 300;  // lines past the margin are resumed
    tuning.streamBlockBytes = 1 + chunk % 7;
    PageStarts table;
    ASSERT_TRUE(ScanPageStarts(source, static_cast<std::int64_t>(text.size()), {}, table, tuning,
                               TextEncoding::Utf8));
    EXPECT_EQ(table.lastKnownPage, static_cast<std::int32_t>(starts.size()) - 1);
    for (std::int32_t page = 0; page <= table.lastKnownPage; page += kKeepEveryPage) {
      EXPECT_EQ(table.KeptStart(page), starts[static_cast<std::size_t>(page)]) << page;
    }
  }
}

TEST(EndOfFileScan, AFileLineOfManyMegabytesShowsItsProgressAsItIsCut) {
  const std::string text(20 * 1024 * 1024, 'a');  // one line, no line end
  const RuleRun rule = ScanByTheRule(text);
  const CoreRun core = ScanWithCore(text, ScanTuning{});
  EXPECT_EQ(core.pages, rule.pages);
  ASSERT_GE(core.figures.size(), 3u) << "more than the last figure";
  EXPECT_TRUE(std::is_sorted(core.figures.begin(), core.figures.end()));
  EXPECT_EQ(core.figures.back(), rule.figures.back());
}

// Page counts for texts whose shape pins one rule.
TEST(EndOfFileScan, PagesOfTellingTexts) {
  auto lines = [](int count, std::string_view line) {
    std::string s;
    for (int i = 0; i < count; ++i) s += line;
    return s;
  };
  struct Case {
    const char* name;
    std::string text;
    std::int32_t lastPage;
  };
  const Case cases[] = {
      {"23 lines and one byte more: the last byte has a page of its own", lines(23, "x\n") + "y",
       1},
      {"46 lines: no empty page after the last full one", lines(46, "x\n"), 1},
      {"47 lines", lines(47, "x\n"), 2},
      // The CR at offset 1023 ends one block, its LF begins the next.
      {"a CR LF split by a block is one line end", "a" + lines(598, "\r\n"), 25},
      // The line end is not counted in the 80 columns.
      {"46 lines of 79 characters and CR LF are two pages",
       lines(46, std::string(79, 'w') + "\r\n"), 1},
      {"46 lines of 80 characters and a lone LF are two pages",
       lines(46, std::string(80, 'w') + "\n"), 1},
      {"81 characters are two screen lines", lines(12, std::string(81, 'w') + "\n"), 1},
      // Eight tabs widen to column 64: the text after them breaks again.
      {"92 lines of eight tabs and a short text are eight pages",
       lines(92, "\t\t\t\t\t\t\t\tand a short text here\n"), 7},
      {"a run of letters is cut every 80", std::string(80 * 23 + 1, 'k'), 1},
      {"nothing after a Ctrl+Z counts", lines(23, "x\n") + "\x1a" + lines(100, "x\n"), 0},
      {"an empty file", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CoreRun core = ScanWithCore(c.text, ScanTuning{});
    EXPECT_TRUE(core.completed);
    EXPECT_EQ(static_cast<std::int32_t>(core.pages.size()), c.lastPage);
    EXPECT_EQ(core.pages, ScanByTheRule(c.text).pages);
  }
}

TEST(EndOfFileScan, AReadThatComesBackShortEndsTheText) {
  const std::string text(40 * 100, '\n');
  PageStarts table;
  const ScanSource source = [&text](std::int64_t offset, std::span<char> out) -> std::size_t {
    if (offset >= 2000) return 0;
    const std::size_t n =
        std::min<std::size_t>(out.size(), 2000 - static_cast<std::size_t>(offset));
    std::memcpy(out.data(), text.data() + offset, n);
    return n;
  };
  ScanTuning tuning;
  tuning.minChunkBytes = tuning.maxChunkBytes = 256;
  EXPECT_TRUE(ScanPageStarts(source, static_cast<std::int64_t>(text.size()), {}, table, tuning));
  EXPECT_EQ(table.lastKnownPage, 1999 / 23);
}

// On a busy machine a thread may sleep in the middle of a chunk while the
// others go on: the chunk is then counted again elsewhere, and whichever
// count ends first must give the same pages.
TEST(EndOfFileScan, AThreadHeldUpInAChunkChangesNoPage) {
  const std::string text = Generate(12, 300000, "nbr");
  const RuleRun rule = ScanByTheRule(text);
  for (const std::int64_t chunk : {std::int64_t{700}, std::int64_t{4096}}) {
    SCOPED_TRACE("chunks of " + std::to_string(chunk));
    std::mutex mutex;
    std::vector<std::int64_t> seen;
    // The first read of every fifth chunk sleeps; a second read of it does not.
    const ScanSource held = [&](std::int64_t offset, std::span<char> out) {
      bool first = false;
      {
        std::lock_guard lock(mutex);
        first = std::find(seen.begin(), seen.end(), offset) == seen.end();
        if (first) seen.push_back(offset);
      }
      if (first && (offset + 1) / chunk % 5 == 2) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
      const std::size_t n = std::min(out.size(), text.size() - static_cast<std::size_t>(offset));
      std::memcpy(out.data(), text.data() + offset, n);
      return n;
    };
    ScanTuning tuning;
    tuning.workers = 4;
    tuning.minChunkBytes = tuning.maxChunkBytes = chunk;
    tuning.marginBytes = 300;
    PageStarts table;
    ASSERT_TRUE(ScanPageStarts(held, static_cast<std::int64_t>(text.size()), {}, table, tuning));
    std::vector<std::int64_t> pages;
    for (std::int32_t page = 1; page <= table.lastKnownPage; ++page) {
      pages.push_back(PageStart(held, static_cast<std::int64_t>(text.size()), table, page));
    }
    EXPECT_EQ(pages, rule.pages);
  }
}

TEST(EndOfFileScan, AStopBetweenChunksKeepsThePagesStitchedSoFar) {
  const std::string text = Generate(10, 200000, "n");
  const RuleRun rule = ScanByTheRule(text);
  PageStarts table;
  int polls = 0;
  ScanHooks hooks;
  hooks.poll = [&polls] { return polls++ == 0 ? ScanKey::None : ScanKey::Stop; };
  const ScanSource slow = [&text](std::int64_t offset, std::span<char> out) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const std::size_t n = std::min(out.size(), text.size() - static_cast<std::size_t>(offset));
    std::memcpy(out.data(), text.data() + offset, n);
    return n;
  };
  ScanTuning tuning;
  tuning.minChunkBytes = tuning.maxChunkBytes = 1024;
  EXPECT_FALSE(ScanPageStarts(slow, static_cast<std::int64_t>(text.size()), hooks, table, tuning));
  ASSERT_LT(static_cast<std::size_t>(table.lastKnownPage), rule.pages.size());
  const ScanSource source = test::StringSource(text);
  for (std::int32_t p = 1; p <= table.lastKnownPage; ++p) {
    EXPECT_EQ(PageStart(source, static_cast<std::int64_t>(text.size()), table, p),
              rule.pages[static_cast<std::size_t>(p - 1)]);
  }
}

}  // namespace
}  // namespace paglet
