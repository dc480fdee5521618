// When the web view's page process dies (killed, out of memory, a fault of
// the engine), the window loads the page again, and the page starts from
// its working copy as at any start, telling the user it was restarted. A
// page that keeps dying is given up: the program tells so and ends, with
// everything the page stored kept. Until the page loaded again has started,
// there is nobody to ask before the window closes, so closing then ends the
// program at once.
#pragma once

#include <chrono>
#include <deque>
#include <string_view>

namespace vostrel {

using CrashClock = std::chrono::steady_clock;

// Crashes this close together count towards giving up.
inline constexpr std::chrono::seconds kCrashSpan{60};
// The crash within one span that gives up.
inline constexpr int kCrashLimit = 3;

inline constexpr std::string_view kPageGivenUpText =
    "Страница программы трижды за минуту завершилась сбоем, и программа закрывается. "
    "Все данные сохранены: они будут на месте при следующем запуске.";

struct PageCrashes {
  std::deque<CrashClock::time_point> recent;  // the crashes within the last span, oldest first
  bool pageDown = false;    // a crash came and the page loaded again has not started yet
  bool afterCrash = false;  // the page to start next follows a crash
};

enum class CrashAnswer { reload, giveUp };

// A crash at `now`: load the page again, or give up.
CrashAnswer pageCrashed(PageCrashes& crashes, CrashClock::time_point now);

// The page has started: whether this start follows a crash (told once).
bool pageStarted(PageCrashes& crashes);

// Whether the window's close asks the page first (its question about
// unsaved changes), rather than ending the program: only a page that is
// there to answer, with changes not yet saved, that has not asked already.
bool closeAsksPage(const PageCrashes& crashes, bool unsaved, bool closing);

}  // namespace vostrel
