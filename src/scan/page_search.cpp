#include "scan/page_search.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <thread>
#include <vector>

#include "scan/ordered_work.h"

namespace paglet {

std::optional<std::int32_t> FindPage(const ScanSource& source, std::int64_t length,
                                     const PageStarts& pages, const PageSearch& search,
                                     const std::function<bool(const Page&)>& test) {
  const bool forward = search.direction == SearchDirection::Forward;
  if (forward ? search.from > search.to : search.from < search.to) return std::nullopt;
  const std::int32_t low = std::max(0, std::min(search.from, search.to));
  const std::int32_t high = std::min(pages.lastKnownPage, std::max(search.from, search.to));
  if (low > high) return std::nullopt;

  // The runs of pages from one kept start each, nearest first.
  const std::int32_t firstRun = low / kKeepEveryPage;
  const std::int32_t runs = high / kKeepEveryPage - firstRun + 1;
  auto run = [&](std::int32_t n) { return forward ? firstRun + n : firstRun + runs - 1 - n; };

  // The nearest hit so far, as a distance from `from` in the search's
  // direction; runs wholly beyond it are not examined.
  constexpr std::int64_t kNone = std::numeric_limits<std::int64_t>::max();
  std::atomic<std::int64_t> nearest{kNone};
  auto distance = [&](std::int32_t page) -> std::int64_t {
    return forward ? page - low : high - page;
  };
  // The bytes of run `r`: from its kept start to the next, or to the end
  // of the text once that is known; empty when they are not known.
  auto bytesOf = [&](std::int32_t r, std::vector<char>& buffer) -> std::string_view {
    const std::int32_t nextKept = (r + 1) * kKeepEveryPage;
    if (nextKept > pages.lastKnownPage && !pages.endKnown) return {};
    const std::int64_t begin = pages.KeptStart(r * kKeepEveryPage) - 1;
    const std::int64_t end =
        std::min(nextKept <= pages.lastKnownPage ? pages.KeptStart(nextKept) - 1 : length, length);
    // A file that shrank is laid out as it is now.
    if (end <= begin) return {};
    buffer.resize(static_cast<std::size_t>(end - begin));
    return {buffer.data(), source(begin, buffer)};
  };
  std::atomic<std::int32_t> next{0};
  auto work = [&](bool caller) {
    std::vector<char> buffer;
    for (std::int32_t n = next++; n < runs; n = next++) {
      const std::int32_t first = std::max(low, run(n) * kKeepEveryPage);
      const std::int32_t last = std::min(high, run(n) * kKeepEveryPage + kKeepEveryPage - 1);
      if (distance(forward ? first : last) >= nearest) continue;
      if (caller && search.progress) search.progress(forward ? first : last);
      if (search.mayHold) {
        const std::string_view bytes = bytesOf(run(n), buffer);
        if (!bytes.empty() && !search.mayHold(bytes)) continue;
      }
      std::int32_t hit = -1;
      ForEachPage(
          source, length, pages, first, last,
          [&](const Page& page) {
            if (!test(page)) return true;
            hit = page.index;
            return !forward;  // backward, the last hit of the run is the nearest
          },
          search.form);
      if (hit < 0) continue;
      std::int64_t seen = nearest;
      while (distance(hit) < seen && !nearest.compare_exchange_weak(seen, distance(hit))) {
      }
    }
  };
  const int wanted = search.workers > 0 ? search.workers : UsableProcessors();
  const int count = std::clamp(runs, 1, std::max(wanted, 1));
  std::vector<std::jthread> threads;
  // The first page examined is shown whoever takes it up.
  if (search.progress) search.progress(search.from);
  for (int i = 1; i < count; ++i) threads.emplace_back(work, false);
  work(true);
  threads.clear();

  if (nearest == kNone) return std::nullopt;
  return static_cast<std::int32_t>(forward ? low + nearest : high - nearest);
}

}  // namespace paglet
