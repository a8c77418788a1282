#include "scan/open_document.h"

namespace paglet {

ScanSource SourceOf(Paglet& p, std::atomic<int>& failure) {
  const int file = p.view.fileNumber;
  return [&p, file, &failure](std::int64_t offset, std::span<char> out) {
    int code = 0;
    const std::size_t got = p.files.ReadAtQuietly(file, offset, out, code);
    if (code != 0) {
      int none = 0;
      failure.compare_exchange_strong(none, code);
    }
    return got;
  };
}

std::int64_t PageStartOf(Paglet& p, std::int32_t page) {
  std::atomic<int> failure{0};
  const std::int64_t start = PageStart(SourceOf(p, failure), p.files.Length(p.view.fileNumber),
                                       p.pages, page, p.files.Encoding(p.view.fileNumber));
  if (failure != 0) p.Raise(failure);
  return start;
}

}  // namespace paglet
