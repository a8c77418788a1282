#pragma once
// Numbered file and device channels: 1 the viewed file (the source of a
// copy), 2 the help document (the target of a copy), 3 the printer or the
// capture file. Every failure goes to the failure handler; an operation that
// the handler lets return is abandoned and gives a neutral result.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "fileio/text_encoding.h"
#include "pc/failure.h"

namespace paglet {

class Dos;
struct Channel;

// What a channel does while its device takes no data: waits until the host
// file `hostFd` is ready for the poll(2) `events` or about `seconds` pass.
// True when the user gave up on the device meanwhile.
using DeviceWait = std::function<bool(int hostFd, short events, double seconds)>;

using Text = std::string;  // CP437

enum class OpenMode {
  Input,   // text input: ordinary files only
  Output,  // creates the file or empties it
  Append,  // writes after the existing contents
};

// A file written in a folder that others may write to (world-writable, or
// sticky as /tmp is) may be a link or a file another user placed there.
enum class SharedFolder {
  FollowLinks,   // written as anywhere else
  OwnFilesOnly,  // never through a link, never into another user's file: 70
};

inline constexpr int kChannelCount = 3;
inline constexpr int kViewedFileChannel = 1;
inline constexpr int kHelpChannel = 2;
inline constexpr int kPrinterChannel = 3;

class Channels {
 public:
  // Without a `wait`, a device that takes no data is only waited for.
  Channels(Dos& dos, FailureHandler raise, DeviceWait wait = {});
  ~Channels();
  Channels(const Channels&) = delete;
  Channels& operator=(const Channels&) = delete;

  // A FIFO, standard input (by Dos::Keep's name) and a file whose size says
  // nothing of its content open as input that is kept as it arrives.
  void Open(std::string_view name, int channel, OpenMode mode,
            SharedFolder shared = SharedFolder::FollowLinks);
  // Reads past what such input has kept wait for more, its end, or until
  // `keyWaiting` answers true; the key stays for the program.
  void SetWaitStop(std::function<bool()> keyWaiting) { waitStop_ = std::move(keyWaiting); }
  // Input that is still arriving: its end has not come yet.
  bool StillArriving(int channel) const;
  // Waits until input still arriving has ended (at once for any other);
  // false when a key stopped the wait.
  bool WaitForInputEnd(int channel);
  void Close(int channel);  // a closed channel: nothing happens
  void CloseAll();
  bool IsOpen(int channel) const;
  // Whether two open channels reach one and the same host file, a device's
  // target file too.
  bool SameFile(int a, int b) const;
  // Whether `name` leads to the host file the channel has open, or to
  // nothing at all; false once another file has taken the name (a file
  // written anew and renamed over it). Input kept as it arrives keeps its
  // name.
  bool StillNamed(int channel, std::string_view name) const;
  // The user gave up on the channel's device while it took no data: the
  // device has been let go, the channel takes nothing more and closes
  // quietly.
  bool GivenUp(int channel) const;

  // Forgets what the channel read ahead past the file's current length, so
  // that a file that shrank shows what it holds now; input kept as it
  // arrives keeps what has arrived meanwhile, without waiting. For a reader
  // that may have waited since its last read: it costs a look at the file.
  void Recheck(int channel);
  // Ctrl+Z ends the text for reading lines and for this test.
  bool AtEnd(int channel);
  std::int64_t Length(int channel);
  // The 1-based position of the next byte to be read.
  std::int64_t Position(int channel);
  void SetPosition(int channel, std::int64_t position);

  // Lines end at CR, CR LF or a lone LF; the end is not part of the line.
  // A line longer than 1 MiB comes in pieces of 1 MiB. At the end: 62.
  Text ReadLine(int channel);
  // The same, with each character's width in the file (text_encoding.h).
  Text ReadLine(int channel, ByteWidths& widths);
  // The line-end bytes the last ReadLine consumed after its line: 2, 1 or 0.
  int LastLineEndBytes(int channel) const;
  // The next `count` bytes as stored, or as many as remain.
  Text ReadBytes(int channel, std::size_t count);
  // Bytes from 0-based `offset` into `out`, leaving the read position alone;
  // returns how many were read. For the whole-file scans.
  std::size_t ReadAt(int channel, std::int64_t offset, std::span<char> out);
  // ReadAt for the worker threads of a scan: several may call it at once
  // while the channel stays open, and a failure comes back in `failure`
  // instead of being raised.
  std::size_t ReadAtQuietly(int channel, std::int64_t offset, std::span<char> out,
                            int& failure) const;

  // An input file's text is CP437 or UTF-8, found when it is opened (input
  // still arriving is judged again as it comes); its lines come as CP437
  // either way.
  TextEncoding Encoding(int channel) const;
  // CP437 text as that channel's file holds its text: what a print or a
  // capture of it writes.
  Text InFileEncoding(int channel, std::string_view text) const;

  // A device never blocks the program: while it takes no data the channel
  // waits with its DeviceWait, and a device that takes none for the host's
  // time-out has failed (24), its command ended. Closing a printer command
  // waits for it the same way.
  void WriteRecord(int channel, std::string_view text);  // text, CR, LF
  void WriteText(int channel, std::string_view text);

  void Delete(std::string_view name);
  // Never replaces an existing file: 58, also for a rename to its own name.
  void Rename(std::string_view from, std::string_view to);

 private:
  enum class Access { Read, Write, Any };
  // The open channel, or nullptr for a closed or unknown number.
  Channel* Get(int channel) const;
  // The open channel, or nullptr once 52 (not open) or 54 (wrong mode) is raised.
  Channel* Use(int channel, Access access);
  double DeviceTimeout() const;
  Dos& dos_;
  FailureHandler raise_;
  std::function<bool()> waitStop_;
  DeviceWait wait_;
  std::unique_ptr<Channel> channels_[kChannelCount];
};

}  // namespace paglet
