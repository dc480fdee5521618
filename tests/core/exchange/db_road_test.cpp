// The database actions' roads, walked with scripted answers: every step the
// page is told to take, in order, for each way the user, the files and the
// engine can answer.
#include "core/exchange/db_road.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/exchange/control_choice.h"
#include "core/exchange/db/control_db.h"
#include "core/exchange/db_texts.h"

namespace vostrel {
namespace {

using nlohmann::json;

// One line per step: its kind, then what it names (text, kind, name, path,
// bytes, control, accept or mode), so that a whole road reads as a list.
std::string line(const RoadStep& s) {
  // A step without "do" shows as "?" instead of throwing, so a malformed step appears in the
  // comparison as a line of its own.
  std::string out = s.value("do", "?");
  // The order of this list fixes the order in the printed line, whatever order the step's own keys
  // have, so expected strings must follow it: name before bytes, text before kind. A key that is
  // present but empty is still printed, as in "status text= kind=". A value that is not a string
  // makes get throw and fails the test.
  for (const char* key : {"text", "kind", "name", "bytes", "accept", "mode", "default"})
    if (s.contains(key)) out += std::string(" ") + key + "=" + s[key].get<std::string>();
  // The path is an array of parts, and each gets its own slash: ["data", "data.db"] prints as "
  // /data /data.db".
  if (s.contains("path"))
    for (const auto& p : s["path"]) out += " /" + p.get<std::string>();
  // The control is a number counted from zero, so it can't go through the string loop above.
  if (s.contains("control")) out += " control=" + std::to_string(s["control"].get<std::size_t>());
  return out;
}

// The steps that ask something get their answers from `answers`, in order
// per kind; the walk stops at "end" (or fails after too many steps). A
// checkFree not scripted finds the file free, a sameFile unchanged.
std::vector<std::string> walk(DbRoad& road, std::map<std::string, std::vector<json>> answers) {
  std::map<std::string, std::size_t> used;
  std::vector<std::string> out;
  json answer = nullptr;
  for (int i = 0; i < 100; ++i) {
    const RoadStep s = road.next(answer);
    const std::string kind = s.value("do", "?");
    if (kind == "end") {
      for (const auto& [k, list] : answers)
        EXPECT_EQ(used[k], list.size()) << "answers of " << k << " left unused";
      return out;
    }
    out.push_back(line(s));
    answer = kind == "sameFile"    ? json{{"same", true}}
             : kind == "checkFree" ? json{{"wal", 0}, {"journal", 0}, {"locked", false}}
                                   : json(nullptr);
    if (auto it = answers.find(kind); it != answers.end()) {
      std::size_t& n = used[kind];
      if (n < it->second.size()) answer = it->second[n++];
    }
  }
  ADD_FAILURE() << "the road does not end";
  return out;
}

const json YES{{"yes", true}}, NO{{"yes", false}};
const json CHOSEN{{"chosen", true}, {"size", 4096}}, NOT_CHOSEN{{"chosen", false}};
const json OK{{"ok", true}};
const json FOUND{{"found", true}, {"size", 4096}}, MISSING{{"found", false}};
const json ONE_CONTROL{{"failure", ""}, {"damaged", false}, {"controlCount", 1}, {"prompt", ""}};
const json APPLIED{{"controlName", "Прибор 1"}, {"added", 2}, {"skipped", 1}, {"malformed", 3}};
const json CLOCK{{"year", 2025}, {"month", 3}, {"day", 5}, {"hour", 9}, {"minute", 7}, {"second", 3}};
const std::string BACKUP = "data.db.backup_20250305_090703";
const DbWritten APPLIED_COUNTS{2, 1, 3, 0, 0, {}};

// Prints " kind=" even when the kind is empty, because line() does so for a status step that has
// the key. A plain status thus reads "status text=... kind=", with nothing after the sign.
std::string status(std::string_view text, std::string_view kind = "") {
  return "status text=" + std::string(text) + " kind=" + std::string(kind);
}
std::string message(std::string_view text) { return "message text=" + std::string(text); }
const std::string PICK = "pickFile accept=" + std::string(DB_ACCEPT);

// The download road's common start: asked, chosen, engine, read, applied.
std::vector<std::string> downloadStart() {
  return {status(""),
          "ask text=" + std::string(NO_DIR_SUPPORT_QUESTION),
          PICK,
          status(ENGINE_LOADING),
          "startEngine",
          status(""),
          "checkFree",
          "readFile",
          "openImage",
          "apply control=0",
          "clock",
          "checkFree",
          "sameFile",
          "save name=" + BACKUP + " bytes=old"};
}

// The first list is taken by value, so the caller's copy stays as it was and the extended one is
// returned.
std::vector<std::string> plus(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(DbWriteRoad, AnEmptyListIsToldAndNothingElse) {
  // The first argument is the number of formulas to write, the second whether the page can open
  // folders. With zero formulas the road ends before the engine or a chooser is touched, even
  // though folders are available.
  DbWriteRoad road(0, true);
  EXPECT_EQ(walk(road, {}), (std::vector<std::string>{status(""), "toast text=" + std::string(EMPTY_LIST_TOAST)}));
}

TEST(DbWriteRoad, ANoToTheFirstQuestionLeavesTheStatusEmpty) {
  DbWriteRoad road(3, false);
  // Without folder access the road first asks whether to go on by download. The refusal is
  // followed by no message, and the status cleared at the start is not set again.
  EXPECT_EQ(walk(road, {{"ask", {NO}}}),
            (std::vector<std::string>{status(""), "ask text=" + std::string(NO_DIR_SUPPORT_QUESTION)}));
}

// Downloads whose end the program learns: the result is told only once both
// files are saved; a backup not saved stops the road before the new file.
TEST(DbWriteRoad, ByDownloadTheResultComesOnlyAfterBothSaves) {
  const std::map<std::string, std::vector<json>> common{
      {"ask", {YES}}, {"pickFile", {CHOSEN}}, {"startEngine", {OK}}, {"readFile", {OK}},
      {"openImage", {ONE_CONTROL}}, {"apply", {APPLIED}}, {"clock", {CLOCK}}};
  const json saved{{"state", "saved"}, {"path", "/home/u/" + BACKUP}};
  struct Case {
    const char* what;
    std::vector<json> saves;
    std::vector<std::string> tail;
  };
  const std::string secondSave = "save name=data.db bytes=new";
  const Case cases[] = {
      {"both saved",
       {saved, {{"state", "saved"}, {"path", "/home/u/data.db"}}},
       {secondSave, status("✔ Готово: +2 (дублей 1)", "ok"), message(downloadDoneMessage(APPLIED_COUNTS))}},
      {"a browser that tells no more",
       {{{"state", "started"}}, {{"state", "started"}}},
       {secondSave, status("✔ Готово: +2 (дублей 1)", "ok"), message(downloadDoneMessage(APPLIED_COUNTS))}},
      {"backup cancelled", {{{"state", "cancelled"}}}, {status("Запись отменена", "bad"), message(BACKUP_NOT_SAVED)}},
      {"backup failed",
       {{{"state", "failed"}, {"reason", "Read-only file system"}}},
       {status("Запись отменена", "bad"), message(BACKUP_NOT_SAVED)}},
      {"new file failed",
       {saved, {{"state", "failed"}, {"reason", "Read-only file system"}}},
       {secondSave, status("Ошибка записи", "bad"),
        message("Новый data.db не сохранён: Read-only file system\n\nРезервная копия сохранена: /home/u/" + BACKUP)}},
      {"new file cancelled",
       {saved, {{"state", "cancelled"}}},
       {secondSave, status("Ошибка записи", "bad"),
        message("Новый data.db не сохранён: сохранение отменено\n\nРезервная копия сохранена: /home/u/" + BACKUP)}},
  };
  for (const Case& c : cases) {
    auto answers = common;
    answers["save"] = c.saves;
    DbWriteRoad road(3, false);
    EXPECT_EQ(walk(road, answers), plus(downloadStart(), c.tail)) << c.what;
  }
}

TEST(DbWriteRoad, InTheFolderTheBackupTakesTheNextFreeNameAndGoesFirst) {
  DbWriteRoad road(3, true);
  const auto steps = walk(road, {{"startEngine", {OK}},
                                 {"chooseFolder", {{{"chosen", true}}}},
                                 {"findFile", {MISSING, FOUND}},
                                 {"readFile", {OK}},
                                 {"openImage", {ONE_CONTROL}},
                                 {"apply", {APPLIED}},
                                 {"clock", {CLOCK}},
                                 {"fileExists", {{{"exists", true}}, {{"exists", true}}, {{"exists", false}}}},
                                 {"writeFile", {OK, OK}}});
  EXPECT_EQ(steps, (std::vector<std::string>{
                       status(""), status(ENGINE_LOADING), "startEngine", status(""),
                       "chooseFolder mode=readwrite", "findFile /data.db", "findFile /data /data.db",
                       status(READING_DB), "checkFree", "readFile", "openImage", "apply control=0",
                       status(WRITING_DB), "clock", "checkFree", "sameFile", "fileExists name=" + BACKUP, "fileExists name=" + BACKUP + "_2",
                       "fileExists name=" + BACKUP + "_3", "writeFile name=" + BACKUP + "_3 bytes=old",
                       "writeFile name=data.db bytes=new", status("✔ Записано в базу: +2 (дублей 1)", "ok"),
                       message(dirDoneMessage("Прибор 1", APPLIED_COUNTS, BACKUP + "_3", true))}));
}

TEST(DbWriteRoad, AFailedBackupStopsBeforeTheNewFile) {
  DbWriteRoad road(3, true);
  // Here data.db lies in the chosen folder itself, so one lookup is enough, and the first backup
  // name is free. The one writeFile answer is the error.
  const auto steps = walk(road, {{"startEngine", {OK}},
                                 {"chooseFolder", {{{"chosen", true}}}},
                                 {"findFile", {FOUND}},
                                 {"readFile", {OK}},
                                 {"openImage", {ONE_CONTROL}},
                                 {"apply", {APPLIED}},
                                 {"clock", {CLOCK}},
                                 {"fileExists", {{{"exists", false}}}},
                                 {"writeFile", {{{"error", "NotAllowedError: нет доступа"}}}}});
  ASSERT_GE(steps.size(), 2u);
  // The backup's write, the failed status and the message are the last three steps in a row, which
  // leaves no room for a write of data.db.
  EXPECT_EQ(steps[steps.size() - 3], "writeFile name=" + BACKUP + " bytes=old");
  EXPECT_EQ(steps[steps.size() - 2], status(WRITE_FAILED, "bad"));
  EXPECT_EQ(steps.back(), message(writeFailureMessage("NotAllowedError: нет доступа")));
}

// Every way the road stops before anything is written, with what the user
// is told last and what the status line is left with.
TEST(DbWriteRoad, StopsBeforeWriting) {
  const json folder{{"chosen", true}};
  // Three controls make the road ask for a number from 1 to 3. The user counts from one and the
  // road from zero: the answer " 2x" is read as 2 and becomes control=1, while "4" is out of range
  // and refused.
  const json several{{"failure", ""}, {"damaged", false}, {"controlCount", 3}, {"prompt", "В базе…"}};
  struct Case {
    const char* what;
    std::map<std::string, std::vector<json>> answers;
    std::vector<std::string> last;  // the road's last steps
  };
  // Cancelling a chooser or the prompt ends without a message, while failures are explained. A
  // file that is simply not a ControlConfig database leaves the status empty; a damaged one marks
  // it as bad. The size is checked before the read, so the too large case has no readFile step:
  // 1e12 bytes divided by 1048576 is 953674.3, told as 953675 MB, rounded up.
  const Case cases[] = {
      {"engine fails",
       {{"startEngine", {{{"error", "Error: движок не встроен"}}}}},
       {status(ENGINE_FAILED, "bad"), message(engineFailureMessage("Error: движок не встроен"))}},
      {"folder chooser cancelled", {{"startEngine", {OK}}, {"chooseFolder", {{{"cancelled", true}}}}},
       {"chooseFolder mode=readwrite"}},
      {"folder chooser fails, download declined",
       {{"startEngine", {OK}}, {"chooseFolder", {{{"failed", true}}}}, {"ask", {NO}}},
       {"ask text=" + std::string(NO_DIR_ACCESS_QUESTION)}},
      {"no data.db", {{"startEngine", {OK}}, {"chooseFolder", {folder}}, {"findFile", {MISSING, MISSING}}},
       {"findFile /data /data.db", message(noDbInFolder())}},
      {"too large",
       {{"startEngine", {OK}}, {"chooseFolder", {folder}}, {"findFile", {{{"found", true}, {"size", 1e12}}}}},
       {status(READING_DB), status(READ_FAILED, "bad"),
        message("Файл слишком большой для базы ControlConfig: 953675 МБ (допускается до 256 МБ). Ничего не изменено.")}},
      {"read fails",
       {{"startEngine", {OK}}, {"chooseFolder", {folder}}, {"findFile", {FOUND}},
        {"readFile", {{{"error", "NotReadableError: x"}}}}},
       {status(READ_FAILED, "bad"), message(readFailure("NotReadableError: x"))}},
      {"no ControlConfig database",
       {{"startEngine", {OK}}, {"chooseFolder", {folder}}, {"findFile", {FOUND}}, {"readFile", {OK}},
        {"openImage", {{{"failure", NOT_CONTROLCONFIG}, {"damaged", false}, {"controlCount", 0}}}}},
       {status(""), message(NOT_CONTROLCONFIG)}},
      {"damaged",
       {{"startEngine", {OK}}, {"chooseFolder", {folder}}, {"findFile", {FOUND}}, {"readFile", {OK}},
        {"openImage", {{{"failure", "Файл базы повреждён"}, {"damaged", true}, {"controlCount", 0}}}}},
       {status(DB_FAILED, "bad"), message("Файл базы повреждён")}},
      {"prompt cancelled",
       {{"startEngine", {OK}}, {"chooseFolder", {folder}}, {"findFile", {FOUND}}, {"readFile", {OK}},
        {"openImage", {several}}, {"prompt", {{{"text", nullptr}}}}},
       {"prompt text=В базе… default=1", status("")}},
      {"wrong number",
       {{"startEngine", {OK}}, {"chooseFolder", {folder}}, {"findFile", {FOUND}}, {"readFile", {OK}},
        {"openImage", {several}}, {"prompt", {{{"text", "4"}}}}},
       {status(""), message(WRONG_NUMBER)}},
      {"insert fails",
       {{"startEngine", {OK}}, {"chooseFolder", {folder}}, {"findFile", {FOUND}}, {"readFile", {OK}},
        {"openImage", {several}}, {"prompt", {{{"text", " 2x"}}}}, {"apply", {{{"failure", "Нет таблицы"}}}}},
       {"apply control=1", status(DB_FAILED, "bad"), message("Нет таблицы")}},
  };
  for (const Case& c : cases) {
    DbWriteRoad road(3, true);
    const auto steps = walk(road, c.answers);
    // Has to come before the subtraction below, which would otherwise step in front of the first
    // element when the road is shorter than expected.
    ASSERT_GE(steps.size(), c.last.size()) << c.what;
    EXPECT_EQ(std::vector<std::string>(steps.end() - static_cast<std::ptrdiff_t>(c.last.size()), steps.end()), c.last)
        << c.what;
    // The tail alone would not show a write made earlier, so the whole road is searched. rfind
    // with position 0 matches at the start of the line only, which makes it a test of the step's
    // kind and not of words inside a text.
    for (const auto& s : steps) {
      EXPECT_EQ(s.rfind("writeFile", 0), std::string::npos) << c.what;
      EXPECT_EQ(s.rfind("save", 0), std::string::npos) << c.what;
    }
  }
}

TEST(DbWriteRoad, AFailedFolderChooserOffersTheDownloadWithoutStartingTheEngineAgain) {
  DbWriteRoad road(1, true);
  // The engine is started before the folder chooser fails, so the download road that follows goes
  // from the question to the file chooser and then directly to the read.
  const auto steps = walk(road, {{"startEngine", {OK}},
                                 {"chooseFolder", {{{"failed", true}}}},
                                 {"ask", {YES}},
                                 {"pickFile", {CHOSEN}},
                                 {"readFile", {OK}},
                                 {"openImage", {ONE_CONTROL}},
                                 {"apply", {APPLIED}},
                                 {"clock", {CLOCK}},
                                 {"save", {{{"state", "cancelled"}}}}});
  // Counted explicitly, since walk() would answer a second start with null and not fail by itself.
  EXPECT_EQ(std::count(steps.begin(), steps.end(), "startEngine"), 1);
  EXPECT_EQ(steps.back(), message(BACKUP_NOT_SAVED));
}

// SQLite at work on the file (its log or journal beside it holding
// something, a lock on it) stops the road before the read and again before
// the write; so does a file that is no longer the one read. Nothing is
// written then.
TEST(DbWriteRoad, AFileInUseOrChangedIsNeitherReadNorReplaced) {
  const json folder{{"chosen", true}};
  const json freeFile{{"wal", 0}, {"journal", 0}, {"locked", false}};
  const json wal{{"wal", 32992}, {"journal", 0}, {"locked", false}};
  const json journal{{"wal", 0}, {"journal", 4616}, {"locked", false}};
  const json locked{{"wal", 0}, {"journal", 0}, {"locked", true}};
  const std::map<std::string, std::vector<json>> toApply{
      {"startEngine", {OK}}, {"chooseFolder", {folder}}, {"findFile", {FOUND}}, {"readFile", {OK}},
      {"openImage", {ONE_CONTROL}}, {"apply", {APPLIED}}, {"clock", {CLOCK}}};
  struct Case {
    const char* what;
    std::vector<json> checks;
    std::vector<json> same;
    std::vector<std::string> last;
  };
  const Case cases[] = {
      {"a log before reading", {wal}, {},
       {"checkFree", status(DB_BUSY, "bad"), message(dbBusy("рядом файл data.db-wal, 32992 байт"))}},
      {"a hot journal before reading", {journal}, {},
       {"checkFree", status(DB_BUSY, "bad"), message(dbBusy("рядом файл data.db-journal, 4616 байт"))}},
      {"a lock taken while the user chose the control", {freeFile, locked}, {},
       {"clock", "checkFree", status(DB_BUSY, "bad"), message(dbBusy("файл заблокирован другой программой"))}},
      {"the file changed", {freeFile, freeFile}, {{{"same", false}}},
       {"sameFile", status(WRITE_CANCELLED, "bad"), message(DB_CHANGED)}},
      {"the file gone", {freeFile, freeFile}, {{{"error", "NotFoundError: нет"}}},
       {"sameFile", status(READ_FAILED, "bad"), message(readFailure("NotFoundError: нет"))}},
      {"a page that tells nothing", {json(nullptr)}, {},
       {"checkFree", status(READ_FAILED, "bad"), message(readFailure("Error: неизвестная ошибка"))}},
  };
  for (const Case& c : cases) {
    auto answers = toApply;
    answers["checkFree"] = c.checks;
    if (!c.same.empty()) answers["sameFile"] = c.same;
    // A road stopped before reading leaves the later answers unused.
    if (c.checks.size() == 1)
      for (const char* later : {"readFile", "openImage", "apply", "clock"}) answers.erase(later);
    DbWriteRoad road(3, true);
    const auto steps = walk(road, answers);
    ASSERT_GE(steps.size(), c.last.size()) << c.what;
    EXPECT_EQ(std::vector<std::string>(steps.end() - static_cast<std::ptrdiff_t>(c.last.size()), steps.end()), c.last)
        << c.what;
    for (const auto& s : steps) EXPECT_EQ(s.rfind("writeFile", 0), std::string::npos) << c.what;
  }
}

// What stands under the name data.db is told as what it is; a full disk
// is told as a full disk.
TEST(DbWriteRoad, AFolderALinkAndAFullDiskAreToldAsWhatTheyAre) {
  const json folder{{"chosen", true}};
  for (const auto& [kind, text] : {std::pair{"folder", dbIsFolder()}, std::pair{"outside", dbLinksOutside()}}) {
    DbWriteRoad road(3, true);
    const auto steps = walk(road, {{"startEngine", {OK}},
                                   {"chooseFolder", {folder}},
                                   {"findFile", {MISSING, {{"found", false}, {"kind", kind}}}}});
    EXPECT_EQ(steps.back(), message(text)) << kind;
  }
  DbWriteRoad road(3, true);
  const auto steps = walk(road, {{"startEngine", {OK}},
                                 {"chooseFolder", {folder}},
                                 {"findFile", {FOUND}},
                                 {"readFile", {OK}},
                                 {"openImage", {ONE_CONTROL}},
                                 {"apply", {APPLIED}},
                                 {"clock", {CLOCK}},
                                 {"fileExists", {{{"exists", false}}}},
                                 {"writeFile", {OK, {{"error", "QuotaExceededError: нет места"}, {"full", true}}}}});
  EXPECT_EQ(steps.back(), message(diskFullMessage("QuotaExceededError: нет места")));
}

// Where the page cannot look beside the chosen file, the road goes on.
TEST(DbReadRoad, AFileInUseIsNotRead) {
  DbReadRoad road(false);
  EXPECT_EQ(walk(road, {{"pickFile", {CHOSEN}},
                        {"startEngine", {OK}},
                        {"checkFree", {{{"wal", 8}, {"journal", 0}}}}}),
            (std::vector<std::string>{status(""), PICK, "startEngine", "checkFree",
                                      message(dbBusy("рядом файл data.db-wal, 8 байт"))}));
  DbReadRoad unseen(false);
  EXPECT_EQ(walk(unseen, {{"pickFile", {CHOSEN}}, {"startEngine", {OK}}, {"checkFree", {{{"unseen", true}}}},
                          {"readFile", {OK}}, {"openImage", {ONE_CONTROL}}, {"readControl", {OK}}})
                .back(),
            "merge");
}

TEST(DbReadRoad, TheStatusIsClearedAtThePressAndTheFileChosenFirstWithoutFolderAccess) {
  DbReadRoad road(false);
  EXPECT_EQ(walk(road, {{"pickFile", {CHOSEN}},
                        {"startEngine", {OK}},
                        {"readFile", {OK}},
                        {"openImage", {ONE_CONTROL}},
                        {"readControl", {OK}}}),
            (std::vector<std::string>{status(""), PICK, "startEngine", "checkFree", "readFile", "openImage",
                                      "readControl control=0", "merge"}));
}

// Comparing walks the same road and ends by showing, never by merging.
TEST(DbReadRoad, ComparingReadsTheSameWayAndEndsInTheComparison) {
  DbReadRoad road(true, true);
  EXPECT_EQ(walk(road, {{"startEngine", {OK}},
                        {"chooseFolder", {{{"chosen", true}}}},
                        {"findFile", {MISSING, FOUND}},
                        {"readFile", {OK}},
                        {"openImage", {ONE_CONTROL}},
                        {"readControl", {OK}}}),
            (std::vector<std::string>{status(""), "startEngine", "chooseFolder mode=read", "findFile /data.db",
                                      "findFile /data /data.db", "checkFree", "readFile", "openImage",
                                      "readControl control=0", "compare"}));
}

TEST(DbReadRoad, AFolderWithoutDataDbLeadsToTheFileChooser) {
  DbReadRoad road(true);
  // The write road ends with a message when both lookups miss; reading falls back to picking a
  // file. Declining that too ends the road without a word.
  EXPECT_EQ(walk(road, {{"startEngine", {OK}},
                        {"chooseFolder", {{{"chosen", true}}}},
                        {"findFile", {MISSING, MISSING}},
                        {"pickFile", {NOT_CHOSEN}}}),
            (std::vector<std::string>{status(""), "startEngine", "chooseFolder mode=read", "findFile /data.db",
                                      "findFile /data /data.db", PICK}));
}

TEST(DbReadRoad, FailuresAreToldWithoutTouchingTheList) {
  // Two roads, one for each end: the engine fails at the first, the reading of the control at the
  // last step before the merge.
  DbReadRoad engine(true);
  // The reading side has its own wording for an engine that won't start, not the text the write
  // road uses.
  EXPECT_EQ(walk(engine, {{"startEngine", {{{"error", "Error: движок не встроен"}}}}}).back(),
            message(readEngineFailure("Error: движок не встроен")));
  DbReadRoad reading(false);
  const auto steps = walk(reading, {{"pickFile", {CHOSEN}},
                                    {"startEngine", {OK}},
                                    {"readFile", {OK}},
                                    {"openImage", {ONE_CONTROL}},
                                    {"readControl", {{{"failure", "Нет таблицы формул"}}}}});
  EXPECT_EQ(steps.back(), message("Нет таблицы формул"));
  // The message being last does not rule out an earlier merge, so its absence is checked over the
  // whole road.
  EXPECT_EQ(std::count(steps.begin(), steps.end(), "merge"), 0);
}

}  // namespace
}  // namespace vostrel
