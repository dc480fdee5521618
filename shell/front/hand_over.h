// One program per user: a second start hands the files it was given (none:
// the wish to see the window) to the program already running and ends; when
// it cannot, it says so and ends, so that two programs never work on one
// store. What is handed over is the files' paths (UTF-8) as a JSON list.
#pragma once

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

}  // namespace vostrel
