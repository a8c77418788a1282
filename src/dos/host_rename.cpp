#include "dos/host_rename.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>

#include "dos/host_folder.h"
#include "dos/unique_fd.h"

namespace paglet {
namespace {

constexpr mode_t kPlaceholderMode = 0600;

bool Unsupported(int error) { return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP; }

// Where the folder can neither refuse a taken name nor link: the new name is
// claimed first with an exclusive create, which no other creator can win,
// and the rename then replaces only that empty placeholder of our own.
int RenameOverPlaceholder(const std::string& from, const std::string& to) {
  const UniqueFd placeholder(
      open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kPlaceholderMode));
  if (!placeholder) return errno;
  if (rename(from.c_str(), to.c_str()) == 0) return 0;
  const int error = errno;
  unlink(to.c_str());
  return error;
}

}  // namespace

int RenameNoReplace(const std::string& from, const std::string& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (!Unsupported(errno)) return errno;
  if (KindOf(from) == HostKind::File) {
    // A link fails when the name is taken, atomically.
    if (link(from.c_str(), to.c_str()) == 0) {
      if (unlink(from.c_str()) == 0) return 0;
      const int error = errno;
      unlink(to.c_str());
      return error;
    }
    if (errno != EPERM && !Unsupported(errno)) return errno;
  }
  return RenameOverPlaceholder(from, to);
}

}  // namespace paglet
