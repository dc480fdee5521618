#pragma once

#include <string>
#include <string_view>

namespace vostrel {

// The two display preferences: the theme (the root's theme attribute, stored
// as "dahua_theme") and the base font size (the root's --fs, stored as
// "dahua_fs"). The page applies and stores them; these decide the values.

// The theme after a press of the theme button: "light" when the page is
// dark, "dark" for any other attribute (none, "light" or a value left by
// hand in the store).
std::string nextTheme(std::string_view currentAttr);

// The theme button shows where a press leads: a sun while the page is dark,
// a moon otherwise.
std::string themeButtonText(std::string_view theme);

// The font size after a step of the size buttons, as "NNpx": the whole number
// at the start of `currentFs` (leading blanks and a sign allowed, 15 when
// there is none), plus `step`, kept within 13..22.
std::string fontSizeAfterBump(std::string_view currentFs, int step);

// A preference the store refused to keep (it stays on screen for the
// session): "Не удалось сохранить настройку: {error}".
std::string prefNotSavedMessage(std::string_view error);

}  // namespace vostrel
