#pragma once
// Numbered file and device channels: 1 the viewed file (the source of a
// copy), 2 the help document (the target of a copy), 3 the printer or the
// capture file. An operation that fails is abandoned and says so in its
// outcome; the caller decides what happens next.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "dos/decompressor.h"
#include "fileio/text_encoding.h"
#include "fileio/text_formatting.h"
#include "pc/failure.h"
#include "pc/text.h"

namespace paglet {

class Dos;
struct Channel;

// What a channel does while its device takes no data: waits until the host
// file `hostFd` is ready for the poll(2) `events` or about `seconds` pass.
// True when the user gave up on the device meanwhile.
using DeviceWait = std::function<bool(int hostFd, short events, double seconds)>;

enum class OpenMode {
  // It reads text from an ordinary file, a FIFO or input kept as it
  // arrives, never from a device or a folder.
  Input,
  Output,  // It creates the file or empties it.
  Append,  // It writes after the existing contents.
};

// Input is read as its text (a compressed file decoded), or as the host
// stores it.
enum class InputAs { Decoded, Stored };

// A file written in a folder that others may write to (world-writable, or
// sticky as /tmp is) may be a link or a file another user placed there.
enum class SharedFolder {
  FollowLinks,  // It is written as anywhere else.
  // It is never written through a link nor into another user's file, which
  // fails with 70.
  OwnFilesOnly,
};

inline constexpr int kChannelCount = 3;
inline constexpr int kViewedFileChannel = 1;
inline constexpr int kHelpChannel = 2;
inline constexpr int kPrinterChannel = 3;

class Channels {
 public:
  // Without a `wait`, a device that takes no data is only waited for.
  explicit Channels(Dos& dos, DeviceWait wait = {});
  ~Channels();
  Channels(const Channels&) = delete;
  Channels& operator=(const Channels&) = delete;

  // A FIFO, standard input (by Dos::Keep's name) and a file whose size says
  // nothing of its content open as input that is kept as it arrives.
  // A compressed file opens as its text, decoded as it is read.
  [[nodiscard]] std::optional<Failure> Open(std::string_view name, int channel, OpenMode mode,
                                            SharedFolder shared = SharedFolder::FollowLinks);
  // Opens input as the host stores it, a compressed file's own bytes: the
  // source of a copy.
  [[nodiscard]] std::optional<Failure> OpenStored(std::string_view name, int channel);
  // Reads past what such input has kept wait for more, its end, or until
  // `keyWaiting` answers true; the key stays for the program.
  void SetWaitStop(std::function<bool()> keyWaiting) { waitStop_ = std::move(keyWaiting); }
  // Returns the format of a compressed file whose damaged data ended its
  // text early, or None.
  Compression DamagedCompression(int channel) const;
  // True for input that is still arriving: its end has not come yet.
  bool StillArriving(int channel) const;
  // Waits until input still arriving has ended (at once for any other);
  // false when `stop`, asked between reads, stopped the wait.
  Outcome<bool> WaitForInputEnd(int channel, const std::function<bool()>& stop);
  // Closing a closed channel does nothing. Every channel is released, also
  // when closing it fails; CloseAll reports the first failure.
  [[nodiscard]] std::optional<Failure> Close(int channel);
  [[nodiscard]] std::optional<Failure> CloseAll();
  bool IsOpen(int channel) const;
  // True when two open channels reach one and the same host file, a
  // device's target file too.
  bool SameFile(int a, int b) const;
  // True when `name` leads to the host file the channel has open, or to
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
  Outcome<bool> AtEnd(int channel);
  // At the text's end, gives the 1-based position of the Ctrl+Z that ended
  // it when bytes of the file follow it, and nullopt otherwise.
  Outcome<std::optional<std::int64_t>> CtrlZBeforeEnd(int channel);
  Outcome<std::int64_t> Length(int channel);
  // Returns the 1-based position of the next byte to be read.
  Outcome<std::int64_t> Position(int channel);
  [[nodiscard]] std::optional<Failure> SetPosition(int channel, std::int64_t position);

  // Lines end at CR, CR LF or a lone LF; the end is not part of the line.
  // A line longer than 1 MiB comes in pieces of 1 MiB. At the end it fails
  // with 62.
  Outcome<Text> ReadLine(int channel);
  // Does the same, with each character's width in the file (text_encoding.h).
  Outcome<Text> ReadLine(int channel, ByteWidths& widths);
  // Does the same, with formatted text's styles: from styles.carried, which
  // the line leaves as it ends it.
  Outcome<Text> ReadLine(int channel, ByteWidths& widths, LineStyles& styles);
  // Returns the characters of the last line read, as a UTF-8 text has them,
  // one for each cell; it is empty for any other text.
  const std::u32string& LastLineChars(int channel) const;
  // Returns how many line-end bytes the last ReadLine consumed after its
  // line: 2, 1 or 0.
  int LastLineEndBytes(int channel) const;
  // Reads the next `count` bytes as stored, or as many as remain.
  Outcome<Text> ReadBytes(int channel, std::size_t count);
  // Reads bytes from 0-based `offset` into `out`, leaving the read position
  // alone, and gives how many were read. It serves the whole-file scans: the
  // worker threads of a scan may call it at once while the channel stays
  // open.
  Outcome<std::size_t> ReadAt(int channel, std::int64_t offset, std::span<char> out) const;

  // An input file's text is CP437 or UTF-8, found when it is opened (input
  // still arriving is judged again as it comes); its lines come as CP437
  // either way.
  TextEncoding Encoding(int channel) const;
  // Returns its encoding, and whether it is formatted text: text from another
  // program (standard input, a pipe, a FIFO), unless the host says otherwise.
  TextForm Form(int channel) const;
  // Returns CP437 text as that channel's file holds its text: what a print
  // or a capture of it writes.
  Text InFileEncoding(int channel, std::string_view text) const;

  // A device never blocks the program: while it takes no data the channel
  // waits with its DeviceWait, and a device that takes none for the host's
  // time-out has failed (24), its command ended. Closing a printer command
  // waits for it the same way.
  [[nodiscard]] std::optional<Failure> WriteRecord(int channel,
                                                   std::string_view text);  // Text, CR, LF.
  [[nodiscard]] std::optional<Failure> WriteText(int channel, std::string_view text);

  [[nodiscard]] std::optional<Failure> Delete(std::string_view name);
  // Never replaces an existing file: it fails with 58, also for a rename to
  // its own name.
  [[nodiscard]] std::optional<Failure> Rename(std::string_view from, std::string_view to);

 private:
  enum class Access { Read, Write, Any };
  std::optional<Failure> OpenAs(std::string_view name, int channel, OpenMode mode,
                                SharedFolder shared, InputAs as);
  // Returns the open channel, or nullptr for a closed or unknown number.
  Channel* Get(int channel) const;
  // Returns the open channel for this access, or the failure: 52 (not open)
  // or 54 (the wrong mode).
  Outcome<Channel*> Use(int channel, Access access) const;
  Outcome<Text> ReadLine(int channel, ByteWidths& widths, LineStyles* styles);
  double DeviceTimeout() const;
  Dos& dos_;
  std::function<bool()> waitStop_;
  DeviceWait wait_;
  std::unique_ptr<Channel> channels_[kChannelCount];
};

}  // namespace paglet
