// One program per user: a second start hands the files it was given (none:
// the wish to see the window) to the program already running and ends; when
// it cannot, it says so and ends, so that two programs never work on one
// store. What is handed over is the files' paths (UTF-8) as a JSON list.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vostrel {

inline constexpr std::string_view kAlreadyRunningText = "Vostrel уже запущен.";

// The most a hand-over may hold; anything longer is no hand-over of ours.
inline constexpr std::size_t kHandOverLimit = std::size_t{1} << 20;

std::string handOverText(const std::vector<std::string>& files);

// The paths of a hand-over; entries that are no text are passed over, and
// a text that is no list (or too long) hands over no file.
std::vector<std::string> handOverFiles(std::string_view text);

// Taking the data folder for this start. The first start holds a lock in
// it for its whole life; a second one hands its files over to it and ends.
enum class LockTry { taken, held, none };  // none: no lock can be had there at all
enum class HandOver { taken, nobody, unanswered };
enum class Claim { ours, handedOver, held };
// The first may be starting (its lock taken, its way to hand over not yet
// open) or ending (that way closed, its lock not yet given back): the lock
// and the hand-over are tried again, `attempts` times with a `pause`
// between. A folder where no lock can be had (read-only, a file system
// without locks) is worked in as before.
inline constexpr int kClaimAttempts = 50;
Claim claimDataFolder(const std::function<LockTry()>& lock, const std::function<HandOver()>& handOver,
                      const std::function<void()>& pause, int attempts = kClaimAttempts);

}  // namespace vostrel
