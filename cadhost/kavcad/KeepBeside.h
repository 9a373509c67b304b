#pragma once
// Keeps what a file holds now as a copy under a free name beside it, before the file is written over.

#include <optional>
#include <string>

// The name of the copy: "name.orig.ext", else "name.orig-2.ext", "name.orig-3.ext", ... (the first that is
// free). Nothing, with the reason in error, when the copy cannot be made.
std::optional<std::string> KeepBeside(const std::string& path, std::string& error);
