// What the web view may show: the app's own page and nothing else. Files
// dropped on the window, links and scripts that would take the view (or a
// frame inside it) elsewhere are refused by the back ends with this rule;
// web, mail and telephone links reach the system through the opener instead.
#pragma once

#include <string_view>

namespace vostrel {

// Whether `uri` is the start page at `origin` ("app://localhost",
// "https://app.localhost"), with any query or fragment. Scheme and host are
// compared without regard to case; a port, user name or other host is
// another origin.
bool isOwnPage(std::string_view uri, std::string_view origin);

// Whether `uri` is data the page made itself ("blob:" followed by the page's
// origin): the page's downloads, and what a frame inside the page may show.
// Never shown in the view itself.
bool isOwnBlob(std::string_view uri, std::string_view origin);

}  // namespace vostrel
