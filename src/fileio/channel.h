#pragma once
// One open file or device behind a channel number. Input goes through one
// buffer, so a line or a block costs no more than a copy out of it, and
// memory stays bounded whatever the file or its lines hold.

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dos/kept_input.h"
#include "dos/unique_fd.h"
#include "fileio/channels.h"
#include "fileio/text_encoding.h"
#include "fileio/text_formatting.h"

namespace paglet {

inline constexpr std::size_t kLinePieceBytes = std::size_t{1} << 20;

enum class ChannelKind {
  File,
  DevicePath,  // The printer target is a host path.
  DevicePipe,  // The printer target is a command.
};

struct Channel {
  Channel(UniqueFd file, OpenMode openMode, ChannelKind channelKind, pid_t pipeCommand = -1);
  ~Channel();
  Channel(const Channel&) = delete;
  Channel& operator=(const Channel&) = delete;

  // Every operation that can fail reports it in `failure` and gives what it
  // got so far.
  bool AtTextEnd(std::optional<Failure>& failure);
  Text ReadLine(std::optional<Failure>& failure);
  Text ReadBytes(std::size_t count, std::optional<Failure>& failure);
  std::size_t ReadAt(std::int64_t offset, std::span<char> out,
                     std::optional<Failure>& failure) const;
  std::int64_t Length() const;
  std::int64_t Position() const;
  void SetPosition(std::int64_t position);
  // A device that takes no data is waited for with `wait`, for at most
  // `timeout_s` without progress.
  std::optional<Failure> Write(std::string_view bytes, const DeviceWait& wait, double timeout_s);
  // Drops what the buffer holds past the file's current length.
  void ForgetPastLength();
  // True when both are files, not devices, and the same host file.
  bool SameFileAs(const Channel& other) const;
  // Releases the channel; for a command, waits for it to end as Write
  // waits for a device. Without a `wait` a command still at work is ended.
  std::optional<Failure> Close(const DeviceWait& wait = {}, double timeout_s = 0);

  UniqueFd fd;
  OpenMode mode = OpenMode::Input;
  ChannelKind kind = ChannelKind::File;
  pid_t command = -1;
  // The device was let go (the user gave up on it, or it timed out), so it
  // takes nothing more.
  bool givenUp = false;
  int lastLineEndBytes = 0;  // The line-end bytes the last ReadLine consumed: 2, 1 or 0.
  // The characters of the last line read from a UTF-8 text, one for each
  // cell, for a listener; empty for other text.
  std::u32string lastLineChars;
  // For input still arriving, fd reads its temporary file, and a read past
  // what has arrived waits for more until `waitStop` says a key is waiting.
  std::shared_ptr<KeptInput> kept;
  const std::function<bool()>* waitStop = nullptr;

  // The text of an input file (channel_text.cpp): its encoding, and the
  // 0-based offset its text begins at, past a UTF-8 byte-order mark.
  // Input still arriving is judged again by what has come, until the whole
  // sample or the input's end is there.
  TextEncoding encoding = TextEncoding::Cp437;
  std::int64_t textStart = 0;
  EncodingChoice encodingChoice = EncodingChoice::Auto;
  bool encodingSettled = true;
  std::int64_t judgedBytes = 0;  // So much had arrived when it was last judged.
  void TakeEncoding(EncodingChoice choice, std::optional<Failure>& failure);
  void JudgeEncodingAgain(std::optional<Failure>& failure);
  bool AtFileTextEnd(std::optional<Failure>& failure);
  // Formatted text (from another program): overstrike and escape
  // sequences are read as the cells' styles, into `styles` when given.
  bool formatted = false;
  Text ReadFileLine(ByteWidths& widths, LineStyles* styles, std::optional<Failure>& failure);

 private:
  bool HasByte(std::optional<Failure>& failure);
  void ConsumeLineEnd(std::optional<Failure>& failure);
  // Lets the device go and ends its command.
  void GiveUp();
  // Waits for the command to end and gives its exit status in `status`, or
  // says why the wait stopped first: the time-out, or the user giving up.
  enum class Ending { Ended, TimedOut, GivenUp };
  Ending AwaitCommand(const DeviceWait& wait, double timeout_s, int& status);

  std::vector<char> buffer_;
  std::int64_t bufferStart_ = 0;  // It is the 0-based file offset of buffer_[0].
  std::size_t bufferPos_ = 0;
  std::size_t bufferEnd_ = 0;
};

}  // namespace paglet
