#include "fileio/channels.h"

#include <array>

#include "dos/dos.h"
#include "dos/dos_names.h"
#include "dos/host_errors.h"
#include "dos/host_files.h"
#include "dos/host_folder.h"
#include "dos/host_process.h"
#include "dos/host_rename.h"
#include "fileio/channel.h"

namespace paglet {
namespace {

constexpr char kCtrlZ = 26;

struct Opened {
  std::unique_ptr<Channel> channel;
  std::optional<Failure> failure;
};

Opened Refused(Failure failure) { return {nullptr, failure}; }

bool WaitOnly(int hostFd, short events, double seconds) {
  WaitForHostFile(hostFd, events, seconds);
  return false;
}

// What has arrived so far is kept at once, so that a file whose size says
// nothing shows its true length, and a pipe its first page, straight away.
constexpr std::int64_t kTakenAtOpenBytes = 16 * 1024 * 1024;

Opened OpenKept(std::shared_ptr<KeptInput> kept) {
  if (const std::optional<Failure> failure = kept->TakeWaiting(kTakenAtOpenBytes)) {
    return Refused(*failure);
  }
  HostOpened copy = Duplicate(kept->keptFd());
  if (copy.failure) return Refused(*copy.failure);
  auto channel = std::make_unique<Channel>(std::move(copy.fd), OpenMode::Input, ChannelKind::File);
  channel->kept = std::move(kept);
  return {std::move(channel), std::nullopt};
}

Opened StartKept(UniqueFd source, const std::string& tempFolder,
                 Compression compression = Compression::None) {
  int error = 0;
  std::optional<KeptInput> started =
      KeptInput::Start(std::move(source), tempFolder, error, compression);
  if (!started) return Refused(FailureFromHostError(error, HostOperation::File));
  return OpenKept(std::make_shared<KeptInput>(std::move(*started)));
}

// A compressed file is decoded as it is read, once for the run while it
// stays as it is, so that opening it again (after help) finds its text at
// once; a file that changed (an edit) is decoded anew.
Opened OpenCompressed(Dos& dos, UniqueFd fd, Compression compression) {
  if (std::shared_ptr<KeptInput> kept = dos.KeptFrom(*IdentityOf(fd.get()));
      kept && kept->SourceUnchanged(fd.get())) {
    return OpenKept(kept);
  }
  Opened opened = StartKept(std::move(fd), dos.settings().tempDir, compression);
  if (opened.channel) dos.Keep(opened.channel->kept);
  return opened;
}

// Opening never waits: O_NONBLOCK keeps a FIFO without a writer (or a
// reader) from blocking. A FIFO, and a file whose reported size is not its
// content, are read as they arrive, a compressed file as its text unless it
// is wanted as stored; what else is not an ordinary file is refused.
Opened OpenInput(Dos& dos, const HostName& host, InputAs as) {
  if (!host.exists) return Refused(Failure::FileNotFound);
  HostOpened file = OpenToRead(host.path);
  if (file.failure) return Refused(*file.failure);
  UniqueFd fd = std::move(file.fd);
  const std::optional<HostIdentity> identity = IdentityOf(fd.get());
  if (!identity) return Refused(Failure::PathAccessError);
  if (std::shared_ptr<KeptInput> kept = dos.KeptFrom(*identity);
      kept && kept->compression() == Compression::None) {
    return OpenKept(kept);
  }
  const HostFileType type = TypeOf(fd.get());
  if (type == HostFileType::Fifo) {
    // What it sent is gone from it, so it is kept for the run, to be read
    // again.
    Opened opened = StartKept(std::move(fd), dos.settings().tempDir);
    if (opened.channel) dos.Keep(opened.channel->kept);
    return opened;
  }
  if (type != HostFileType::Regular) return Refused(Failure::PathAccessError);
  if (ReportsNoTrueSize(fd.get())) return StartKept(std::move(fd), dos.settings().tempDir);
  if (const Compression compression = CompressionOfFile(fd.get());
      as == InputAs::Decoded && compression != Compression::None) {
    return OpenCompressed(dos, std::move(fd), compression);
  }
  return {std::make_unique<Channel>(std::move(fd), OpenMode::Input, ChannelKind::File),
          std::nullopt};
}

Opened OpenFile(Dos& dos, const HostName& host, OpenMode mode, SharedFolder shared, InputAs as) {
  if (mode == OpenMode::Input) return OpenInput(dos, host, as);
  if (!host.exists && !IsValidNewName(host.lastComponent)) return Refused(Failure::BadFileName);
  HostOpened opened = OpenToWrite(host.path, {.append = mode == OpenMode::Append,
                                              .ownFileOnly = shared == SharedFolder::OwnFilesOnly &&
                                                             InSharedFolder(host.path)});
  if (opened.failure) return Refused(*opened.failure);
  // The file is emptied only later, once it is known to be an ordinary file
  // that no other channel has open.
  if (TypeOf(opened.fd.get()) != HostFileType::Regular) return Refused(Failure::PathAccessError);
  return {std::make_unique<Channel>(std::move(opened.fd), mode, ChannelKind::File), std::nullopt};
}

// A target "|command" gets what is written on its standard input; its own
// output would break into the screen, so it goes nowhere.
Opened OpenPipeTarget(const std::string& command, OpenMode mode) {
  if (command.empty()) return Refused(Failure::DeviceUnavailable);
  std::optional<Failure> failure;
  std::optional<HostPipe> pipe = MakeCommandPipe(failure);
  if (!pipe) return Refused(*failure);
  // It runs in a group of its own, so that ending it ends whatever it
  // started.
  const StartedProcess started =
      StartProcess({"/bin/sh", "-c", command},
                   {.stdinFd = pipe->readEnd.get(), .quietOutput = true, .endsWithProgram = true});
  if (started.pid < 0) return Refused(Failure::DeviceUnavailable);
  return {std::make_unique<Channel>(std::move(pipe->writeEnd), mode, ChannelKind::DevicePipe,
                                    started.pid),
          std::nullopt};
}

Opened OpenDevice(const std::string& target, OpenMode mode) {
  if (target.empty()) return Refused(Failure::DeviceUnavailable);
  if (target.front() == '|') return OpenPipeTarget(target.substr(1), mode);
  // Writes never block: a printer that takes its time is waited for.
  HostOpened opened = OpenDeviceTarget(target);
  if (opened.failure) return Refused(*opened.failure);
  return {std::make_unique<Channel>(std::move(opened.fd), mode, ChannelKind::DevicePath),
          std::nullopt};
}

}  // namespace

Channels::Channels(Dos& dos, DeviceWait wait) : dos_(dos), wait_(std::move(wait)) {
  if (!wait_) wait_ = WaitOnly;
}

Channels::~Channels() = default;

Channel* Channels::Get(int channel) const {
  if (channel < 1 || channel > kChannelCount) return nullptr;
  return channels_[channel - 1].get();
}

Outcome<Channel*> Channels::Use(int channel, Access access) const {
  Channel* open = Get(channel);
  if (open == nullptr) return {nullptr, Failure::BadFileNumber};
  const bool reading = open->mode == OpenMode::Input;
  if (access != Access::Any && reading != (access == Access::Read)) {
    return {nullptr, Failure::BadFileMode};
  }
  return {open, std::nullopt};
}

bool Channels::IsOpen(int channel) const { return Get(channel) != nullptr; }

bool Channels::SameFile(int a, int b) const {
  const Channel* first = Get(a);
  const Channel* second = Get(b);
  // A device's target may be a plain file too.
  return first != nullptr && second != nullptr &&
         SameOrdinaryFile(first->fd.get(), second->fd.get());
}

bool Channels::StillNamed(int channel, std::string_view name) const {
  const Channel* open = Get(channel);
  if (open == nullptr || open->kept) return true;
  const HostName host = dos_.Resolve(name);
  if (host.failure || !host.exists) return true;
  const std::optional<HostIdentity> named = IdentityAt(host.path);
  if (!named) return true;
  const std::optional<HostIdentity> opened = IdentityOf(open->fd.get());
  return !opened || *opened == *named;
}

bool Channels::GivenUp(int channel) const {
  const Channel* open = Get(channel);
  return open != nullptr && open->givenUp;
}

std::optional<Failure> Channels::Open(std::string_view name, int channel, OpenMode mode,
                                      SharedFolder shared) {
  return OpenAs(name, channel, mode, shared, InputAs::Decoded);
}

std::optional<Failure> Channels::OpenStored(std::string_view name, int channel) {
  return OpenAs(name, channel, OpenMode::Input, SharedFolder::FollowLinks, InputAs::Stored);
}

std::optional<Failure> Channels::OpenAs(std::string_view name, int channel, OpenMode mode,
                                        SharedFolder shared, InputAs as) {
  if (channel < 1 || channel > kChannelCount) return Failure::BadFileNumber;
  if (IsOpen(channel)) return Failure::FileAlreadyOpen;
  Opened opened;
  if (const std::optional<Device> device = Dos::DeviceNamed(name)) {
    // A printer gives nothing to read, and asking must not wait for it.
    if (mode == OpenMode::Input) return Failure::PathAccessError;
    opened = OpenDevice(dos_.DeviceTarget(*device), mode);
  } else if (std::shared_ptr<KeptInput> kept = dos_.KeptNamed(name);
             kept && mode == OpenMode::Input) {
    opened = OpenKept(std::move(kept));
  } else {
    const HostName host = dos_.Resolve(name);
    if (host.failure) return host.failure;
    opened = OpenFile(dos_, host, mode, shared, as);
  }
  if (opened.failure) return opened.failure;
  opened.channel->waitStop = &waitStop_;
  for (const std::unique_ptr<Channel>& other : channels_) {
    // A copy onto its own file by another of its names would empty the
    // source while it is read.
    if (other && (mode != OpenMode::Input || other->mode != OpenMode::Input) &&
        opened.channel->SameFileAs(*other)) {
      return Failure::FileAlreadyOpen;
    }
  }
  if (mode == OpenMode::Input) {
    std::optional<Failure> failure;
    opened.channel->TakeEncoding(dos_.settings().encoding, failure);
    if (failure) return failure;
    // Text from another program arrives as it is made; a compressed file
    // is kept too, but is a named file's text.
    const FormattingChoice formatting = dos_.settings().formatting;
    const std::shared_ptr<KeptInput>& kept = opened.channel->kept;
    opened.channel->formatted =
        formatting == FormattingChoice::On ||
        (formatting == FormattingChoice::Auto && kept && kept->compression() == Compression::None);
  }
  const bool empties = mode == OpenMode::Output && opened.channel->kind == ChannelKind::File;
  if (empties) {
    if (const std::optional<Failure> failure = EmptyFile(opened.channel->fd.get())) return failure;
  }
  channels_[channel - 1] = std::move(opened.channel);
  return std::nullopt;
}

std::optional<Failure> Channels::Close(int channel) {
  if (!IsOpen(channel)) return std::nullopt;
  // The channel is released whether or not closing it fails.
  const std::unique_ptr<Channel> closing = std::move(channels_[channel - 1]);
  return closing->Close(wait_, DeviceTimeout());
}

std::optional<Failure> Channels::CloseAll() {
  std::optional<Failure> first;
  for (std::unique_ptr<Channel>& open : channels_) {
    if (!open) continue;
    const std::optional<Failure> failure = open->Close(wait_, DeviceTimeout());
    open.reset();
    if (!first) first = failure;
  }
  return first;
}

void Channels::Recheck(int channel) {
  Channel* open = Get(channel);
  if (open == nullptr) return;
  // A failure to keep more stays with the input: the read that needs the
  // bytes reports it.
  if (open->kept && !open->kept->ended()) open->kept->TakeWaiting(kTakenAtOpenBytes);
  open->ForgetPastLength();
}

Outcome<bool> Channels::AtEnd(int channel) {
  const auto [open, refused] = Use(channel, Access::Read);
  if (refused) return {true, refused};
  std::optional<Failure> failure;
  const bool atEnd = open->AtFileTextEnd(failure);
  return {atEnd, failure};
}

Outcome<std::optional<std::int64_t>> Channels::CtrlZBeforeEnd(int channel) {
  const auto [at, lost] = Position(channel);
  if (lost) return {std::nullopt, lost};
  const auto [length, unknown] = Length(channel);
  if (unknown) return {std::nullopt, unknown};
  if (at >= length) return {};
  char next = 0;
  const auto [got, failed] = ReadAt(channel, at - 1, std::span<char>(&next, 1));
  if (failed || got != 1 || next != kCtrlZ) return {std::nullopt, failed};
  return {at, std::nullopt};
}

double Channels::DeviceTimeout() const { return dos_.settings().deviceTimeout_s; }

Outcome<std::int64_t> Channels::Length(int channel) {
  const auto [open, refused] = Use(channel, Access::Any);
  if (refused) return {0, refused};
  return {open->Length(), std::nullopt};
}

Outcome<std::int64_t> Channels::Position(int channel) {
  const auto [open, refused] = Use(channel, Access::Any);
  if (refused) return {1, refused};
  return {open->Position(), std::nullopt};
}

std::optional<Failure> Channels::SetPosition(int channel, std::int64_t position) {
  const auto [open, refused] = Use(channel, Access::Read);
  if (refused) return refused;
  if (position < 1) return Failure::IllegalArgument;
  open->SetPosition(position);
  return std::nullopt;
}

Outcome<Text> Channels::ReadLine(int channel) {
  ByteWidths widths;
  return ReadLine(channel, widths);
}

Outcome<Text> Channels::ReadLine(int channel, ByteWidths& widths) {
  return ReadLine(channel, widths, nullptr);
}

Outcome<Text> Channels::ReadLine(int channel, ByteWidths& widths, LineStyles& styles) {
  return ReadLine(channel, widths, &styles);
}

Outcome<Text> Channels::ReadLine(int channel, ByteWidths& widths, LineStyles* styles) {
  widths.clear();
  const auto [open, refused] = Use(channel, Access::Read);
  if (refused) return {{}, refused};
  std::optional<Failure> failure;
  if (open->AtFileTextEnd(failure)) {
    open->lastLineEndBytes = 0;
    return {{}, failure ? failure : Failure::InputPastEnd};
  }
  Text line = open->ReadFileLine(widths, styles, failure);
  return {std::move(line), failure};
}

TextEncoding Channels::Encoding(int channel) const {
  const Channel* open = Get(channel);
  return open == nullptr ? TextEncoding::Cp437 : open->encoding;
}

TextForm Channels::Form(int channel) const {
  const Channel* open = Get(channel);
  return open == nullptr ? TextForm{} : TextForm(open->encoding, open->formatted);
}

Text Channels::InFileEncoding(int channel, std::string_view text) const {
  return paglet::InFileEncoding(Encoding(channel), text);
}

const std::u32string& Channels::LastLineChars(int channel) const {
  static const std::u32string kNone;
  const Channel* open = Get(channel);
  return open == nullptr ? kNone : open->lastLineChars;
}

int Channels::LastLineEndBytes(int channel) const {
  const Channel* open = Get(channel);
  return open == nullptr ? 0 : open->lastLineEndBytes;
}

Outcome<Text> Channels::ReadBytes(int channel, std::size_t count) {
  const auto [open, refused] = Use(channel, Access::Read);
  if (refused) return {{}, refused};
  std::optional<Failure> failure;
  Text bytes = open->ReadBytes(count, failure);
  if (!failure && count > 0 && bytes.empty()) failure = Failure::InputPastEnd;
  return {std::move(bytes), failure};
}

Compression Channels::DamagedCompression(int channel) const {
  const Channel* open = Get(channel);
  if (open == nullptr || !open->kept || !open->kept->damaged()) return Compression::None;
  return open->kept->compression();
}

bool Channels::StillArriving(int channel) const {
  const Channel* open = Get(channel);
  return open != nullptr && open->kept && !open->kept->ended();
}

Outcome<bool> Channels::WaitForInputEnd(int channel, const std::function<bool()>& stop) {
  const auto [open, refused] = Use(channel, Access::Read);
  if (refused) return {true, refused};
  if (!open->kept) return {true, std::nullopt};
  std::optional<Failure> failure;
  const bool ended = open->kept->WaitForEnd(stop, failure);
  if (!failure) open->JudgeEncodingAgain(failure);
  return {ended, failure};
}

Outcome<std::size_t> Channels::ReadAt(int channel, std::int64_t offset, std::span<char> out) const {
  const auto [open, refused] = Use(channel, Access::Read);
  if (refused) return {0, refused};
  if (offset < 0) return {0, Failure::IllegalArgument};
  std::optional<Failure> failure;
  const std::size_t got = open->ReadAt(offset, out, failure);
  return {got, failure};
}

std::optional<Failure> Channels::WriteRecord(int channel, std::string_view text) {
  Text record(text);
  record += "\r\n";
  return WriteText(channel, record);
}

std::optional<Failure> Channels::WriteText(int channel, std::string_view text) {
  const auto [open, refused] = Use(channel, Access::Write);
  if (refused) return refused;
  const std::optional<Failure> failure = open->Write(text, wait_, DeviceTimeout());
  // A device that timed out has been let go, and the channel goes with it.
  if (failure == Failure::DeviceTimeout) channels_[channel - 1].reset();
  return failure;
}

std::optional<Failure> Channels::Delete(std::string_view name) {
  if (Dos::DeviceNamed(name)) return Failure::BadFileName;
  const HostName host = dos_.Resolve(name);
  if (host.failure) return host.failure;
  if (!host.exists) return Failure::FileNotFound;
  if (KindOf(host.path) == HostKind::Folder) return Failure::PathAccessError;
  return RemoveFile(host.path);
}

std::optional<Failure> Channels::Rename(std::string_view from, std::string_view to) {
  if (Dos::DeviceNamed(from) || Dos::DeviceNamed(to)) return Failure::BadFileName;
  const HostName source = dos_.Resolve(from);
  const HostName target = dos_.Resolve(to);
  if (!IsValidNewName(source.lastComponent) || !IsValidNewName(target.lastComponent)) {
    return Failure::BadFileName;
  }
  if (source.failure) return source.failure;
  if (!source.exists) return Failure::FileNotFound;
  if (target.failure) return target.failure;
  if (source.drive != target.drive) return Failure::RenameAcrossDisks;
  // DOS's "access denied": the new name is taken, the file's own included.
  if (target.exists) return Failure::FileAlreadyExists;
  if (const int error = RenameNoReplace(source.path, target.path)) {
    return FailureFromHostError(error, HostOperation::Rename);
  }
  return std::nullopt;
}

}  // namespace paglet
