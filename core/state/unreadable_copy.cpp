#include "core/state/unreadable_copy.h"

#include "core/state/working_copy.h"

namespace vostrel {

std::string unreadableKey(std::string_view key, std::size_t n) {
  std::string out = std::string(key) + "_unreadable";
  if (n > 1) out += "_" + std::to_string(n);
  return out;
}

KeptCopy keepUnreadable(KeyValueStore& store, std::string_view key, const std::string& text) {
  // The names are tried in order up to the first one not in the store; the
  // store holds finitely many keys, so one is always found.
  for (std::size_t n = 1;; ++n) {
    KeptCopy copy;
    copy.sideKey = unreadableKey(key, n);
    const std::optional<std::string> held = store.get(copy.sideKey);
    // Recognising the same text keeps repeated starts from piling up copies. If the first name
    // holds text A and B is unreadable now, B goes to "_unreadable_2" and is found there next
    // time.
    if (held && *held == text) {
      copy.earlier = true;
      return copy;
    }
    if (held) continue;
    // A refusal ends the search too; later names are not tried.
    copy.refusal = store.set(copy.sideKey, text);
    return copy;
  }
}

std::string unreadableNotice(StoredListKind kind, StoredFault fault, std::size_t elements, std::size_t skipped,
                             std::string_view key, const KeptCopy& copy) {
  const bool devices = kind == StoredListKind::devices;
  const std::string list = devices ? "список устройств" : "список формул";
  std::string out;
  if (fault == StoredFault::records) {
    out = std::string(devices ? "В сохранённом списке устройств" : "В сохранённом списке формул") +
          " не удалось прочитать записей: " + std::to_string(skipped) + " из " + std::to_string(elements) +
          ". Загружено записей: " + std::to_string(elements - skipped) + ".";
  } else {
    out = "Сохранённый " + list +
          " не удалось прочитать: " + (fault == StoredFault::notJson ? "это не JSON" : "это не список") +
          ". Работа продолжается с пустым " + (devices ? "списком устройств." : "списком формул.");
  }
  out += '\n';
  if (copy.refusal.empty()) {
    out += "Копия сохранённого текста оставлена под ключом «" + copy.sideKey + "».";
  } else {
    out += "Копию сохранённого текста не удалось оставить под ключом «" + copy.sideKey + "»: " + refusalWords(copy.refusal) +
           ".\nТекст под ключом «" + std::string(key) + "» не будет заменён, пока " + list + " не изменится.";
  }
  return out;
}

}  // namespace vostrel
