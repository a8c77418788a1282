/*
 * Copies files or standard input to an output descriptor, and rearranges descriptor 0 so that keys
 * come from the terminal. CopyToOutput opens each name, picks the plain or the decoding copy, and
 * turns the errno and the two flags they give back into a message and an exit status; both copies
 * write through WriteAll. TakeStandardInput must duplicate descriptor 0 before KeysFromTerminal
 * puts the terminal over it, or the piped input would be lost.
 */
#include "launcher/host_streams.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "dos/decompressor.h"
#include "launcher/command_tail.h"

namespace paglet {
namespace {

constexpr std::size_t kCopyBytes = 128 * 1024;

std::string HostError(int error) { return std::strerror(error); }

// Copies `in` to `out` up to its end. It returns 0, or the errno of the read
// or the write that failed; `writeFailed` says which.
int Copy(int in, int out, bool& writeFailed) {
  std::array<char, kCopyBytes> buffer{};
  while (true) {
    const ssize_t got = read(in, buffer.data(), buffer.size());
    // A signal that came before any data is no failure, so the read is tried again.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return errno;
    if (got == 0) return 0;
    if (!WriteAll(out, std::string_view(buffer.data(), static_cast<std::size_t>(got)))) {
      writeFailed = true;
      return errno;
    }
  }
}

// Copies a compressed file's text, as its format's own tool gives it. It
// returns 0, or the errno of the read or the write that failed; `damaged`
// is set when the data was.
int CopyDecoded(int in, int out, Compression compression, bool& writeFailed, bool& damaged) {
  Decompressor decoder(compression);
  const TextSink write = [out, &writeFailed](std::string_view text) {
    writeFailed = !WriteAll(out, text);
    return !writeFailed;
  };
  std::array<char, kCopyBytes> buffer{};
  while (!decoder.damaged()) {
    const ssize_t got = read(in, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return errno;
    // The end of the input goes to the decoder too, as Finish, before the loop ends.
    const bool taken = got == 0
                           ? decoder.Finish(write)
                           : decoder.Feed({buffer.data(), static_cast<std::size_t>(got)}, write);
    if (!taken) return errno;
    if (got == 0) break;
  }
  // Damage comes back beside a result of 0, so the caller has to test both.
  damaged = decoder.damaged();
  return 0;
}

}  // namespace

bool WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = write(fd, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    // A result of 0 counts as failure, since repeating it could loop forever.
    if (written <= 0) return false;
    // A write may take only part of the text: after 3 of 10 bytes the loop goes on with the other
    // 7.
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

int CopyToOutput(const std::vector<std::string>& names, int out) {
  // This has the same type as `names`, so the loop's choice between them copies neither list.
  const std::vector<std::string> standardInput = {std::string(kStandardInputArgument)};
  int status = 0;
  for (const std::string& name : names.empty() ? standardInput : names) {
    const bool fromStandardInput = name == kStandardInputArgument;
    UniqueFd opened;
    if (!fromStandardInput) opened = UniqueFd(open(name.c_str(), O_RDONLY | O_CLOEXEC));
    const int in = fromStandardInput ? STDIN_FILENO : opened.get();
    // It starts zeroed, so after a failed fstat the input doesn't count as a regular file and is
    // copied plainly.
    struct stat info {};
    int error = in < 0 ? errno : 0;
    // Opening a folder for reading succeeds, so it is caught here, before any read.
    if (error == 0 && fstat(in, &info) == 0 && S_ISDIR(info.st_mode)) error = EISDIR;
    bool writeFailed = false;
    bool damaged = false;
    // A named file that is compressed gives its text; what comes through
    // standard input is copied as it comes.
    const Compression compression = fromStandardInput || error != 0 || !S_ISREG(info.st_mode)
                                        ? Compression::None
                                        : CompressionOfFile(in);
    if (error == 0 && compression != Compression::None) {
      error = CopyDecoded(in, out, compression, writeFailed, damaged);
    } else if (error == 0) {
      error = Copy(in, out, writeFailed);
    }
    if (error == 0 && !damaged) continue;
    const std::string what = writeFailed ? "standard output" : name;
    const std::string why = damaged ? "damaged " + std::string(CompressionName(compression)) +
                                          " data; its text ends there"
                                    : HostError(error);
    WriteAll(STDERR_FILENO, "paglet: " + what + ": " + why + "\n");
    status = 1;
    // A bad name leaves the others worth copying, but a failed output would fail them too.
    if (writeFailed) break;
  }
  return status;
}

TakenInput TakeStandardInput() {
  TakenInput taken;
  // The 3 is the lowest number the copy may get, which keeps it clear of the standard streams.
  taken.input = UniqueFd(fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 3));
  if (!taken.input) {
    taken.error = "standard input: " + HostError(errno);
    return taken;
  }
  taken.error = KeysFromTerminal();
  return taken;
}

std::string KeysFromTerminal() {
  if (isatty(STDIN_FILENO)) return {};
  const UniqueFd terminal(open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC));
  if (!terminal) return "no terminal to read keys from: " + HostError(errno);
  // The copy dup2 makes lacks the close-on-exec flag, so a program started later can still read
  // the terminal.
  if (dup2(terminal.get(), STDIN_FILENO) < 0) return "/dev/tty: " + HostError(errno);
  return {};
}

}  // namespace paglet
