// The two ControlConfig database actions, each as a road the page walks one
// step at a time: writing the formula list into data.db (into the chosen
// folder, or as two saved files) and reading a control's devices and
// formulas out of it. The road decides everything: what to ask, where
// data.db is looked for, what the backup is called and that it never
// replaces an earlier one, that the backup is saved before the new file and
// the new file only once the backup is safe, and every text and status. The
// page performs each step with its files, dialogs and database engine, and
// hands back what came of it.
//
// A step is a JSON object {"do": …, …}; an answer is a JSON value (null
// where the step asks nothing). The steps and their answers:
//
//   status {text, kind}         set the status line (kind "", "ok" or "bad")
//   toast {text}                a short notice
//   message {text}              a message box
//   ask {text}                  yes/no question           -> {yes}
//   prompt {text, default}      text prompt               -> {text} (null: cancelled)
//   pickFile {accept}           the file chooser          -> {chosen, size}
//   startEngine {noEngine}      start the database engine -> {ok} or {error}
//                               (noEngine: the error when the page has none)
//   chooseFolder {mode}         folder chooser            -> {chosen} or {cancelled} or {failed}
//   findFile {path}             that file under the chosen folder ("data.db",
//                               or "data" then "data.db") becomes the
//                               database file             -> {found, size}
//                               or {found: false, kind} where something
//                               else has that name: kind "folder", or
//                               "outside" for a link leading out of the folder
//   checkFree                   whether SQLite is at work on the database
//                               file: the sizes of "data.db-wal" and
//                               "data.db-journal" beside it and whether
//                               another program holds a lock on it
//                               -> {wal, journal, locked} or {unseen} where
//                               the page cannot look beside a chosen file,
//                               or {error}
//   readFile                    read the database file    -> {ok} or {error}
//   sameFile                    read the database file again: is it byte for
//                               byte what was read?       -> {same} or {error}
//   openImage                   open its bytes in the engine
//                               -> {failure, damaged, controlCount, prompt}
//   apply {control}             insert the list's formulas for that control
//                               -> {controlName, added, skipped, malformed,
//                               shared, otherPanel, otherPanels} or {failure}
//   readControl {control}       read that control's formulas and devices
//                               -> {ok} or {failure}
//   merge                       merge what was read into the working state
//                               and show its result line
//   compare                     show the formula list against the formulas
//                               read, changing nothing
//   clock                       the local time -> {year, month, day, hour, minute, second}
//   fileExists {name}           beside the database file -> {exists} or {error}
//   writeFile {name, bytes}     beside the database file; bytes "old" (as
//                               read) or "new" (as applied) -> {ok} or
//                               {error, full} (full: the disk has no room)
//   save {name, bytes}          offer the bytes as a file saved where the user
//                               says -> {state: "saved", path} or
//                               {state: "cancelled"} or {state: "failed", reason}
//                               or {state: "started"} where the browser tells
//                               no more
//   end                         the road is over
//
// `{error}` texts are the failure's kind, a colon, a blank and its message.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "core/exchange/db_texts.h"

namespace vostrel {

// The steps and the page's answers to them are JSON values of one kind, the
// one the rest of the core uses (one copy of the JSON code in the module).
using RoadStep = nlohmann::ordered_json;
using RoadAnswer = nlohmann::ordered_json;

// The accept filter of the database file chooser.
inline constexpr std::string_view DB_ACCEPT = ".db,.sqlite,application/octet-stream";

// What both roads share: the steps waiting to be handed out, and the choice
// of a control in the opened image.
class DbRoad {
 public:
  virtual ~DbRoad() = default;
  // The next step, given what came of the last one (null at the start, and
  // after a step that asks nothing).
  RoadStep next(const RoadAnswer& answer);

 protected:
  // Takes the answer to the last asking step and queues what follows, up to
  // and including the next asking step or the end.
  virtual void advance(const RoadAnswer& answer) = 0;
  void say(RoadStep step) { queue_.push_back(std::move(step)); }
  void end() {
    say({{"do", "end"}});
    over_ = true;
  }
  // After readFile the image is opened and its control chosen: by itself
  // when there is one, else by the user's answer to the prompt. `chosen`
  // leaves the control's place in `control_`; `ended`: the road has been
  // ended with the reason told.
  enum class Choice { chosen, asking, ended };
  Choice opened(const RoadAnswer& answer);
  Choice prompted(const RoadAnswer& answer);
  // The database file chosen or found, `size` bytes long: read it, or tell
  // that it is too large. `status` marks a refusal on the status line.
  bool readIfTaken(double size, bool status);
  void readFailed(const RoadAnswer& answer, bool status);
  void dbFailure(const std::string& text);
  // The answer to checkFree: true when nothing is at work on the file;
  // otherwise the road is ended with what was found told.
  bool isFree(const RoadAnswer& answer, bool status);
  // The answer to findFile that found nothing: whether something else
  // stands under the name, which is then told and the road ended.
  bool toldOdd(const RoadAnswer& answer);

  std::size_t control_ = 0;
  std::size_t controlCount_ = 0;

 private:
  std::vector<RoadStep> queue_;
  std::size_t head_ = 0;
  bool over_ = false;
};

// Writing into data.db (the button "🗄 Записать в базу ControlConfig").
// `formulaCount`: how many formulas the list holds now; `folderAccess`:
// whether the web view can write into a chosen folder.
class DbWriteRoad final : public DbRoad {
 public:
  DbWriteRoad(std::size_t formulaCount, bool folderAccess);

 private:
  enum class At {
    start, asked, picked, engine, folder, askedDownload, pickedLater, foundHere, foundInData, freeToRead, read,
    opened, prompted, applied, clock, freeToWrite, same, exists, wroteOld, wroteNew, savedOld, savedNew,
  };
  void advance(const RoadAnswer& answer) override;
  void startEngine_();
  void readTaken(double size);
  void chosen();
  void writeFailed(const RoadAnswer& answer);

  std::size_t formulaCount_;
  bool folderAccess_;
  At at_ = At::start;
  bool byDownload_ = false;
  std::string controlName_;
  DbWritten written_;
  double size_ = 0;
  std::string stamp_;
  int backupTry_ = 1;
  std::string backupPath_;
};

// Reading from data.db (the button "📤 Прочитать из базы"), and the same
// road for comparing the list with a control's formulas (the button
// "Сравнить с базой", `compare` set): its last step is then `compare`
// (show the list against what was read) in place of `merge`. Neither
// writes anything.
class DbReadRoad final : public DbRoad {
 public:
  explicit DbReadRoad(bool folderAccess, bool compare = false);

 private:
  enum class At {
    start, picked, engine, folder, foundHere, foundInData, pickedLater, freeToRead, read, opened, prompted, readOut,
  };
  void advance(const RoadAnswer& answer) override;
  void readTaken(double size);

  bool folderAccess_;
  bool compare_;
  At at_ = At::start;
  bool fileChosen_ = false;
  double size_ = 0;
};

}  // namespace vostrel
