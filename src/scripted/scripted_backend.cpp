#include "scripted/scripted_backend.h"

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "pc/pc.h"

namespace paglet {

void ScriptedBackend::TypeAhead(Key key) { keys_.push_back({key, true}); }

void ScriptedBackend::Press(Key key) { keys_.push_back({key, false}); }

void ScriptedBackend::PressWhileStuck(Key key) { keys_.push_back({key, false, true}); }

void ScriptedBackend::PressAt(double at_s, Key key) { keys_.push_back({key, false, false, at_s}); }

void ScriptedBackend::Type(std::string_view chars) {
  for (const char c : chars) Press(Key::Character(c));
}

void ScriptedBackend::Then(std::function<void()> action) {
  keys_.push_back({{}, true, false, -1, std::move(action)});
}

void ScriptedBackend::RunDueActions() {
  while (!keys_.empty() && keys_.front().action) {
    const std::function<void()> action = std::move(keys_.front().action);
    keys_.pop_front();
    action();
  }
}

void SpokenLog::Say(const Utterance& utterance) {
  heard.push_back(utterance.kind == Utterance::Kind::Character ? "[" + utterance.text + "]"
                                                               : utterance.text);
}

bool ScriptedBackend::FrontReady() {
  if (keys_.empty()) return false;
  Entry& front = keys_.front();
  if (front.at_s >= 0 && clock_s >= front.at_s) front.ready = true;
  return front.ready;
}

Key ScriptedBackend::PollKey() {
  ++polls;
  RunDueActions();
  if (!FrontReady()) return {};
  const Key key = keys_.front().key;
  keys_.pop_front();
  // The key silences what is unsaid; what follows answers it.
  listener_.Silence();
  return key;
}

void ScriptedBackend::WaitForKey() {
  listener_.Cut();
  ++waits;
  RunDueActions();
  if (keys_.empty()) throw InputClosed();
  Entry& front = keys_.front();
  clock_s = std::max(clock_s, front.at_s);
  front.ready = true;
}

double ScriptedBackend::TimeOfDay() {
  // Every reading moves the clock on by a tick, so that busy waits end.
  // The time of day starts again at midnight; clock_s itself runs on.
  const double now = std::fmod(clock_s, 86400.0);
  clock_s += 1.0 / kTicksPerSecond;
  return now;
}

void ScriptedBackend::Sleep(double seconds) {
  listener_.Cut();
  clock_s += seconds;
}

void ScriptedBackend::SleepUntilKey(double seconds) {
  listener_.Cut();
  RunDueActions();
  if (FrontReady()) return;
  const double end = clock_s + seconds;
  if (!keys_.empty() && keys_.front().at_s >= 0 && keys_.front().at_s < end) {
    clock_s = keys_.front().at_s;
  } else {
    clock_s = end;
  }
}

void ScriptedBackend::DropTypedKeys() {
  for (RunDueActions(); FrontReady(); RunDueActions()) {
    keys_.pop_front();
    // A key thrown away was still pressed: it silences what is unsaid.
    listener_.Silence();
  }
}

void ScriptedBackend::WaitForHost(int hostFd, short events, double seconds) {
  listener_.Cut();
  ++hostWaits;
  RunDueActions();
  if (!keys_.empty() && keys_.front().whenStuck) keys_.front().ready = true;
  if (FrontReady()) return;
  // A real device or command stands behind the file: the wait is real, and
  // the clock moves on by as much.
  const auto start = std::chrono::steady_clock::now();
  pollfd host{hostFd, events, 0};
  poll(&host, 1, static_cast<int>(std::ceil(std::max(seconds, 0.0) * 1000)));
  clock_s += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void ScriptedBackend::Tone(int frequency_hz, double ticks) {
  if (onTone) onTone();
  tones.push_back({frequency_hz, ticks, clock_s});
  clock_s += ticks / kTicksPerSecond;
}

int ScriptedBackend::RunChild(const std::function<int()>& child) {
  listener_.Cut();
  return child();
}

}  // namespace paglet
