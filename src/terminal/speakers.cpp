/*
 * Turns the speech setting into a speaker, or none, plus a line on what went wrong. Text other
 * than the speechd name runs directly as a command and leaves that line empty. The speechd name
 * tries the daemon first, then falls back to a command found on the search path.
 */
#include "terminal/speakers.h"

#include <unistd.h>

#include <cstdlib>

#ifdef PAGLET_SPEECHD
#include "terminal/speechd_speaker.h"
#endif

namespace paglet {
namespace {

constexpr std::string_view kSpeechd = "speechd";
constexpr std::string_view kStandIn = "espeak-ng";

bool OnPath(std::string_view program) {
  const char* path = std::getenv("PATH");
  std::string_view rest = path != nullptr ? path : "/usr/bin:/bin";
  for (;;) {
    const std::size_t colon = rest.find(':');
    std::string folder(rest.substr(0, colon));
    // An empty entry means the current directory: "/bin::/opt" gives "/bin", "." and "/opt".
    if (folder.empty()) folder = ".";
    const std::string candidate = folder + "/" + std::string(program);
    if (access(candidate.c_str(), X_OK) == 0) return true;
    if (colon == std::string_view::npos) return false;
    rest.remove_prefix(colon + 1);
  }
}

std::unique_ptr<Speaker> CommandSpeaker(std::string_view command,
                                        const SpeechCommand::WaitForRoom& waitForRoom) {
  auto speaker = std::make_unique<SpeechCommand>(command, waitForRoom);
  // A blank command, or one whose start failed, becomes null here, so callers need only test the
  // pointer.
  if (!speaker->on()) return nullptr;
  return speaker;
}

}  // namespace

SpeakerChoice ChooseSpeaker(std::string_view setting, std::string_view punctuation,
                            const SpeechCommand::WaitForRoom& waitForRoom) {
  if (setting != kSpeechd) return SpeakerChoice{CommandSpeaker(setting, waitForRoom), {}};
#ifdef PAGLET_SPEECHD
  auto speechd = std::make_unique<SpeechdSpeaker>(PunctuationFromSetting(punctuation));
  if (speechd->on()) return SpeakerChoice{std::move(speechd), {}};
  std::string trouble = "speech-dispatcher could not be reached (" + speechd->error() + ")";
#else
  static_cast<void>(punctuation);
  std::string trouble = "this build of PAGLET has no speech-dispatcher speaker";
#endif
  SpeakerChoice choice;
  // The search comes first because the command starts through a shell, which starts even when the
  // program is missing.
  if (OnPath(kStandIn)) choice.speaker = CommandSpeaker(kStandIn, waitForRoom);
  trouble += choice.speaker ? "; spoke through espeak-ng instead" : "; went on without speech";
  choice.trouble = std::move(trouble);
  return choice;
}

}  // namespace paglet
