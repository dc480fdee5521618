#include "shell/front/page_crashes.h"

namespace vostrel {

CrashAnswer pageCrashed(PageCrashes& crashes, CrashClock::time_point now) {
  while (!crashes.recent.empty() && now - crashes.recent.front() >= kCrashSpan) crashes.recent.pop_front();
  crashes.recent.push_back(now);
  crashes.pageDown = true;
  crashes.afterCrash = true;
  return static_cast<int>(crashes.recent.size()) >= kCrashLimit ? CrashAnswer::giveUp : CrashAnswer::reload;
}

bool pageStarted(PageCrashes& crashes) {
  crashes.pageDown = false;
  const bool after = crashes.afterCrash;
  crashes.afterCrash = false;
  return after;
}

bool closeAsksPage(const PageCrashes& crashes, bool unsaved, bool closing) {
  return unsaved && !closing && !crashes.pageDown;
}

}  // namespace vostrel
