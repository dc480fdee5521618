// ControlConfig's database (data.db, an SQLite file) as the tool uses it: a
// copy of the file's bytes opened as a database image in memory, the choice
// of a control (one panel entry), the formulas inserted for it, and its
// devices and formulas read out. Nothing here touches a file: the page reads
// and writes the bytes.
//
// Every failure comes back as a Russian text for a message box; a function
// that fails changes nothing the caller can see and gives no bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;

namespace vostrel::db {

// A column's value with SQLite's own type, so that a ControlID goes back to
// the database exactly as it came (an integer stays an integer, a text a text).
struct Null {
  bool operator==(const Null&) const = default;
};
using Blob = std::vector<std::uint8_t>;
using Value = std::variant<Null, std::int64_t, double, std::string, Blob>;

// The largest file taken as a database. ControlConfig's own are a few
// megabytes; the image, the new image and its check each hold a copy.
inline constexpr std::size_t MAX_DB_BYTES = 256u * 1024u * 1024u;

// What an image that did not open, or a control it does not have, answers
// when asked for one.
inline constexpr std::string_view IMAGE_CLOSED = "База уже закрыта.";

// One open database image. Closing happens when it is destroyed.
class Image {
 public:
  ~Image();
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;
  sqlite3* handle() const { return db_; }

 private:
  friend struct ImageAccess;
  explicit Image(sqlite3* db) : db_(db) {}
  sqlite3* db_;
  // The file was in write-ahead-log mode: SQLite opens such an image only
  // with the header's journal marks set back, and the new bytes get them
  // again so that the file keeps its mode.
  bool walMarks_ = false;
};

// Opening: either the image or the message box text saying why not.
struct Opened {
  std::unique_ptr<Image> image;
  std::string failure;
};

// Opens a private copy of `bytes` as a database image with SQLite's defensive
// settings (no schema tricks, cell size checks, no memory-mapped I/O). Bytes
// that are no SQLite database, or empty, open (the first query then fails
// the way the ControlConfig check expects); a database that fails
// `PRAGMA quick_check` is refused here with a message naming the damage, and
// so is a file above MAX_DB_BYTES.
Opened openImage(std::span<const std::uint8_t> bytes);

// A control as statement 1 gives it: its identifier with its own type and
// its name in text form (an empty text for NULL).
struct Control {
  Value id;
  std::string name;
};

// The controls of the image in the order the database gives them, or the
// message box text when there are none to choose from:
// "Это не похоже на базу ControlConfig (нет таблицы ControlInfo)." when the
// statement fails, "В базе ControlConfig нет ни одного прибора.\n\nСначала
// откройте/создайте проект с прибором в ControlConfig." when it finds none.
struct Controls {
  std::vector<Control> controls;
  std::string failure;
};
Controls listControls(const Image& image);

// The question asked when there are several controls:
// "В базе несколько приборов — какой?\n\n1) {name}\n2) {name}\n\nНомер:".
// Only the first PROMPT_SHOWN are listed, then "… и ещё {n} (номера
// {first}–{last})\n": the user types the number of any.
inline constexpr std::size_t PROMPT_SHOWN = 50;
std::string controlPrompt(const std::vector<Control>& controls);

// The formulas written for one control.
struct Inserted {
  std::string controlName;
  std::size_t added = 0;
  std::size_t skipped = 0;
  std::size_t malformed = 0;  // not well formed, so not written
  // Written, and naming other panels besides the control's own.
  std::size_t shared = 0;
  // Not written: naming only panels other than the control's; those panels.
  std::size_t otherPanel = 0;
  std::vector<std::string> otherPanels;
  std::vector<std::uint8_t> bytes;  // the new database file, checked whole
  std::string failure;              // set instead of everything above
};

// Inserts every formula of `formulas` (in order) that `control` does not yet
// have, in one transaction with one prepared statement; a formula standing
// twice counts once as added and then as skipped. A malformed formula
// (well_formed.h) is never written: each entry of one counts as malformed,
// whether the control has its text or not. A control is its devices'
// panels (db_panels.h): a formula whose terms name none of them is not
// written either, and counted with those panels; one that names them and
// another is written and counted as shared. A control without devices
// takes every formula. Then serialises the image and reads the new bytes
// back on their own: `PRAGMA integrity_check`, and every table as it was
// but for the inserted rows (a trigger that changed more is refused).
// Any failure (no table LinkageFormulaListInfo, a failed insert, a failed
// check) rolls back and gives only the message.
Inserted applyInserts(Image& image, const Control& control, const std::vector<std::string>& formulas);

// What a control holds: its formula texts (values that are not text are
// skipped) and its devices as (DeviceUC, DeviceCC) pairs in text form, both
// in the database's order. Missing loop tables give no devices; a failing
// formula query gives only the message.
struct ControlContent {
  std::vector<std::string> formulas;
  std::vector<std::pair<std::string, std::string>> devices;
  std::string failure;
};
ControlContent readControl(const Image& image, const Control& control);

}  // namespace vostrel::db
