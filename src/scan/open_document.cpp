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

namespace {

PageAt PageAtOf(Paglet& p, std::int32_t page) {
  std::atomic<int> failure{0};
  const PageAt at = FindPageAt(SourceOf(p, failure), p.files.Length(p.view.fileNumber), p.pages,
                               page, p.files.Form(p.view.fileNumber));
  if (failure != 0) p.Raise(failure);
  return at;
}

}  // namespace

std::int64_t PageStartOf(Paglet& p, std::int32_t page) { return PageAtOf(p, page).start; }

void PositionAtPage(Paglet& p, std::int32_t page) {
  const PageAt at = PageAtOf(p, page);
  p.files.SetPosition(p.view.fileNumber, at.start);
  p.view.lineStyles.carried = at.style;
}

}  // namespace paglet
