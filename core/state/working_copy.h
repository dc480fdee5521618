// The working copy: the two lists and the site record, kept as one unit, so
// that a start takes exactly what was stored together, or learns that it
// was not.
//
// In a browser the three texts stand under keys of the web view's store,
// which writes one key at a time; after them a commit record is written
// last ("dahua_commit_v1": a generation and a hash of each key's text), and
// at the next start a text that does not match it tells a copy stored only
// in part. In the program the same keys are kept in one file, written whole
// by the shell through a temporary file and a rename, so the file holds one
// whole unit or the one before it; a write the shell could not make is
// noted in the web view's store (best effort: on a full disk that may fail
// too) and told at the next start.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/state/key_value_store.h"

namespace vostrel {

inline constexpr const char* SITE_KEY = "dahua_site";
inline constexpr const char* COMMIT_KEY = "dahua_commit_v1";
// In the web view's store, beside a working copy kept as a file: the
// generation and the parts of a file write that failed.
inline constexpr const char* UNSTORED_KEY = "dahua_unstored_v1";
// Where the text of a working-copy file that could not be read is kept, in
// the next file.
inline constexpr const char* UNREADABLE_FILE_KEY = "working_copy_unreadable";

// The parts of the unit, in the order they are written.
enum class UnitPart { devices, formulas, site };
inline constexpr UnitPart UNIT_PARTS[] = {UnitPart::devices, UnitPart::formulas, UnitPart::site};
const char* unitKey(UnitPart part);

// What a commit record keeps of one part's stored text: its hash, or
// nothing for a key not in the store.
using PartHash = std::optional<std::string>;
using UnitHashes = std::array<PartHash, 3>;

// 16 hex digits of a 64-bit FNV-1a hash of the text's bytes.
std::string textHash(std::string_view text);
PartHash hashOf(const std::optional<std::string>& text);

std::string commitRecord(std::uint64_t generation, const UnitHashes& hashes);

struct UnitCheck {
  bool legacy = false;            // stored before commit records were written
  std::uint64_t generation = 0;   // of the commit record found
  std::vector<UnitPart> torn;     // parts whose text is not the committed one
  bool whole() const { return !legacy && torn.empty(); }
};
// Checks the stored texts' hashes against the commit record's text. A store
// with no commit record and none of the parts is a first start, whole; with
// parts but no record it is one written before records were kept. A record
// that cannot be read counts every part as torn.
UnitCheck checkUnit(const std::optional<std::string>& commit, const UnitHashes& stored);

// The notice at the start after a copy stored in part (or a file write that
// failed): "Рабочая копия не была сохранена полностью: {what}. Сохраните
// объект в файл."
std::string tornNotice(const std::vector<UnitPart>& parts);

// A store's refusal as the user is told it: a Russian sentence with the
// store's own words in parentheses.
std::string refusalWords(std::string_view reason);

// The one notice for a write of the unit that was refused, whatever of it
// was refused.
std::string unitRefusalNotice(const std::vector<UnitPart>& parts, std::string_view reason);

// The marker of a failed file write, and its reading (nothing when it is
// not one).
std::string unstoredMarker(std::uint64_t generation, const std::vector<UnitPart>& parts);
struct Unstored {
  std::uint64_t generation = 0;
  std::vector<UnitPart> parts;
};
std::optional<Unstored> readUnstoredMarker(const std::optional<std::string>& text);

// The working copy as one file: {"format":"vostrel-working-copy",
// "version":1,"texts":{key: text, …}}.
std::string workingCopyFileText(const std::map<std::string, std::string>& texts);
struct WorkingCopyFile {
  std::map<std::string, std::string> texts;
  bool readable = true;  // false: the text is no working copy (kept aside by the caller)
};
WorkingCopyFile readWorkingCopyFile(std::string_view text);

// "Файл рабочей копии не прочитан …" for a file that could not be read
// (`error`: the system's words; `keptAs`: the name the shell moved it to,
// empty when it could not) or is not one (`error` empty).
std::string unreadableFileNotice(std::string_view error, std::string_view keptAs = {});

// The key-value store of a working copy kept as a file: the texts in
// memory, every write taken; `fileText` composes the file when anything
// changed since the last one.
class FileUnitStore final : public KeyValueStore {
 public:
  std::optional<std::string> get(std::string_view key) override;
  std::string set(std::string_view key, const std::string& value) override;
  // The file to write, or nothing when no text changed since the last call.
  std::optional<std::string> fileText();
  void markChanged() { changed_ = true; }

  std::map<std::string, std::string> texts;

 private:
  bool changed_ = false;
};

}  // namespace vostrel
