// How the Windows back end ends when it cannot run: the reason in Russian,
// on standard error when the program was started with one (a script, a
// terminal) and in a message box titled with the program's name, then the
// process ends with status 1. Nothing is retried and no window stays open.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <string>
#include <string_view>

namespace vostrel {

// "0x80070002": a failure's code as the messages show it.
std::string errorCode(HRESULT result);

// The message when the WebView2 runtime is missing (or cannot be started).
std::string missingRuntimeText(HRESULT result);

// The message when a step of the start-up failed: what failed, and its code.
std::string failureText(std::string_view what, HRESULT result);

// Reports `text` on standard error (where there is one) and in a message
// box titled with the program's name, answered before this returns.
void report(const std::string& text);

// Reports `text` and ends the process with status 1. The error stream is
// written first, so that whoever reads it knows before the box is answered.
[[noreturn]] void fatal(const std::string& text);

// fatal(failureText(what, result)) when `result` is a failure.
void check(HRESULT result, std::string_view what);

}  // namespace vostrel
