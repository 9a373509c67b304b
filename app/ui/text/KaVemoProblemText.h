#pragma once
// What a project load or save met, in the program's language: the text of each kind of problem comes from the
// string table (id kStrProblemBase + kind); a kind the table lacks is told in the project's own German words.

#include "app/project/CVemoProjectProblem.h"

#include <cstdint>
#include <string>

inline constexpr std::uint32_t kStrProblemBase = 60400;

std::wstring KaVemoProblemText(const CVemoProjectProblem& problem);
