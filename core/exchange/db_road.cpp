#include "core/exchange/db_road.h"

#include <cstdint>
#include <utility>

#include "core/exchange/control_choice.h"
#include "core/exchange/db/control_db.h"
#include "core/exchange/db_texts.h"

namespace vostrel {
namespace {

using json = RoadAnswer;

RoadStep status(std::string_view text, std::string_view kind = "") {
  return {{"do", "status"}, {"text", text}, {"kind", kind}};
}
RoadStep toast(std::string_view text) { return {{"do", "toast"}, {"text", text}}; }
RoadStep message(std::string_view text) { return {{"do", "message"}, {"text", text}}; }
RoadStep ask(std::string_view text) { return {{"do", "ask"}, {"text", text}}; }
RoadStep pickFile() { return {{"do", "pickFile"}, {"accept", DB_ACCEPT}}; }
// `noEngine`: the failure the page reports when it holds no engine at all.
RoadStep startEngine() { return {{"do", "startEngine"}, {"noEngine", NO_ENGINE}}; }
RoadStep chooseFolder(std::string_view mode) { return {{"do", "chooseFolder"}, {"mode", mode}}; }
RoadStep findFile(std::initializer_list<std::string_view> path) {
  // nlohmann reads a braced list of pairs that start with a string as an object, which the
  // builders here rely on. Names pushed into an explicit array stay a list: ["data", "data.db"].
  RoadStep names = RoadStep::array();
  for (std::string_view name : path) names.push_back(name);
  return {{"do", "findFile"}, {"path", std::move(names)}};
}
RoadStep step(std::string_view what) { return {{"do", what}}; }
RoadStep withName(std::string_view what, std::string_view name, std::string_view bytes = {}) {
  RoadStep s{{"do", what}, {"name", name}};
  // Without `bytes` the key is left out altogether, as for fileExists.
  if (!bytes.empty()) s["bytes"] = bytes;
  return s;
}

// Reading the page's answers. The page is the program's own, but an answer
// that lacks what was asked counts as the cautious one: not chosen, not
// found, not written.
bool flag(const json& a, const char* key) {
  if (!a.is_object()) return false;
  const auto it = a.find(key);
  return it != a.end() && it->is_boolean() && it->get<bool>();
}
// A missing key and an empty text look the same to the caller, so an empty "failure" means that
// none was reported.
std::string text(const json& a, const char* key) {
  if (!a.is_object()) return {};
  const auto it = a.find(key);
  return it != a.end() && it->is_string() ? it->get<std::string>() : std::string();
}
double number(const json& a, const char* key) {
  if (!a.is_object()) return 0;
  const auto it = a.find(key);
  return it != a.end() && it->is_number() ? it->get<double>() : 0;
}
// Tells a missing key from a zero, which count() cannot do.
bool has(const json& a, const char* key) { return a.is_object() && a.contains(key); }
// A failure the page reports without a description still reads as one.
std::string errorOf(const json& a) {
  std::string e = text(a, "error");
  return e.empty() ? "Error: неизвестная ошибка" : e;
}
// Missing, negative and zero all give 0, since a negative double must not be converted to an
// unsigned type; a fraction is cut off, 2.9 to 2.
std::size_t count(const json& a, const char* key) {
  const double n = number(a, key);
  return n > 0 ? static_cast<std::size_t>(n) : 0;
}

}  // namespace

// Answers are looked at only when the queue is empty, so the one that counts belongs to the last
// step queued. Reading without folder access, call 1 queues status and pickFile and returns
// status, call 2 returns pickFile, and call 3 takes {chosen, size}. An advance() that queues
// nothing ends the road, and calls after the end keep giving "end".
RoadStep DbRoad::next(const json& answer) {
  if (head_ == queue_.size()) {
    queue_.clear();
    head_ = 0;
    if (over_) return step("end");
    advance(answer);
    if (queue_.empty()) end();
  }
  return queue_[head_++];
}

bool DbRoad::readIfTaken(double size, bool markStatus) {
  if (size > static_cast<double>(db::MAX_DB_BYTES)) {
    if (markStatus) say(status(READ_FAILED, "bad"));
    // Read as a 64-bit count: a size in memory (32 bits in the page) would
    // wrap round for a file of terabytes.
    say(message(dbTooLarge(size < 1.8e19 ? static_cast<std::uint64_t>(size) : UINT64_MAX, db::MAX_DB_BYTES)));
    end();
    return false;
  }
  say(step("checkFree"));
  return true;
}

bool DbRoad::isFree(const json& answer, bool markStatus) {
  // An answer that tells nothing of the file is no sign that it is free.
  if (has(answer, "error") || !(has(answer, "unseen") || has(answer, "wal") || has(answer, "journal"))) {
    readFailed(answer, markStatus);
    return false;
  }
  if (flag(answer, "unseen")) return true;
  const auto bytes = [&answer](const char* key) {
    const double n = number(answer, key);
    return n > 0 ? static_cast<std::uint64_t>(n < 1.8e19 ? n : 1.8e19) : std::uint64_t{0};
  };
  const std::string reason = busyReason(bytes("wal"), bytes("journal"), flag(answer, "locked"));
  if (reason.empty()) return true;
  if (markStatus) say(status(DB_BUSY, "bad"));
  say(message(dbBusy(reason)));
  end();
  return false;
}

bool DbRoad::toldOdd(const json& answer) {
  const std::string kind = text(answer, "kind");
  if (kind != "folder" && kind != "outside") return false;
  say(message(kind == "folder" ? dbIsFolder() : dbLinksOutside()));
  end();
  return true;
}

void DbRoad::readFailed(const json& answer, bool markStatus) {
  if (markStatus) say(status(READ_FAILED, "bad"));
  say(message(readFailure(errorOf(answer))));
  end();
}

// Shared by a damaged image, a failed insert and a failed read of the control: the status line is
// marked and the road ends.
void DbRoad::dbFailure(const std::string& failure) {
  say(status(DB_FAILED, "bad"));
  say(message(failure));
  end();
}

// An image with no controls ends the road just as a failure does, but only damage marks the status
// line; otherwise the line is cleared. The count is kept in `controlCount_` because prompted()
// needs it to judge the user's number.
DbRoad::Choice DbRoad::opened(const json& answer) {
  const std::string failure = text(answer, "failure");
  controlCount_ = count(answer, "controlCount");
  if (!failure.empty() || controlCount_ == 0) {
    if (flag(answer, "damaged")) {
      dbFailure(failure);
    } else {
      say(status(""));
      say(message(failure.empty() ? std::string(NO_CONTROL) : failure));
      end();
    }
    return Choice::ended;
  }
  if (controlCount_ == 1) {
    control_ = 0;
    return Choice::chosen;
  }
  say({{"do", "prompt"}, {"text", text(answer, "prompt")}, {"default", PROMPT_DEFAULT}});
  return Choice::asking;
}

// A cancelled prompt ends the road silently, while a text that picks no control ends it with a
// message. The question is not put a second time.
DbRoad::Choice DbRoad::prompted(const json& answer) {
  const bool answered = answer.is_object() && answer.contains("text") && answer["text"].is_string();
  const auto picked = answered ? pickControl(answer["text"].get<std::string>(), controlCount_) : std::nullopt;
  if (!picked) {
    say(status(""));
    if (answered) say(message(WRONG_NUMBER));
    end();
    return Choice::ended;
  }
  control_ = *picked;
  return Choice::chosen;
}

// --- writing ---------------------------------------------------------------

DbWriteRoad::DbWriteRoad(std::size_t formulaCount, bool folderAccess)
    : formulaCount_(formulaCount), folderAccess_(folderAccess) {}

// Entered straight from the start with folder access, or after the file was picked without it; the
// engine's answer is handled in one place for both.
void DbWriteRoad::startEngine_() {
  say(status(ENGINE_LOADING));
  say(startEngine());
  at_ = At::engine;
}

void DbWriteRoad::readTaken(double size) {
  if (readIfTaken(size, true)) at_ = At::freeToRead;
}

void DbWriteRoad::chosen() {
  say({{"do", "apply"}, {"control", control_}});
  at_ = At::applied;
}

void DbWriteRoad::advance(const json& a) {
  switch (at_) {
    case At::start:
      // Whatever the last action left on the status line goes at the press.
      say(status(""));
      if (formulaCount_ == 0) {
        say(toast(EMPTY_LIST_TOAST));
        return end();
      }
      if (!folderAccess_) {
        // A web view opens a file chooser only while the user's click still
        // counts, so the file is chosen before the engine starts.
        byDownload_ = true;
        say(ask(NO_DIR_SUPPORT_QUESTION));
        at_ = At::asked;
        return;
      }
      return startEngine_();
    case At::asked:
      if (!flag(a, "yes")) return end();
      say(pickFile());
      at_ = At::picked;
      return;
    case At::picked:
      if (!flag(a, "chosen")) return end();
      size_ = number(a, "size");
      return startEngine_();
    case At::engine:
      if (!flag(a, "ok")) {
        say(status(ENGINE_FAILED, "bad"));
        say(message(engineFailureMessage(errorOf(a))));
        return end();
      }
      say(status(""));
      if (byDownload_) return readTaken(size_);
      say(chooseFolder("readwrite"));
      at_ = At::folder;
      return;
    case At::folder:
      if (flag(a, "chosen")) {
        say(findFile({"data.db"}));
        at_ = At::foundHere;
      } else if (flag(a, "cancelled")) {
        end();
      } else {
        say(ask(NO_DIR_ACCESS_QUESTION));
        at_ = At::askedDownload;
      }
      return;
    case At::askedDownload:
      if (!flag(a, "yes")) return end();
      byDownload_ = true;
      say(pickFile());
      at_ = At::pickedLater;
      return;
    case At::pickedLater:
      if (!flag(a, "chosen")) return end();
      return readTaken(number(a, "size"));
    case At::foundHere:
    case At::foundInData:
      if (flag(a, "found")) {
        say(status(READING_DB));
        return readTaken(number(a, "size"));
      }
      if (toldOdd(a)) return;
      if (at_ == At::foundHere) {
        say(findFile({"data", "data.db"}));
        at_ = At::foundInData;
        return;
      }
      say(message(noDbInFolder()));
      return end();
    case At::freeToRead:
      if (!isFree(a, true)) return;
      say(step("readFile"));
      at_ = At::read;
      return;
    case At::read:
      if (!flag(a, "ok")) return readFailed(a, true);
      say(step("openImage"));
      at_ = At::opened;
      return;
    case At::opened:
    case At::prompted:
      switch (at_ == At::opened ? opened(a) : prompted(a)) {
        case Choice::chosen: return chosen();
        case Choice::asking: at_ = At::prompted; return;
        case Choice::ended: return;
      }
      return;
    case At::applied: {
      const std::string failure = text(a, "failure");
      if (!failure.empty() || !has(a, "added")) return dbFailure(failure.empty() ? std::string(DB_FAILED) : failure);
      controlName_ = text(a, "controlName");
      written_.added = count(a, "added");
      written_.skipped = count(a, "skipped");
      written_.malformed = count(a, "malformed");
      written_.shared = count(a, "shared");
      written_.otherPanel = count(a, "otherPanel");
      if (a.contains("otherPanels") && a["otherPanels"].is_array())
        for (const json& p : a["otherPanels"])
          if (p.is_string()) written_.otherPanels.push_back(p.get<std::string>());
      if (!byDownload_) say(status(WRITING_DB));
      say(step("clock"));
      at_ = At::clock;
      return;
    }
    case At::clock:
      stamp_ = dbStamp(static_cast<int>(number(a, "year")), static_cast<int>(number(a, "month")),
                       static_cast<int>(number(a, "day")), static_cast<int>(number(a, "hour")),
                       static_cast<int>(number(a, "minute")), static_cast<int>(number(a, "second")));
      // Nothing is written while SQLite is at work on the file, nor over a
      // file that is no longer the one read.
      say(step("checkFree"));
      at_ = At::freeToWrite;
      return;
    case At::freeToWrite:
      if (!isFree(a, true)) return;
      say(step("sameFile"));
      at_ = At::same;
      return;
    case At::same:
      if (has(a, "error")) return readFailed(a, true);
      if (!flag(a, "same")) {
        say(status(WRITE_CANCELLED, "bad"));
        say(message(DB_CHANGED));
        return end();
      }
      if (byDownload_) {
        say(withName("save", backupName(stamp_, 1), "old"));
        at_ = At::savedOld;
      } else {
        say(withName("fileExists", backupName(stamp_, backupTry_)));
        at_ = At::exists;
      }
      return;
    case At::exists:
      // A backup never replaces an earlier one: the next free name is taken.
      if (has(a, "error")) return writeFailed(a);
      if (flag(a, "exists")) {
        say(withName("fileExists", backupName(stamp_, ++backupTry_)));
        return;
      }
      // The old bytes first: the new file is written only once they are safe.
      say(withName("writeFile", backupName(stamp_, backupTry_), "old"));
      at_ = At::wroteOld;
      return;
    case At::wroteOld:
      if (!flag(a, "ok")) return writeFailed(a);
      say(withName("writeFile", "data.db", "new"));
      at_ = At::wroteNew;
      return;
    case At::wroteNew:
      if (!flag(a, "ok")) return writeFailed(a);
      say(status(dirDoneStatus(written_.added, written_.skipped), "ok"));
      say(message(dirDoneMessage(controlName_, written_, backupName(stamp_, backupTry_), backupTry_ > 1)));
      return end();
    case At::savedOld: {
      const std::string state = text(a, "state");
      if (state != "saved" && state != "started") {
        say(status(WRITE_CANCELLED, "bad"));
        say(message(BACKUP_NOT_SAVED));
        return end();
      }
      backupPath_ = text(a, "path");
      say(withName("save", "data.db", "new"));
      at_ = At::savedNew;
      return;
    }
    case At::savedNew: {
      const std::string state = text(a, "state");
      if (state != "saved" && state != "started") {
        std::string reason = state == "cancelled" ? std::string(SAVE_CANCELLED_REASON) : text(a, "reason");
        if (reason.empty()) reason = "неизвестная ошибка";
        say(status(WRITE_FAILED, "bad"));
        say(message(newFileNotSaved(reason, backupPath_)));
        return end();
      }
      say(status(downloadDoneStatus(written_.added, written_.skipped), "ok"));
      say(message(downloadDoneMessage(written_)));
      return end();
    }
  }
}

void DbWriteRoad::writeFailed(const json& a) {
  say(status(WRITE_FAILED, "bad"));
  say(message(flag(a, "full") ? diskFullMessage(errorOf(a)) : writeFailureMessage(errorOf(a))));
  end();
}

// --- reading ---------------------------------------------------------------

DbReadRoad::DbReadRoad(bool folderAccess, bool compare) : folderAccess_(folderAccess), compare_(compare) {}

void DbReadRoad::readTaken(double size) {
  if (readIfTaken(size, false)) at_ = At::freeToRead;
}

void DbReadRoad::advance(const json& a) {
  switch (at_) {
    case At::start:
      say(status(""));
      if (!folderAccess_) {
        say(pickFile());
        at_ = At::picked;
        return;
      }
      say(startEngine());
      at_ = At::engine;
      return;
    case At::picked:
      if (!flag(a, "chosen")) return end();
      fileChosen_ = true;
      size_ = number(a, "size");
      say(startEngine());
      at_ = At::engine;
      return;
    case At::engine:
      if (!flag(a, "ok")) {
        say(message(readEngineFailure(errorOf(a))));
        return end();
      }
      if (fileChosen_) return readTaken(size_);
      say(chooseFolder("read"));
      at_ = At::folder;
      return;
    case At::folder:
      if (flag(a, "chosen")) {
        say(findFile({"data.db"}));
        at_ = At::foundHere;
      } else if (flag(a, "cancelled")) {
        end();
      } else {
        // A folder chooser that fails leads to the file chooser without a word.
        say(pickFile());
        at_ = At::pickedLater;
      }
      return;
    case At::foundHere:
    case At::foundInData:
      if (flag(a, "found")) return readTaken(number(a, "size"));
      if (toldOdd(a)) return;
      if (at_ == At::foundHere) {
        say(findFile({"data", "data.db"}));
        at_ = At::foundInData;
        return;
      }
      say(pickFile());
      at_ = At::pickedLater;
      return;
    case At::pickedLater:
      if (!flag(a, "chosen")) return end();
      return readTaken(number(a, "size"));
    case At::freeToRead:
      if (!isFree(a, false)) return;
      say(step("readFile"));
      at_ = At::read;
      return;
    case At::read:
      if (!flag(a, "ok")) return readFailed(a, false);
      say(step("openImage"));
      at_ = At::opened;
      return;
    case At::opened:
    case At::prompted:
      switch (at_ == At::opened ? opened(a) : prompted(a)) {
        case Choice::chosen:
          say({{"do", "readControl"}, {"control", control_}});
          at_ = At::readOut;
          return;
        case Choice::asking: at_ = At::prompted; return;
        case Choice::ended: return;
      }
      return;
    case At::readOut: {
      const std::string failure = text(a, "failure");
      if (!failure.empty() || !flag(a, "ok")) return dbFailure(failure.empty() ? std::string(DB_FAILED) : failure);
      say(step(compare_ ? "compare" : "merge"));
      return end();
    }
  }
}

}  // namespace vostrel
