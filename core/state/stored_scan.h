// A quick reader for the stored lists as the program writes them: a JSON
// list of objects whose every member is a text (devices), or of texts
// (formulas). A site's lists are read at every start; the general JSON
// reader spends tens of milliseconds on them, this one a few.
//
// Anything else (another kind of value, an escape that is not well formed,
// bytes that are not UTF-8, a byte-order mark, text after the list) gives
// nothing, and the caller reads the text with the general reader, which
// decides what it holds. Whatever this reader does give, the general one
// gives too, member for member.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/device.h"

namespace vostrel {

std::optional<std::vector<Device>> scanStoredDevices(std::string_view text);
std::optional<std::vector<std::string>> scanStoredFormulas(std::string_view text);
// The working-copy file as the program writes it: its format, version 1 and
// its texts by key, in that order, each key once.
std::optional<std::map<std::string, std::string>> scanWorkingCopyFile(std::string_view text, std::string_view format);

}  // namespace vostrel
